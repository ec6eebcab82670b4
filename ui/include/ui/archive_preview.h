// What an opened archive holds, shown while it is the current file: the
// picture or the start of the text that its name less ".HUF" says it holds,
// restored in memory on a worker thread and never written to disk. A restore
// that takes longer than 100 ms shows the gauge; a damaged archive shows
// nothing, and the status line says why until the next open or close.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ui/state/file_kind.h"

class QLabel;
class QTimer;

namespace vorsel::text {
class TextPreview;
}  // namespace vorsel::text

namespace vorsel::ui {

class ArchiveContentsJob;
class Gauge;
class PictureArea;

class ArchivePreview : public QObject {
  Q_OBJECT

 public:
  // Shows a picture in `picture`, a text in `text`, the progress in `gauge`
  // and a failure in `status_line`. While `run_in_progress` says that a
  // compress or decompress run is in progress, the gauge and the status
  // line are the run's.
  ArchivePreview(PictureArea& picture, text::TextPreview& text, Gauge& gauge, QLabel& status_line,
                 std::function<bool()> run_in_progress, QObject* parent);

  // Starts on the archive `name` (in the current directory) when its name
  // says it holds a picture or a text; stops the one before in any case.
  void start(const QString& name);
  // Stops a restore in progress, waiting for its thread, and clears the
  // reason a failed one left in the status line.
  void stop();

 private:
  void showProgress();
  void showContents();

  PictureArea& picture_;
  text::TextPreview& text_;
  Gauge& gauge_;
  QLabel& status_line_;
  std::function<bool()> run_in_progress_;
  // A child of this, whose end cancels the restore and waits for its thread.
  ArchiveContentsJob* job_ = nullptr;
  FileKind kind_ = FileKind::kOther;
  QString name_;
  QTimer* poll_;
  // The status line holds why the last archive's contents cannot be shown.
  bool error_shown_ = false;
};

}  // namespace vorsel::ui
