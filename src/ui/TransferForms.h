#pragma once
// The forms of the configuration transfer: the transfer dialog frmTransfer, the mismatch
// report frmMismatch and the no-devices prompt frmNoDevices, made once after the main
// window (which they centre on) and owned here; each form sets and clears its global.
#include <memory>

class QWidget;
class TfrmTransfer;
class TfrmMismatch;
class TfrmNoDevices;

class TTransferForms {
 public:
  explicit TTransferForms(QWidget* mainWindow);
  // Frees the prompt, the report, then the dialog.
  ~TTransferForms();
  TTransferForms(const TTransferForms&) = delete;
  TTransferForms& operator=(const TTransferForms&) = delete;

 private:
  std::unique_ptr<TfrmTransfer> transfer_;
  std::unique_ptr<TfrmMismatch> mismatch_;
  std::unique_ptr<TfrmNoDevices> noDevices_;
};
