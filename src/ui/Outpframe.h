#pragma once
// The outputs editor: one row of "Outputs" per onboard, loop and peripheral output.
// The texts of its Location, Can Pulse, Sounder Vol/Freq and Level/Mode columns are
// the shared output display texts; the in-cell controls take their choices, ranges
// and read-only state from the row when a cell is entered.
#include <QMetaObject>
#include <QPixmap>
#include <array>
#include <memory>

#include "CellControlDelegate.h"
#include "GridFrame.h"
#include "WorkingTableRows.h"

namespace Ui {
class TfrmOutpEdit;
}
class TTable;

class TfrmOutpEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmOutpEdit(QWidget* parent = nullptr);
  ~TfrmOutpEdit() override;
  // Columns, in-cell controls and colours for a freshly filled table and the protocol's
  // columns; shows the frame.
  void SetupGrid();
  // The control of a field's cell on a row (0-based) as it opens there.
  TCellControl RowControl(const QString& field, int row) const;
  // The "Outputs" row at a grid row, read without moving the table's cursor.
  TOutputRow RowAt(int row) const;

  QTableView* grdOutputs;
  TCellControlDelegate* wwcbSilence;
  TCellControlDelegate* wwcbEvac;
  TCellControlDelegate* wwcbPulse;
  TCellControlDelegate* wwsePattern;
  TCellControlDelegate* wwseContEv;
  TCellControlDelegate* wwsePulsEv;
  TCellControlDelegate* wwDBVol;
  TCellControlDelegate* wwcbSFreq;
  TCellControlDelegate* wwDBLevel;
  TCellControlDelegate* wwDBMode;
  QPixmap imgSounder;
  QPixmap imgLED;

 private:
  void grdOutputsColEnter(const QModelIndex& current);
  QVariant CellRole(int row, int column, int role) const;
  TTable* Table() const;

  std::unique_ptr<Ui::TfrmOutpEdit> ui_;
  mutable const TTable* fieldsOf_ = nullptr;
  mutable std::array<int, 14> fields_{};
  QMetaObject::Connection colEnter_;
};

// Output rows of the grid whose ringing pattern and both events are 0 drive nothing.
bool OutputRowIsUndriven(const TOutputRow& row);
// Onboard rows beyond the panel's onboard outputs stand for outputs the panel lacks.
bool OutputRowIsPlaceholder(const TOutputRow& row, int onboardOutputCount);
