/*
 * Turns a checked BMP layout and the file's bytes into a QImage, drawing plain rows or run-length
 * codes through one canvas and then converting the colours to sRGB. Faults do not stop the result:
 * what was drawn is returned together with a description of what was wrong.
 */
#include "ui/picture/bmp_picture.h"

#include <QColorSpace>
#include <QStringList>

#include "ui/picture/bmp_canvas.h"
#include "ui/picture/bmp_rows.h"
#include "ui/picture/bmp_runs.h"

namespace vorsel::ui {
namespace {

QString damageOf(const BmpFaults& faults) {
  QStringList reasons;
  if (faults.past_row_end) reasons << QStringLiteral("коды RLE выходят за край строки");
  if (faults.past_last_row) reasons << QStringLiteral("коды RLE выходят за последнюю строку");
  if (faults.index_past_palette) reasons << QStringLiteral("номер цвета за пределами палитры");
  return reasons.join(QStringLiteral("; "));
}

}  // namespace

BmpPicture drawBmpPicture(const BmpLayout& layout, QByteArrayView file) {
  BmpPicture result;
  QImage picture(layout.size, layout.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // QImage is null when its memory cannot be had; the result then goes back without a picture.
  if (picture.isNull()) return result;
  // Pixels that the data never reaches keep this colour.
  picture.fill(layout.palette.isEmpty() ? qRgb(0, 0, 0) : layout.palette.front());
  BmpCanvas canvas(picture, layout.top_down);
  const QByteArrayView pixels = file.sliced(layout.pixel_offset);
  const BmpFaults faults = layout.coding == BmpCoding::kRows ? drawBmpRows(layout, pixels, canvas)
                                                             : drawBmpRuns(layout, pixels, canvas);
  if (!layout.icc_profile.isEmpty()) {
    const QColorSpace profile = QColorSpace::fromIccProfile(layout.icc_profile);
    if (profile.isValid()) {
      // This only labels the pixels; the conversion below changes their values.
      picture.setColorSpace(profile);
      picture.convertToColorSpace(QColorSpace::SRgb);
    } else {
      result.profile_ignored = true;
    }
  }
  result.picture = std::move(picture);
  // Cut-short data has its own flag and is not among the reasons in damage.
  result.incomplete = faults.cut_short;
  result.damage = damageOf(faults);
  return result;
}

}  // namespace vorsel::ui
