/*
 * Decodes uncompressed BMP rows of 1 to 64 bits per pixel into the canvas. Each row is cut from
 * the pixel data by its padded stride, and the depth picks how its pixels become QRgb: through the
 * palette, the channel masks, plain bytes or the sRGB table. Decoding ends at the first row the
 * data does not fill, and the rows before it stay drawn.
 */
#include "ui/picture/bmp_rows.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/picture/bmp_bytes.h"

namespace vorsel::ui {
namespace {

// Scales one bit-field channel to 8 bits. Channels of up to 16 bits are
// looked up; wider ones (up to 32) are divided.
class ChannelScale {
 public:
  ChannelScale(const BmpChannel& channel, quint32 absent)
      : channel_(channel), absent_(absent), most_(channel.mask >> channel.shift) {
    // A mask of 0 gets no table and is answered with absent_ before any division by most_, which
    // is 0 then.
    if (channel.width > 0 && channel.width <= kLookedUpWidth) {
      table_.resize(qsizetype{1} << channel.width);
      for (quint32 value = 0; value <= most_; ++value) table_[value] = quint8(scaled(value));
    }
  }

  quint32 operator()(quint32 pixel) const {
    if (channel_.mask == 0) return absent_;
    const quint32 value = (pixel & channel_.mask) >> channel_.shift;
    return table_.isEmpty() ? scaled(value) : table_[value];
  }

 private:
  static constexpr int kLookedUpWidth = 16;

  // Rounds to nearest: in a 5-bit channel most_ is 31, so 16 gives (4080 + 15) / 31 = 132. The
  // product needs 64 bits, as a 32-bit value times 255 overflows quint32.
  quint32 scaled(quint32 value) const {
    return quint32((quint64{value} * 255 + most_ / 2) / most_);
  }

  BmpChannel channel_;
  quint32 absent_;
  quint32 most_;
  QList<quint8> table_;
};

// A missing colour channel reads as 0, a missing alpha as 255, so pixels without an alpha mask
// come out opaque.
struct BitFieldScales {
  explicit BitFieldScales(const BmpLayout& layout)
      : red(layout.channels[0], 0),
        green(layout.channels[1], 0),
        blue(layout.channels[2], 0),
        alpha(layout.channels[3], 255) {}
  QRgb operator()(quint32 pixel) const {
    return qRgba(red(pixel), green(pixel), blue(pixel), alpha(pixel));
  }
  ChannelScale red, green, blue, alpha;
};

// 64-bit samples: 1.0 is 8192 (13 fraction bits).
constexpr int kFixedOne = 8192;

// The sRGB value of each linear sample from 0 to 1.0.
std::array<quint8, kFixedOne + 1> linearToSrgb() {
  // Both ends are included, hence the extra entry: sample 8192 is a valid index and gives 255.
  std::array<quint8, kFixedOne + 1> table{};
  for (int i = 0; i <= kFixedOne; ++i) {
    const double linear = double(i) / kFixedOne;
    const double srgb =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    table[i] = quint8(std::lround(srgb * 255));
  }
  return table;
}

// Samples are signed, so negative ones become 0 and those above 1.0 become 8192, which keeps the
// result a valid index into the sRGB table.
int clampedSample(QByteArrayView row, qint64 at) {
  return std::clamp(int(qint16(bmpWord(row, at))), 0, kFixedOne);
}

// False when a pixel names a colour past the palette the file gives.
bool drawIndexed(const BmpLayout& layout, QByteArrayView row, int count, QRgb* out) {
  const int bits = layout.bits_per_pixel;
  const quint32 index_mask = (1u << bits) - 1;
  quint32 highest = 0;
  for (int x = 0; x < count; ++x) {
    const qint64 bit = qint64{x} * bits;
    // The leftmost pixel is in the byte's highest bits.
    const int shift = 8 - bits - int(bit % 8);
    // With 4 bits, pixel 1 starts at bit 4, so the shift is 0 and the low half of byte 0 is taken.
    const quint32 index = (bmpByte(row, bit / 8) >> shift) & index_mask;
    highest = std::max(highest, index);
    // The palette has an entry for each index the depth allows, with black past the given ones, so
    // the lookup stays in range even for a colour the file lacks.
    out[x] = layout.palette[index];
  }
  return count == 0 || qsizetype{highest} < layout.palette_given;
}

}  // namespace

BmpFaults drawBmpRows(const BmpLayout& layout, QByteArrayView pixels, BmpCanvas& canvas) {
  BmpFaults faults;
  const int bits = layout.bits_per_pixel;
  const qint64 width = canvas.width();
  // Rows are padded to 4 bytes: 5 pixels of 24 bits fill 15 bytes and take a stride of 16.
  const qint64 stride = (width * bits + 31) / 32 * 4;
  const qint64 row_bytes = (width * bits + 7) / 8;
  const BitFieldScales bit_fields(layout);
  const auto srgb = bits == 64 ? linearToSrgb() : std::array<quint8, kFixedOne + 1>{};

  for (int r = 0; r < canvas.rows(); ++r) {
    const qint64 start = r * stride;
    if (start >= pixels.size()) {
      faults.cut_short = true;
      return faults;
    }
    // Padding is left out of the length, so a last row without it still counts as whole.
    const QByteArrayView row = pixels.sliced(start, std::min(row_bytes, pixels.size() - start));
    // Counts whole pixels only: 7 bytes left of a 24-bit row give 2. The width caps it where the
    // last byte has spare bits.
    const int count = int(std::min(width, row.size() * 8 / bits));
    QRgb* out = canvas.row(r);
    switch (bits) {
      case 1:
      case 2:
      case 4:
      case 8:
        if (!drawIndexed(layout, row, count, out)) faults.index_past_palette = true;
        break;
      case 16:
        for (int x = 0; x < count; ++x) out[x] = bit_fields(bmpWord(row, 2 * qint64{x}));
        break;
      case 24:
        for (int x = 0; x < count; ++x) {
          const qint64 at = 3 * qint64{x};  // blue, green, red
          out[x] = qRgb(bmpByte(row, at + 2), bmpByte(row, at + 1), bmpByte(row, at));
        }
        break;
      case 32:
        for (int x = 0; x < count; ++x) out[x] = bit_fields(bmpDword(row, 4 * qint64{x}));
        break;
      case 64:
        for (int x = 0; x < count; ++x) {
          const qint64 at = 8 * qint64{x};  // blue, green, red, alpha
          // Alpha is scaled linearly, without the sRGB curve: 4096 gives 128.
          const int alpha = (clampedSample(row, at + 6) * 255 + kFixedOne / 2) / kFixedOne;
          out[x] = qRgba(srgb[clampedSample(row, at + 4)], srgb[clampedSample(row, at + 2)],
                         srgb[clampedSample(row, at)], alpha);
        }
        break;
    }
    if (count < width) {
      faults.cut_short = true;
      return faults;
    }
  }
  return faults;
}

}  // namespace vorsel::ui
