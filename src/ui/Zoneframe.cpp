#include "Zoneframe.h"

TfrmZoneEdit::TfrmZoneEdit(QWidget* parent)
    : TGridFrame("frmZoneEdit1", "grdZone", QStringLiteral("Zone Description Editor"), parent) {
  grdZone = Grid();
}
