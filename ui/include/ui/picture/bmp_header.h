// Reads the headers of a BMP file: the file header of 14 bytes, an info
// header of one of the sizes Windows and OS/2 have written, the bit masks of
// 16- and 32-bit pixels and the palette.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <variant>

#include "ui/picture/bmp_layout.h"

namespace vorsel::ui {

// Why a file's headers describe no picture to draw.
struct BmpRefusal {
  // True for headers that contradict themselves or the file's size; false
  // for a well-formed file of a kind not drawn here.
  bool damaged = true;
  // For a kind not drawn here, what it uses, in Russian: "сжатие CMYK".
  QString feature;
};

// `file` is a whole file that starts with "BM". Every number the headers
// give is checked against the file before it is used, so the layout's
// offset lies inside the file and its palette was read from it; the size is
// not yet checked against any allocation limit.
//
// The file's own notion of its size and of the pixel data's size are not
// trusted (writers often leave them 0 or wrong): the pixels run to the end
// of the file. A palette shorter than the depth allows ends where the file
// says the pixels start; a longer one is read only as far as the depth
// reaches.
std::variant<BmpLayout, BmpRefusal> readBmpHeader(QByteArrayView file);

}  // namespace vorsel::ui
