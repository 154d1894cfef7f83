#pragma once
// Drives a grid's cells as the engineer does: the column's in-cell control is opened
// through the grid's delegate, given the value and committed; a read-only cell opens
// no control. Header-only: for the GUI tests that link the program's forms.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <memory>

#include "CellControlDelegate.h"
#include "TableModel.h"

inline QModelIndex GridCell(QTableView* grid, int row, const QString& field) {
  auto* model = qobject_cast<TTableModel*>(grid->model());
  if (!model) return {};
  return model->index(row, model->ColumnOfField(field));
}

inline QString GridText(QTableView* grid, int row, const QString& field) {
  return GridCell(grid, row, field).data().toString();
}

inline TCellControlDelegate* GridControl(QTableView* grid, int row, const QString& field) {
  return qobject_cast<TCellControlDelegate*>(grid->itemDelegateForIndex(GridCell(grid, row, field)));
}

// The control the cell opens, as the engineer finds it: its choices, range, the value
// it starts with. Null for a cell that cannot be edited.
inline std::unique_ptr<QWidget> OpenGridCell(QTableView* grid, int row, const QString& field) {
  const QModelIndex index = GridCell(grid, row, field);
  QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(index);
  if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable) || !delegate) return nullptr;
  std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), index));
  if (editor) delegate->setEditorData(editor.get(), index);
  return editor;
}

// Sets a value through the cell's control and commits it: a combo takes the choice of
// that text, a spin the number, a text field the text. False when the cell opens no
// control.
inline bool CommitGridCell(QTableView* grid, int row, const QString& field, const QVariant& value) {
  std::unique_ptr<QWidget> editor = OpenGridCell(grid, row, field);
  if (!editor) return false;
  if (auto* combo = qobject_cast<QComboBox*>(editor.get())) {
    const int at = combo->findText(value.toString());
    if (at < 0) return false;
    combo->setCurrentIndex(at);
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor.get())) {
    spin->setValue(value.toInt());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor.get())) {
    edit->setText(value.toString());  // as typed: the control's length limit applies
  } else {
    return false;
  }
  const QModelIndex index = GridCell(grid, row, field);
  grid->itemDelegateForIndex(index)->setModelData(editor.get(), grid->model(), index);
  return true;
}

inline QStringList ComboTexts(QWidget* editor) {
  QStringList texts;
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}
