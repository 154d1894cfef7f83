#pragma once
// The loop editor's in-cell controls: the grids' shared cell control, whose kind,
// range and read-only state the loop editor works out from the row's device each time
// a cell is entered, plus what only this grid does: an unexpanded multi-input device's
// action cell opens the per-input dialog, each step of the Outputs spin reaches the row
// at once, and a control left as it opened writes nothing back.
#include "CellControlDelegate.h"

class TfrmLoopEdit;

class TLoopCellDelegate : public TCellControlDelegate {
  Q_OBJECT
 public:
  TLoopCellDelegate(TfrmLoopEdit* frame, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  // Enter on the action cell's "..." opens the per-input dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TfrmLoopEdit* frame_;
};
