// "Декодировать": check the archive, read its tree, decode into the file it
// was made from.
#include "codec/archive_format.h"
#include "commands/commands.h"
#include "commands/number_format.h"
#include "commands/output_names.h"

namespace vorsel::commands {

void Commands::decompress(CurrentFile& file) {
  if (running_) return;
  if (!file.fileIsOpen()) {
    feedback_.showError(QStringLiteral("Откройте файл для декодирования."));
    return;
  }
  bool is_restorable = false;
  if (!runSteps([&] { is_restorable = isRestorableArchive(file); })) return;
  if (!is_restorable) {
    feedback_.showError(QStringLiteral("Откройте файл - архив.(*.HUF)"));
    return;
  }

  RunGuard guard(*this);
  feedback_.setGaugeVisible(true);
  const quint32 start_ticks = feedback_.tickCount();
  RunProgress progress(feedback_, cancelled_);

  const std::optional<QString> closing_label = runSteps([&] {
    // Every run reads its tree afresh, so nothing of an earlier run remains.
    const vorsel::codec::DecoderTree tree = vorsel::codec::ReadNodeTable(file.byteSource());
    feedback_.setStatusLabel(QStringLiteral("Запись восстановленных данных в файл."));
    progress.pumpOnce();
    writeRestored(tree, file, progress);
  });
  if (!closing_label) return;

  feedback_.setStatusLabel(*closing_label);
  showElapsedTime(QStringLiteral("Время декомпрессии: "), start_ticks);
  feedback_.setGaugeVisible(false);
  flashWhenInactive();
}

bool Commands::isRestorableArchive(CurrentFile& file) {
  // A name of four characters or fewer has no restored name inside the folder.
  if (!hasRestoredName(file.name())) return false;
  std::uint8_t header[vorsel::codec::kHeaderSize];
  file.byteSource().Seek(0);
  // A file shorter than the header is no archive.
  return file.byteSource().Read(header) == sizeof header &&
         vorsel::codec::HasArchiveSignature(header);
}

void Commands::writeRestored(const vorsel::codec::DecoderTree& tree, CurrentFile& file,
                             RunProgress& progress) {
  const std::unique_ptr<vorsel::codec::TargetFile> target =
      createTarget(restoredPath(file.name(), feedback_.currentDirectory()));
  if (!target) return;
  progress.setGaugeMaximum(file.sourceSize());
  vorsel::codec::DecodeDataPart(tree, file.byteSource(), *target, progress.advancing());
  // The size follows the commit, so that it never describes a file that
  // failed to reach its name.
  target->Commit();
  feedback_.setPanelText(Panel::kResultSize,
                         QStringLiteral("Исходник: ") +
                             kbText(static_cast<qint64>(target->Length()), feedback_.locale()) +
                             QStringLiteral(" kB"));
}

}  // namespace vorsel::commands
