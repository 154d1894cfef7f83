// The main window's printer set-up command (the event log runs with the other panel
// commands in MainPanelCommands.cpp).
#include "Main.h"
#include "PrintSetup.h"

void TfrmMain::actPrintSetupExecute() {
  if (frmPrintSetup) frmPrintSetup->exec();
}
