#include "ui/jobs/archive_contents_job.h"

#include <QDir>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands/error_text.h"
#include "ui/text/preview_bounds.h"

namespace vorsel::ui {
namespace {

// Keeps the first `limit` restored bytes and counts them all; a whole
// restore is needed anyway for the total, which the archive does not store.
class PrefixSink final : public codec::ByteSink {
 public:
  explicit PrefixSink(qint64 limit) : limit_(limit) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    const qint64 room = std::max<qint64>(0, limit_ - kept_.size());
    const qint64 take = std::min<qint64>(room, static_cast<qint64>(bytes.size()));
    kept_.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(take));
    total_ += static_cast<qint64>(bytes.size());
  }
  const std::string& name() const override { return name_; }

  QByteArray& kept() { return kept_; }
  qint64 total() const { return total_; }

 private:
  qint64 limit_;
  QByteArray kept_;
  qint64 total_ = 0;
  std::string name_ = "memory";
};

}  // namespace

ArchiveContentsJob::ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                                       QObject* parent)
    : QObject(parent),
      worker_(
          this,
          [this, path, kind, text_limit](const codec::Progress& progress) {
            run(path, kind, text_limit, progress);
          },
          [this] { emit finished(); }) {}

void ArchiveContentsJob::run(const QString& path, Kind kind, qsizetype text_limit,
                             const codec::Progress& progress) {
  const QString shown = QDir::toNativeSeparators(path);
  try {
    codec::SourceFile archive(path.toStdString());
    // One byte beyond the text's limit tells whether the limit cuts a
    // character, as for a text file.
    PrefixSink restored(kind == Kind::kText ? text_limit + 1 : kPictureByteLimit + 1);
    codec::Decompress(archive, restored, progress);
    restored_size_ = restored.total();
    if (kind == Kind::kText) {
      bytes_ = restored.kept().size() > text_limit
                   ? text::wholeCharacterPrefix(restored.kept(), text_limit).toByteArray()
                   : restored.kept();
    } else if (restored_size_ > kPictureByteLimit) {
      error_ = QStringLiteral("Картинка в архиве %1 больше %2 МБ.")
                   .arg(shown)
                   .arg(kPictureByteLimit >> 20);
    } else {
      bytes_ = std::move(restored.kept());
    }
  } catch (const codec::CodecError& error) {
    was_cancelled_ = error.kind() == codec::ErrorKind::kCancelled;
    error_ = commands::errorText(error);
  }
}

}  // namespace vorsel::ui
