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

void Commands::Compress(CurrentFile& file) {
  if (running_) return;
  if (!file.FileIsOpen()) {
    feedback_.ShowError(QStringLiteral("Откройте файл для кодирования."));
    return;
  }
  RunGuard guard(*this);
  feedback_.SetStatusBarVisible(true);
  const quint32 start_ticks = feedback_.TickCount();
  RunProgress progress(feedback_, cancelled_);

  const std::optional<QString> closing_label = RunSteps([&] {
    tables_.ResetTables();
    feedback_.SetStatusLabel(QStringLiteral("Построение двоичного дерева Хаффмана."));
    progress.PumpOnce();
    progress.SetGaugeMaximum(file.SourceSize());
    feedback_.SetGaugeVisible(true);
    tables_.CountFrequencies(file.SourceFile(), progress.Pumping());
    tables_.SortRange(0, 255);
    tables_.BuildTree();
    tables_.AssignCodes();
    if (CheckArchiveGain()) {
      feedback_.SetStatusLabel(QStringLiteral("Запись сжатых данных в файл."));
      progress.PumpOnce();
      WriteArchive(file, progress);
    }
  });
  if (!closing_label) return;

  feedback_.SetGaugeVisible(false);
  feedback_.SetStatusLabel(*closing_label);
  ShowElapsedTime(QStringLiteral("Время архивации: "), start_ticks);
  if (feedback_.IsFullScreen()) feedback_.SetStatusBarVisible(false);
  FlashWhenInactive();
}

bool Commands::CheckArchiveGain() {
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
  return feedback_.AskYesNo(QStringLiteral("Архив превысит размер исходного файла.\r") +
                            QStringLiteral("Продолжать?"));
}

void Commands::WriteArchive(CurrentFile& file, RunProgress& progress) {
  const std::unique_ptr<vorsel::codec::TargetFile> target =
      CreateTarget(ArchivePath(file.Name(), feedback_.CurrentDirectory()));
  if (!target) return;
  vorsel::codec::EncodeArchive(tables_, file.SourceFile(), *target, progress.Advancing());
  feedback_.SetGaugeVisible(false);
  // The statistics follow the commit, so that they never describe an archive
  // that failed to reach its name.
  target->Commit();
  const auto size = static_cast<qint64>(target->Length());
  feedback_.SetPanelText(
      Panel::kResultSize,
      QStringLiteral("Архив: ") + KbText(size, feedback_.Locale()) + QStringLiteral(" kB"));
  const auto counted = static_cast<qint64>(tables_.SourceBytes());
  feedback_.SetPanelText(Panel::kRatio, QStringLiteral("Степень сжатия: ") +
                                            RatioText(size, counted) + QStringLiteral(" %"));
}

}  // namespace vorsel::commands
