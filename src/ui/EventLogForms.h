#pragma once
// The event-log window frmEventLog, the printer set-up dialog frmPrintSetup and the
// event-log report repLog: created once after the main window, freed at exit. The
// window's "&Print Log" runs the set-up dialog and then prints the report.
class QWidget;

void CreateEventLogForms(QWidget* mainWindow);
void FreeEventLogForms();
// "&Print Log": the set-up dialog, then the report of the window's filtered rows;
// false when the engineer cancelled or the printing failed (said in a message).
bool PrintEventLog();
