/*
 * Allocates and pre-fills the image, then hands the bytes from the pixel offset on to the row or
 * run drawer, which writes into that image through a canvas.
 */
#include "ui/picture/bmp_picture.h"

#include "ui/picture/bmp_canvas.h"
#include "ui/picture/bmp_rows.h"
#include "ui/picture/bmp_runs.h"

namespace vorsel::ui {

BmpPicture drawBmpPicture(const BmpLayout& layout, QByteArrayView file) {
  BmpPicture result;
  QImage picture(layout.size, layout.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (picture.isNull()) return result;
  // Filled before drawing because a new QImage's pixels are uninitialised and the drawers write
  // only what the file supplies.
  picture.fill(layout.palette.isEmpty() ? qRgb(0, 0, 0) : layout.palette.front());
  BmpCanvas canvas(picture, layout.top_down);
  const QByteArrayView pixels = file.sliced(layout.pixel_offset);
  const bool whole = layout.coding == BmpCoding::kRows ? drawBmpRows(layout, pixels, canvas)
                                                       : drawBmpRuns(layout, pixels, canvas);
  result.picture = std::move(picture);
  result.incomplete = !whole;
  return result;
}

}  // namespace vorsel::ui
