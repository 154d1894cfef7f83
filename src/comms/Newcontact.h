#pragma once
// "New Contact (Site Name)": asks for the site name of a new contact.
#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
namespace Ui {
class TfrmNewContact;
}

class TfrmNewContact : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNewContact(QWidget* parent = nullptr);
  ~TfrmNewContact() override;

  QLineEdit* edtName;
  QPushButton* butOK;
  QPushButton* butCancel;

 private:
  std::unique_ptr<Ui::TfrmNewContact> ui_;
};
