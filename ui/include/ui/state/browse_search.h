// The search behind the next-file command: the folder and extension of the
// file last opened from the dialog or a drop, and the file it stands on.
#pragma once

#include <QDir>
#include <QString>

namespace vorsel::ui {

class BrowseSearch {
 public:
  bool browseIsActive() const { return active_; }
  // The extension that the search steps through, as the opened name spelt it.
  const QString& extension() const { return extension_; }
  // Starts a search in `folder` for files of `extension`, standing on
  // `current_name` (a bare name).
  void start(const QDir& folder, const QString& current_name, const QString& extension);
  void end();
  // Moves the search to the next file (see nextFileName) and returns its
  // full name; empty when the search is not active or nothing else matches.
  QString next();

 private:
  bool active_ = false;
  QDir folder_;
  QString current_name_;
  QString extension_;
};

}  // namespace vorsel::ui
