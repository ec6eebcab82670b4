// What a BMP file's headers say about its pixels: their size, order, depth,
// coding, colours and where they start. Read by readBmpHeader, drawn by
// drawBmpPicture.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QtGlobal>
#include <array>

namespace vorsel::ui {

enum class BmpCoding {
  kRows,          // rows of pixels, each padded to four bytes
  kRunLength8,    // RLE8: runs of 8-bit palette indices
  kRunLength4,    // RLE4: runs of 4-bit palette indices
  kRunLength24,   // RLE24 (OS/2): runs of 24-bit colours
  kEmbeddedJpeg,  // the pixel data are a whole JPEG file
  kEmbeddedPng,   // the pixel data are a whole PNG file
};

// One colour channel of a 16- or 32-bit pixel: a run of contiguous bits.
struct BmpChannel {
  quint32 mask = 0;  // 0: the pixel has no such channel
  int shift = 0;     // where the run starts
  int width = 0;     // how many bits it holds
};

struct BmpLayout {
  QSize size;              // both sides positive
  bool top_down = false;   // the first row in the file is the picture's top
  int bits_per_pixel = 0;  // 1, 2, 4, 8, 16, 24, 32 or 64 (0 for embedded files)
  BmpCoding coding = BmpCoding::kRows;
  // Red, green, blue and alpha of a 16- or 32-bit pixel.
  std::array<BmpChannel, 4> channels;
  bool has_alpha = false;
  // 2^bits entries for up to 8 bits per pixel; those the file does not give
  // are opaque black. Empty for deeper pixels.
  QList<QRgb> palette;
  // How many of those entries the file gives: a pixel naming a later one is
  // a fault of the file.
  qsizetype palette_given = 0;
  // The ICC colour profile embedded in a 124-byte header, if any.
  QByteArray icc_profile;
  // Inside the file, past the headers and before the file's end; the pixel
  // data run to the file's end.
  qint64 pixel_offset = 0;
};

}  // namespace vorsel::ui
