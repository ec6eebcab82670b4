/*
 * Computes a listing on a worker thread and hands it over on the thread of the job object. run()
 * fills listing_ or throws; the queued end call then lets takeFailure() settle the result before
 * finished() is emitted, so listeners see final values.
 */
#include "ui/jobs/listing_job.h"

#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands/error_text.h"

namespace vorsel::ui {

ListingJob::ListingJob(const QString& path, Kind kind, QObject* parent)
    : QObject(parent),
      path_(path),
      worker_(
          this, [this, path, kind](const codec::Progress& progress) { run(path, kind, progress); },
          [this] {
            takeFailure();
            emit finished();
          }) {}

void ListingJob::takeFailure() {
  const std::exception_ptr failure = worker_.failure();
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const codec::CodecError& error) {
    was_cancelled_ = error.kind() == codec::ErrorKind::kCancelled;
  } catch (...) {
  }
  // A listing may already be stored when ArchiveMerges throws, so it is dropped to keep a failed
  // job empty.
  listing_.reset();
  error_ = commands::failureText(failure, path_);
}

void ListingJob::run(const QString& path, Kind kind, const codec::Progress& progress) {
  // Whatever this throws reaches takeFailure() on the window's thread.
  codec::SourceFile source(path.toStdString());
  switch (kind) {
    case Kind::kSource:
      listing_ = codec::ListSourceCodes(source, progress);
      break;
    case Kind::kArchiveTree:
      // This call takes no progress, so permille() does not advance and cancel() cannot stop it
      // midway.
      listing_ = codec::ListArchiveCodes(source);
      break;
    case Kind::kArchiveCounts:
      listing_ = codec::CountArchiveCodes(source, progress);
      // «Построение» replays the build that these counts give.
      listing_->merges = codec::ArchiveMerges(*listing_);
      break;
  }
}

}  // namespace vorsel::ui
