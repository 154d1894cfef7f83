#pragma once
// The program's forms made and freed in a test as the entry point does it: the
// communications module first, then the main window and the start-up dialog; freed
// in the opposite order together with the configuration. Header only, for the GUI
// tests that link the user interface.
#include <functional>
#include <memory>

#include "Globals.h"
#include "Main.h"
#include "Startup.h"
#include "Tovancomms.h"
#include "classTPanel.h"

struct TestProgram {
  std::unique_ptr<TfrmMain> window;

  // afterWindow runs once the main window exists (it has loaded the stored settings).
  void Start(const std::function<void()>& afterWindow = {}) {
    new TComms;  // becomes Comms
    window = std::make_unique<TfrmMain>();
    if (afterWindow) afterWindow();
    frmMain = window.get();
    frmStartup = new TfrmStartup;
  }
  // beforeForms runs first, while every form still exists.
  void Stop(const std::function<void()>& beforeForms = {}) {
    if (beforeForms) beforeForms();
    delete frmStartup;
    frmStartup = nullptr;
    window.reset();
    delete Comms;
    Comms = nullptr;
    delete CurrentPanel;
    CurrentPanel = nullptr;
  }
};
