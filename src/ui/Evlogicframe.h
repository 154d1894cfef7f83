#pragma once
// The event-logic editor: one row of "Event Logic" per logic sequence.
// For now the plain grid; its in-cell controls, test and clear commands come later.
#include "GridFrame.h"

class TfrmEvLogEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmEvLogEdit(QWidget* parent = nullptr);
  // Prepares the grid for a freshly filled table and shows the frame.
  void SetupGrid();
  QTableView* grdEvLogic;
};
