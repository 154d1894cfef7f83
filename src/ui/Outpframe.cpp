#include "Outpframe.h"

TfrmOutpEdit::TfrmOutpEdit(QWidget* parent)
    : TGridFrame("frmOutpEdit1", "grdOutputs", QStringLiteral("Output Editor"), parent) {
  grdOutputs = Grid();
}

void TfrmOutpEdit::SetupGrid() { show(); }
