// What the engineer types into a number or a text is kept exactly, or refused where it
// is typed: every number cell of every editor and the number fields of the dialogs
// refuse a number outside their limits whole (never cut to fewer digits) and keep
// their value; every text cell and text field refuses a character that the file or the
// contact list cannot hold, with the reason, and keeps the rest of what was typed.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "CellTyping.h"
#include "Commssetup.h"
#include "Contact.h"
#include "Database.h"
#include "EditorsFixture.h"
#include "Evlogicframe.h"
#include "FileTextValidator.h"
#include "GridCells.h"
#include "LimitedSpinBox.h"
#include "MessageScript.h"
#include "Loopframe.h"
#include "Newcontact.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "PrintSetup.h"
#include "Zoneframe.h"

namespace {

const QString kTyped = QString::fromUtf8("Price \u20ac9 \u65e5\u672c");  // "Price €9 日本"

// Types into the cell's control and presses Enter; the name of the control, nothing
// when the cell opened none.
std::optional<QString> TypeAndEnter(QTableView* grid, const QModelIndex& cell, const QString& text) {
  QWidget* editor = TypeIntoCell(grid, cell, text);
  if (!editor) return {};
  const QString name = editor->objectName();
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the grid commits once the key is handled
  return name;
}

// An input/output unit of two inputs placed unexpanded, whose number of inputs can be
// edited.
void OpenLoopWithUnexpandedUnit(TfrmMain& w) {
  w.LoopItems[0]->trigger();
  TfrmLoopEdit& loop = w.LoopEditor();
  loop.cbDeviceTypes->setCurrentIndex(loop.cbDeviceTypes->findText("OS-A140", Qt::MatchStartsWith));
  loop.GoToAddress(10);
  MessageScript::Current().Expect("Do you want this device in expanded mode?", mrNo);
  loop.InsertOrRemoveAtCursor();
}

struct GridCase {
  const char* name;
  std::function<void(TfrmMain&)> open;
  std::function<QTableView*(TfrmMain&)> grid;
  int row;  // from 0
  const char* field;
  // A number the engineer might type beside the ones just past each limit.
  int alsoTyped = -1;
  // A text cell's text as the model keeps it.
  std::function<QString()> stored = {};
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

const GridCase kNumberCells[] = {
    {"LoopZone", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Zone", 900},
    {"LoopEvent", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Event", 801},
    {"LoopGroup", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Group"},
    {"LoopPre", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 7, "PreAlarm Level"},
    {"LoopFire", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 7, "Alarm Level", 900},
    {"LoopSensBand", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 7, "Sens Band"},
    {"LoopOutputs", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 8, "Outputs", 10},
    {"LoopInputs", OpenLoopWithUnexpandedUnit, EditorGrids::LoopGrid, 9, "Inputs", 20},
    {"OutputsPattern", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Pattern", 200},
    {"OutputsContinuousEvent", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Primary Event", 999},
    {"OutputsPulseEvent", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 1, "Pulse Event"},
    {"PatternStartZone", EditorGrids::ShowPatterns, EditorGrids::PatternGrid, 0, "Start Zone", 900},
    {"PatternEndZone", EditorGrids::ShowPatterns, EditorGrids::PatternGrid, 0, "End Zone"},
    {"PatternTimeDelay", EditorGrids::ShowPatterns, EditorGrids::PatternGrid, 0, "Time Delay", 1900},
    {"LogicCause1", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 2, "Cause 1", 801},
    {"LogicCause5", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 2, "Cause 5"},
    {"LogicCause10", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 2, "Cause 10"},
    {"LogicTimeDelay", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 2, "Time Delay", 1900},
    {"LogicNewEvent", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 2, "Effect Event"},
};

// The editor of the case is shown and its grid is at hand.
class GridCellFixture : public EditorsFixture, public ::testing::WithParamInterface<GridCase> {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    GetParam().open(*window_);
    grid = GetParam().grid(*window_);
  }
  QModelIndex Cell() const { return GridCell(grid, GetParam().row, GetParam().field); }
  QTableView* grid = nullptr;
};

class NumberCell : public GridCellFixture {};

TEST_P(NumberCell, ANumberOutsideItsLimitsIsRefusedWholeAndTheCellKeepsItsValue) {
  const GridCase& c = GetParam();
  const QModelIndex cell = Cell();
  ASSERT_TRUE(cell.isValid());
  const TCellControl control = GridControl(grid, c.row, c.field)->ControlFor(cell);
  ASSERT_EQ(control.Type, TCellControl::Spin);
  ASSERT_FALSE(control.ReadOnly);

  QList<int> outside{control.Max + 1};
  if (control.Min > 0) outside << control.Min - 1;
  if (c.alsoTyped >= 0) outside << c.alsoTyped;
  for (int typed : outside) {
    const QString before = cell.data(Qt::EditRole).toString();
    RefusalLog refusals;
    const std::optional<QString> name = TypeAndEnter(grid, cell, QString::number(typed));
    ASSERT_TRUE(name);
    EXPECT_EQ(refusals.Lines(),
              QStringList{*name + ": " + TLimitedSpinBox::RangeRefusal(QString::number(typed), control.Min,
                                                                      control.Max)})
        << typed;
    EXPECT_EQ(GridCell(grid, c.row, c.field).data(Qt::EditRole).toString(), before) << typed;
  }

  // Each limit itself is taken whole (a time delay that long is above the EN54 limit,
  // which the engineer is told about whenever the warning comes).
  MessageScript::Current().AlwaysAnswer("This time delay exceeds the EN54 requirement!", mrOk);
  const int limit = control.Max;
  ASSERT_TRUE(TypeAndEnter(grid, cell, QString::number(limit)));
  EXPECT_EQ(GridCell(grid, c.row, c.field).data(Qt::EditRole).toInt(), limit);
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, NumberCell, ::testing::ValuesIn(kNumberCells),
                         [](const auto& info) { return std::string(info.param.name); });

QString Text(const AnsiString& s) { return ToQString(s); }

const GridCase kTextCells[] = {
    {"LoopDescription", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Description", -1,
     [] { return Text(CurrentPanel->Loops.Item(1)->Item(4)->Description); }},
    {"LoopDeviceDescription", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 7, "Description", -1,
     [] { return Text(CurrentPanel->Loops.Item(1)->Item(8)->Description); }},
    {"ZoneDescription", EditorGrids::ShowZones, EditorGrids::ZoneGrid, 1, "Description", -1, [] { return Text(*CurrentPanel->Zones.Item(2)); }},
    {"ZoneDescription2", EditorGrids::ShowZones, EditorGrids::ZoneGrid, 1, "Description ", -1,
     [] { return Text(*CurrentPanel->Zones.Item(102)); }},
};

class TextCell : public GridCellFixture {};

TEST_P(TextCell, CharactersTheFileCannotHoldAreRefusedAsTyped) {
  const GridCase& c = GetParam();
  RefusalLog refusals;
  ASSERT_TRUE(TypeAndEnter(grid, Cell(), kTyped));
  EXPECT_EQ(GridCell(grid, c.row, c.field).data(Qt::EditRole).toString(), "Price 9 ");
  ASSERT_EQ(refusals.Lines().size(), 3) << refusals.Lines().join('\n').toStdString();
  EXPECT_TRUE(refusals.Lines()[0].endsWith(QString::fromUtf8("\"\u20ac\" cannot be kept in the configuration file.")))
      << refusals.Lines()[0].toStdString();
  // And nothing else reaches the model.
  ShowGeneralEditor(true);
  EXPECT_EQ(c.stored(), "Price 9 ");
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, TextCell, ::testing::ValuesIn(kTextCells),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialogs' number fields: the contact's and the communications setup's panel
// address, the copies to print.
TEST_F(EditorsFixture, DialogNumberFieldsRefuseANumberOutsideTheirLimits) {
  TfrmContactMgmt contacts(WorkingTables->tblContactDetails);
  TfrmCommsSetup setup;
  TfrmPrintSetup printSetup;
  struct Field {
    const char* name;
    QSpinBox* spin;
    std::vector<const char*> outside;
  };
  const Field fields[] = {{"spnNetAddress", contacts.spnNetAddress, {"120", "0", "100"}},
                          {"spnNetAddr", setup.spnNetAddr, {"120", "0", "100"}},
                          {"spnCopies", printSetup.spnCopies, {"150", "101"}}};
  for (const Field& f : fields) {
    auto* spin = qobject_cast<TLimitedSpinBox*>(f.spin);
    ASSERT_NE(spin, nullptr) << f.name;
    spin->setValue(7);
    spin->KeepAsEntered();
    for (const char* typed : f.outside) {
      RefusalLog refusals;
      spin->selectAll();
      TypeKeys(spin, typed);
      QTest::keyClick(spin, Qt::Key_Return);
      EXPECT_EQ(spin->value(), 7) << f.name << " " << typed;
      EXPECT_EQ(refusals.Lines(), QStringList{QString(f.name) + ": " + TLimitedSpinBox::RangeRefusal(
                                                                          typed, spin->minimum(), spin->maximum())})
          << f.name << " " << typed;
    }
    spin->selectAll();
    TypeKeys(spin, "42");
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->value(), 42) << f.name;
  }
}

// The contact dialogs' texts are kept in the contact list as single bytes.
TEST_F(EditorsFixture, ContactTextFieldsRefuseWhatTheContactListCannotHold) {
  TfrmContactMgmt contacts(WorkingTables->tblContactDetails);
  TfrmNewContact prompt;
  const QString reason = QString::fromUtf8("\"\u20ac\" cannot be kept in the contact list.");
  struct Field {
    QWidget* field;
    QString kept;
  };
  const Field fields[] = {
      {contacts.edtSiteName, "Price 9 "}, {contacts.edtAddr1, "Price 9 "},  {contacts.edtAddr2, "Price 9 "},
      {contacts.edtAddr3, "Price 9 "},    {contacts.edtAddr4, "Price 9 "},  {contacts.edtName, "Price 9 "},
      {contacts.edtTelno, "Price 9 "},    {contacts.edtConnect, "Price9"},  {contacts.edtConfigFile, "Price 9 "},
      {contacts.edtPass1, "Price 9 "},    {contacts.edtPass2, "Price 9 "},  {contacts.edtPass3, "Price 9 "},
      {contacts.memNotes, "Price 9 "},    {prompt.edtName, "Price 9 "},
  };
  for (const Field& f : fields) {
    const QString name = f.field->objectName();
    RefusalLog refusals;
    f.field->setEnabled(true);
    TypeKeys(f.field, kTyped);
    auto* edit = qobject_cast<QLineEdit*>(f.field);
    const QString text = edit ? edit->text() : qobject_cast<QPlainTextEdit*>(f.field)->toPlainText();
    EXPECT_EQ(text, f.kept) << name.toStdString();
    EXPECT_TRUE(refusals.Lines().contains(name + ": " + reason)) << refusals.Lines().join('\n').toStdString();
  }
}

}  // namespace
