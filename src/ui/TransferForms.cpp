#include "TransferForms.h"

#include "Mismatch.h"
#include "NoDevices.h"
#include "Transfer.h"

TTransferForms::TTransferForms(QWidget* mainWindow)
    : transfer_(std::make_unique<TfrmTransfer>(mainWindow)),
      mismatch_(std::make_unique<TfrmMismatch>(mainWindow)),
      noDevices_(std::make_unique<TfrmNoDevices>(mainWindow)) {}

TTransferForms::~TTransferForms() {
  noDevices_.reset();
  mismatch_.reset();
  transfer_.reset();
}
