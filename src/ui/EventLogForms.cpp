/*
 * Creates the event-log window, the printer set-up dialog and the log report as children of the
 * main window, and links them: the report takes its rows from the window's filtered rows, and the
 * window's print command runs PrintEventLog.
 */
#include "EventLogForms.h"

#include "EventLog.h"
#include "Messages.h"
#include "PrintSetup.h"
#include "RepLog.h"

void CreateEventLogForms(QWidget* mainWindow) {
  frmEventLog = new TfrmEventLog(mainWindow);
  frmPrintSetup = new TfrmPrintSetup(mainWindow);
  repLog = new TrepLog;
  // The row source checks frmEventLog on each call, so a report with no window prints no rows.
  repLog->Rows = [] { return frmEventLog ? frmEventLog->FilteredRows() : QList<TEventLogRow>{}; };
  frmEventLog->PrintLog = [](TfrmEventLog&) { return PrintEventLog(); };
}

void FreeEventLogForms() {
  delete repLog;
  repLog = nullptr;
  delete frmPrintSetup;
  delete frmEventLog;
}

bool PrintEventLog() {
  if (!frmPrintSetup || !repLog) return false;
  if (frmPrintSetup->exec() != QDialog::Accepted) return false;
  const QString error = repLog->Print();
  if (error.isEmpty()) return true;
  MessageDlg(QStringLiteral("The event log could not be printed.\n\n") + error, MsgType::Error, mbOK);
  return false;
}
