/*
 * Builds the modal site-name dialog from its designer form and exposes its field and buttons; OK
 * ends the dialog with mrOk and Cancel with mrCancel.
 */
#include "Newcontact.h"

#include <QLineEdit>
#include <QPushButton>

#include "ContactLooks.h"
#include "FileTextValidator.h"
#include "Messages.h"
#include "TableSchemas.h"
#include "ui_Newcontact.h"

TfrmNewContact::TfrmNewContact(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TfrmNewContact>()) {
  ui_->setupUi(this);
  setModal(true);
  edtName = ui_->edtName;
  butOK = ui_->butOK;
  butCancel = ui_->butCancel;
  // The name can be no longer than the first field of the contact table's schema.
  edtName->setMaxLength(TableSchemas::ContactDetails().Fields.at(0).Size);
  KeepStorableText(edtName, {}, kContactList);
  MarkRequired(edtName);
  connect(butOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(butCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmNewContact::~TfrmNewContact() = default;
