// A drawn tree as SVG text: its boxes, ellipses, lines and texts, each with
// its fill, outline and font, in the scene's own coordinates. Qt's SVG module
// is not there on every system the window is built for; the tree needs no
// more than these four kinds of item.
#pragma once

#include <QByteArray>
#include <QString>

class QGraphicsScene;

namespace vorsel::ui {

// The visible rectangles, ellipses, lines and simple texts of `scene`, from
// the bottom of its stack to the top, as a UTF-8 SVG document whose view box
// is the scene rectangle.
QByteArray sceneToSvg(const QGraphicsScene& scene, const QString& title);

}  // namespace vorsel::ui
