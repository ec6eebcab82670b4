#include "ui/jobs/archive_contents_job.h"

#include <QDir>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands/error_text.h"
#include "ui/picture/picture_reader.h"
#include "ui/text/preview_bounds.h"

namespace vorsel::ui {
namespace {

// Thrown by a sink that holds all it needs, to stop the decode there.
struct Enough {};

// Thrown when the restored picture file cannot be shown; `reason` says why.
struct PictureRefused {
  QString reason;
};

// The header of a picture lies within its first bytes: a BMP's in the first
// 54 to 150, a JPEG's frame header after its EXIF block of at most 64 KiB.
constexpr qsizetype kPictureHeaderBytes = qsizetype{256} << 10;

// Keeps the first `limit` restored bytes, then stops the decode.
class PrefixSink final : public codec::ByteSink {
 public:
  explicit PrefixSink(qint64 limit) : limit_(limit) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    const qint64 take = std::min<qint64>(limit_ - kept_.size(), static_cast<qint64>(bytes.size()));
    kept_.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(take));
    if (kept_.size() == limit_) throw Enough{};
  }
  const std::string& name() const override { return name_; }

  QByteArray& kept() { return kept_; }

 private:
  qint64 limit_;
  QByteArray kept_;
  std::string name_ = "memory";
};

// Keeps a whole picture file, refusing it as soon as its header tells a
// size that the picture reader would refuse, or once it outgrows the limit.
class PictureSink final : public codec::ByteSink {
 public:
  explicit PictureSink(QString shown_path) : shown_path_(std::move(shown_path)) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    if (kept_.size() + static_cast<qint64>(bytes.size()) > ArchiveContentsJob::kPictureByteLimit) {
      throw PictureRefused{QStringLiteral("Картинка в архиве %1 больше %2 МБ.")
                               .arg(shown_path_)
                               .arg(ArchiveContentsJob::kPictureByteLimit >> 20)};
    }
    const bool header_was_short = kept_.size() < kPictureHeaderBytes;
    kept_.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (header_was_short && kept_.size() >= kPictureHeaderBytes) checkHeader();
  }
  const std::string& name() const override { return name_; }

  // A picture shorter than the header's bytes is checked when it is whole.
  void finish() {
    if (kept_.size() < kPictureHeaderBytes) checkHeader();
  }
  QByteArray& kept() { return kept_; }

 private:
  void checkHeader() const {
    const QString refusal = sizeRefusal(kept_);
    if (!refusal.isEmpty()) {
      throw PictureRefused{
          QStringLiteral("Картинка в архиве %1 не показана: %2.").arg(shown_path_, refusal)};
    }
  }

  QString shown_path_;
  QByteArray kept_;
  std::string name_ = "memory";
};

}  // namespace

ArchiveContentsJob::ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                                       QObject* parent)
    : ArchiveContentsJob(path, kind, text_limit, {}, parent) {}

ArchiveContentsJob::ArchiveContentsJob(const QString& path, Kind kind, qsizetype text_limit,
                                       std::function<void()> before_work, QObject* parent)
    : QObject(parent),
      path_(path),
      worker_(
          this,
          [this, path, kind, text_limit,
           before_work = std::move(before_work)](const codec::Progress& progress) {
            if (before_work) before_work();
            run(path, kind, text_limit, progress);
          },
          [this] {
            takeFailure();
            emit finished();
          }) {}

void ArchiveContentsJob::run(const QString& path, Kind kind, qsizetype text_limit,
                             const codec::Progress& progress) {
  // Whatever this throws reaches takeFailure() on the window's thread.
  codec::SourceFile archive(path.toStdString());
  if (kind == Kind::kText) {
    // One byte beyond the text's limit tells whether the limit cuts a
    // character, as for a text file.
    PrefixSink restored(text_limit + 1);
    try {
      restored_size_ =
          static_cast<qint64>(codec::Decompress(archive, restored, progress).bytes_out);
      bytes_ = restored.kept();
    } catch (const Enough&) {
      restored_size_ = kLongerThanKept;
      bytes_ = text::wholeCharacterPrefix(restored.kept(), text_limit).toByteArray();
    }
    return;
  }
  PictureSink restored(QDir::toNativeSeparators(path));
  try {
    codec::Decompress(archive, restored, progress);
    restored.finish();
  } catch (const PictureRefused& refused) {
    error_ = refused.reason;
    return;
  }
  restored_size_ = restored.kept().size();
  bytes_ = std::move(restored.kept());
}

void ArchiveContentsJob::takeFailure() {
  const std::exception_ptr failure = worker_.failure();
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const codec::CodecError& error) {
    was_cancelled_ = error.kind() == codec::ErrorKind::kCancelled;
  } catch (...) {
  }
  bytes_.clear();
  error_ = commands::failureText(failure, path_);
}

}  // namespace vorsel::ui
