// What the file openers (file_opener.h) see of the window: the picture view
// and the text preview they fill, the archive preview they start, the status
// line and panels they write, the open dialog and the boxes they show. The
// window answers on its widgets; the openers' tests record the calls.
#pragma once

#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

#include "commands/status_panel.h"
#include "ui/user_dialogs.h"

namespace vorsel::ui {

class OpenerWindow {
 public:
  virtual ~OpenerWindow() = default;

  // The open dialog with filter entry `filter_index` selected; nothing when
  // the user cancelled it.
  virtual std::optional<OpenChoice> chooseFileToOpen(int filter_index) = 0;
  virtual void showInformation(const QString& text) = 0;
  // Runs `handler`; a failure shows the default error box with its text.
  virtual void runReportingErrors(const std::function<void()>& handler) = 0;

  virtual void setPanelText(commands::Panel panel, const QString& text) = 0;
  // The panels' sizes follow the user's decimal separator.
  virtual QLocale panelLocale() const = 0;
  virtual void clearStatusLine() = 0;

  // Reads the picture into the hidden picture view: false, with the
  // reader's reason in `error`, when it cannot be shown.
  virtual bool loadPicture(const QString& name, QString* error) = 0;
  // The picture just loaded at its own size, its note in the status line,
  // then fitted as the mode says.
  virtual void showLoadedPicture() = 0;
  virtual void centerPicture() = 0;
  // A picture the next-file command stepped to stands where it did.
  virtual void liftNextFilePicture() = 0;
  virtual void hidePicture() = 0;

  virtual void showText(const QString& name) = 0;
  virtual void hideText() = 0;

  // An opened archive's picture or text restored in memory.
  virtual void startArchivePreview(const QString& name) = 0;
  virtual void stopArchivePreview() = 0;

  // The commands that need a current file follow it.
  virtual void currentFileChanged() = 0;
};

}  // namespace vorsel::ui
