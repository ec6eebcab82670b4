#include "ui/jobs/listing_job.h"

#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands/error_text.h"

namespace vorsel::ui {

ListingJob::ListingJob(const QString& path, Kind kind, QObject* parent)
    : QObject(parent),
      worker_(
          this, [this, path, kind](const codec::Progress& progress) { run(path, kind, progress); },
          [this] { emit finished(); }) {}

void ListingJob::run(const QString& path, Kind kind, const codec::Progress& progress) {
  try {
    codec::SourceFile source(path.toStdString());
    switch (kind) {
      case Kind::kSource:
        listing_ = codec::ListSourceCodes(source, progress);
        break;
      case Kind::kArchiveTree:
        listing_ = codec::ListArchiveCodes(source);
        break;
      case Kind::kArchiveCounts:
        listing_ = codec::CountArchiveCodes(source, progress);
        break;
    }
  } catch (const codec::CodecError& error) {
    was_cancelled_ = error.kind() == codec::ErrorKind::kCancelled;
    error_ = commands::errorText(error);
  }
}

}  // namespace vorsel::ui
