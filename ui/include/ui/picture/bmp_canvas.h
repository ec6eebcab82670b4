// The picture a BMP file's pixels are drawn into, its rows addressed in the
// file's order: bottom-up unless the header says top-down.
#pragma once

#include <QImage>
#include <QRgb>

namespace vorsel::ui {

class BmpCanvas {
 public:
  // `picture` is 32 bits per pixel (RGB32 or ARGB32) and outlives the canvas.
  BmpCanvas(QImage& picture, bool top_down) : picture_(picture), top_down_(top_down) {}

  int width() const { return picture_.width(); }
  int rows() const { return picture_.height(); }
  // The pixels of the file's row `file_row`, 0 <= file_row < rows().
  QRgb* row(int file_row) {
    const int y = top_down_ ? file_row : picture_.height() - 1 - file_row;
    return reinterpret_cast<QRgb*>(picture_.scanLine(y));
  }

 private:
  QImage& picture_;
  bool top_down_;
};

}  // namespace vorsel::ui
