// What an archive holds, restored in memory on a worker thread and never
// written to disk: the whole file of a picture, or the start of a text. The
// memory it takes is bounded: a text is decoded only as far as the preview
// shows it, and a picture is refused as soon as the header at its start
// says that the picture reader would refuse its size, or once its file
// outgrows the picture limit.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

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
  // restoredSize() of a text whose decode stopped after its start.
  static constexpr qint64 kLongerThanKept = -1;

  // Starts at once on `path`, which the job opens itself. Text keeps the
  // first `text_limit` bytes, ending with a whole character.
  ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                     QObject* parent = nullptr);
  // As above, with `before_work` run first on the worker thread: a test
  // holds the work there until its cancel is in.
  ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                     std::function<void()> before_work, QObject* parent = nullptr);

  void cancel() { worker_.cancel(); }
  int permille() const { return worker_.permille(); }

  // After `finished`. On failure bytes() is empty and errorText() says why,
  // naming the archive.
  bool succeeded() const { return error_.isEmpty(); }
  // The picture's file, or the text's start.
  const QByteArray& bytes() const { return bytes_; }
  // The length of the whole restored file, or kLongerThanKept for a text
  // that goes on beyond its limit: it is not decoded further.
  qint64 restoredSize() const { return restored_size_; }
  const QString& errorText() const { return error_; }
  bool wasCancelled() const { return was_cancelled_; }

 signals:
  void finished();

 private:
  void run(const QString& path, Kind kind, qsizetype text_limit, const codec::Progress& progress);
  // On the window's thread: what the work threw becomes the reason.
  void takeFailure();

  QString path_;
  QByteArray bytes_;
  qint64 restored_size_ = 0;
  QString error_;
  bool was_cancelled_ = false;
  WorkerThread worker_;
};

}  // namespace vorsel::ui
