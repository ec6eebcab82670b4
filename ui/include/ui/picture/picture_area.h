// The picture area of the main window: where the picture view stands in the
// client area and how large it is. It centres the picture, growing the
// window to the screen's width or height for a picture at least as large as
// the client area; zooms by the menu, the keypad and Ctrl+wheel; moves the
// picture by the move commands; fits it to the window; and places it after a
// switch to or from full-screen mode. The view drags itself (image_view.h),
// and the scroll bars reach what lies beyond the client area
// (picture_scroller.h).
//
// Coordinates are the client area's: the part of the window under the main
// menu, whose top 47 pixels the toolbar (30) and the status bar (17) cover
// in normal mode.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include "ui/state/view_state.h"

class QByteArray;
class QWidget;

namespace vorsel::ui {

class ImageView;
class PictureScroller;

class PictureArea : public QObject {
  Q_OBJECT

 public:
  // `view` lies in `client_area`, under `tool_bar` and `status_bar`, which
  // lie at its top while they are shown. `window` is the top-level window
  // that the centring grows. `view_state` says whether the window is in
  // full-screen and in fit-to-window mode; the fit command switches the
  // latter. A child of the client area.
  PictureArea(QWidget* window, QWidget* client_area, ImageView* view, QWidget* tool_bar,
              QWidget* status_bar, ViewState& view_state);

  // Places the view in the client area: centred, or at the left (top) edge
  // with the window grown to the screen's width (height) for a picture at
  // least as wide (high) as the client area.
  void centerImage();
  // The view made ready for a picture file: shown at the picture's own size.
  void showAtOwnSize();
  // A picture restored in memory from an archive named `name`: shown, fitted
  // and centred as an opened file is. On failure returns false, keeps the
  // view as it was and sets `error` like ImageView::loadBytes.
  bool showRestored(const QByteArray& bytes, const QString& name, QString* error);
  // The picture shown stops short: its file (or restored bytes) end before it does.
  // ImageView::note() of the picture shown.
  QString pictureNote() const;
  // Stretches a picture just shown to the client area in fit-to-window mode.
  void fitOpenedPicture();
  // The open command's picture size, seen only while auto-size is off.
  void setOpenCommandSize();
  // In full-screen mode a picture opened by the next-file command sits 30
  // pixels higher than the centring puts it.
  void liftNextFilePicture();
  // Fits the picture anew to the client area of a new mode, in fit-to-window
  // mode; nothing otherwise.
  void refitToMode();
  // Just after entering full-screen mode, a picture at least as high as the
  // screen starts at its top edge.
  void placeForFullScreen();
  // The scroll bars are off in full-screen mode: the borderless window does
  // not scroll.
  void setScrolling(bool on);
  // Only the keypad's + and − zoom, by 0.9, whatever other modifiers are held.
  void zoomByKeypad(int key, Qt::KeyboardModifiers modifiers);

 signals:
  // The fit command switched fit-to-window mode.
  void fitToWindowChanged(bool on);

 public slots:
  void zoomIn();
  void zoomOut();
  void toggleFitToWindow();
  void moveImageDown();   // 15 pixels
  void moveImageUp();     // 15 pixels
  void moveImageRight();  // 15 pixels
  void moveImageLeft();   // 15 pixels

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void zoomTo(QSize size);
  // One keypad zoom step that keeps the picture's point under `point` in
  // its place.
  void zoomAround(QPoint point, bool in);
  void moveImageBy(int dx, int dy);
  // The growth step of centerImage: the window as wide (or as high) as the
  // screen, frame included, at the screen's left (or top) edge.
  void growWindowToScreen(Qt::Orientation side);

  QWidget* window_;
  QWidget* client_;
  ImageView* view_;
  QWidget* tool_bar_;
  ViewState& view_state_;
  PictureScroller* scroller_;  // owned by the client area
};

}  // namespace vorsel::ui
