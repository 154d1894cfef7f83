#include "TransferForms.h"

#include "Evacuation.h"
#include "Ipdisplay.h"
#include "Mismatch.h"
#include "NoDevices.h"
#include "Transfer.h"

TTransferForms::TTransferForms(QWidget* mainWindow)
    : transfer_(std::make_unique<TfrmTransfer>(mainWindow)),
      mismatch_(std::make_unique<TfrmMismatch>(mainWindow)),
      noDevices_(std::make_unique<TfrmNoDevices>(mainWindow)),
      panel_(std::make_unique<TfrmPanel>(mainWindow)),
      evacuate_(std::make_unique<TfrmEvacuate>(mainWindow)) {}

TTransferForms::~TTransferForms() {
  evacuate_.reset();
  panel_.reset();
  noDevices_.reset();
  mismatch_.reset();
  transfer_.reset();
}
