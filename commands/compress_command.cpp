// "Кодировать": count, build the tree and the codes, check the gain, write.
#include "codec/archive_writer.h"
#include "commands/commands.h"
#include "commands/number_format.h"
#include "commands/output_names.h"
#include "commands/ratio_text.h"

namespace vorsel::commands {
namespace {

// Bytes that the estimate adds for every distinct byte value, and in all.
constexpr double kEstimateBytesPerLeaf = 8;
constexpr double kEstimateFixedBytes = 911;

}  // namespace

void Commands::compress(CurrentFile& file) {
  if (running_) return;
  if (!file.fileIsOpen()) {
    feedback_.showError(QStringLiteral("Откройте файл для кодирования."));
    return;
  }
  RunGuard guard(*this);
  feedback_.setStatusBarVisible(true);
  const quint32 start_ticks = feedback_.tickCount();
  RunProgress progress(feedback_, cancelled_);

  const std::optional<QString> closing_label = runSteps([&] {
    tables_.ResetTables();
    feedback_.setStatusLabel(QStringLiteral("Построение двоичного дерева Хаффмана."));
    progress.pumpOnce();
    progress.setGaugeMaximum(file.sourceSize());
    feedback_.setGaugeVisible(true);
    tables_.CountFrequencies(file.byteSource(), progress.pumping());
    tables_.SortRange(0, 255);
    tables_.BuildTree();
    tables_.AssignCodes();
    if (checkArchiveGain()) {
      feedback_.setStatusLabel(QStringLiteral("Запись сжатых данных в файл."));
      progress.pumpOnce();
      writeArchive(file, progress);
    }
  });
  if (!closing_label) return;

  feedback_.setGaugeVisible(false);
  feedback_.setStatusLabel(*closing_label);
  showElapsedTime(QStringLiteral("Время архивации: "), start_ticks);
  if (feedback_.isFullScreen()) feedback_.setStatusBarVisible(false);
  flashWhenInactive();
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
  return feedback_.askYesNo(QStringLiteral("Архив превысит размер исходного файла.\r") +
                            QStringLiteral("Продолжать?"));
}

void Commands::writeArchive(CurrentFile& file, RunProgress& progress) {
  const std::unique_ptr<vorsel::codec::TargetFile> target =
      createTarget(archivePath(file.name(), feedback_.currentDirectory()));
  if (!target) return;
  vorsel::codec::EncodeArchive(tables_, file.byteSource(), *target, progress.advancing());
  feedback_.setGaugeVisible(false);
  // The statistics follow the commit, so that they never describe an archive
  // that failed to reach its name.
  target->Commit();
  const auto size = static_cast<qint64>(target->Length());
  feedback_.setPanelText(
      Panel::kResultSize,
      QStringLiteral("Архив: ") + kbText(size, feedback_.locale()) + QStringLiteral(" kB"));
  const auto counted = static_cast<qint64>(tables_.SourceBytes());
  feedback_.setPanelText(Panel::kRatio, QStringLiteral("Степень сжатия: ") +
                                            ratioText(size, counted) + QStringLiteral(" %"));
}

}  // namespace vorsel::commands
