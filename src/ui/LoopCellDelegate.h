#pragma once
// The loop editor's in-cell controls: a text field for the description, spins whose
// range is set from the row's device each time a cell is entered, the input-action
// drop-down (or, for an unexpanded multi-input device, a button that opens the
// per-input dialog). A cell that the row's device makes read-only opens no control.
#include <QStyledItemDelegate>

class TfrmLoopEdit;

class TLoopCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TLoopCellDelegate(TfrmLoopEdit* frame, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  TfrmLoopEdit* frame_;
};
