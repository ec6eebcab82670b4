// Draws uncoded BMP pixels: rows of 1 to 64 bits per pixel, each row padded
// to a multiple of four bytes.
#pragma once

#include <QByteArrayView>

#include "ui/picture/bmp_canvas.h"
#include "ui/picture/bmp_faults.h"
#include "ui/picture/bmp_layout.h"

namespace vorsel::ui {

// Draws the rows that `pixels` (from the layout's offset to the file's end)
// hold into `canvas`, as far as they reach, and says what was wrong: the rows
// ending before the picture does (the last row needs no padding), a palette
// index past the entries the file gives (drawn black).
//
// Bit-field channels of any width are scaled to 8 bits, the nearest value
// (a 10-bit 1023 and a 5-bit 31 are both 255); a pixel without an alpha
// channel is opaque. 64-bit pixels hold blue, green, red and alpha as signed
// 16-bit numbers with 13 fraction bits, the colours in linear light: they are
// clamped to 0 to 1 and the colours brought to sRGB.
BmpFaults drawBmpRows(const BmpLayout& layout, QByteArrayView pixels, BmpCanvas& canvas);

}  // namespace vorsel::ui
