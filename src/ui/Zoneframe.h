#pragma once
// The zone-text editor: the 200 zone names, two zones per row of "ZoneText".
// For now the plain grid; its column rules and the clear command come later.
#include "GridFrame.h"

class TfrmZoneEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmZoneEdit(QWidget* parent = nullptr);
  QTableView* grdZone;
};
