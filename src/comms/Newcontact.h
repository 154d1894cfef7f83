#pragma once
// "New Contact (Site Name)": asks for the site name of a new contact.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmNewContact : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNewContact(QWidget* parent = nullptr);

  QLineEdit* edtName;
  QPushButton* butOK;
  QPushButton* butCancel;
};
