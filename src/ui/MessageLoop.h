#pragma once
// The program's message loop, ended by the main window's close or by SIGTERM or SIGHUP.
class TfrmMain;
class TShutdownSignals;

// Runs the message loop until the main window closes and returns its result. A
// shutdown signal (caught by `shutdown` since before the start, so one that came during
// the start counts too) ends every loop at once, a dialog's or a message box's as well,
// and the main window then ends as Exit ends it, without questions; the result is 0.
int RunMessageLoop(TfrmMain& window, TShutdownSignals& shutdown);
