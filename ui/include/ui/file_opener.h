// The current file and the ways a file becomes current: the open command,
// the next-file command, drops and the command line's files, and the close
// command. The opener owns the state (the current file, the next-file
// search, the open dialog's filter entry); what it shows goes through the
// window (opener_window.h).
#pragma once

#include <QString>
#include <QStringList>

#include "commands/current_file.h"
#include "ui/state/browse_search.h"
#include "ui/state/file_kind.h"
#include "ui/state/open_request.h"

namespace vorsel::ui {

class OpenerWindow;

class FileOpener {
 public:
  // `window` must outlive the opener.
  explicit FileOpener(OpenerWindow& window) : window_(window) {}
  FileOpener(const FileOpener&) = delete;
  FileOpener& operator=(const FileOpener&) = delete;

  commands::CurrentFile& currentFile() { return current_file_; }
  const commands::CurrentFile& currentFile() const { return current_file_; }

  // The open command: the open dialog, then the chosen file. Failures end
  // in the window's error box.
  void openFile();
  // The next file of the folder with the extension of the one opened last.
  void nextFile();
  // Opens dropped files, or the command line's, one after another; the last
  // stays current. Throws like the openers, skipping the files after the one
  // that failed.
  void openDroppedFiles(const QStringList& names);
  void closeFile();

 private:
  void open(const OpenRequest& request);
  // The two openers. Both throw codec::CodecError or OpenError when the
  // file cannot be shown or opened; no file is current then, and nothing of
  // an earlier file shows.
  void openImageFile(const QString& name);
  // Shows the file in the text preview when `kind` is FileKind::kText.
  void openOtherFile(const QString& name, FileKind kind);
  // Ends the current file and hides what it showed, the status line's note
  // too.
  void clearShownFile();
  void showOpenedFile();
  void startBrowseSearch(const QString& name);

  OpenerWindow& window_;
  commands::CurrentFile current_file_;
  BrowseSearch browse_search_;
  // The open dialog's filter entry, kept from one use to the next.
  int open_filter_index_ = kImagesFilter;
};

}  // namespace vorsel::ui
