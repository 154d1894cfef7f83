#pragma once
// Reads the program's windows as an engineer's screen reader and Qt's accessibility
// bridge do: every element of every window's accessibility tree, hidden windows and
// frames included, is asked for its texts, state and place, and every cell of every
// grid for what it shows; and every grid's model is asked for every role of every
// cell, as a repaint or an announced change of a hidden grid asks it. A grid that
// still reads a configuration which is gone reads freed memory here, where the
// sanitizers see it. Header-only, for the GUI tests.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ScreenReader {

// Reads one element and all below it; returns the number of elements read.
inline long ReadElement(QAccessibleInterface* element, int depth = 0) {
  if (!element || !element->isValid() || depth > 64) return 0;
  for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                              QAccessible::Accelerator})
    (void)element->text(t);
  (void)element->role();
  (void)element->state();
  (void)element->rect();
  if (QAccessibleValueInterface* value = element->valueInterface()) (void)value->currentValue();
  if (QAccessibleTableCellInterface* cell = element->tableCellInterface()) {
    (void)cell->rowIndex();
    (void)cell->columnIndex();
    (void)cell->isSelected();
  }
  long read = 1;
  const int children = element->childCount();
  for (int i = 0; i < children; ++i) read += ReadElement(element->child(i), depth + 1);
  return read;
}

// Asks a model for every role a view, a delegate or the accessibility layer asks for,
// on every cell; returns the number of cells.
inline long ReadModel(const QAbstractItemModel& model) {
  long cells = 0;
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c) {
      const QModelIndex index = model.index(r, c);
      (void)model.flags(index);
      for (int role = Qt::DisplayRole; role <= Qt::SizeHintRole; ++role) (void)model.data(index, role);
      ++cells;
    }
  return cells;
}

// Reads every window of the program; returns the number of elements and cells read.
inline long ReadEveryWindow() {
  long read = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) read += ReadElement(QAccessible::queryAccessibleInterface(window));
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (view && view->model()) read += ReadModel(*view->model());
  }
  return read;
}

}  // namespace ScreenReader
