#include "ui/picture/bmp_runs.h"

#include "ui/picture/bmp_bytes.h"

namespace vorsel::ui {
namespace {

// The escapes that follow a count of 0.
constexpr quint32 kEndOfRow = 0;
constexpr quint32 kEndOfPicture = 1;
constexpr quint32 kMove = 2;

// Walks the codes, keeping the pen's place. The place may run past the right
// edge and the last row (the codes say so, the pixels are then dropped), so
// it is kept in 64 bits.
class RunWalk {
 public:
  RunWalk(const BmpLayout& layout, QByteArrayView codes, BmpCanvas& canvas)
      : layout_(layout), codes_(codes), canvas_(canvas) {}

  BmpFaults draw() {
    walk();
    return faults_;
  }

 private:
  void walk() {
    while (row_ < canvas_.rows()) {
      if (!has(2)) return endWithoutCode();
      const quint32 count = byte(0);
      const quint32 second = byte(1);
      if (count > 0) {
        if (!drawRun(count)) return endWithoutCode();
        continue;
      }
      at_ += 2;
      switch (second) {
        case kEndOfRow:
          x_ = 0;
          ++row_;
          break;
        case kEndOfPicture:
          return;
        case kMove:
          if (!has(2)) return endWithoutCode();
          x_ += byte(0);
          row_ += byte(1);
          at_ += 2;
          break;
        default:
          if (!drawLiteral(second)) return endWithoutCode();
          break;
      }
    }
    // Past the last row only the end of the picture may follow.
    if (has(2) && (byte(0) > 0 || byte(1) > kEndOfPicture)) faults_.past_last_row = true;
  }

  // `count` pixels of one colour (RLE8, RLE24) or of two alternating ones (RLE4).
  bool drawRun(quint32 count) {
    if (layout_.coding == BmpCoding::kRunLength24) {
      if (!has(4)) return false;
      const QRgb colour = qRgb(byte(3), byte(2), byte(1));
      for (quint32 i = 0; i < count; ++i) put(colour);
      at_ += 4;
      return true;
    }
    const quint32 value = byte(1);
    for (quint32 i = 0; i < count; ++i) {
      if (layout_.coding == BmpCoding::kRunLength8) {
        putIndex(value);
      } else {
        putIndex(i % 2 == 0 ? value >> 4 : value & 0x0F);
      }
    }
    at_ += 2;
    return true;
  }

  // `count` pixels given one by one; false when the codes end among them.
  bool drawLiteral(quint32 count) {
    qint64 bytes = 0;
    for (quint32 i = 0; i < count; ++i) {
      switch (layout_.coding) {
        case BmpCoding::kRunLength24:
          if (!has(3 * i + 3)) return false;
          put(qRgb(byte(3 * i + 2), byte(3 * i + 1), byte(3 * i)));
          bytes = 3 * i + 3;
          break;
        case BmpCoding::kRunLength4:
          if (!has(i / 2 + 1)) return false;
          putIndex(i % 2 == 0 ? byte(i / 2) >> 4 : byte(i / 2) & 0x0F);
          bytes = i / 2 + 1;
          break;
        default:
          if (!has(i + 1)) return false;
          putIndex(byte(i));
          bytes = i + 1;
          break;
      }
    }
    at_ += bytes + bytes % 2;  // padded to a whole 16-bit word
    return true;
  }

  void put(QRgb colour) {
    if (x_ >= canvas_.width()) {
      faults_.past_row_end = true;
    } else if (row_ < canvas_.rows()) {
      canvas_.row(int(row_))[x_] = colour;
    }
    ++x_;
  }

  void putIndex(quint32 index) {
    if (qsizetype{index} >= layout_.palette_given) faults_.index_past_palette = true;
    put(layout_.palette[index]);
  }

  bool has(qint64 bytes) const { return at_ + bytes <= codes_.size(); }
  quint32 byte(qint64 offset) const { return bmpByte(codes_, at_ + offset); }

  // The codes stop without an end: the picture is whole only if they filled
  // the last row.
  void endWithoutCode() {
    const bool last_row_full =
        row_ >= canvas_.rows() || (row_ == canvas_.rows() - 1 && x_ >= canvas_.width());
    if (!last_row_full) faults_.cut_short = true;
  }

  const BmpLayout& layout_;
  QByteArrayView codes_;
  BmpCanvas& canvas_;
  qint64 at_ = 0;
  qint64 x_ = 0;
  qint64 row_ = 0;
  BmpFaults faults_;
};

}  // namespace

BmpFaults drawBmpRuns(const BmpLayout& layout, QByteArrayView pixels, BmpCanvas& canvas) {
  return RunWalk(layout, pixels, canvas).draw();
}

}  // namespace vorsel::ui
