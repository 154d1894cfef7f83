#pragma once
// The zone-text editor: the 200 zone names, two zones per row of "ZoneText": row n
// holds zone n and zone n + 100. Only the names can be edited; entering a zone-number
// cell moves on to the name beside it.
#include <memory>

#include "CellControlDelegate.h"
#include "GridFrame.h"

class QPushButton;
namespace Ui {
class TfrmZoneEdit;
}

class TfrmZoneEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmZoneEdit(QWidget* parent = nullptr);
  ~TfrmZoneEdit() override;
  // Columns and colours for a freshly filled table; sizes the grid; shows the frame.
  void SetupGrid();

  QTableView* grdZone;
  QPushButton* btnClearText;
  TCellControlDelegate* wwedDescription;

 private slots:
  void btnClearTextClick();

 private:
  void grdZoneColEnter(const QModelIndex& current);
  QVariant CellRole(int row, int column, int role) const;

  std::unique_ptr<Ui::TfrmZoneEdit> ui_;
  QMetaObject::Connection colEnter_;
};
