#pragma once
// The outputs editor: one row of "Outputs" per onboard, loop and peripheral output.
// For now the plain grid; its in-cell controls, texts and colours come later.
#include "GridFrame.h"

class TfrmOutpEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmOutpEdit(QWidget* parent = nullptr);
  // Prepares the grid for a freshly filled table and shows the frame.
  void SetupGrid();
  QTableView* grdOutputs;
};
