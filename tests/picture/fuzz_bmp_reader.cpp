// libFuzzer target: any bytes read as a BMP file without a crash, a hang or a
// read past the buffer (run with the address sanitizer): refused, or laid
// out inside the file and drawn at the size the headers give.
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "ui/picture/bmp_header.h"
#include "ui/picture/bmp_picture.h"

namespace {

// Larger pictures are laid out but not drawn, which keeps each run short.
constexpr qint64 kMostDrawnPixels = qint64{1} << 22;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorsel::ui;
  const QByteArrayView file(data, qsizetype(size));
  const auto header = readBmpHeader(file);
  const auto* layout = std::get_if<BmpLayout>(&header);
  if (layout == nullptr) return 0;
  require(layout->pixel_offset > 0 && layout->pixel_offset < file.size(),
          "the pixel offset lies outside the file");
  require(layout->size.width() > 0 && layout->size.height() > 0, "a side is not positive");
  if (layout->coding == BmpCoding::kEmbeddedJpeg || layout->coding == BmpCoding::kEmbeddedPng) {
    return 0;
  }
  require(layout->bits_per_pixel > 8 || layout->palette.size() == 1 << layout->bits_per_pixel,
          "the palette does not cover every index");
  if (qint64{layout->size.width()} * layout->size.height() > kMostDrawnPixels) return 0;
  const BmpPicture drawn = drawBmpPicture(*layout, file);
  require(drawn.picture.size() == layout->size, "the picture is not the size of its header");
  return 0;
}
