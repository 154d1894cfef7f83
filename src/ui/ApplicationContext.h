#pragma once
// The program-wide objects, made once by the entry point and owned here: the splash
// window, the communications module (through its slot, CommsModule.h), the panel
// front state (IPanel), the main window, the start-up dialog, the panel dialogs and
// the report windows. The configuration being edited has a slot of its own in the
// model (Globals.h), which the context empties in its turn. The system's global names
// (frmSplash, Comms, IPanel, frmMain, frmStartup, frmTransfer, frmMismatch,
// frmNoDevices, frmPanel, frmEvacuate, CurrentPanel) only point at these objects.
//
// Made in this order: splash, communications module, panel front state, main window,
// start-up dialog, panel dialogs, report windows, event-log forms. Freed: event-log
// forms, report windows, panel
// dialogs, start-up dialog, main window, configuration, communications module (which
// hangs up a line it still holds), panel front state, splash. The main window's close
// frees the configuration and the module already, through the same slots; the
// context frees whatever is left.
#include <memory>

class TIPanel;
class TfrmMain;
class TfrmSplash;
class TfrmStartup;
class TTransferForms;

class TApplicationContext {
 public:
  // Makes a write past a file-size limit fail with an error instead of ending the
  // program (FileSizeLimit.h): the program starts here.
  TApplicationContext();
  ~TApplicationContext();
  TApplicationContext(const TApplicationContext&) = delete;
  TApplicationContext& operator=(const TApplicationContext&) = delete;

  // The splash window, painted at once; FreeSplash hides and frees it.
  void ShowSplash();
  void FreeSplash();
  // The communications module; withDialup gives it the dial-up dialog.
  void CreateComms(bool withDialup);
  // The panel front state and command queue (IPanel), beside the communications module.
  void CreateFrontPanelModule();
  // The main window (frmMain). It opens the working tables, so a missing table file
  // throws from here, with nothing of the window left behind.
  TfrmMain& CreateMainWindow();
  void CreateStartupDialog();
  // After the main window, on which they centre.
  void CreateTransferForms();
  // The report forms, the report selection dialog and the preview; after the main window.
  void CreateReportWindows();
  // The event-log window, the printer set-up dialog and the event-log report; after the
  // report windows, whose printer they use.
  void CreateEventLogForms();

 private:
  std::unique_ptr<TfrmSplash> splash_;
  std::unique_ptr<TIPanel> front_;
  std::unique_ptr<TfrmMain> main_;
  std::unique_ptr<TfrmStartup> startup_;
  std::unique_ptr<TTransferForms> transfer_;
  bool reportWindows_ = false;  // made and freed by the reports' own pair of functions
  bool eventLogForms_ = false;  // likewise by the event log's pair
};
