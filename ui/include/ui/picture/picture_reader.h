// Reads a BMP or JPEG file for the picture control: the picture with its
// EXIF orientation applied, or the reason in the user's language why there
// is none. Files that start with "BM" are read by our own BMP reader
// (bmp_header.h, bmp_picture.h), every other one by Qt's readers.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vorsel::ui {

struct PictureRead {
  QImage picture;  // null when the file cannot be shown
  // Why `picture` is null: "файл пуст", "картинка слишком велика: …",
  // "неизвестный формат картинки", "данные картинки повреждены",
  // "формат не поддерживается (BMP: …)", …
  QString reason;
  // The file ends before the picture does; the part it holds is shown.
  bool incomplete = false;
  // Why a BMP's pixel data are wrong where the file holds them, in Russian
  // ("коды RLE выходят за край строки"); what decodes is shown. Empty when
  // sound.
  QString damage;
  // A BMP's embedded colour profile could not be read; the colours are shown
  // as stored. One that is read is applied.
  bool profile_ignored = false;
};

// A header may claim any dimensions: a picture whose pixels would take more
// than a gigabyte is refused before they are allocated. Pixels the file
// leaves undefined (the skips of a run-length BMP, a file cut short) show
// the picture's first palette colour, or black, the same on every read.
PictureRead readPicture(const QString& path);
// The same for a picture file held in memory (an archive's contents).
PictureRead readPicture(const QByteArray& bytes);

// Why a picture whose file begins with `start` would be refused for its
// size, told from its header before its pixels or even the rest of its file
// are there; empty while the header allows it or is not within `start`.
QString sizeRefusal(const QByteArray& start);

}  // namespace vorsel::ui
