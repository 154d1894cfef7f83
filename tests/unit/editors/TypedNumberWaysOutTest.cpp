// A number typed into a dialog's number field or a grid's number cell is never kept
// as another number, on whichever way the engineer leaves it: a number out of range,
// or no number at all (the field rubbed out), is refused with its reason shown at the
// field, the number from before stays, and a way out that would keep the field's
// number (Contact Management saves on every close and on a switch to another contact;
// OK) stays where it is with the field focused. Cancel keeps nothing and says
// nothing, by mouse too. The reason hides none of the dialog's controls. Each way is
// taken with real keys and clicks.
#include "WaitFor.h"
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "CellTyping.h"
#include "Commssetup.h"
#include "Contact.h"
#include "EditorsFixture.h"
#include "GridCells.h"
#include "LayoutCheck.h"
#include "LimitedSpinBox.h"
#include "PrintSetup.h"
#include "Printer.h"
#include "SimModem.h"
#include "TableSchemas.h"
#include "Tovancomms.h"

namespace {

enum class NumberDialog { Contacts, CommsSetup, PrintSetup };

// The dialog as the engineer has it in front of them: the number field and what the
// program keeps of it.
struct OpenNumberDialog {
  QDialog* dialog = nullptr;
  TLimitedSpinBox* field = nullptr;
  std::function<int()> kept;
  QListWidget* list = nullptr;  // Contact Management's site list
  QPushButton* ok = nullptr;    // OK, or Contact Management's Close
  QPushButton* cancel = nullptr;
};

using WayOut = std::function<void(OpenNumberDialog&)>;

void PressEsc(OpenNumberDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }
void PressEnter(OpenNumberDialog& d) { QTest::keyClick(d.field, Qt::Key_Return); }
// The close box of the window manager's frame.
void CloseBox(OpenNumberDialog& d) { d.dialog->windowHandle()->close(); }
void ClickOk(OpenNumberDialog& d) { QTest::mouseClick(d.ok, Qt::LeftButton); }
void ClickCancel(OpenNumberDialog& d) { QTest::mouseClick(d.cancel, Qt::LeftButton); }
void ClickInsert(OpenNumberDialog& d) {
  QTest::mouseClick(d.dialog->findChild<QPushButton*>("butAdd"), Qt::LeftButton);
}
// A click on the other contact of the list.
void ClickOtherContact(OpenNumberDialog& d) {
  QListWidgetItem* other = d.list->item(1);
  QTest::mouseClick(d.list->viewport(), Qt::LeftButton, {}, d.list->visualItemRect(other).center());
}
// Tab to the next field (the number is refused as it is left), then OK from the keyboard.
void TabThenEnter(OpenNumberDialog&) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}
void TabThenEsc(OpenNumberDialog&) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}
// "&Cancel" by its accelerator.
void AltC(OpenNumberDialog& d) {
  QTest::keyClick(d.dialog, Qt::Key_C, Qt::AltModifier);
  // The button is seen pressed a moment before it acts.
  EXPECT_TRUE(WaitForState([&] { return !d.dialog->isVisible(); }));
}

// The text the keys leave in a field ("\b" is Backspace).
QString TextLeft(const QString& keys) {
  QString text;
  for (QChar c : keys)
    if (c == QLatin1Char('\b'))
      text.chop(1);
    else
      text += c;
  return text;
}

// Types "45" over the number and rubs it out again: the field shows nothing.
constexpr const char* kRubbedOut = "45\b\b";

struct WayOutCase {
  const char* name;
  NumberDialog dialog;
  const char* typed;  // the keys typed over the number shown
  WayOut wayOut;
  int kept;        // the number kept afterwards
  bool refused;    // the reason is shown, once
  bool staysOpen;  // the dialog stays, its field focused and showing the number kept
  // Once the number is mended, the same way out keeps it and then closes the dialog or
  // (a switch to another contact) leaves it open.
  enum Mended { NotTried, KeptAndClosed, KeptAndOpen } mended;
};
void PrintTo(const WayOutCase& c, std::ostream* os) { *os << c.name; }

constexpr int kAddressBefore = 7;
constexpr int kCopiesBefore = 3;
constexpr int kMended = 42;

const WayOutCase kWaysOut[] = {
    // Contact Management saves the contact on every way out, Esc and the close box too.
    {"ContactEsc", NumberDialog::Contacts, "120", PressEsc, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"ContactEsc250", NumberDialog::Contacts, "250", PressEsc, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"ContactEscZero", NumberDialog::Contacts, "0", PressEsc, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"ContactCloseBox", NumberDialog::Contacts, "120", CloseBox, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"ContactCloseByMouse", NumberDialog::Contacts, "120", ClickOk, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"ContactEnter", NumberDialog::Contacts, "120", PressEnter, kAddressBefore, true, true, WayOutCase::NotTried},
    {"ContactOtherContactClicked", NumberDialog::Contacts, "120", ClickOtherContact, kAddressBefore, true, true,
     WayOutCase::KeptAndOpen},
    {"ContactInsertByMouse", NumberDialog::Contacts, "120", ClickInsert, kAddressBefore, true, true, WayOutCase::NotTried},
    // Left by Tab, the number is refused at once; the Esc after it saves what is shown.
    {"ContactTabThenEsc", NumberDialog::Contacts, "120", TabThenEsc, kAddressBefore, true, false, WayOutCase::NotTried},
    {"SetupOkByMouse", NumberDialog::CommsSetup, "120", ClickOk, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"SetupOkByEnter", NumberDialog::CommsSetup, "120", PressEnter, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"SetupTabThenOkByKeyboard", NumberDialog::CommsSetup, "120", TabThenEnter, kAddressBefore, true, false, WayOutCase::NotTried},
    // Esc and the close box cancel the setup: nothing is kept, so nothing is refused.
    {"SetupEscCancels", NumberDialog::CommsSetup, "120", PressEsc, kAddressBefore, false, false, WayOutCase::NotTried},
    {"SetupCloseBoxCancels", NumberDialog::CommsSetup, "120", CloseBox, kAddressBefore, false, false, WayOutCase::NotTried},
    {"CopiesOkByMouse", NumberDialog::PrintSetup, "150", ClickOk, kCopiesBefore, true, true, WayOutCase::KeptAndClosed},
    {"CopiesOkByEnter", NumberDialog::PrintSetup, "101", PressEnter, kCopiesBefore, true, true, WayOutCase::KeptAndClosed},
    {"CopiesCancelByAccelerator", NumberDialog::PrintSetup, "150", AltC, kCopiesBefore, false, false, WayOutCase::NotTried},
    {"CopiesEscCancels", NumberDialog::PrintSetup, "150", PressEsc, kCopiesBefore, false, false, WayOutCase::NotTried},
    // Cancel by mouse: the press takes the focus from the field before the button acts.
    {"SetupCancelByMouse", NumberDialog::CommsSetup, "120", ClickCancel, kAddressBefore, false, false, WayOutCase::NotTried},
    {"CopiesCancelByMouse", NumberDialog::PrintSetup, "150", ClickCancel, kCopiesBefore, false, false, WayOutCase::NotTried},
    // A field rubbed out holds no number: it is refused as a number out of range is.
    {"ContactEscRubbedOut", NumberDialog::Contacts, kRubbedOut, PressEsc, kAddressBefore, true, true, WayOutCase::KeptAndClosed},
    {"ContactCloseByMouseRubbedOut", NumberDialog::Contacts, kRubbedOut, ClickOk, kAddressBefore, true, true,
     WayOutCase::KeptAndClosed},
    {"ContactCloseBoxRubbedOut", NumberDialog::Contacts, kRubbedOut, CloseBox, kAddressBefore, true, true,
     WayOutCase::KeptAndClosed},
    {"ContactOtherContactClickedRubbedOut", NumberDialog::Contacts, kRubbedOut, ClickOtherContact, kAddressBefore, true,
     true, WayOutCase::KeptAndOpen},
    {"ContactTabThenEscRubbedOut", NumberDialog::Contacts, kRubbedOut, TabThenEsc, kAddressBefore, true, false,
     WayOutCase::NotTried},
    {"SetupOkByMouseRubbedOut", NumberDialog::CommsSetup, kRubbedOut, ClickOk, kAddressBefore, true, true,
     WayOutCase::KeptAndClosed},
    {"SetupOkByEnterRubbedOut", NumberDialog::CommsSetup, kRubbedOut, PressEnter, kAddressBefore, true, true,
     WayOutCase::KeptAndClosed},
    {"SetupTabThenOkByKeyboardRubbedOut", NumberDialog::CommsSetup, kRubbedOut, TabThenEnter, kAddressBefore, true,
     false, WayOutCase::NotTried},
    {"CopiesOkByMouseRubbedOut", NumberDialog::PrintSetup, kRubbedOut, ClickOk, kCopiesBefore, true, true,
     WayOutCase::KeptAndClosed},
    {"CopiesOkByEnterRubbedOut", NumberDialog::PrintSetup, kRubbedOut, PressEnter, kCopiesBefore, true, true,
     WayOutCase::KeptAndClosed},
    {"SetupEscCancelsRubbedOut", NumberDialog::CommsSetup, kRubbedOut, PressEsc, kAddressBefore, false, false,
     WayOutCase::NotTried},
    {"SetupCancelByMouseRubbedOut", NumberDialog::CommsSetup, kRubbedOut, ClickCancel, kAddressBefore, false, false,
     WayOutCase::NotTried},
    {"CopiesCancelByMouseRubbedOut", NumberDialog::PrintSetup, kRubbedOut, ClickCancel, kCopiesBefore, false, false,
     WayOutCase::NotTried},
};

// One of the dialogs open and active, as the engineer has it in front of them.
class NumberDialogs : public EditorsFixture {
 protected:
  void Open(NumberDialog which) {
    switch (which) {
      case NumberDialog::Contacts: OpenContacts(); break;
      case NumberDialog::CommsSetup: OpenCommsSetup(); break;
      case NumberDialog::PrintSetup: OpenPrintSetup(); break;
    }
    open_.dialog->show();
    QApplication::setActiveWindow(open_.dialog);
    ASSERT_TRUE(WaitForWindowActive(open_.dialog));
  }
  void TearDown() override {
    contacts_.reset();
    setup_.reset();
    print_.reset();
    comms_.reset();
    EditorsFixture::TearDown();
  }

  void OpenContacts() {
    TTable& table = WorkingTables->tblContactDetails;
    for (auto [site, address] : {std::pair{"Alpha", kAddressBefore}, std::pair{"Beta", 3}}) {
      table.Append();
      table.FieldByName("SiteName").SetAsString(site);
      table.FieldByName("ContactName").SetAsString("J. Smith");
      table.FieldByName("Telephone").SetAsString("01632 960000");
      table.FieldByName("Connection").SetAsString("0123456");
      table.FieldByName("NetAddress").SetAsInteger(address);
      table.Post();
    }
    contacts_ = std::make_unique<TfrmContactMgmt>(table);
    open_ = {contacts_.get(), contacts_->spnNetAddress, [&table] { return KeptAddress(table, "Alpha"); },
             contacts_->lbSites, contacts_->butClose, nullptr};
  }
  static int KeptAddress(TTable& table, const char* site) {
    for (int row = 0; row < table.RecordCount(); ++row)
      if (table.ValueAt(row, table.FieldByName("SiteName").Index()).toString() == site)
        return table.ValueAt(row, table.FieldByName("NetAddress").Index()).toInt();
    return -1;
  }
  void OpenCommsSetup() {
    // COM1 is a pseudo-terminal, so that the setup has a port to keep.
    tables_->Folder->Write("ostle6.ini", "[registry]\nproduct=Ostle\nprod_name=Ostle6\nversion_no=6.23\n[ports]\nCOM1=" +
                                             line_.DevicePath().toLatin1() + "\n");
    comms_ = std::make_unique<TComms>();
    comms_->Port->SetComNumber(1);
    comms_->NetAddress = kAddressBefore;
    CurrentPanel->Settings.NetworkAddress = kAddressBefore;
    setup_ = std::make_unique<TfrmCommsSetup>();
    open_ = {setup_.get(), setup_->spnNetAddr, [] {
               // The model and the link keep one address.
               return Comms->NetAddress == CurrentPanel->Settings.NetworkAddress ? int(Comms->NetAddress) : -1;
             }, nullptr, setup_->butOK, setup_->butCancel};
  }
  void OpenPrintSetup() {
    Printer().SetCopies(kCopiesBefore);
    print_ = std::make_unique<TfrmPrintSetup>();
    open_ = {print_.get(), print_->spnCopies, [] { return Printer().Copies(); }, nullptr, print_->butOk,
             print_->butCancel};
  }

  // Types over the number shown, as the engineer does after moving into the field.
  void TypeOver(const QString& text) {
    open_.field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitForState([&] { return open_.field->hasFocus(); }));
    open_.field->selectAll();
    TypeKeys(open_.field, text);
  }
  // Why the text the keys leave is refused.
  QString NoteFor(const QString& keys) const {
    const QString left = TextLeft(keys);
    const int min = open_.field->minimum(), max = open_.field->maximum();
    return left.isEmpty() ? TLimitedSpinBox::BlankRefusal(min, max) : TLimitedSpinBox::RangeRefusal(left, min, max);
  }
  QString Reason(const QString& keys) const { return open_.field->objectName() + ": " + NoteFor(keys); }
  QLabel* Note() const { return open_.dialog->findChild<QLabel*>(kInputRefusalNote); }

  SimModem line_;
  std::unique_ptr<TComms> comms_;
  std::unique_ptr<TfrmContactMgmt> contacts_;
  std::unique_ptr<TfrmCommsSetup> setup_;
  std::unique_ptr<TfrmPrintSetup> print_;
  OpenNumberDialog open_;
};

// The dialog that a case names (`dialog`) open.
template <typename Case>
class NumberDialogOf : public NumberDialogs, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    NumberDialogs::SetUp();
    Open(this->GetParam().dialog);
  }
};

using TypedNumberWayOut = NumberDialogOf<WayOutCase>;

TEST_P(TypedNumberWayOut, KeepsNoOtherNumberAndSaysWhy) {
  const WayOutCase& c = GetParam();
  const int before = open_.kept();
  ASSERT_EQ(before, c.kept);
  RefusalLog refusals;
  TypeOver(c.typed);
  ASSERT_EQ(open_.field->text(), TextLeft(c.typed)) << "every digit typed stays until it is committed";
  c.wayOut(open_);
  QApplication::processEvents();

  EXPECT_EQ(open_.kept(), c.kept);
  EXPECT_EQ(refusals.Lines(), c.refused ? QStringList{Reason(c.typed)} : QStringList{});
  // A cancel says nothing at any moment: no note comes into view, not even for as long
  // as the dialog takes to close.
  EXPECT_EQ(refusals.NotesShown(), c.refused ? QStringList{NoteFor(c.typed)} : QStringList{});
  EXPECT_EQ(open_.dialog->isVisible(), c.staysOpen);
  if (c.staysOpen) {
    EXPECT_TRUE(open_.field->hasFocus()) << "the engineer is taken back to the number";
    EXPECT_EQ(open_.field->text(), QString::number(before));
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_EQ(Note()->text(), NoteFor(c.typed));
    if (open_.list) {
      EXPECT_EQ(open_.list->currentRow(), 0) << "the contact shown stays";
    }
  }
  if (c.mended == WayOutCase::NotTried) return;

  refusals.Clear();
  TypeOver(QString::number(kMended));
  c.wayOut(open_);
  QApplication::processEvents();
  EXPECT_EQ(open_.kept(), kMended);
  EXPECT_EQ(refusals.Lines(), QStringList{});
  EXPECT_EQ(refusals.NotesShown(), QStringList{});
  EXPECT_EQ(open_.dialog->isVisible(), c.mended == WayOutCase::KeptAndOpen);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, TypedNumberWayOut, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// The copies to print: a nought typed first is a digit like any other, and a number
// of no copies becomes one copy only when it is taken.
struct NoughtCase {
  static constexpr NumberDialog dialog = NumberDialog::PrintSetup;
  const char* name;
  const char* typed;
  WayOut wayOut;
  int kept;
  const char* shownAfter;  // the field after the way out; null: the dialog closed
};
void PrintTo(const NoughtCase& c, std::ostream* os) { *os << c.name; }

void PressTab(OpenNumberDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

const NoughtCase kNoughts[] = {
    {"NoughtFiveOkByMouse", "05", ClickOk, 5, nullptr},
    {"NoughtFiveOkByEnter", "05", PressEnter, 5, nullptr},
    {"TwoNoughtsSevenTabThenEnter", "007", TabThenEnter, 7, nullptr},
    {"NoughtOkByMouse", "0", ClickOk, 1, nullptr},
    {"NoughtOkByEnter", "0", PressEnter, 1, nullptr},
    {"NoughtLeftByTab", "0", PressTab, kCopiesBefore, "1"},
};

using CopiesTyped = NumberDialogOf<NoughtCase>;

TEST_P(CopiesTyped, ANoughtIsADigitAndNoCopiesBecomeOneWhenTaken) {
  const NoughtCase& c = GetParam();
  RefusalLog refusals;
  TypeOver(c.typed);
  EXPECT_EQ(open_.field->text(), c.typed) << "every digit stays as it is typed";
  c.wayOut(open_);
  QApplication::processEvents();
  EXPECT_EQ(open_.kept(), c.kept);
  EXPECT_EQ(refusals.Lines(), QStringList{});
  EXPECT_EQ(open_.dialog->isVisible(), c.shownAfter != nullptr);
  if (c.shownAfter) {
    EXPECT_EQ(open_.field->text(), c.shownAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Noughts, CopiesTyped, ::testing::ValuesIn(kNoughts),
                         [](const auto& info) { return std::string(info.param.name); });

// The reason lies beside its field and hides none of the dialog's controls: the
// buttons below the field stay whole in view and can be seen to be pressed.
struct NoteCase {
  const char* name;
  NumberDialog dialog;
  const char* typed;
  WayOut wayOut;
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

const NoteCase kRefusalNotes[] = {
    {"ContactOutOfRangeClose", NumberDialog::Contacts, "120", ClickOk},
    {"ContactRubbedOutClose", NumberDialog::Contacts, kRubbedOut, ClickOk},
    {"ContactOutOfRangeTab", NumberDialog::Contacts, "250", PressTab},
    {"SetupOutOfRangeOk", NumberDialog::CommsSetup, "120", ClickOk},
    {"SetupRubbedOutEnter", NumberDialog::CommsSetup, kRubbedOut, PressEnter},
    {"CopiesOutOfRangeOk", NumberDialog::PrintSetup, "150", ClickOk},
    {"CopiesRubbedOutEnter", NumberDialog::PrintSetup, kRubbedOut, PressEnter},
    {"CopiesOutOfRangeTab", NumberDialog::PrintSetup, "101", PressTab},
};

using RefusalNotePlace = NumberDialogOf<NoteCase>;

TEST_P(RefusalNotePlace, TheReasonLiesBesideItsFieldOverNoControl) {
  const NoteCase& c = GetParam();
  TypeOver(c.typed);
  c.wayOut(open_);
  QApplication::processEvents();
  QLabel* note = Note();
  ASSERT_NE(note, nullptr);
  ASSERT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), NoteFor(c.typed));
  EXPECT_EQ(ControlsCoveredBy(note), QStringList{});
  EXPECT_TRUE(open_.dialog->rect().contains(note->geometry())) << "whole on the window";
  // Beside the field: no further from it than a line of its text.
  const QRect field(open_.field->mapTo(open_.dialog, QPoint(0, 0)), open_.field->size());
  const QRect shown = note->geometry();
  const int apartX = qMax(0, qMax(shown.left() - field.right(), field.left() - shown.right()));
  const int apartY = qMax(0, qMax(shown.top() - field.bottom(), field.top() - shown.bottom()));
  EXPECT_LE(qMax(apartX, apartY), note->fontMetrics().height()) << "field " << field.x() << "," << field.y()
                                                                 << " note " << shown.x() << "," << shown.y();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, RefusalNotePlace, ::testing::ValuesIn(kRefusalNotes),
                         [](const auto& info) { return std::string(info.param.name); });

// A number cell rubbed out holds no number: leaving it keeps the cell's value and says
// why below the cell, as a number out of range does.
struct BlankCellCase {
  const char* name;
  void (*show)(TfrmMain&);
  QTableView* (*grid)(TfrmMain&);
  int row;  // from 0
  const char* field;
  Qt::Key key;  // the key that leaves the cell
};
void PrintTo(const BlankCellCase& c, std::ostream* os) { *os << c.name; }

const BlankCellCase kBlankCells[] = {
    {"LoopZoneReturn", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Zone", Qt::Key_Return},
    {"LoopZoneTab", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Zone", Qt::Key_Tab},
    {"LoopEventReturn", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Event", Qt::Key_Return},
    {"OutputsContinuousEventReturn", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Primary Event",
     Qt::Key_Return},
    {"OutputsContinuousEventTab", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Primary Event", Qt::Key_Tab},
    {"OutputsPatternReturn", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Pattern", Qt::Key_Return},
};

using BlankCell = EditorGridShown<BlankCellCase>;

TEST_P(BlankCell, KeepsTheCellsValueAndSaysWhy) {
  const BlankCellCase& c = GetParam();
  const QModelIndex cell = GridCell(grid, c.row, c.field);
  ASSERT_TRUE(cell.isValid());
  const QString before = cell.data(Qt::EditRole).toString();
  ASSERT_NE(before, "4");
  const TCellControl control = GridControl(grid, c.row, c.field)->ControlFor(cell);
  RefusalLog refusals;
  QWidget* editor = TypeIntoCell(grid, cell, kRubbedOut);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(qobject_cast<QSpinBox*>(editor)->text(), "") << "the cell's control shows nothing";
  const QString name = editor->objectName();
  QTest::keyClick(editor, c.key);
  QApplication::processEvents();  // the grid commits once the key is handled

  EXPECT_EQ(GridCell(grid, c.row, c.field).data(Qt::EditRole).toString(), before);
  const QString reason = TLimitedSpinBox::BlankRefusal(control.Min, control.Max);
  EXPECT_EQ(refusals.Lines(), QStringList{name + ": " + reason});
  auto* note = window_->findChild<QLabel*>(kInputRefusalNote);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), reason);

  // Typed whole, the same number is kept.
  refusals.Clear();
  editor = TypeIntoCell(grid, GridCell(grid, c.row, c.field), "45");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, c.key);
  QApplication::processEvents();
  EXPECT_EQ(GridCell(grid, c.row, c.field).data(Qt::EditRole).toInt(), 45);
  EXPECT_EQ(refusals.Lines(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Grids, BlankCell, ::testing::ValuesIn(kBlankCells),
                         [](const auto& info) { return std::string(info.param.name); });

// A field with no number says so in words that name what it takes.
TEST(NumberRefusalTexts, NameTheLimits) {
  EXPECT_EQ(TLimitedSpinBox::RangeRefusal("120", 1, 99), "120 is out of range: enter a number from 1 to 99.");
  EXPECT_EQ(TLimitedSpinBox::BlankRefusal(1, 99), "No number is entered: enter a number from 1 to 99.");
}

}  // namespace
