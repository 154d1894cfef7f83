#pragma once
// "Contact Management": browse, add, edit and delete the site contacts of the
// "ContactDetails" table. The list of site names and the table are kept in step, and
// the contact shown is saved before another one is shown or the dialog closes.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "AnsiString.h"
#include "LimitedSpinBox.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TTable;
namespace Ui {
class TfrmContactMgmt;
}

// Where a new name goes in a list kept in byte order: before the first entry that is
// not smaller than it, at the end when there is none.
int ContactInsertPosition(const QStringList& names, const QString& name);

class TfrmContactMgmt : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmContactMgmt(TTable& contacts, QWidget* parent = nullptr);
  ~TfrmContactMgmt() override;

  static const char* const kNoContacts;
  static const char* const kFieldsRequired;
  static const char* const kDuplicateName;

  QListWidget* lbSites;
  QLineEdit* edtSiteName;
  QLineEdit* edtAddr1;
  QLineEdit* edtAddr2;
  QLineEdit* edtAddr3;
  QLineEdit* edtAddr4;
  QLineEdit* edtName;
  QLineEdit* edtTelno;
  QLineEdit* edtConnect;
  QLineEdit* edtConfigFile;
  QLineEdit* edtPass1;
  QLineEdit* edtPass2;
  QLineEdit* edtPass3;
  // Each password is masked; its button shows it while held down (checked).
  std::array<QToolButton*, 3> butShowPass;
  QPlainTextEdit* memNotes;
  TLimitedSpinBox* spnNetAddress;
  QPushButton* butAdd;
  QPushButton* butDelete;
  QPushButton* butClose;

  void ShowContact(int index);
  bool SaveContact();
  void ClearFields();
  void DisableFields();
  void EnableFields();
  static bool IsNotBlank(const QString& text);
  // No list entry other than the one at `except` equals the name, both trimmed.
  bool IsUniqueSite(const QString& name, int except = -1) const;

  int CurrentIndex() const { return currentIndex_; }
  QString NameShown() const { return nameShown_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  void lbSitesChange(int row);
  void lbSitesClick(int row);
  void butAddClick();
  void butDeleteClick();
  bool ShowsPlaceholder() const;
  void SelectRow(int row);
  void MaskPasswords();
  QStringList Names() const;
  QList<QLineEdit*> Edits() const;
  // Runs a handler's table work; a refused write or an engine error is shown.
  bool Guarded(const std::function<void()>& work);

  std::unique_ptr<Ui::TfrmContactMgmt> ui_;
  TTable& table_;
  int currentIndex_ = 0;
  QString nameShown_;
  int siteNameWidth_ = 0;
  bool selecting_ = false;  // the list's selection is being set by the dialog itself
};
