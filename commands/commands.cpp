#include "commands/commands.h"

#include "codec/codec_error.h"
#include "commands/error_text.h"
#include "commands/number_format.h"
#include "commands/output_names.h"

namespace vorsel::commands {

using vorsel::codec::CodecError;
using vorsel::codec::ErrorKind;
using vorsel::codec::TargetFile;

Commands::RunGuard::RunGuard(Commands& commands) : commands_(commands) {
  commands_.running_ = true;
  commands_.cancelled_ = false;
  commands_.feedback_.setRunInProgress(true);
}

Commands::RunGuard::~RunGuard() {
  commands_.running_ = false;
  commands_.feedback_.setRunInProgress(false);
}

void Commands::cancel() {
  if (running_) cancelled_ = true;
}

std::optional<QString> Commands::runSteps(const std::function<void()>& steps) {
  try {
    steps();
  } catch (const CodecError& error) {
    if (error.kind() == ErrorKind::kCancelled) return QStringLiteral("Операция отменена.");
    feedback_.reportError(errorText(error));
    return std::nullopt;
  }
  return QString();
}

std::unique_ptr<TargetFile> Commands::createTarget(const QString& path) {
  try {
    return std::make_unique<TargetFile>(path.toStdString());
  } catch (const CodecError& error) {
    if (error.kind() != ErrorKind::kIo) throw;
  }
  const QString fallback = fallbackPath(path);
  if (!feedback_.askOkCancel(fallbackQuestion(path, fallback))) return nullptr;
  return std::make_unique<TargetFile>(fallback.toStdString());
}

void Commands::showElapsedTime(const QString& prefix, quint32 start_ticks) {
  // Unsigned subtraction stays right across a wrap of the tick counter.
  const quint32 elapsed_ms = feedback_.tickCount() - start_ticks;
  feedback_.setPanelText(
      Panel::kTime,
      prefix + generalNumber(elapsed_ms / 1000.0, feedback_.locale()) + QStringLiteral(" сек."));
}

void Commands::flashWhenInactive() {
  if (!feedback_.applicationIsActive()) feedback_.flashWindow();
}

}  // namespace vorsel::commands
