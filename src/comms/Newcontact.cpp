#include "Newcontact.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ContactLooks.h"
#include "Messages.h"
#include "TableSchemas.h"

TfrmNewContact::TfrmNewContact(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNewContact"));
  setWindowTitle(QStringLiteral("New Contact (Site Name)"));
  setModal(true);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMaxLength(TableSchemas::ContactDetails().Fields.at(0).Size);
  MarkRequired(edtName);
  auto* label = new QLabel(QStringLiteral("Insert Name:"), this);
  label->setBuddy(edtName);
  butOK = new QPushButton(QStringLiteral("OK"), this);
  butOK->setObjectName(QStringLiteral("butOK"));
  butOK->setDefault(true);
  butCancel = new QPushButton(QStringLiteral("Cancel"), this);
  butCancel->setObjectName(QStringLiteral("butCancel"));
  connect(butOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(butCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butOK);
  buttons->addWidget(butCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edtName);
  layout->addLayout(buttons);
}
