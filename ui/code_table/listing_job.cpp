/*
 * Computes one listing on a thread of its own and announces the end through a queued signal. The
 * constructor starts Run(), which leaves either a listing or an error text, then sets done_ and
 * posts `finished`. The progress callback carries the byte counts out and the cancel request in.
 */
#include "ui/code_table/listing_job.h"

#include <QFile>
#include <QMetaObject>

#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands/error_text.h"

namespace vorsel::ui {

ListingJob::ListingJob(QString path, Kind kind, QObject* parent) : QObject(parent) {
  thread_ = std::thread([this, path = std::move(path), kind] { Run(path, kind); });
}

ListingJob::~ListingJob() {
  cancelled_ = true;
  thread_.join();
}

int ListingJob::Permille() const {
  const std::uint64_t total = total_bytes_;
  // The total is 0 until the first progress call. The product is taken in double, so a large byte
  // count cannot overflow: 300 of 1200 bytes give 250.
  return total == 0 ? 0 : static_cast<int>(1000 * static_cast<double>(done_bytes_) / total);
}

void ListingJob::Run(const QString& path, Kind kind) {
  const codec::Progress progress = [this](std::uint64_t done, std::uint64_t total) {
    done_bytes_ = done;
    total_bytes_ = total;
    return !cancelled_;
  };
  try {
    codec::SourceFile source(QFile::encodeName(path).toStdString());
    switch (kind) {
      case Kind::kSource:
        listing_ = codec::ListSourceCodes(source, progress);
        break;
      case Kind::kArchiveTree:
        // Takes no progress callback, so Cancel() does not interrupt it and Permille() stays 0.
        listing_ = codec::ListArchiveCodes(source);
        break;
      case Kind::kArchiveCounts:
        listing_ = codec::CountArchiveCodes(source, progress);
        break;
    }
  } catch (const codec::CodecError& error) {
    was_cancelled_ = error.kind() == codec::ErrorKind::kCancelled;
    error_ = commands::ErrorText(error);
  }
  // Set after the results: whoever sees Running() turn false may then read them without a lock.
  done_ = true;
  // Queued: the window hears it on its own thread, and not at all once the
  // job is gone (the destructor joins first, then the object dies).
  QMetaObject::invokeMethod(this, &ListingJob::finished, Qt::QueuedConnection);
}

}  // namespace vorsel::ui
