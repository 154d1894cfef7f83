#include "TransferForms.h"

#include "Mismatch.h"
#include "NoDevices.h"
#include "Transfer.h"

void CreateTransferForms(QWidget* mainWindow) {
  frmTransfer = new TfrmTransfer(mainWindow);
  frmMismatch = new TfrmMismatch(mainWindow);
  frmNoDevices = new TfrmNoDevices(mainWindow);
}

void FreeTransferForms() {
  delete frmNoDevices;
  delete frmMismatch;
  delete frmTransfer;
}
