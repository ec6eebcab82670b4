/*
 * Saves a graphics scene as a PNG or SVG picture, chosen by the extension of the path, and returns
 * an empty string or a message for the user. Both writers fill a QSaveFile, and only the commit in
 * saveScenePicture puts the result in place.
 */
#include "ui/code_table/scene_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

#include "ui/code_table/scene_svg.h"

namespace vorsel::ui {
namespace {

constexpr qreal kLargestPixels = 40e6;
// Small trees come out sharper at twice their size.
constexpr qreal kLargestScale = 2;

bool writePng(QGraphicsScene& scene, QSaveFile& file) {
  const QRectF source = scene.sceneRect();
  // A scene of 1000 by 500 would allow a scale of 8.9 and gets 2; one of 20000 by 8000 gets 0.5
  // and becomes 10000 by 4000, exactly the limit.
  const qreal scale =
      std::min(kLargestScale, std::sqrt(kLargestPixels / (source.width() * source.height())));
  QImage image(
      QSize(int(std::ceil(source.width() * scale)), int(std::ceil(source.height() * scale))),
      QImage::Format_RGB32);
  if (image.isNull()) return false;
  // A new QImage holds undefined pixels, and the scene may not paint all of them.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(image.rect()), source);
  painter.end();
  return image.save(&file, "PNG");
}

bool writeSvg(QGraphicsScene& scene, QSaveFile& file, const QString& title) {
  const QByteArray svg = sceneToSvg(scene, title);
  return file.write(svg) == svg.size();
}

}  // namespace

QString saveScenePicture(QGraphicsScene& scene, const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  const QString suffix = QFileInfo(path).suffix().toLower();
  // The lowered suffix lets TREE.PNG pass, and a wrong one is refused before any file is opened.
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
    return QStringLiteral("Не удалось сохранить файл %1: имя должно кончаться на .png или .svg")
        .arg(shown);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("Не удалось сохранить файл %1: %2").arg(shown, file.errorString());
  const bool written = suffix == QLatin1String("png")
                           ? writePng(scene, file)
                           : writeSvg(scene, file, QFileInfo(path).completeBaseName());
  if (!written || !file.commit()) {
    // The file has no error of its own when the image couldn't be allocated or encoded, so a
    // general reason stands in.
    const QString reason =
        file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("ошибка записи");
    return QStringLiteral("Не удалось сохранить файл %1: %2").arg(shown, reason);
  }
  return {};
}

}  // namespace vorsel::ui
