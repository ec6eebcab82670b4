// The picture view of the main window. It shows one picture at
// its own size (auto-size) or scaled to the control's size (stretch), and
// lets the user drag it with the mouse.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "ui/picture/picture_reader.h"

namespace vorsel::ui {

class ImageView : public QWidget {
  Q_OBJECT

 public:
  explicit ImageView(QWidget* parent = nullptr);

  // Loads a BMP or JPEG (any format QImageReader reads) through
  // ReadPicture. On failure returns false, keeps the old picture and sets
  // `error` to "<file>: <the reason in Russian>".
  bool loadFile(const QString& path, QString* error);
  // The same for a picture file held in memory; `name` stands for the file
  // in the error.
  bool loadBytes(const QByteArray& bytes, const QString& name, QString* error);
  // The loaded picture's file ends before the picture does.
  bool isIncomplete() const { return incomplete_; }
  // What the status line says under the loaded picture: that it is damaged,
  // cut short or shown without its colour profile; empty for a sound one.
  const QString& note() const { return note_; }
  // True once a picture is loaded.
  bool hasPicture() const;
  // The loaded picture's own size (after orientation).
  QSize pictureSize() const;

  // While on, the control takes the picture's own size; explicit sizes do not hold.
  void setAutoSize(bool on);
  bool autoSize() const;
  // While on, the picture is scaled (smoothly) to fill the control. A shrunk
  // copy is scaled once per control size and kept; an enlarged picture is
  // scaled while painting, only where it is repainted.
  void setStretch(bool on);
  bool stretch() const;

 signals:
  // A drag by the mouse moved the control to a new top-left position.
  void dragged(QPoint top_left);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Fixes the control to the picture's size while auto-size is on and a
  // picture is loaded; frees it otherwise.
  void applyAutoSize();
  // Shows the picture of `read`, or says why there is none.
  bool take(const PictureRead& read, const QString& name, QString* error);

  QImage picture_;
  QPixmap scaled_cache_;
  bool incomplete_ = false;
  QString note_;
  bool auto_size_ = true;
  bool stretch_ = false;
  bool dragging_ = false;
  QPoint grab_offset_;
};

}  // namespace vorsel::ui
