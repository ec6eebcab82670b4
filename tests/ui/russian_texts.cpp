/*
 * Gathers the texts of a window and its visible children by widget type, takes the allowed names
 * out of each, and reports those that still hold a Latin letter. Each finding carries the widget's
 * class name, so a failed test shows where the text sits. Nothing is changed in the widgets, which
 * must stay alive during the call.
 */
#include "russian_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace vorsel::ui {
namespace {

// The parts of the file dialog that list names rather than say anything.
bool ShowsOnlyNames(const QWidget& widget) {
  static const QStringList kNameParts = {"listView", "treeView", "sidebar", "lookInCombo",
                                         "fileNameEdit"};
  // The parents count too, because a view's viewport and a combo box's inner parts have object
  // names of their own.
  for (const QWidget* part = &widget; part != nullptr; part = part->parentWidget()) {
    if (kNameParts.contains(part->objectName())) return true;
  }
  return false;
}

QStringList TextsOf(const QWidget& widget) {
  QStringList texts;
  // Empty texts may go in, as they can never match a letter.
  if (widget.isWindow()) texts << widget.windowTitle();
  texts << widget.toolTip();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts << button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) texts << label->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) texts << group->title();
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    texts << edit->placeholderText();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    for (int item = 0; item < combo->count(); ++item) texts << combo->itemText(item);
  }
  if (const auto* header = qobject_cast<const QHeaderView*>(&widget)) {
    const QAbstractItemModel* model = header->model();
    for (int section = 0; model != nullptr && section < header->count(); ++section) {
      if (header->isSectionHidden(section)) continue;
      texts << model->headerData(section, header->orientation()).toString();
    }
  }
  return texts;
}

}  // namespace

QStringList LatinTextsShown(const QWidget& window, const QStringList& allowed) {
  static const QRegularExpression kLatin(QStringLiteral("[A-Za-z]"));
  QList<const QWidget*> widgets = {&window};
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    // Visibility is judged relative to the window, so a child counts even before the window itself
    // is shown.
    if (child->isVisibleTo(&window) && !ShowsOnlyNames(*child)) widgets << child;
  }
  QStringList found;
  for (const QWidget* widget : widgets) {
    for (QString text : TextsOf(*widget)) {
      // Order matters: taking out "a.dat" before "data.dat" would leave "dat" of the latter and
      // report it.
      for (const QString& name : allowed) text.remove(name);
      if (text.contains(kLatin)) found << widget->metaObject()->className() + (": " + text);
    }
  }
  found.removeDuplicates();
  return found;
}

}  // namespace vorsel::ui
