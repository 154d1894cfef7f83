#include "Contact.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "ContactLooks.h"
#include "FileTextValidator.h"
#include "Messages.h"
#include "Newcontact.h"
#include "SiteContact.h"
#include "Table.h"
#include "ui_Contact.h"

const char* const TfrmContactMgmt::kNoContacts = "there are currently no contact records";
const char* const TfrmContactMgmt::kFieldsRequired =
    "Contact Name, Telephone and Connection fields must all be completed.";
const char* const TfrmContactMgmt::kDuplicateName = "This contact name already exists";

int ContactInsertPosition(const QStringList& names, const QString& name) {
  // Byte order of the single-byte texts, as the table's index orders them.
  const AnsiString key = ToAnsi(name);
  for (int i = 0; i < names.size(); ++i)
    if (!(ToAnsi(names[i]) < key)) return i;
  return int(names.size());
}

TfrmContactMgmt::TfrmContactMgmt(TTable& contacts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmContactMgmt>()), table_(contacts) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  lbSites = ui_->lbSites;
  edtSiteName = ui_->edtSiteName;
  edtAddr1 = ui_->edtAddr1;
  edtAddr2 = ui_->edtAddr2;
  edtAddr3 = ui_->edtAddr3;
  edtAddr4 = ui_->edtAddr4;
  edtName = ui_->edtName;
  edtTelno = ui_->edtTelno;
  edtConnect = ui_->edtConnect;
  edtConfigFile = ui_->edtConfigFile;
  edtPass1 = ui_->edtPass1;
  edtPass2 = ui_->edtPass2;
  edtPass3 = ui_->edtPass3;
  butShowPass = {ui_->butShowPass1, ui_->butShowPass2, ui_->butShowPass3};
  memNotes = ui_->memNotes;
  spnNetAddress = ui_->spnNetAddress;
  butAdd = ui_->butAdd;
  butDelete = ui_->butDelete;
  butClose = ui_->butClose;

  // Each field holds no more than its table field.
  const QList<QPair<QLineEdit*, const char*>> widths{
      {edtSiteName, "SiteName"}, {edtAddr1, "Address1"},       {edtAddr2, "Address2"},
      {edtAddr3, "PostCode"},    {edtAddr4, "Country"},        {edtName, "ContactName"},
      {edtTelno, "Telephone"},   {edtConnect, "Connection"},   {edtConfigFile, "ConfigFile"},
      {edtPass1, "Pass1"},       {edtPass2, "Pass2"},          {edtPass3, "Pass3"}};
  for (const auto& [edit, field] : widths) {
    const int i = table_.Schema().FieldIndex(QString::fromLatin1(field));
    if (i >= 0 && table_.Schema().Fields[i].Size > 0) edit->setMaxLength(table_.Schema().Fields[i].Size);
  }
  siteNameWidth_ = edtSiteName->maxLength();
  spnNetAddress->setRange(MIN_NET_ADDRESS, MAX_NET_ADDRESS);
  // Every text is kept in the contact list as single-byte characters; blanks cannot be
  // typed into the number the modem dials.
  for (QLineEdit* edit : Edits())
    KeepStorableText(edit, edit == edtConnect ? QStringLiteral(" ") : QString(), kContactList);
  KeepStorableText(memNotes, {}, kContactList);
  // The number dialled is needed as much as the names: the list cannot keep a contact without it.
  for (QWidget* w : {static_cast<QWidget*>(edtSiteName), static_cast<QWidget*>(edtName),
                     static_cast<QWidget*>(edtTelno), static_cast<QWidget*>(edtConnect)})
    MarkRequired(w);
  // Each password is masked; its button shows it while checked.
  const std::array<QLineEdit*, 3> passwords{edtPass1, edtPass2, edtPass3};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* edit = passwords[i];
    connect(butShowPass[i], &QToolButton::toggled, edit,
            [edit](bool on) { edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
  }

  connect(lbSites, &QListWidget::currentRowChanged, this, &TfrmContactMgmt::lbSitesChange);
  connect(lbSites, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lbSitesClick(lbSites->row(item)); });
  connect(butAdd, &QPushButton::clicked, this, &TfrmContactMgmt::butAddClick);
  connect(butDelete, &QPushButton::clicked, this, &TfrmContactMgmt::butDeleteClick);
  // Close ends with the abort result, which the main window ignores.
  connect(butClose, &QPushButton::clicked, this, [this] { done(mrAbort); });
}

TfrmContactMgmt::~TfrmContactMgmt() = default;

QList<QLineEdit*> TfrmContactMgmt::Edits() const {
  return {edtSiteName, edtAddr1, edtAddr2, edtAddr3, edtAddr4, edtName, edtTelno,
          edtConnect, edtConfigFile, edtPass1, edtPass2, edtPass3};
}

QStringList TfrmContactMgmt::Names() const {
  QStringList names;
  for (int i = 0; i < lbSites->count(); ++i) names << lbSites->item(i)->text();
  return names;
}

bool TfrmContactMgmt::Guarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const ETableError& e) {
    if (table_.State() == TDataSetState::Edit) table_.Cancel();
    MessageDlg(e.Message(), MsgType::Error, mbOK);
    return false;
  }
}

void TfrmContactMgmt::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  FormShow();
}

void TfrmContactMgmt::FormShow() {
  Guarded([this] {
    table_.DisableControls();
    selecting_ = true;
    lbSites->clear();
    table_.SetIndexName(QStringLiteral("SiteName"));
    table_.First();
    if (table_.IsEmpty()) {
      butDelete->setEnabled(false);
      ClearFields();
      DisableFields();
    } else {
      for (; !table_.Eof(); table_.Next()) lbSites->addItem(ToQString(table_.FieldByName("SiteName").AsString()));
      butDelete->setEnabled(true);
      EnableFields();
      ShowContact(0);
    }
    if (lbSites->count() > 0) lbSites->setCurrentRow(0);
    selecting_ = false;
    currentIndex_ = 0;
    table_.EnableControls();
  });
  selecting_ = false;
}

void TfrmContactMgmt::MaskPasswords() {
  for (QToolButton* b : butShowPass) b->setChecked(false);
}

void TfrmContactMgmt::ShowContact(int index) {
  MaskPasswords();
  if (index < 0 || index >= lbSites->count()) return;
  nameShown_ = lbSites->item(index)->text();
  Guarded([this] {
    // Unsaved edits (and a new contact never saved) are dropped.
    if (table_.State() == TDataSetState::Edit || table_.State() == TDataSetState::Insert) table_.Cancel();
    const AnsiString wanted = ToAnsi(nameShown_);
    for (table_.First(); !table_.Eof(); table_.Next()) {
      if (table_.FieldByName("SiteName").AsString() != wanted) continue;
      auto text = [this](const char* f) { return ToQString(table_.FieldByName(QString::fromLatin1(f)).AsString()); };
      edtSiteName->setText(text("SiteName"));
      edtAddr1->setText(text("Address1"));
      edtAddr2->setText(text("Address2"));
      edtAddr3->setText(text("PostCode"));
      edtAddr4->setText(text("Country"));
      edtName->setText(text("ContactName"));
      edtTelno->setText(text("Telephone"));
      edtConnect->setText(text("Connection"));
      edtConfigFile->setText(text("ConfigFile"));
      edtPass1->setText(text("Pass1"));
      edtPass2->setText(text("Pass2"));
      edtPass3->setText(text("Pass3"));
      memNotes->setPlainText(text("Notes"));
      spnNetAddress->setValue(table_.FieldByName("NetAddress").AsInteger());
      return;
    }
    // No record of that name (a new contact that was never saved): the table's end
    // stops the search; the fields start empty under the listed name, and the next
    // save makes the record.
    ClearFields();
    edtSiteName->setText(nameShown_);
  });
}

bool TfrmContactMgmt::IsNotBlank(const QString& text) { return !text.trimmed().isEmpty(); }

bool TfrmContactMgmt::IsUniqueSite(const QString& name, int except) const {
  const QString key = name.trimmed();
  for (int i = 0; i < lbSites->count(); ++i)
    if (i != except && lbSites->item(i)->text().trimmed() == key) return false;
  return true;
}

bool TfrmContactMgmt::SaveContact() {
  // A panel address typed out of range is refused first: the contact is not saved,
  // and so the dialog stays open and the contact shown stays.
  const std::optional<int> netAddress = spnNetAddress->NumberToStore();
  if (!netAddress) return false;
  if (!IsNotBlank(edtSiteName->text()) || !IsNotBlank(edtName->text()) || !IsNotBlank(edtTelno->text()) ||
      !IsNotBlank(edtConnect->text())) {
    MessageDlg(QString::fromLatin1(kFieldsRequired), MsgType::Warning, mbOK);
    return false;
  }
  const QString name = edtSiteName->text();
  // A site renamed in place must stay unique too.
  if (!IsUniqueSite(name, currentIndex_)) {
    MessageDlg(QString::fromLatin1(kDuplicateName), MsgType::Information, mbOK);
    return false;
  }
  const bool saved = Guarded([&] {
    if (table_.State() != TDataSetState::Insert) {
      if (table_.State() == TDataSetState::Edit) table_.Cancel();
      // The record of the contact shown; a listed contact without one gets it now.
      if (table_.Locate(QStringLiteral("SiteName"), nameShown_))
        table_.Edit();
      else
        table_.Append();
    }
    auto set = [this](const char* f, const QString& v) { table_.FieldByName(QString::fromLatin1(f)).SetAsString(ToAnsi(v)); };
    set("SiteName", name);
    set("Address1", edtAddr1->text());
    set("Address2", edtAddr2->text());
    set("PostCode", edtAddr3->text());
    set("Country", edtAddr4->text());
    set("ContactName", edtName->text());
    set("Telephone", edtTelno->text());
    set("Connection", edtConnect->text());
    set("ConfigFile", edtConfigFile->text());
    set("Pass1", edtPass1->text());
    set("Pass2", edtPass2->text());
    set("Pass3", edtPass3->text());
    set("Notes", memNotes->toPlainText());
    table_.FieldByName(QStringLiteral("NetAddress")).SetAsInteger(*netAddress);
    table_.Post();
  });
  if (!saved) return false;
  if (name != nameShown_ && currentIndex_ >= 0 && currentIndex_ < lbSites->count()) {
    // Renamed: the list follows, in its byte order. Taking the entry out moves the
    // list's current row; that is no switch to another contact (which would save this
    // one again, under its old name, as a record of its own).
    selecting_ = true;
    delete lbSites->takeItem(currentIndex_);
    const int pos = ContactInsertPosition(Names(), name);
    lbSites->insertItem(pos, name);
    selecting_ = false;
    currentIndex_ = pos;
    SelectRow(pos);
  }
  nameShown_ = name;
  return true;
}

void TfrmContactMgmt::SelectRow(int row) {
  selecting_ = true;
  lbSites->setCurrentRow(row);
  selecting_ = false;
}

void TfrmContactMgmt::ClearFields() {
  for (QLineEdit* e : Edits()) e->clear();
  memNotes->clear();
  spnNetAddress->setValue(1);
  MaskPasswords();
}

void TfrmContactMgmt::DisableFields() {
  // The placeholder is longer than a site name may be.
  edtSiteName->setMaxLength(32767);
  edtSiteName->setText(QString::fromLatin1(kNoContacts));
  for (QLineEdit* e : Edits()) e->setEnabled(false);
  for (QToolButton* b : butShowPass) b->setEnabled(false);
  memNotes->setEnabled(false);
}

void TfrmContactMgmt::EnableFields() {
  edtSiteName->setMaxLength(siteNameWidth_);
  for (QLineEdit* e : Edits()) e->setEnabled(true);
  for (QToolButton* b : butShowPass) b->setEnabled(true);
  memNotes->setEnabled(true);
}

bool TfrmContactMgmt::ShowsPlaceholder() const {
  return !edtSiteName->isEnabled() && edtSiteName->text() == QString::fromLatin1(kNoContacts);
}

void TfrmContactMgmt::lbSitesChange(int row) {
  if (selecting_ || row < 0 || row == currentIndex_) return;
  QListWidgetItem* clicked = lbSites->item(row);
  if (!ShowsPlaceholder() && !SaveContact()) {
    SelectRow(currentIndex_);
    // A mouse press selects the entry pressed once this handler has returned: the
    // selection goes back to the contact being edited after that too, so the list
    // never shows another contact than the fields (and Delete) work on.
    QMetaObject::invokeMethod(
        this, [this] { SelectRow(currentIndex_); }, Qt::QueuedConnection);
    return;
  }
  // A renamed contact may have moved in the list; the clicked entry is found again.
  currentIndex_ = lbSites->row(clicked);
  SelectRow(currentIndex_);
  ShowContact(currentIndex_);
}

void TfrmContactMgmt::lbSitesClick(int row) {
  // The current entry clicked again is shown afresh from the table.
  if (row == currentIndex_ && row >= 0) ShowContact(row);
}

void TfrmContactMgmt::butAddClick() {
  if (!ShowsPlaceholder() && !SaveContact()) return;
  TfrmNewContact prompt(this);
  const int result = prompt.exec();
  const QString name = prompt.edtName->text();
  if (result == mrCancel || result == QDialog::Rejected || !IsNotBlank(name)) return;
  if (!IsUniqueSite(name)) {
    MessageDlg(QString::fromLatin1(kDuplicateName), MsgType::Information, mbOK);
    return;
  }
  ClearFields();
  EnableFields();
  edtSiteName->setText(name);
  const int pos = ContactInsertPosition(Names(), name);
  lbSites->insertItem(pos, name);
  currentIndex_ = pos;
  SelectRow(pos);
  nameShown_ = name;
  // The record is written by the next save.
  Guarded([this] {
    if (table_.State() == TDataSetState::Edit || table_.State() == TDataSetState::Insert) table_.Cancel();
    table_.SetIndexName(QStringLiteral("SiteName"));
    table_.Append();
  });
  butDelete->setEnabled(true);
}

void TfrmContactMgmt::butDeleteClick() {
  if (ShowsPlaceholder() || currentIndex_ < 0 || currentIndex_ >= lbSites->count()) return;
  const bool deleted = Guarded([this] {
    if (table_.State() == TDataSetState::Insert) {
      table_.Cancel();  // never saved: no record to delete
      return;
    }
    if (table_.State() == TDataSetState::Edit) table_.Cancel();
    if (table_.Locate(QStringLiteral("SiteName"), nameShown_)) table_.Delete();
  });
  if (!deleted) return;
  selecting_ = true;
  delete lbSites->takeItem(currentIndex_);
  selecting_ = false;
  if (lbSites->count() == 0) {
    butDelete->setEnabled(false);
    ClearFields();
    DisableFields();
    currentIndex_ = 0;
    nameShown_.clear();
    return;
  }
  if (currentIndex_ >= lbSites->count()) currentIndex_ = lbSites->count() - 1;
  SelectRow(currentIndex_);
  ShowContact(currentIndex_);
}

void TfrmContactMgmt::done(int result) {
  // With a contact shown, the dialog closes only once it is saved.
  if (!ShowsPlaceholder() && !SaveContact()) return;
  QDialog::done(result);
}
