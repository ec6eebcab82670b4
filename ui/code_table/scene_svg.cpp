/*
 * Turns a graphics scene into an SVG document held in memory. sceneToSvg writes the page and then
 * passes the visible items, bottom of the stack first, to writeItem, which chooses the SVG element
 * by the item's class and leaves brush and pen to the paint writers. They all share one XML
 * writer, whose attributes land on the element begun last, so an element must be started before
 * its paint is written. Items other than rectangles, ellipses, lines and simple texts leave
 * nothing in the output.
 */
#include "ui/code_table/scene_svg.h"

#include <QBrush>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QXmlStreamWriter>

namespace vorsel::ui {
namespace {

// Eight significant digits, with a decimal point whatever the user's locale, as SVG requires; a
// comma here would break the attributes.
QString number(qreal value) { return QString::number(value, 'g', 8); }

// SVG's colours have no alpha; the opacity goes beside them.
void writePaint(QXmlStreamWriter& svg, const QString& name, const QColor& colour) {
  svg.writeAttribute(name, colour.name(QColor::HexRgb));
  // Full opacity is SVG's default and is left out; a fill of alpha 128 gets a fill-opacity of
  // about 0.502.
  if (colour.alpha() != 255)
    svg.writeAttribute(name + QStringLiteral("-opacity"), number(colour.alphaF()));
}

void writeFill(QXmlStreamWriter& svg, const QBrush& brush) {
  // "none" has to be spelled out, because SVG fills a shape in black when the attribute is
  // missing.
  if (brush.style() == Qt::NoBrush)
    svg.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
  else
    writePaint(svg, QStringLiteral("fill"), brush.color());
}

void writeStroke(QXmlStreamWriter& svg, const QPen& pen) {
  // Unlike the fill, a missing stroke already means no outline in SVG, so nothing is written.
  if (pen.style() == Qt::NoPen) return;
  writePaint(svg, QStringLiteral("stroke"), pen.color());
  // A cosmetic pen of width 0 is one pixel wide, as Qt draws it.
  svg.writeAttribute(QStringLiteral("stroke-width"), number(std::max<qreal>(pen.widthF(), 1)));
}

void writeShape(QXmlStreamWriter& svg, const QAbstractGraphicsShapeItem& item) {
  writeFill(svg, item.brush());
  writeStroke(svg, item.pen());
}

void writeItem(QXmlStreamWriter& svg, const QGraphicsItem& item, QPointF origin) {
  // Item geometry is relative to the item's own position, so both shifts are applied at once: with
  // the scene starting at (-5, -5), an item at (0, 0) moves to (5, 5), inside a viewBox that
  // starts at 0.
  const QPointF at = item.scenePos() - origin;
  if (const auto* rect = qgraphicsitem_cast<const QGraphicsRectItem*>(&item)) {
    const QRectF box = rect->rect().translated(at);
    svg.writeEmptyElement(QStringLiteral("rect"));
    svg.writeAttribute(QStringLiteral("x"), number(box.x()));
    svg.writeAttribute(QStringLiteral("y"), number(box.y()));
    svg.writeAttribute(QStringLiteral("width"), number(box.width()));
    svg.writeAttribute(QStringLiteral("height"), number(box.height()));
    writeShape(svg, *rect);
  } else if (const auto* ellipse = qgraphicsitem_cast<const QGraphicsEllipseItem*>(&item)) {
    // SVG wants centre and radii instead of a box: a box from x = 10 with width 40 gives cx 30 and
    // rx 20.
    const QRectF box = ellipse->rect().translated(at);
    svg.writeEmptyElement(QStringLiteral("ellipse"));
    svg.writeAttribute(QStringLiteral("cx"), number(box.center().x()));
    svg.writeAttribute(QStringLiteral("cy"), number(box.center().y()));
    svg.writeAttribute(QStringLiteral("rx"), number(box.width() / 2));
    svg.writeAttribute(QStringLiteral("ry"), number(box.height() / 2));
    writeShape(svg, *ellipse);
  } else if (const auto* line = qgraphicsitem_cast<const QGraphicsLineItem*>(&item)) {
    const QLineF segment = line->line().translated(at);
    svg.writeEmptyElement(QStringLiteral("line"));
    svg.writeAttribute(QStringLiteral("x1"), number(segment.x1()));
    svg.writeAttribute(QStringLiteral("y1"), number(segment.y1()));
    svg.writeAttribute(QStringLiteral("x2"), number(segment.x2()));
    svg.writeAttribute(QStringLiteral("y2"), number(segment.y2()));
    writeStroke(svg, line->pen());
  } else if (const auto* text = qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(&item)) {
    // SVG places a text by its base line, Qt by the top of its line.
    const QFont font = text->font();
    svg.writeStartElement(QStringLiteral("text"));
    svg.writeAttribute(QStringLiteral("x"), number(at.x()));
    svg.writeAttribute(QStringLiteral("y"), number(at.y() + QFontMetricsF(font).ascent()));
    // QFontInfo tells the font really in use, not the one asked for, and has a pixel size even
    // when the font was set in points.
    svg.writeAttribute(QStringLiteral("font-family"), QFontInfo(font).family());
    svg.writeAttribute(QStringLiteral("font-size"), number(QFontInfo(font).pixelSize()));
    if (font.bold()) svg.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    writeFill(svg, text->brush());
    // Without this, SVG would trim and merge the spaces in the text.
    svg.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    svg.writeCharacters(text->text());
    svg.writeEndElement();
  }
}

}  // namespace

QByteArray sceneToSvg(const QGraphicsScene& scene, const QString& title) {
  const QRectF bounds = scene.sceneRect();
  QByteArray document;
  QXmlStreamWriter svg(&document);
  svg.setAutoFormatting(true);
  svg.writeStartDocument();
  svg.writeStartElement(QStringLiteral("svg"));
  svg.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
  svg.writeAttribute(QStringLiteral("width"), number(bounds.width()));
  svg.writeAttribute(QStringLiteral("height"), number(bounds.height()));
  // The viewBox repeats the page size, so one scene unit is one SVG pixel until a viewer scales
  // the picture.
  svg.writeAttribute(
      QStringLiteral("viewBox"),
      QStringLiteral("0 0 %1 %2").arg(number(bounds.width()), number(bounds.height())));
  svg.writeTextElement(QStringLiteral("title"), title);
  // A white page, as the PNG has.
  svg.writeEmptyElement(QStringLiteral("rect"));
  svg.writeAttribute(QStringLiteral("width"), QStringLiteral("100%"));
  svg.writeAttribute(QStringLiteral("height"), QStringLiteral("100%"));
  svg.writeAttribute(QStringLiteral("fill"), QStringLiteral("white"));
  // SVG paints in document order, so the lowest item must come first. The list already holds child
  // items, which is why writeItem does not descend into them.
  for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
    if (item->isVisible()) writeItem(svg, *item, bounds.topLeft());
  }
  // Also closes the svg element, which is still open here.
  svg.writeEndDocument();
  return document;
}

}  // namespace vorsel::ui
