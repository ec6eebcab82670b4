// "Декодировать": check the archive, read its tree, decode into the file it
// was made from.
#include "codec/archive_format.h"
#include "commands/commands.h"
#include "commands/number_format.h"
#include "commands/output_names.h"

namespace vorsel::commands {

void Commands::Decompress(CurrentFile& file) {
  if (running_) return;
  if (!file.FileIsOpen()) {
    feedback_.ShowError(QStringLiteral("Откройте файл для декодирования."));
    return;
  }
  bool is_restorable = false;
  if (!RunSteps([&] { is_restorable = IsRestorableArchive(file); })) return;
  if (!is_restorable) {
    feedback_.ShowError(QStringLiteral("Откройте файл - архив.(*.HUF)"));
    return;
  }

  RunGuard guard(*this);
  feedback_.SetGaugeVisible(true);
  const quint32 start_ticks = feedback_.TickCount();
  RunProgress progress(feedback_, cancelled_);

  const std::optional<QString> closing_label = RunSteps([&] {
    // Every run reads its tree afresh, so nothing of an earlier run remains.
    const vorsel::codec::DecoderTree tree = vorsel::codec::ReadNodeTable(file.SourceFile());
    feedback_.SetStatusLabel(QStringLiteral("Запись восстановленных данных в файл."));
    progress.PumpOnce();
    WriteRestored(tree, file, progress);
  });
  if (!closing_label) return;

  feedback_.SetStatusLabel(*closing_label);
  ShowElapsedTime(QStringLiteral("Время декомпрессии: "), start_ticks);
  feedback_.SetGaugeVisible(false);
  FlashWhenInactive();
}

bool Commands::IsRestorableArchive(CurrentFile& file) {
  // A name of four characters or fewer has no restored name inside the folder.
  if (!HasRestoredName(file.Name())) return false;
  std::uint8_t header[vorsel::codec::kHeaderSize];
  file.SourceFile().Seek(0);
  // A file shorter than the header is no archive.
  return file.SourceFile().Read(header) == sizeof header &&
         vorsel::codec::HasArchiveSignature(header);
}

void Commands::WriteRestored(const vorsel::codec::DecoderTree& tree, CurrentFile& file,
                             RunProgress& progress) {
  const std::unique_ptr<vorsel::codec::TargetFile> target =
      CreateTarget(RestoredPath(file.Name(), feedback_.CurrentDirectory()));
  if (!target) return;
  progress.SetGaugeMaximum(file.SourceSize());
  vorsel::codec::DecodeDataPart(tree, file.SourceFile(), *target, progress.Advancing());
  // The size follows the commit, so that it never describes a file that
  // failed to reach its name.
  target->Commit();
  feedback_.SetPanelText(Panel::kResultSize,
                         QStringLiteral("Исходник: ") +
                             KbText(static_cast<qint64>(target->Length()), feedback_.Locale()) +
                             QStringLiteral(" kB"));
}

}  // namespace vorsel::commands
