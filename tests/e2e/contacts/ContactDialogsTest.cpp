// The contact dialogs over a "ContactDetails" table in a temporary program folder:
// the list and the table kept in step, the required fields, unique site names, byte
// order, masked passwords, the connection chooser's checks, and the table file's mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>

#include "Connection.h"
#include "Database.h"
#include "FileModesBind.h"
#include "Contact.h"
#include "MessageScript.h"
#include "Newcontact.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "WaitFor.h"

// Readable texts in failure messages.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(", ").toStdString() << '}'; }

namespace {

// The texts are read from the dialog's own constants, so a message is matched exactly as the
// dialog shows it; a later test also checks that kRequired mentions Connection.
const QString kRequired = QString::fromLatin1(TfrmContactMgmt::kFieldsRequired);
const QString kDuplicate = QString::fromLatin1(TfrmContactMgmt::kDuplicateName);

// A record to seed the table with. Its default connection holds digits only and its default
// address is 1, which the chooser's checks below accept.
struct Site {
  const char* name;
  const char* connection = "0123456";
  int netAddress = 1;
};

// Fixture holding a ContactDetails table in a temporary program folder. The folder is declared
// before the table, so it exists when the table is built and is destroyed after it. Owner-only
// mode is set before CreateTable, and the file-mode test expects 0600 straight after creation.
class ContactsTable : public ::testing::Test {
 protected:
  void SetUp() override {
    table.SetOwnerOnly(true);
    table.CreateTable();
    table.Open();
  }
  // Adds one complete record. The contact name, telephone and Pass1 are fixed, and later tests
  // rely on them: "J. Smith" after a switch, "secret1" in FileRecords, and "01632 960000" after a
  // refused save.
  void Add(const Site& s) {
    table.Append();
    table.FieldByName("SiteName").SetAsString(s.name);
    table.FieldByName("ContactName").SetAsString("J. Smith");
    table.FieldByName("Telephone").SetAsString("01632 960000");
    table.FieldByName("Connection").SetAsString(s.connection);
    table.FieldByName("NetAddress").SetAsInteger(s.netAddress);
    table.FieldByName("Pass1").SetAsString("secret1");
    table.Post();
  }
  // Walks the table by the SiteName index, so names come out in index order rather than in
  // insertion order. It leaves the table on that index with the cursor past the last record.
  QStringList TableNames() {
    QStringList names;
    table.SetIndexName("SiteName");
    for (table.First(); !table.Eof(); table.Next()) names << ToQString(table.FieldByName("SiteName").AsString());
    return names;
  }
  TempProgramFolder folder;
  TTable table{TableSchemas::ContactDetails()};
};

// The dialog works on the fixture's own table object, so what it saves can be read at once through
// `table`.
class ContactManagement : public ContactsTable {
 protected:
  void Open() {
    dlg = std::make_unique<TfrmContactMgmt>(table);
    dlg->show();
  }
  QStringList ListNames() const {
    QStringList names;
    for (int i = 0; i < dlg->lbSites->count(); ++i) names << dlg->lbSites->item(i)->text();
    return names;
  }
  // Presses Insert and types `name` into the prompt, answered with `button`.
  void Insert(const QString& name, bool ok = true) {
    // The prompt is modal, so butAdd's click blocks in the prompt's own event loop. This 1 ms
    // timer fires inside that loop, waits until the active modal widget is the new-contact prompt,
    // stops so it acts only once, then fills in the name and presses OK or Cancel.
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      auto* prompt = qobject_cast<TfrmNewContact*>(QApplication::activeModalWidget());
      if (!prompt) return;
      robot.stop();
      prompt->edtName->setText(name);
      (ok ? prompt->butOK : prompt->butCancel)->click();
    });
    robot.start(1);
    dlg->butAdd->click();
  }
  // The defaults fill only the contact name and telephone; callers set the connection themselves
  // when a save must succeed.
  void FillRequired(const QString& contact = "A. Person", const QString& phone = "+44 (0)1632") {
    dlg->edtName->setText(contact);
    dlg->edtTelno->setText(phone);
  }
  std::unique_ptr<TfrmContactMgmt> dlg;
};

// With no records, only the network address spin box stays enabled. Close ends with mrAbort, and
// no expectation is scripted because no question may come.
TEST_F(ContactManagement, EmptyTableShowsThePlaceholderAndClosesWithoutAQuestion) {
  Open();
  EXPECT_EQ(dlg->edtSiteName->text(), "there are currently no contact records");
  EXPECT_FALSE(dlg->edtSiteName->isEnabled());
  EXPECT_FALSE(dlg->edtName->isEnabled());
  EXPECT_FALSE(dlg->memNotes->isEnabled());
  EXPECT_TRUE(dlg->spnNetAddress->isEnabled());
  EXPECT_FALSE(dlg->butDelete->isEnabled());
  EXPECT_EQ(dlg->lbSites->count(), 0);
  dlg->butClose->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), mrAbort);
  EXPECT_EQ(table.RecordCount(), 0);
}

// Insert adds the name to the list only. The table stays empty until a save, and a whitespace-only
// telephone counts as blank, so the first Close is refused.
TEST_F(ContactManagement, NewContactIsWrittenOnlyWithItsRequiredFields) {
  Open();
  Insert("Harbour");
  EXPECT_EQ(ListNames(), QStringList{"Harbour"});
  EXPECT_TRUE(dlg->edtName->isEnabled());
  EXPECT_TRUE(dlg->butDelete->isEnabled());

  // Blank contact name and telephone: the dialog stays, nothing is written, the
  // entered values stay.
  dlg->edtConnect->setText("0800123");
  dlg->edtTelno->setText("   ");
  MessageScript::Current().ExpectExactly(kRequired, MsgType::Warning, mbOK, mrOk);
  dlg->butClose->click();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->edtConnect->text(), "0800123");
  EXPECT_EQ(table.RecordCount(), 0);

  FillRequired();
  dlg->spnNetAddress->setValue(42);
  dlg->edtPass2->setText("sesame");
  dlg->butClose->click();
  EXPECT_FALSE(dlg->isVisible());
  ASSERT_EQ(table.RecordCount(), 1);
  table.First();
  EXPECT_EQ(table.FieldByName("SiteName").AsString(), "Harbour");
  EXPECT_EQ(table.FieldByName("Telephone").AsString(), "+44 (0)1632");
  EXPECT_EQ(table.FieldByName("Connection").AsString(), "0800123");
  EXPECT_EQ(table.FieldByName("Pass2").AsString(), "sesame");
  EXPECT_EQ(table.FieldByName("NetAddress").AsInteger(), 42);
}

TEST_F(ContactManagement, TheConnectionIsRequiredAndMarkedLikeTheOtherRequiredFields) {
  // The list keeps no contact without the number it dials: the friendly warning names
  // the field, the dialog stays and nothing typed is lost.
  Open();
  Insert("Harbour");
  FillRequired();
  const QColor required = dlg->edtName->palette().color(QPalette::Base);
  EXPECT_EQ(dlg->edtConnect->palette().color(QPalette::Base), required);
  EXPECT_NE(dlg->edtAddr1->palette().color(QPalette::Base), required);
  for (const char* blank : {"", "   "}) {
    dlg->edtConnect->setText(blank);
    MessageScript::Current().ExpectExactly(kRequired, MsgType::Warning, mbOK, mrOk);
    dlg->butClose->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->edtName->text(), "A. Person");
    EXPECT_EQ(table.RecordCount(), 0);
  }
  EXPECT_TRUE(kRequired.contains("Connection"));
  dlg->edtConnect->setText("999");
  dlg->butClose->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(table.RecordCount(), 1);
}

// "  Alpha " is trimmed to "Alpha", so it collides with the existing record and only an
// Information message follows. "alpha" differs in byte value, so it is accepted and placed after
// "Alpha" at index 1.
TEST_F(ContactManagement, DuplicateNamesAreRefusedAfterTrimmingButNotAcrossLetterCase) {
  Add({"Alpha"});
  Open();
  MessageScript::Current().ExpectExactly(kDuplicate, MsgType::Information, mbOK, mrOk);
  Insert("  Alpha ");
  EXPECT_EQ(ListNames(), QStringList{"Alpha"});
  EXPECT_EQ(dlg->edtSiteName->text(), "Alpha");

  Insert("alpha");
  EXPECT_EQ(ListNames(), QStringList({"Alpha", "alpha"}));
  EXPECT_EQ(dlg->CurrentIndex(), 1);
  // A blank name or Cancel adds nothing.
  FillRequired();
  dlg->edtConnect->setText("1");
  Insert("   ");
  Insert("Zulu", false);
  EXPECT_EQ(ListNames(), QStringList({"Alpha", "alpha"}));
  EXPECT_EQ(TableNames(), QStringList({"Alpha", "alpha"}));
}

TEST_F(ContactManagement, RenamingInPlaceIsCheckedAndMovesTheListEntry) {
  Add({"Alpha"});
  Add({"Beta"});
  Add({"Delta"});
  Open();
  // " Delta" trims to the existing "Delta", so the save that the switch triggers is refused. The
  // dialog stays on Alpha at row 0 and the table is unchanged.
  dlg->edtSiteName->setText(" Delta");
  MessageScript::Current().Expect(kDuplicate);
  dlg->lbSites->setCurrentRow(1);  // switching saves the contact shown
  EXPECT_EQ(dlg->CurrentIndex(), 0);
  EXPECT_EQ(dlg->lbSites->currentRow(), 0);
  EXPECT_EQ(TableNames(), QStringList({"Alpha", "Beta", "Delta"}));

  // Renaming Alpha to "Gamma" re-sorts everything: Alpha, Beta, Delta become Beta, Delta, Gamma.
  // The clicked Beta therefore moves from row 1 to row 0.
  dlg->edtSiteName->setText("Gamma");
  dlg->lbSites->setCurrentRow(1);
  EXPECT_EQ(TableNames(), QStringList({"Beta", "Delta", "Gamma"}));
  EXPECT_EQ(ListNames(), QStringList({"Beta", "Delta", "Gamma"}));
  // The entry clicked was Beta, which is now the first.
  EXPECT_EQ(dlg->CurrentIndex(), 0);
  EXPECT_EQ(dlg->edtSiteName->text(), "Beta");
}

TEST_F(ContactManagement, DeletingTheLastEntryShowsTheOneBeforeAndTheLastOfAllEmptiesTheDialog) {
  Add({"Alpha"});
  Add({"Beta"});
  Open();
  // Beta is the last row. Deleting it shows the entry before it, Alpha at index 0, and removes
  // only that record from the table.
  dlg->lbSites->setCurrentRow(1);
  EXPECT_EQ(dlg->edtSiteName->text(), "Beta");
  dlg->butDelete->click();
  EXPECT_EQ(ListNames(), QStringList{"Alpha"});
  EXPECT_EQ(dlg->CurrentIndex(), 0);
  EXPECT_EQ(dlg->edtSiteName->text(), "Alpha");
  EXPECT_EQ(TableNames(), QStringList{"Alpha"});

  // Deleting the only remaining record brings back the empty-table placeholder and disables
  // Delete.
  dlg->butDelete->click();
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(dlg->edtSiteName->text(), "there are currently no contact records");
  EXPECT_FALSE(dlg->butDelete->isEnabled());
}

TEST_F(ContactManagement, ANewContactNeverSavedIsShownEmptyUnderItsNameAndSavedLater) {
  Add({"Alpha"});
  Open();
  Insert("Beta");
  dlg->edtName->setText("typed but not saved");
  // Clicking its own entry again shows it from the table, where it does not exist yet:
  // the search stops at the end and the fields are cleared.
  dlg->lbSites->itemClicked(dlg->lbSites->item(1));
  EXPECT_EQ(dlg->edtSiteName->text(), "Beta");
  EXPECT_EQ(dlg->edtName->text(), "");
  EXPECT_EQ(TableNames(), QStringList{"Alpha"});
  // Switching to row 0 saves Beta with the filled fields, so the table gains Beta. Alpha then
  // shows its seeded contact "J. Smith".
  FillRequired();
  dlg->edtConnect->setText("55");
  dlg->lbSites->setCurrentRow(0);
  EXPECT_EQ(TableNames(), QStringList({"Alpha", "Beta"}));
  EXPECT_EQ(dlg->edtSiteName->text(), "Alpha");
  EXPECT_EQ(dlg->edtName->text(), "J. Smith");
}

// Each show button reveals only its own password field. Moving to another contact masks every
// field again and unchecks the button.
TEST_F(ContactManagement, PasswordsAreMaskedUntilRevealedOneByOne) {
  Add({"Alpha"});
  Add({"Beta"});
  Open();
  EXPECT_EQ(dlg->edtPass1->text(), "secret1");
  for (QLineEdit* e : {dlg->edtPass1, dlg->edtPass2, dlg->edtPass3}) EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  dlg->butShowPass[0]->click();
  EXPECT_EQ(dlg->edtPass1->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(dlg->edtPass2->echoMode(), QLineEdit::Password);
  // Another contact comes up masked again.
  dlg->lbSites->setCurrentRow(1);
  EXPECT_EQ(dlg->edtPass1->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dlg->butShowPass[0]->isChecked());
}

// The space is dropped as it is typed. Add writes the table directly and bypasses this field,
// which is how the chooser's "Blank" case stores "01 23".
TEST_F(ContactManagement, TheConnectionFieldTakesNoBlanks) {
  Add({"Alpha"});
  Open();
  dlg->edtConnect->clear();
  QTest::keyClicks(dlg->edtConnect, "01 23");
  EXPECT_EQ(dlg->edtConnect->text(), "0123");
}

// ---- Contact Management by hand: keys into its fields, clicks on its list and buttons ----

class ContactManagementByHand : public ContactManagement {
 public:
  // processEvents runs the work that the click queued before the test checks the result.
  void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Clicks at the centre of the item's visual rectangle, so selection goes through the real mouse
  // path rather than setCurrentRow. The ASSERT inside this void helper ends only the helper, not
  // the test.
  void ClickSite(const QString& name) {
    const QList<QListWidgetItem*> items = dlg->lbSites->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    QTest::mouseClick(dlg->lbSites->viewport(), Qt::LeftButton, {}, dlg->lbSites->visualItemRect(items[0]).center());
    QCoreApplication::processEvents();
  }

 protected:
  // The dialog is made the active window and the helper waits for it, so that typed keys and Tab's
  // focus change in RetypeSiteName reach it as they would from a user.
  void OpenActive() {
    Open();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(WaitForWindowActive(dlg.get()));
  }
  // Selects the site name's text, types over it and leaves the field with Tab.
  void RetypeSiteName(const QString& name) {
    QTest::mouseClick(dlg->edtSiteName, Qt::LeftButton);
    QTest::keyClick(dlg->edtSiteName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg->edtSiteName, name);
    QTest::keyClick(dlg->edtSiteName, Qt::Key_Tab);
  }
  // Both the selection and currentRow are checked, because the two can differ after a refused
  // switch.
  QStringList SelectedSites() const {
    QStringList names;
    for (QListWidgetItem* item : dlg->lbSites->selectedItems()) names << item->text();
    return names;
  }
  // What "ContactDetails.db" holds, read by a reader of its own: site name and first
  // password of every record, in name order.
  static QStringList FileRecords() {
    // A second table object on the same schema reads what the file holds, independent of the
    // dialog's table. It is closed before returning.
    TTable file{TableSchemas::ContactDetails()};
    file.Open();
    file.SetIndexName("SiteName");
    QStringList records;
    for (file.First(); !file.Eof(); file.Next())
      records << ToQString(file.FieldByName("SiteName").AsString()) + " " +
                     ToQString(file.FieldByName("Pass1").AsString());
    file.Close();
    return records;
  }
};

// How a save of the contact shown is refused: by the name of another contact, on the
// way out that the case names.
struct RefusedSave {
  const char* name;
  // The action that triggers the save of the contact shown. It receives the fixture for its click
  // helpers and the dialog for its buttons.
  std::function<void(ContactManagementByHand&, TfrmContactMgmt&)> leave;
};
void PrintTo(const RefusedSave& c, std::ostream* os) { *os << c.name; }

class RenameRefused : public ContactManagementByHand, public ::testing::WithParamInterface<RefusedSave> {};

// A rename to a listed name is refused, the list stays on the contact being edited,
// and the corrected name then renames that one record: one record per name, the
// passwords with it.
TEST_P(RenameRefused, ThenTheCorrectedNameRenamesTheOneRecord) {
  // Beta is renamed to Alpha, and every way out must refuse it. The list stays on Beta at row 1,
  // the file still has one Alpha and one Beta, and the name typed is kept for correction.
  Add({"Alpha"});
  Add({"Beta"});
  OpenActive();
  ClickSite("Beta");
  ASSERT_EQ(dlg->edtSiteName->text(), "Beta");

  RetypeSiteName("Alpha");
  MessageScript::Current().ExpectExactly(kDuplicate, MsgType::Information, mbOK, mrOk);
  GetParam().leave(*this, *dlg);
  // Checks that the duplicate message actually appeared on this way out, rather than merely being
  // allowed.
  MessageScript::Current().VerifyAllShown();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->edtSiteName->text(), "Alpha") << "the name typed stays to be corrected";
  EXPECT_EQ(SelectedSites(), QStringList{"Beta"});
  EXPECT_EQ(dlg->lbSites->currentRow(), 1);
  EXPECT_EQ(FileRecords(), QStringList({"Alpha secret1", "Beta secret1"}));

  // The corrected name renames the same record: the file then holds Alpha and Beta3, and Pass1
  // moves with it.
  RetypeSiteName("Beta3");
  Click(dlg->butClose);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(FileRecords(), QStringList({"Alpha secret1", "Beta3 secret1"}));

  // Opened again, either contact closes without a question.
  OpenActive();
  EXPECT_EQ(ListNames(), QStringList({"Alpha", "Beta3"}));
  ClickSite("Beta3");
  Click(dlg->butClose);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(FileRecords(), QStringList({"Alpha secret1", "Beta3 secret1"}));
}

// The three ways out are Close, a click on another site, and Insert. Each one saves the contact
// shown, so each must meet the same refusal.
INSTANTIATE_TEST_SUITE_P(
    WaysOut, RenameRefused,
    ::testing::Values(
        RefusedSave{"Close", [](ContactManagementByHand& t, TfrmContactMgmt& d) { t.Click(d.butClose); }},
        RefusedSave{"ClickOnAnotherSite", [](ContactManagementByHand& t, TfrmContactMgmt&) { t.ClickSite("Alpha"); }},
        RefusedSave{"Insert", [](ContactManagementByHand& t, TfrmContactMgmt& d) { t.Click(d.butAdd); }}),
    [](const auto& info) { return std::string(info.param.name); });

// After a switch refused for a duplicate name, the list shows the contact being edited
// selected, and Delete deletes that one: the one the list shows.
TEST_F(ContactManagementByHand, DeleteAfterARefusedSwitchDeletesTheContactTheListShows) {
  // Gamma is renamed to Alpha and the switch is refused, so Gamma stays selected at row 2. Delete
  // removes Gamma, not Alpha, and the list then shows Beta2, the entry before it.
  Add({"Alpha"});
  Add({"Beta2"});
  Add({"Gamma"});
  OpenActive();
  ClickSite("Gamma");
  RetypeSiteName("Alpha");
  MessageScript::Current().ExpectExactly(kDuplicate, MsgType::Information, mbOK, mrOk);
  ClickSite("Alpha");
  MessageScript::Current().VerifyAllShown();
  EXPECT_EQ(SelectedSites(), QStringList{"Gamma"});
  EXPECT_EQ(dlg->lbSites->currentRow(), 2);

  Click(dlg->butDelete);
  EXPECT_EQ(FileRecords(), QStringList({"Alpha secret1", "Beta2 secret1"}));
  EXPECT_EQ(ListNames(), QStringList({"Alpha", "Beta2"}));
  EXPECT_EQ(SelectedSites(), QStringList{"Beta2"});
  EXPECT_EQ(dlg->edtSiteName->text(), "Beta2");
}

// Where a name goes in a list kept in byte order.
struct PositionCase {
  const char* name;
  QStringList list;
  const char* newName;
  int position;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
class InsertPosition : public ::testing::TestWithParam<PositionCase> {};

// Positions follow byte values: '9' (0x39) sorts before 'A' (0x41), and 'a' (0x61) sorts after 'Z'
// (0x5A). An equal name goes before the existing one, so "Beta" into {Alpha, Beta} gives 1.
TEST_P(InsertPosition, FollowsByteOrder) {
  EXPECT_EQ(ContactInsertPosition(GetParam().list, QString::fromLatin1(GetParam().newName)), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Names, InsertPosition,
    ::testing::Values(PositionCase{"EmptyList", {}, "Alpha", 0},
                      PositionCase{"Between", {"Alpha", "Gamma"}, "Beta", 1},
                      PositionCase{"LowerCaseAfterEveryUpperCase", {"Alpha", "Zulu"}, "apple", 2},
                      PositionCase{"BeforeAnEqualName", {"Alpha", "Beta"}, "Beta", 1},
                      PositionCase{"DigitsFirst", {"Alpha"}, "9 Elms", 0},
                      PositionCase{"AtTheEnd", {"Alpha", "Beta"}, "Charlie", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Choose Connection ----------------------------------------------------------------

class ChooseConnection : public ContactsTable {
 protected:
  // Each test gets a fresh TComms, which the dialog writes through Comms. TearDown destroys the
  // dialog first, then the TComms.
  void SetUp() override {
    ContactsTable::SetUp();
    comms = std::make_unique<TComms>();
  }
  void TearDown() override {
    dlg.reset();
    comms.reset();
  }
  void Open() {
    dlg = std::make_unique<TfrmConnect>(table);
    dlg->show();
  }
  std::unique_ptr<TComms> comms;  // becomes Comms
  std::unique_ptr<TfrmConnect> dlg;
};

// Reopening replaces the unique_ptr, which destroys the first dialog before the second is built.
TEST_F(ChooseConnection, DirectIsChosenByDefaultAndCancelEndsWithCancel) {
  Add({"Alpha"});
  Open();
  EXPECT_TRUE(dlg->rbnDirect->isChecked());
  dlg->butConnect->click();
  EXPECT_EQ(dlg->result(), mrOk);
  EXPECT_FALSE(dlg->RemoteChosen());
  EXPECT_FALSE(Comms->RemoteConnection);

  Open();
  dlg->butCancel->click();
  EXPECT_EQ(dlg->result(), mrCancel);
}

// SelectSite(1) picks Beta. Chosen() must then carry Beta's site name, connection "222" and
// address 7, not Alpha's.
TEST_F(ChooseConnection, TheChosenRowIsHandedBackAsAValue) {
  Add({"Alpha", "111", 3});
  Add({"Beta", "222", 7});
  Open();
  dlg->rbnRemote->setChecked(true);
  dlg->SelectSite(1);
  dlg->butConnect->click();
  ASSERT_EQ(dlg->result(), mrOk);
  EXPECT_TRUE(Comms->RemoteConnection);
  ASSERT_TRUE(dlg->Chosen());
  EXPECT_EQ(dlg->Chosen()->SiteName, "Beta");
  EXPECT_EQ(dlg->Chosen()->Connection, "222");
  EXPECT_EQ(dlg->Chosen()->NetAddress, 7);
}

// A click on the empty grid leaves Direct checked. With two contacts, a click at the centre of row
// 1's first cell checks Remote and chooses Beta.
TEST_F(ChooseConnection, AClickOnTheGridChoosesRemoteOnlyWhenThereAreContacts) {
  Open();
  QTest::mouseClick(dlg->grdRemote->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(dlg->rbnDirect->isChecked());

  Add({"Alpha"});
  Add({"Beta", "222", 9});
  Open();
  const QRect second = dlg->grdRemote->visualRect(dlg->grdRemote->model()->index(1, 0));
  QTest::mouseClick(dlg->grdRemote->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(dlg->rbnRemote->isChecked());
  dlg->butConnect->click();
  ASSERT_TRUE(dlg->Chosen());
  EXPECT_EQ(dlg->Chosen()->SiteName, "Beta");
}

struct NumberCase {
  const char* name;
  const char* connection;
  int netAddress;
  const char* message;  // nullptr: accepted
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
class ConnectionChecks : public ChooseConnection, public ::testing::WithParamInterface<NumberCase> {};

// A refused number or address keeps the dialog open after its Error message; an accepted one
// closes it with mrOk.
TEST_P(ConnectionChecks, OnlyADialableNumberAndAUsableAddressConnect) {
  const NumberCase& c = GetParam();
  Add({"Site", c.connection, c.netAddress});
  Open();
  dlg->rbnRemote->setChecked(true);
  dlg->SelectSite(0);
  if (c.message) MessageScript::Current().ExpectExactly(c.message, MsgType::Error, mbOK, mrOk);
  dlg->butConnect->click();
  EXPECT_EQ(dlg->isVisible(), c.message != nullptr);
  if (!c.message) {
    EXPECT_EQ(dlg->result(), mrOk);
  }
}

// Only digits are accepted, so a space, '+' or a letter is refused. The address must lie in 1..99:
// 0 and 100 are refused, while 1 and 99 pass.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ConnectionChecks,
    ::testing::Values(
        NumberCase{"Digits", "0123456", 1, nullptr},
        NumberCase{"Blank", "01 23", 1, TfrmConnect::kNoValidNumber},
        NumberCase{"Sign", "+44", 1, TfrmConnect::kNoValidNumber},
        NumberCase{"Letter", "12a", 1, TfrmConnect::kNoValidNumber},
        NumberCase{"NoDigitsAtAll", "x", 1, TfrmConnect::kNoValidNumber},
        NumberCase{"AddressZero", "0123", 0, TfrmConnect::kNoValidAddress},
        NumberCase{"AddressAbove99", "0123", 100, TfrmConnect::kNoValidAddress},
        NumberCase{"Address99", "0123", 99, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A single digit is enough, but an empty number is refused.
TEST(SiteNumbers, AnEmptyNumberIsNotDialable) {
  EXPECT_FALSE(HasValidNumber(""));
  EXPECT_TRUE(HasValidNumber("0"));
}

// ---- The table file ------------------------------------------------------------------

int FileMode(const QString& path) {
  // Keeps only the permission bits. It returns -1 when stat fails, so a missing file never matches
  // an expected mode.
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 0777);
}

// The mode is 0600 at creation. Loosened to 0644 and reopened, it is 0600 again, with the record
// still there.
TEST_F(ContactsTable, FileIsOwnerOnlyWhenCreatedAndWhenFoundLooser) {
  EXPECT_EQ(FileMode(table.FileName()), 0600);
  Add({"Alpha"});
  table.Close();
  ASSERT_EQ(::chmod(QFile::encodeName(table.FileName()).constData(), 0644), 0);
  table.Open();
  EXPECT_EQ(FileMode(table.FileName()), 0600);
  EXPECT_EQ(table.RecordCount(), 1);
}

// A contact file the engineer made read-only stays so (only others' permissions go), and
// a contact saved into it is refused in words that say so; the typed value stays shown.
TEST_F(ContactManagement, AReadOnlyContactFileStaysReadOnlyAndASaveIntoItSaysSo) {
  // With TFileModesBind in place, reopening a 0444 file gives 0400: only the group and other bits
  // are removed. The save is then refused, the table keeps the seeded telephone, and the dialog is
  // destroyed before the fixture.
  Add({"Alpha"});
  table.Close();
  ASSERT_EQ(::chmod(QFile::encodeName(table.FileName()).constData(), 0444), 0);
  TFileModesBind modesBind;
  table.Open();
  EXPECT_EQ(FileMode(table.FileName()), 0400);
  Open();
  dlg->edtTelno->setText("01632 999999");
  MessageScript::Current().ExpectContaining("attempt to write a readonly database");
  dlg->butClose->click();
  MessageScript::Current().VerifyAllShown();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->edtTelno->text(), "01632 999999");
  table.First();
  EXPECT_EQ(table.FieldByName("Telephone").AsString(), "01632 960000");
  dlg.reset();
}

// The shipped files are copied into the folder, and the contact file is loosened to 0664 before
// OpenWorkingTables. The file must be 0600 afterwards.
TEST(ContactsFile, TheProgramTightensALooserShippedFile) {
  TempProgramFolder folder;
  folder.CopyShippedFiles();
  const QString file = folder.File("ContactDetails.db");
  ASSERT_TRUE(QFile::exists(file)) << "shipped tables not built";
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
  TWorkingTables tables;
  OpenWorkingTables();
  EXPECT_EQ(FileMode(file), 0600);
  CloseWorkingTables();
}

}  // namespace
