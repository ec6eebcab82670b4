// Little-endian numbers read from a BMP file held in memory. Every read is
// checked against the end of the bytes by its caller; these only decode.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace vorsel::ui {

inline quint32 bmpByte(QByteArrayView bytes, qint64 at) { return quint8(bytes[at]); }

inline quint32 bmpWord(QByteArrayView bytes, qint64 at) {
  return bmpByte(bytes, at) | bmpByte(bytes, at + 1) << 8;
}

inline quint32 bmpDword(QByteArrayView bytes, qint64 at) {
  return bmpWord(bytes, at) | bmpWord(bytes, at + 2) << 16;
}

}  // namespace vorsel::ui
