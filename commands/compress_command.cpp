// "Кодировать": count, build the tree and the codes, check the gain, write.
#include "codec/archive_writer.h"
#include "commands/commands.h"

namespace vorsel::commands {
namespace {

// Bytes that the estimate adds for every distinct byte value, and in all.
constexpr double kEstimateBytesPerLeaf = 8;
constexpr double kEstimateFixedBytes = 911;

}  // namespace

void Commands::compress(CurrentFile& file) {
  if (running()) return;
  if (!file.fileIsOpen()) {
    feedback_.showError(QStringLiteral("Откройте файл для кодирования."));
    return;
  }
  beginRun(Output::kArchive, file);
  feedback_.setStatusBarVisible(true);
  run_->start_ticks = feedback_.tickCount();
  tables_.ResetTables();
  feedback_.setStatusLabel(QStringLiteral("Построение двоичного дерева Хаффмана."));
  progress_.setGaugeMaximum(file.sourceSize());
  feedback_.setGaugeVisible(true);
  // The counting pass leaves the gauge at 0; the writing pass moves it.
  startPass(
      [this, &file](const vorsel::codec::Progress& progress) {
        tables_.CountFrequencies(file.byteSource(), progress);
        tables_.SortRange(0, 255);
        tables_.BuildTree();
        tables_.AssignCodes();
      },
      false, [this] { afterCounting(); });
}

void Commands::afterCounting() {
  if (endedByCancel()) return;
  if (!checkArchiveGain()) {
    endRun(QString());
    return;
  }
  feedback_.setStatusLabel(QStringLiteral("Запись сжатых данных в файл."));
  CurrentFile& file = *run_->file;
  writeOutput(
      archivePath(file.name(), feedback_.currentDirectory()),
      [this, &file](vorsel::codec::ByteSink& sink, const vorsel::codec::Progress& progress) {
        vorsel::codec::EncodeArchive(tables_, file.byteSource(), sink, progress);
      });
}

bool Commands::checkArchiveGain() {
  double bits = 0;
  for (int value = 0; value < vorsel::codec::kByteValues; ++value) {
    const std::uint64_t count = tables_.FrequencyTable()[value];
    if (count != 0) {
      bits += static_cast<double>(tables_.CodeTable()[value].length) * static_cast<double>(count);
    }
  }
  const double estimate =
      bits / 8 + kEstimateBytesPerLeaf * tables_.LeafCount() + kEstimateFixedBytes;
  // The bytes counted, not the size taken at the open: the file may have
  // changed in between.
  if (static_cast<double>(tables_.SourceBytes()) >= estimate) return true;
  return askYesNo(QStringLiteral("Архив превысит размер исходного файла.\r") +
                  QStringLiteral("Продолжать?"));
}

}  // namespace vorsel::commands
