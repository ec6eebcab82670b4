// libFuzzer target: any bytes decode without a crash, and the result never
// holds more UTF-16 code units than there are bytes (no charset here widens).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/text/text_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = vorsel::text::decodePlainText(bytes);
  if (text.size() > bytes.size()) std::abort();
  return 0;
}
