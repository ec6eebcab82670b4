// "Декодировать": check the archive, read its tree, decode into the file it
// was made from.
#include <QDir>

#include "codec/archive_format.h"
#include "commands/commands.h"
#include "commands/error_text.h"

namespace vorsel::commands {

void Commands::decompress(CurrentFile& file) {
  if (running()) return;
  if (!file.fileIsOpen()) {
    feedback_.showError(QStringLiteral("Откройте файл для декодирования."));
    return;
  }
  bool is_restorable = false;
  try {
    is_restorable = isRestorableArchive(file);
  } catch (...) {
    feedback_.reportError(
        failureText(std::current_exception(),
                    QDir(feedback_.currentDirectory()).absoluteFilePath(file.name())));
    return;
  }
  if (!is_restorable) {
    feedback_.showError(QStringLiteral("Откройте файл - архив.(*.HUF)"));
    return;
  }

  beginRun(Output::kRestored, file);
  feedback_.setGaugeVisible(true);
  run_->start_ticks = feedback_.tickCount();
  try {
    // Every run reads its tree afresh, so nothing of an earlier run remains.
    // The records are a few kilobytes at most: read here, before the
    // output is named.
    run_->tree = vorsel::codec::ReadNodeTable(file.byteSource());
  } catch (...) {
    endAfterFailure(std::current_exception());
    return;
  }
  feedback_.setStatusLabel(QStringLiteral("Запись восстановленных данных в файл."));
  writeOutput(
      restoredPath(file.name(), feedback_.currentDirectory()),
      [this, &file](vorsel::codec::ByteSink& sink, const vorsel::codec::Progress& progress) {
        vorsel::codec::DecodeDataPart(run_->tree, file.byteSource(), sink, progress);
      });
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

}  // namespace vorsel::commands
