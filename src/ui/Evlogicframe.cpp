#include "Evlogicframe.h"

TfrmEvLogEdit::TfrmEvLogEdit(QWidget* parent)
    : TGridFrame("frmEvLogEdit1", "grdEvLogic", QStringLiteral("Event Logic Editor"), parent) {
  grdEvLogic = Grid();
}

void TfrmEvLogEdit::SetupGrid() { show(); }
