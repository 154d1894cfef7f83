// The main window's event-log and printer set-up commands.
#include <QTimer>

#include "EventLog.h"
#include "Main.h"
#include "PrintSetup.h"
#include "Tovancomms.h"

void TfrmMain::DownloadEventLogExecute() {
  if (!Comms || !frmEventLog) return;
  // The remote-link watch stops first, so it cannot fire while a connection is chosen or the
  // dialog runs.
  tmrRemoteWatch->stop();
  if (!ConnectIfNeeded()) return;
  const int result = frmEventLog->exec();
  // An abort hangs up at once; any other result asks whether to disconnect.
  CloseRemoteOperation(result);
}

void TfrmMain::actPrintSetupExecute() {
  if (frmPrintSetup) frmPrintSetup->exec();
}
