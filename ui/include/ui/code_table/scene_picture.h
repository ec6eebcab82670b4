// A drawn tree saved as a picture: PNG (pixels, at most about 40
// megapixels, so that a 256-leaf tree is scaled down rather than refused)
// or SVG (lines and text, any size), by the name's extension.
#pragma once

#include <QString>

class QGraphicsScene;

namespace vorsel::ui {

// Writes `scene` to `path`, replacing it only when the whole picture is
// written. Returns the Russian reason on failure, an empty text on success.
QString saveScenePicture(QGraphicsScene& scene, const QString& path);

}  // namespace vorsel::ui
