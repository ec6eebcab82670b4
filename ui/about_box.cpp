/*
 * Builds a fixed-size about box with its labels and button at pixel coordinates instead of in a
 * layout, and shows it on request. The constructor makes the children once; showAbout then places
 * the window on the first call and brings it forward on each. The OK button hides the box instead
 * of destroying it, so its position and placed_ last until the next call.
 */
#include "ui/about_box.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace vorsel::ui {
namespace {

// No layout sizes the label, so adjustSize fits it to its text here; a later change of font or
// wrapping needs a new size.
QLabel* addLabel(QWidget* parent, const QString& text, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QString(32, u' ') + QStringLiteral("..::О программе::.."));
  setFixedSize(298, 213);

  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));      // the desktop colour
  colours.setColor(QPalette::WindowText, QColor(0x00, 0xff, 0xff));  // aqua
  setPalette(colours);
  setAutoFillBackground(true);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("panel"));
  panel->setGeometry(8, 8, 281, 169);
  // A lowered outer and a raised inner bevel of one pixel each: a groove.
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  panel->setLineWidth(1);
  panel->setMidLineWidth(0);

  addLabel(panel, QStringLiteral("Название: \"Vorsel\". "), {108, 16})
      ->setObjectName(QStringLiteral("productName"));
  addLabel(panel, QStringLiteral("Версия: 2.3."), {108, 40})
      ->setObjectName(QStringLiteral("version"));
  addLabel(panel, QStringLiteral("Лицензия: MIT."), {108, 64})
      ->setObjectName(QStringLiteral("licence"));
  QLabel* comments =
      addLabel(panel, QStringLiteral("Назначение: архивация файлов кодами Хаффмана."), {8, 100});
  comments->setObjectName(QStringLiteral("comments"));
  comments->setWordWrap(true);
  // Wrapping was still off when addLabel measured the text. From x = 8 a width of 265 ends at 273,
  // which leaves 8 of the panel's 281 pixels.
  comments->resize(265, 26);
  QLabel* date = addLabel(panel, QStringLiteral("09 . 05 . 05 ."), {118, 145});
  date->setObjectName(QStringLiteral("date"));
  QFont small_font(QStringLiteral("Small Fonts"));
  small_font.setPixelSize(9);
  date->setFont(small_font);
  QPalette silver = date->palette();
  silver.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
  date->setPalette(silver);
  date->adjustSize();

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setGeometry(112, 184, 73, 22);
  ok->setFlat(true);
  QFont bold = ok->font();
  bold.setBold(true);
  bold.setPixelSize(13);
  ok->setFont(bold);
  QPalette button_colours = ok->palette();
  button_colours.setColor(QPalette::ButtonText, QColor(0xc0, 0xc0, 0xc0));
  ok->setPalette(button_colours);
  connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void AboutBox::showAbout() {
  if (!placed_) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a 1920 by 1080 screen at the origin the centres are (959, 539) and (148, 106), so the box
    // goes to (811, 433).
    move(screen.center() - rect().center());
    placed_ = true;
  }
  // For a box already open behind another window show changes nothing; the two calls after it
  // bring it forward.
  show();
  raise();
  activateWindow();
}

}  // namespace vorsel::ui
