#pragma once
// The program's forms made and freed in a test as the entry point does it, through the
// application context: the communications module first, then the main window, the
// start-up dialog and (on request) the transfer forms; freed in the context's order
// together with the configuration. Header only, for the GUI tests that link the user
// interface.
#include <functional>
#include <memory>

#include "ApplicationContext.h"
#include "Globals.h"
#include "Main.h"
#include "Startup.h"
#include "Tovancomms.h"
#include "classTPanel.h"

struct TestProgram {
  std::unique_ptr<TApplicationContext> context;
  TfrmMain* window = nullptr;

  // afterWindow runs once the main window exists (it has loaded the stored settings).
  void Start(const std::function<void()>& afterWindow = {}, bool transferForms = false) {
    context = std::make_unique<TApplicationContext>();
    context->CreateComms(false);
    window = &context->CreateMainWindow();
    if (afterWindow) afterWindow();
    context->CreateStartupDialog();
    if (transferForms) context->CreateTransferForms();
  }
  // beforeForms runs first, while every form still exists.
  void Stop(const std::function<void()>& beforeForms = {}) {
    if (beforeForms) beforeForms();
    window = nullptr;
    context.reset();
  }
};
