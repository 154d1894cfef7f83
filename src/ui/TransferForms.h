#pragma once
// The forms of the panel dialogs: the transfer dialog frmTransfer, the mismatch report
// frmMismatch, the no-devices prompt frmNoDevices, the live display frmPanel and the
// evacuation countdown frmEvacuate, made once after the main window (which they
// centre on) and owned here; each form sets and clears its global.
#include <memory>

class QWidget;
class TfrmTransfer;
class TfrmMismatch;
class TfrmNoDevices;
class TfrmPanel;
class TfrmEvacuate;

class TTransferForms {
 public:
  explicit TTransferForms(QWidget* mainWindow);
  // Frees them in the reverse order.
  ~TTransferForms();
  TTransferForms(const TTransferForms&) = delete;
  TTransferForms& operator=(const TTransferForms&) = delete;

 private:
  std::unique_ptr<TfrmTransfer> transfer_;
  std::unique_ptr<TfrmMismatch> mismatch_;
  std::unique_ptr<TfrmNoDevices> noDevices_;
  std::unique_ptr<TfrmPanel> panel_;
  std::unique_ptr<TfrmEvacuate> evacuate_;
};
