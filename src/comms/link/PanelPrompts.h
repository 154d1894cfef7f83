#pragma once
// What a panel session may ask the engineer, and what it is handed by the dialog that
// runs it. A session never reaches for Comms, CurrentPanel or the message boxes: its
// dialog gives it the configuration, this context and its own prompts, so the session
// runs the same under the program, over a test's port, or in a fuzz run.
//
//   TMessagePrompts prompts;                        // the message boxes
//   TSessionContext context{Comms->ActivityLog.get(), &prompts,
//                           [] { return Comms->IsModemConnected(); }};
//   TTransferSession session(panel, context);
#include <QString>
#include <functional>

class TLogger;

class TPanelPrompts {
 public:
  virtual ~TPanelPrompts() = default;
  // A warning with Yes and No; true for Yes.
  virtual bool ConfirmWarning(const QString& text) = 0;
  // A warning with OK.
  virtual void Warn(const QString& text) = 0;
  // An information with OK.
  virtual void Inform(const QString& text) = 0;
  // An error with OK.
  virtual void ShowError(const QString& text) = 0;
  // A confirmation with Abort and Retry (a silent panel); true for Retry.
  virtual bool AskRetry(const QString& text) = 0;
  // A confirmation with Yes and No (the lost line); true for Yes.
  virtual bool ConfirmYesNo(const QString& text) = 0;
};

// The prompts as message boxes, through the program's one message seam.
class TMessagePrompts : public TPanelPrompts {
 public:
  bool ConfirmWarning(const QString& text) override;
  void Warn(const QString& text) override;
  void Inform(const QString& text) override;
  void ShowError(const QString& text) override;
  bool AskRetry(const QString& text) override;
  bool ConfirmYesNo(const QString& text) override;
};

// Every question answered No and every warning dropped: for runs without an engineer.
class TNoPrompts : public TPanelPrompts {
 public:
  bool ConfirmWarning(const QString&) override { return false; }
  void Warn(const QString&) override {}
  void Inform(const QString&) override {}
  void ShowError(const QString&) override {}
  bool AskRetry(const QString&) override { return false; }
  bool ConfirmYesNo(const QString&) override { return false; }
};

struct TSessionContext {
  TLogger* ActivityLog = nullptr;   // none: nothing is logged
  TPanelPrompts* Prompts = nullptr; // none: the message boxes
  // A dial-up connection is up (the link is remote); none: a local link.
  std::function<bool()> RemoteLink;
};
