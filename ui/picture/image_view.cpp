#include "ui/picture/image_view.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>

#include "ui/state/file_messages.h"

namespace vorsel::ui {

ImageView::ImageView(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

bool ImageView::loadFile(const QString& path, QString* error) {
  return take(readPicture(path), QDir::toNativeSeparators(path), error);
}

bool ImageView::loadBytes(const QByteArray& bytes, const QString& name, QString* error) {
  return take(readPicture(bytes), name, error);
}

bool ImageView::take(const PictureRead& read, const QString& name, QString* error) {
  if (read.picture.isNull()) {
    *error = name + QStringLiteral(": ") + read.reason;
    return false;
  }
  const QImage& image = read.picture;
  incomplete_ = read.incomplete;
  if (!read.damage.isEmpty()) {
    note_ = damagedPictureNote(read.damage);
  } else if (read.incomplete) {
    note_ = incompletePictureNote();
  } else if (read.profile_ignored) {
    note_ = ignoredProfileNote();
  } else {
    note_.clear();
  }
  // One pixel format for every source, the one the painter and the smooth
  // scaler handle fastest.
  picture_ = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
  scaled_cache_ = QPixmap();
  applyAutoSize();
  update();
  return true;
}

bool ImageView::hasPicture() const { return !picture_.isNull(); }

QSize ImageView::pictureSize() const { return picture_.size(); }

void ImageView::setAutoSize(bool on) {
  auto_size_ = on;
  applyAutoSize();
}

bool ImageView::autoSize() const { return auto_size_; }

void ImageView::setStretch(bool on) {
  stretch_ = on;
  update();
}

bool ImageView::stretch() const { return stretch_; }

void ImageView::applyAutoSize() {
  if (auto_size_ && hasPicture()) {
    // Fixing the size makes every later resize() keep the picture's size.
    setFixedSize(picture_.size());
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
  if (!hasPicture()) return;
  QPainter painter(this);
  if (!stretch_ || size() == picture_.size()) {
    painter.drawImage(0, 0, picture_);
    return;
  }
  const QSize target = size();
  if (target.width() <= picture_.width() && target.height() <= picture_.height()) {
    // Shrinking: the smooth scaler averages every source pixel, too slow to
    // repeat on each repaint of a large photograph, so one copy is kept for
    // the current size. It is never larger than the picture itself.
    if (scaled_cache_.size() != target) {
      scaled_cache_ = QPixmap::fromImage(
          picture_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    painter.drawPixmap(0, 0, scaled_cache_);
    return;
  }
  // Enlarging: a full copy would grow without bound with the zoom, so the
  // painter scales, with bilinear filtering, only the part being repainted.
  scaled_cache_ = QPixmap();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(rect()), picture_);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = true;
  grab_offset_ = event->position().toPoint();
  setCursor(Qt::ClosedHandCursor);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  // The grabbed point stays under the pointer: the pointer's place in the
  // parent, less where on the picture it took hold.
  move(mapToParent(event->position().toPoint()) - grab_offset_);
  emit dragged(pos());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  dragging_ = false;
  setCursor(Qt::PointingHandCursor);
}

}  // namespace vorsel::ui
