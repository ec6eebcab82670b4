// Draws the pixels of a BMP file whose headers readBmpHeader has read, for
// every coding but the embedded JPEG and PNG files, which Qt's readers decode.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include "ui/picture/bmp_layout.h"

namespace vorsel::ui {

struct BmpPicture {
  QImage picture;  // RGB32, or ARGB32 for a layout with alpha; null if it could not be allocated
  // The file ends before the picture does; the part it holds is drawn.
  bool incomplete = false;
  // Why the pixel data are wrong where the file holds them, in Russian ("коды
  // RLE выходят за край строки"); what decodes is drawn. Empty when sound.
  QString damage;
  // The file embeds a colour profile that could not be read: the colours are
  // shown as stored. A profile that is read is applied: the picture is sRGB.
  bool profile_ignored = false;
};

// `file` is the whole file `layout` was read from. Its size is the caller's
// to limit. Pixels the file leaves undefined (the skips of a run-length
// picture, the part past a file cut short) are the first palette colour, or
// opaque black without a palette; so are those that name a colour past the
// palette.
BmpPicture drawBmpPicture(const BmpLayout& layout, QByteArrayView file);

}  // namespace vorsel::ui
