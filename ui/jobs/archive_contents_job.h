// What an archive holds, restored in memory on a worker thread and never
// written to disk: the picture it holds, or the start of its text.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include "ui/jobs/worker_thread.h"

namespace vorsel::ui {

class ArchiveContentsJob : public QObject {
  Q_OBJECT

 public:
  enum class Kind {
    kPicture,  // the whole restored file, read as a picture
    kText,     // the start of the restored file, for the text preview
  };

  // A restored picture file may take at most this much memory, the same
  // limit the picture reader puts on the pixels of any picture.
  static constexpr qint64 kPictureByteLimit = qint64{1024} << 20;

  // Starts at once on `path`, which the job opens itself. Text keeps the
  // first `text_limit` bytes, ending with a whole character.
  ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                     QObject* parent = nullptr);

  void Cancel() { worker_.Cancel(); }
  int Permille() const { return worker_.Permille(); }

  // After `finished`. On failure Picture() is null, TextStart() empty and
  // ErrorText() says why, naming the archive.
  bool Succeeded() const { return error_.isEmpty(); }
  const QImage& Picture() const { return picture_; }
  const QByteArray& TextStart() const { return text_start_; }
  // The length of the whole restored file.
  qint64 RestoredSize() const { return restored_size_; }
  const QString& ErrorText() const { return error_; }
  bool WasCancelled() const { return was_cancelled_; }

 signals:
  void finished();

 private:
  void Run(const QString& path, Kind kind, qsizetype text_limit, const codec::Progress& progress);

  QImage picture_;
  QByteArray text_start_;
  qint64 restored_size_ = 0;
  QString error_;
  bool was_cancelled_ = false;
  WorkerThread worker_;
};

}  // namespace vorsel::ui
