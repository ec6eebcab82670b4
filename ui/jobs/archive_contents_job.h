// What an archive holds, restored in memory on a worker thread and never
// written to disk: the whole file of a picture, or the start of a text.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "ui/jobs/worker_thread.h"

namespace vorsel::ui {

class ArchiveContentsJob : public QObject {
  Q_OBJECT

 public:
  enum class Kind {
    kPicture,  // the whole restored file, for the picture reader
    kText,     // the start of the restored file, for the text preview
  };

  // A restored picture file may take at most this much memory, as much as
  // the picture reader allows the pixels of any picture.
  static constexpr qint64 kPictureByteLimit = qint64{1024} << 20;

  // Starts at once on `path`, which the job opens itself. Text keeps the
  // first `text_limit` bytes, ending with a whole character.
  ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                     QObject* parent = nullptr);

  void cancel() { worker_.cancel(); }
  int permille() const { return worker_.permille(); }

  // After `finished`. On failure bytes() is empty and errorText() says why,
  // naming the archive.
  bool succeeded() const { return error_.isEmpty(); }
  // The picture's file, or the text's start.
  const QByteArray& bytes() const { return bytes_; }
  // The length of the whole restored file.
  qint64 restoredSize() const { return restored_size_; }
  const QString& errorText() const { return error_; }
  bool wasCancelled() const { return was_cancelled_; }

 signals:
  void finished();

 private:
  void run(const QString& path, Kind kind, qsizetype text_limit, const codec::Progress& progress);

  QByteArray bytes_;
  qint64 restored_size_ = 0;
  QString error_;
  bool was_cancelled_ = false;
  WorkerThread worker_;
};

}  // namespace vorsel::ui
