// What a command reads of the window's current file.
#pragma once

#include <QtGlobal>

#include "codec/byte_source.h"

namespace vorsel::commands {

struct CurrentFile {
  bool FileIsOpen = false;
  // The open current file; null when FileIsOpen is false.
  vorsel::codec::ByteSource* SourceFile = nullptr;
  // Its length in bytes, taken when it was opened.
  qint64 SourceSize = 0;
};

}  // namespace vorsel::commands
