/*
 * Owns the program's splash, main window, start-up dialog, transfer, report and event log forms
 * and front panel module, and keeps the program-wide pointers such as frmSplash, frmMain,
 * frmStartup and IPanel aimed at what it owns. Each Create call makes one object and sets its
 * pointer. The forms built on the main window are given main_.get(), which stays null until
 * CreateMainWindow has run, so that call comes first. The destructor frees the forms that hang off
 * the main window before the main window, and comms before the front panel and the splash.
 */
#include "ApplicationContext.h"

#include <QCoreApplication>

#include "CommsModule.h"
#include "Dialup.h"
#include "Globals.h"
#include "Intdisplay.h"
#include "Main.h"
#include "EventLogForms.h"
#include "FileSizeLimit.h"
#include "ReportWindows.h"
#include "SerialComPort.h"
#include "Splashscreen.h"
#include "Startup.h"
#include "TransferForms.h"

TApplicationContext::TApplicationContext() {
  // A save past a file-size limit is a failed save, reported, not the end of the program.
  TreatFileSizeLimitAsWriteError();
}

TApplicationContext::~TApplicationContext() {
  // The flags record that the matching Create call ran, so each free function is called only for
  // forms that were made.
  if (eventLogForms_) FreeEventLogForms();
  if (reportWindows_) FreeReportWindows();
  transfer_.reset();
  // The global is cleared only while it still points at this dialog; a pointer set to something
  // else is left alone.
  if (frmStartup == startup_.get()) frmStartup = nullptr;
  startup_.reset();
  main_.reset();  // clears frmMain
  FreeCurrentPanel();
  FreeComms();
  if (IPanel == front_.get()) IPanel = nullptr;
  front_.reset();
  FreeSplash();
}

void TApplicationContext::ShowSplash() {
  splash_ = std::make_unique<TfrmSplash>();
  frmSplash = splash_.get();
  splash_->show();
  // Painting now and running the pending events puts the splash on screen at once, not whenever
  // the event loop next runs.
  splash_->repaint();
  QCoreApplication::processEvents();
}

void TApplicationContext::FreeSplash() {
  if (!splash_) return;
  splash_->hide();
  if (frmSplash == splash_.get()) frmSplash = nullptr;
  splash_.reset();
}

void TApplicationContext::CreateComms(bool withDialup) {
  // The module is given the program's serial port and a modem driver on it.
  InstallComms(std::make_unique<TComms>(std::make_unique<TSerialComPort>(), std::make_unique<THayesModem>()));
  // The dialup form is made only when asked for and is given the installed comms module.
  if (withDialup) Comms->SetDialup(std::make_unique<TfrmDialup>(Comms));
}

void TApplicationContext::CreateFrontPanelModule() {
  front_ = std::make_unique<TIPanel>();
  IPanel = front_.get();
}

TfrmMain& TApplicationContext::CreateMainWindow() {
  main_ = std::make_unique<TfrmMain>();
  frmMain = main_.get();
  return *main_;
}

void TApplicationContext::CreateStartupDialog() {
  startup_ = std::make_unique<TfrmStartup>();
  frmStartup = startup_.get();
}

void TApplicationContext::CreateTransferForms() { transfer_ = std::make_unique<TTransferForms>(main_.get()); }

void TApplicationContext::CreateReportWindows() {
  ::CreateReportWindows(main_.get());
  reportWindows_ = true;
}

void TApplicationContext::CreateEventLogForms() {
  ::CreateEventLogForms(main_.get());
  eventLogForms_ = true;
}
