/*
 * Creates the five panel-dialog forms as children of the main window, and deletes them in the
 * reverse order of their creation.
 */
#include "TransferForms.h"

#include "Evacuation.h"
#include "Ipdisplay.h"
#include "Mismatch.h"
#include "NoDevices.h"
#include "Transfer.h"

void CreateTransferForms(QWidget* mainWindow) {
  frmTransfer = new TfrmTransfer(mainWindow);
  frmMismatch = new TfrmMismatch(mainWindow);
  frmNoDevices = new TfrmNoDevices(mainWindow);
  frmPanel = new TfrmPanel(mainWindow);
  frmEvacuate = new TfrmEvacuate(mainWindow);
}

void FreeTransferForms() {
  delete frmEvacuate;
  delete frmPanel;
  delete frmNoDevices;
  delete frmMismatch;
  delete frmTransfer;
}
