#include "ui/picture/bmp_header.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <limits>

#include "ui/picture/bmp_bytes.h"

namespace vorsel::ui {
namespace {

constexpr qint64 kPixelOffsetAt = 10;
constexpr qint64 kInfoHeaderAt = 14;

// The info header's sizes. 12 is the OS/2 1.x (and Windows 2) header with
// 16-bit sides and 3-byte palette entries; 40, 52, 56, 108 and 124 the
// Windows headers, each a longer copy of the one before; OS/2 2.x headers run
// from 16 to 64 bytes, the fields past the size written taken as 0.
constexpr quint32 kCoreHeaderSize = 12;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kV2HeaderSize = 52;  // with the red, green and blue masks
constexpr quint32 kV3HeaderSize = 56;  // with the alpha mask too
constexpr quint32 kV4HeaderSize = 108;
constexpr quint32 kV5HeaderSize = 124;
constexpr quint32 kOs2ShortestHeaderSize = 16;
constexpr quint32 kOs2LongestHeaderSize = 64;

// Where the fields of the 40-byte header and its successors stand in the file.
constexpr qint64 kWidthAt = 18;
constexpr qint64 kHeightAt = 22;
constexpr qint64 kBitsAt = 28;
constexpr qint64 kCompressionAt = 30;
constexpr qint64 kColoursUsedAt = 46;
constexpr qint64 kMasksAt = 54;  // past the 40 bytes: inside a longer header, or after this one
// The 124-byte header's colour space: its kind, and where (from the start of
// this header) and how long an embedded profile is.
constexpr qint64 kColourSpaceAt = kInfoHeaderAt + 56;
constexpr qint64 kProfileDataAt = kInfoHeaderAt + 112;
constexpr qint64 kProfileSizeAt = kInfoHeaderAt + 116;
constexpr quint32 kProfileEmbedded = 0x4D424544;  // "MBED"
// The 12-byte header's.
constexpr qint64 kCoreWidthAt = 18;
constexpr qint64 kCoreHeightAt = 20;
constexpr qint64 kCoreBitsAt = 24;

// The compression codes of the Windows headers.
constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitFields = 3;
constexpr quint32 kJpeg = 4;
constexpr quint32 kPng = 5;
constexpr quint32 kAlphaBitFields = 6;
constexpr quint32 kCmyk = 11;
constexpr quint32 kCmykRle4 = 13;
// OS/2 2.x gives 3 the meaning of 1-D Huffman coding (of 1-bit pixels) and 4
// that of RLE24. A 40-byte header can be either system's, so the depth
// decides there: 1-bit bit fields and 24-bit JPEG exist in neither.

BmpRefusal damaged() { return {}; }
BmpRefusal unsupported(QString feature) { return {false, std::move(feature)}; }

// The info header's fields as the file gives them, before any check.
struct InfoFields {
  qint64 width = 0;
  qint64 height = 0;  // negative: top-down rows
  quint32 bits = 0;
  quint32 compression = kRgb;
  quint32 colours_used = 0;  // 0: as many as the depth allows
  qint64 palette_entry_size = 4;
  bool os2 = false;  // an OS/2 2.x header
};

InfoFields coreFields(QByteArrayView file) {
  InfoFields fields;
  fields.width = bmpWord(file, kCoreWidthAt);
  fields.height = bmpWord(file, kCoreHeightAt);
  fields.bits = bmpWord(file, kCoreBitsAt);
  fields.palette_entry_size = 3;
  return fields;
}

InfoFields infoFields(QByteArrayView file, quint32 header_size) {
  const qint64 header_end = kInfoHeaderAt + header_size;
  const auto dwordIfWritten = [&](qint64 at) {
    return at + 4 <= header_end ? bmpDword(file, at) : 0;
  };
  InfoFields fields;
  fields.width = qint32(bmpDword(file, kWidthAt));
  fields.height = qint32(bmpDword(file, kHeightAt));
  fields.bits = bmpWord(file, kBitsAt);
  fields.compression = dwordIfWritten(kCompressionAt);
  fields.colours_used = dwordIfWritten(kColoursUsedAt);
  fields.os2 = header_size <= kOs2LongestHeaderSize && header_size != kInfoHeaderSize &&
               header_size != kV2HeaderSize && header_size != kV3HeaderSize;
  return fields;
}

bool knownHeaderSize(quint32 size) {
  return size == kCoreHeaderSize ||
         (size >= kOs2ShortestHeaderSize && size <= kOs2LongestHeaderSize) ||
         size == kV4HeaderSize || size == kV5HeaderSize;
}

// A set of masks: given after a 40-byte header, inside the longer ones.
bool usesBitFields(const InfoFields& fields) {
  return !fields.os2 && ((fields.compression == kBitFields && fields.bits != 1) ||
                         fields.compression == kAlphaBitFields);
}

std::variant<BmpCoding, BmpRefusal> codingOf(const InfoFields& fields) {
  const quint32 bits = fields.bits;
  switch (fields.compression) {
    case kRgb:
      return BmpCoding::kRows;
    case kRle8:
      if (bits != 8) return damaged();
      return BmpCoding::kRunLength8;
    case kRle4:
      if (bits != 4) return damaged();
      return BmpCoding::kRunLength4;
    case kBitFields:
      if (fields.os2 || bits == 1) return unsupported(QStringLiteral("одномерный код Хаффмана"));
      [[fallthrough]];
    case kAlphaBitFields:
      if (fields.os2) break;
      if (bits != 16 && bits != 32) return damaged();
      return BmpCoding::kRows;
    case kJpeg:
      if (fields.os2 || bits == 24) return BmpCoding::kRunLength24;
      return BmpCoding::kEmbeddedJpeg;
    case kPng:
      if (fields.os2) break;
      return BmpCoding::kEmbeddedPng;
    default:
      if (!fields.os2 && fields.compression >= kCmyk && fields.compression <= kCmykRle4) {
        return unsupported(QStringLiteral("цвета CMYK"));
      }
      break;
  }
  return unsupported(QStringLiteral("сжатие с кодом ") + QString::number(fields.compression));
}

bool knownDepth(quint32 bits) {
  for (const quint32 known : {1, 2, 4, 8, 16, 24, 32, 64}) {
    if (bits == known) return true;
  }
  return false;
}

BmpChannel channelOf(quint32 mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  return {mask, shift, std::countr_one(mask >> shift)};
}

// The masks' bits must be contiguous and lie inside the pixel.
bool validChannel(const BmpChannel& channel, quint32 bits) {
  if (channel.mask == 0) return true;
  const bool contiguous = channel.width == std::popcount(channel.mask);
  return contiguous && channel.shift + channel.width <= int(bits);
}

// The default masks of 16-bit (5-5-5) and 32-bit (8-8-8) pixels.
std::array<quint32, 4> defaultMasks(quint32 bits) {
  if (bits == 16) return {0x7C00, 0x03E0, 0x001F, 0};
  return {0xFF0000, 0x00FF00, 0x0000FF, 0};
}

}  // namespace

std::variant<BmpLayout, BmpRefusal> readBmpHeader(QByteArrayView file) {
  if (file.size() < kInfoHeaderAt + 4) return damaged();
  const quint32 header_size = bmpDword(file, kInfoHeaderAt);
  if (header_size < kCoreHeaderSize ||
      (header_size > kCoreHeaderSize && header_size < kOs2ShortestHeaderSize)) {
    return damaged();
  }
  if (!knownHeaderSize(header_size)) {
    return unsupported(QStringLiteral("заголовок в ") +
                       QLocale(QLocale::Russian, QLocale::Russia).toString(header_size) +
                       QStringLiteral(" байт"));
  }
  const qint64 header_end = kInfoHeaderAt + header_size;
  if (header_end > file.size()) return damaged();
  const InfoFields fields =
      header_size == kCoreHeaderSize ? coreFields(file) : infoFields(file, header_size);

  const auto coding = codingOf(fields);
  if (const auto* refusal = std::get_if<BmpRefusal>(&coding)) return *refusal;
  BmpLayout layout;
  layout.coding = std::get<BmpCoding>(coding);
  const bool embedded =
      layout.coding == BmpCoding::kEmbeddedJpeg || layout.coding == BmpCoding::kEmbeddedPng;
  if (!embedded && !knownDepth(fields.bits)) return damaged();
  layout.bits_per_pixel = embedded ? 0 : int(fields.bits);

  // INT32_MIN rows would not fit a side once turned positive.
  const qint64 rows = fields.height < 0 ? -fields.height : fields.height;
  if (fields.width <= 0 || rows == 0 || rows > std::numeric_limits<int>::max()) return damaged();
  layout.size = QSize(int(fields.width), int(rows));
  layout.top_down = fields.height < 0;

  qint64 headers_end = header_end;
  if (fields.bits == 16 || fields.bits == 32) {
    std::array<quint32, 4> masks = defaultMasks(fields.bits);
    if (usesBitFields(fields)) {
      const int given = fields.compression == kAlphaBitFields ? 4 : 3;
      if (header_size >= kV2HeaderSize) {
        // Inside the header: red, green and blue from 52 bytes on, alpha from 56.
        const int inside = header_size >= kV3HeaderSize ? 4 : 3;
        for (int i = 0; i < inside; ++i) masks[i] = bmpDword(file, kMasksAt + 4 * i);
      } else {
        if (kMasksAt + 4 * given > file.size()) return damaged();
        for (int i = 0; i < given; ++i) masks[i] = bmpDword(file, kMasksAt + 4 * i);
        headers_end += 4 * given;
      }
    }
    for (int i = 0; i < 4; ++i) {
      layout.channels[i] = channelOf(masks[i]);
      if (!validChannel(layout.channels[i], fields.bits)) return damaged();
    }
  }
  layout.has_alpha = layout.channels[3].mask != 0 || fields.bits == 64;

  layout.pixel_offset = bmpDword(file, kPixelOffsetAt);
  if (layout.pixel_offset < headers_end || layout.pixel_offset >= file.size()) return damaged();

  if (!embedded && fields.bits <= 8) {
    const qint64 full = qint64{1} << fields.bits;
    const qint64 declared = fields.colours_used != 0 ? fields.colours_used : full;
    const qint64 entry = fields.palette_entry_size;
    const qint64 given = std::min({declared, full, (layout.pixel_offset - headers_end) / entry});
    layout.palette = QList<QRgb>(full, qRgb(0, 0, 0));
    layout.palette_given = given;
    for (qint64 i = 0; i < given; ++i) {
      const qint64 at = headers_end + i * entry;  // blue, green, red
      layout.palette[i] = qRgb(bmpByte(file, at + 2), bmpByte(file, at + 1), bmpByte(file, at));
    }
  }
  if (header_size == kV5HeaderSize && bmpDword(file, kColourSpaceAt) == kProfileEmbedded) {
    // A profile that lies outside the file is one the picture goes without.
    const qint64 at = kInfoHeaderAt + bmpDword(file, kProfileDataAt);
    const qint64 size = bmpDword(file, kProfileSizeAt);
    if (size > 0 && at + size <= file.size())
      layout.icc_profile = file.sliced(at, size).toByteArray();
  }
  return layout;
}

}  // namespace vorsel::ui
