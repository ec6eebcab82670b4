// libFuzzer target: any bytes read as rich text without a crash, a hang or a
// read past the buffer (run with the address sanitizer).
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "ui/text/rtf_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // QTextDocument needs a QGuiApplication; it lives for the whole run.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument document;
  vorsel::text::readRichText(bytes, document);
  return 0;
}
