// The loop editor over the main window's working tables and the shipped catalogue:
// inserting (expanded or not, over other devices, refused by the placement rule),
// removing, cut, copy and paste across loops, the per-input action dialog, the
// diagnostic popup, and what reaches the file.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QLineEdit>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ConfigFile.h"
#include "DeviceRules.h"
#include "GridCells.h"
#include "ModelDump.h"
#include "OutOfRangeConfiguration.h"
#include "Utilities.h"
#include "EditorsFixture.h"
#include "Inputactions.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "TableModel.h"
#include "WorkingTableAccess.h"

namespace {

// The dialog texts are matched exactly by MessageScript, so any change in wording makes these
// expectations fail.
const QString kOverwrite = "Overwrite existing device(s) ?";
const QString kExpanded = "Do you want this device in expanded mode?";
const QString kReserved = "RESERVED Used by expanded address";
const QString kZoneMonitor = "OS-A160 Zone Monitor 4 Input (Expandable)";

// Every test starts with loop 1 shown in the loop editor.
class LoopEditor : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    ShowLoopEditor(1, true);
  }
  TfrmLoopEdit& Frame() const { return window_->LoopEditor(); }
  // Loop 0 means the peripheral loop; any other n picks that loop from CurrentPanel->Loops.
  TLoop& Loop(int n) const { return n ? *CurrentPanel->Loops.Item(n) : CurrentPanel->PeripheralLoop; }
  // Slot reads the configuration, not the grid; the two can differ until the editor is left, and
  // the tests check both sides.
  TAddressSlot& Slot(int address, int loop = 1) const { return *Loop(loop).Item(address); }
  // Chooses the device type whose text begins with partNo.
  void Choose(const QString& partNo) {
    // MatchStartsWith lets a part number alone pick the full display text; a failed ASSERT returns
    // only from this helper, so the test goes on with the previous choice still selected.
    const int i = Frame().cbDeviceTypes->findText(partNo, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << partNo.toStdString();
    Frame().cbDeviceTypes->setCurrentIndex(i);
  }
  void InsertAt(int address) {
    Frame().GoToAddress(address);
    // InsertOrRemoveAtCursor acts according to the current edit mode, so in remove mode this
    // helper removes instead of inserting.
    Frame().InsertOrRemoveAtCursor();
  }
  QString Row(int address, const char* field) const {
    // Row reads the loop editor's working table, the source the grid shows.
    return ValueAt(LoopDevicesTable(), address, field).toString();
  }
  // Type, inputs and description of each address first..last, for whole-range checks.
  QStringList Rows(int first, int last) const {
    QStringList rows;
    for (int a = first; a <= last; ++a)
      rows << QString("%1 %2 %3 %4").arg(a).arg(Row(a, "Device Type")).arg(Row(a, "Inputs")).arg(Row(a, "Description"));
    return rows;
  }
  void ExpandedZoneMonitorAt10() {
    Choose(kZoneMonitor);
    // The answer must be queued before InsertAt because the expansion question is asked during the
    // insert.
    MessageScript::Current().Expect(kExpanded, mrYes);
    InsertAt(10);
  }
};

TEST_F(LoopEditor, ShowsTheLoopWithItsTitleAndTheTypesOfItsProtocol) {
  EXPECT_EQ(Frame().Heading()->text(), "Device Loop Editor - Loop 1");
  // One grid row per address, 126 in all, with the address shown as the row header.
  EXPECT_EQ(Frame().grdDevices->model()->rowCount(), 126);
  EXPECT_TRUE(Frame().grdDevices->verticalHeader()->isHidden()) << "the address column is the row header";
  for (const QString& text : Frame().DeviceTypes().Texts())
    EXPECT_TRUE(text.startsWith("OS-A") || text.startsWith('-')) << text.toStdString();
  ShowLoopEditor(0, true);
  EXPECT_EQ(Frame().Heading()->text(), "Device Loop Editor - Peripheral Loop");
  EXPECT_EQ(Frame().cbDeviceTypes->itemText(0).left(4), "OS-P");
  NewConfiguration(2, LoopProtocols::Hochiki);
  ShowLoopEditor(2, true);
  for (const QString& text : Frame().DeviceTypes().Texts())
    EXPECT_TRUE(text.startsWith("OS-H") || text.startsWith('-')) << text.toStdString();
}

// A case gives the answer to the expansion question, the expected rows 10 to 14, and the number of
// inputs address 10 ends up holding.
struct ExpandCase {
  const char* name;
  int answer;
  QStringList rows;
  int inputsAt10;
};
class InsertExpandable : public LoopEditor, public ::testing::WithParamInterface<ExpandCase> {};
TEST_P(InsertExpandable, AtAddressTen) {
  Choose(kZoneMonitor);
  MessageScript::Current().Expect(kExpanded, GetParam().answer);
  InsertAt(10);
  EXPECT_EQ(Rows(10, 14), GetParam().rows);
  EXPECT_EQ(Slot(10).InputPoints.Count(), GetParam().inputsAt10);
  // Both the slot and the grid's "Expanded" column record the answer.
  EXPECT_EQ(Slot(10).Expanded, GetParam().answer == mrYes);
  EXPECT_EQ(Row(10, "Expanded"), GetParam().answer == mrYes ? "true" : "false");
  EXPECT_EQ(Frame().CurrentAddress(), 10) << "the grid stays on the row";
}
INSTANTIATE_TEST_SUITE_P(
    Answers, InsertExpandable,
    ::testing::Values(ExpandCase{"Expanded", mrYes,
                                 {"10 " + kZoneMonitor + " 1 ", "11 " + kReserved + " 1 ", "12 " + kReserved + " 1 ",
                                  "13 " + kReserved + " 1 ", "14 <not used> 0 "},
                                 1},
                      ExpandCase{"NotExpanded", mrNo,
                                 {"10 " + kZoneMonitor + " 4 ", "11 <not used> 0 ", "12 <not used> 0 ",
                                  "13 <not used> 0 ", "14 <not used> 0 "},
                                 4}),
    [](const auto& info) { return info.param.name; });

// Expanded, the four inputs would need addresses 125 to 128, beyond the last address, 126, so the
// device is placed unexpanded, no question is asked, and address 126 stays empty.
TEST_F(LoopEditor, ATypeThatWouldNotFitIsPlacedUnexpandedWithoutAQuestion) {
  Choose(kZoneMonitor);
  InsertAt(125);
  EXPECT_EQ(Slot(125).InputPoints.Count(), 4);
  EXPECT_FALSE(Slot(125).Expanded);
  EXPECT_EQ(Slot(126).DBRef, 0u);
}

// Removing at address 12, inside the span 10 to 13, clears the whole device but keeps the row
// descriptions, whereas Cut at address 11 takes the device and its details away.
TEST_F(LoopEditor, RemoveFromAnyAddressOfTheSpanKeepsDetailsAndCutClearsThem) {
  ExpandedZoneMonitorAt10();
  for (int a = 10; a <= 13; ++a) EditRow(LoopDevicesTable(), a, "Description", QString("Room %1").arg(a));
  // The descriptions are set in both the grid table and the slots so that the two sides agree
  // before the removal.
  for (int a = 10; a <= 13; ++a) Slot(a).Description = QString("Room %1").arg(a).toLatin1();
  Frame().GoToAddress(12);
  Frame().actDelete->trigger();  // the Delete key: remove mode, then remove
  EXPECT_EQ(Frame().EditMode(), TfrmLoopEdit::RemoveMode);
  EXPECT_EQ(Rows(10, 13), (QStringList{"10 <not used> 0 Room 10", "11 <not used> 0 Room 11", "12 <not used> 0 Room 12",
                                       "13 <not used> 0 Room 13"}));

  // The Delete key left the editor in remove mode, so insert mode is restored before the device is
  // placed again.
  Frame().butInsertClick();
  ExpandedZoneMonitorAt10();
  Slot(10).Zone = 7;
  Frame().GoToAddress(11);
  window_->CutDevice->trigger();
  EXPECT_EQ(Rows(10, 13), (QStringList{"10 <not used> 0 ", "11 <not used> 0 ", "12 <not used> 0 ", "13 <not used> 0 "}));
  // The cut resets the zone that was set on address 10 to 1.
  EXPECT_EQ(Slot(10).Zone, 1);
  // The copyboard holds all four addresses of the span, the first carrying the description of
  // address 10.
  EXPECT_EQ(Frame().Copyboard().HeldCount(), 4);
  EXPECT_EQ(Frame().Copyboard().Held().Item(1)->Description, "Room 10") << "the cut took the row's details";
}

// Inserting at address 11, inside an expanded device's span, asks first; answering No leaves the
// value that address 11 held, and answering Yes clears the whole span 10 to 13 before placing the
// new device.
TEST_F(LoopEditor, InsertingOverAnExpandedDeviceAsksAndClearsItsWholeSpan) {
  ExpandedZoneMonitorAt10();
  Choose("OS-A100");
  MessageScript::Current().Expect(kOverwrite, mrNo);
  InsertAt(11);
  EXPECT_EQ(Slot(11).DBRef, 0x3FFFFFFFu);
  MessageScript::Current().Expect(kOverwrite, mrYes);
  InsertAt(11);
  EXPECT_EQ(Rows(10, 12), (QStringList{"10 <not used> 0 ", "11 OS-A100 Optical Smoke Sensor 1 ", "12 <not used> 0 "}));
  EXPECT_EQ(Slot(13).DBRef, 0u);
  // The new device's pre-alarm level, 45, comes from its catalogue type.
  EXPECT_EQ(Slot(11).InputPoints.Item(1)->PreAlarmLevel, 45);
}

// On a Maltrex loop, sensors go only to addresses 1 to 99 and modules only to 101 to 199; each
// refusal names the range that applies.
TEST_F(LoopEditor, ProtocolFivePlacementRules) {
  NewConfiguration(2, LoopProtocols::Maltrex);
  ShowLoopEditor(1, true);
  Choose("OS-M100");
  MessageScript::Current().Expect("You can only insert sensors at addresses 1 - 99");
  InsertAt(101);
  EXPECT_EQ(Slot(101).DBRef, 0u);
  Choose("OS-M150");  // a relay
  MessageScript::Current().Expect("You can only insert modules at addresses 101 - 199");
  // The relay at address 5 is refused with the expected message, and the insert at 101 then
  // succeeds.
  InsertAt(5);
  InsertAt(101);
  EXPECT_EQ(Row(101, "Device Type"), "OS-M150 Relay Output Unit");
  Choose("OS-M140");  // two inputs and two outputs: no module of several points here
  MessageScript::Current().Expect(
      "This device has 2 input(s) and 2 output(s): on this loop a module can only have one input or one output.");
  // OS-M140 has two inputs and two outputs, so it is refused even inside the module range.
  InsertAt(102);
  EXPECT_EQ(Slot(102).DBRef, 0u);
}

TEST_F(LoopEditor, CopyAndPasteAcrossLoopsAndAPasteThatDoesNotFitChangesNothing) {
  ExpandedZoneMonitorAt10();
  // The description is in the grid but not yet in the slot; the copy takes it from the row.
  EditRow(LoopDevicesTable(), 10, "Description", "Plant");  // not yet stored: travels with the copy
  Frame().GoToAddress(12);
  // Copying at address 12 takes the whole expanded device that starts at 10.
  window_->CopyDevice->trigger();
  // Switching to loop 2 leaves loop 1, which stores the edited description in its slot, as the
  // last check shows.
  ShowLoopEditor(2, true);
  Frame().GoToAddress(125);
  window_->PasteDevice->trigger();  // 4 addresses from 125 do not fit: a beep, nothing else
  EXPECT_EQ(Slot(125, 2).DBRef, 0u);
  Frame().GoToAddress(50);
  // Pasted at 50, the device takes addresses 50 to 53 and stays expanded.
  window_->PasteDevice->trigger();
  EXPECT_EQ(Rows(50, 53), (QStringList{"50 " + kZoneMonitor + " 1 Plant", "51 " + kReserved + " 1 ",
                                       "52 " + kReserved + " 1 ", "53 " + kReserved + " 1 "}));
  EXPECT_TRUE(Slot(50, 2).Expanded);
  EXPECT_EQ(Slot(10, 1).Description, "Plant");
}

TEST_F(LoopEditor, ARefusedPasteRemovesNothing) {
  NewConfiguration(2, LoopProtocols::Maltrex);
  ShowLoopEditor(1, true);
  Choose("OS-M100");
  InsertAt(5);
  window_->CopyDevice->trigger();
  Choose("OS-M150");
  InsertAt(101);
  Frame().GoToAddress(101);
  // The copyboard holds a sensor, and address 101 accepts only modules, so the paste is refused
  // before the relay there is removed.
  MessageScript::Current().Expect("You can only insert sensors at addresses 1 - 99");
  window_->PasteDevice->trigger();
  EXPECT_EQ(Row(101, "Device Type"), "OS-M150 Relay Output Unit");
  EXPECT_EQ(Slot(101).BaseType, BaseTypes::RLY);
}

TEST_F(LoopEditor, PasteKeyObeysThePasteButton) {
  ShowLoopEditor(0, true);
  Choose("OS-P013");
  InsertAt(3);
  window_->CopyDevice->trigger();
  ShowLoopEditor(1, true);
  // The board holds a peripheral module, so Paste is disabled on a device loop; the action that
  // Ctrl+V triggers must still refuse.
  ASSERT_FALSE(window_->butPaste->isEnabled());
  Frame().GoToAddress(3);
  window_->PasteDevice->trigger();  // what Ctrl+V runs
  EXPECT_EQ(Slot(3).DBRef, 0u) << "peripheral modules never reach a device loop";
}

TEST_F(LoopEditor, DiagnosticPopupOfAnEmptyAndAFilledAddress) {
  Frame().GoToAddress(7);
  // An empty address shows all of its DBRef fields as 0.
  EXPECT_EQ(Frame().DiagnosticText(),
            "Address: 7\n------------------------------\n\nDBRef: 0  Family: 0  Raw Type: 0  Base Type: 0 [None]  PC Spec: 0");
  Choose("OS-A102");
  InsertAt(7);
  // The expected DBRef packs family 1 at bit 19, base type 6 at bit 14, raw type 13 at bit 6 and
  // specification 1 at bit 0: 524288 + 98304 + 832 + 1 = 623425.
  EXPECT_EQ(Frame().DiagnosticText(),
            QString("Address: 7\n------------------------------\n\nDBRef: %1  Family: 1  Raw Type: 13  Base Type: 6 [OPT]  PC Spec: 1")
                .arg((1u << 19) | (6u << 14) | (13u << 6) | 1u));
  // Ctrl+Alt+Return on the grid shows the same text in a message, which the script expects.
  MessageScript::Current().Expect(Frame().DiagnosticText());
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
  QApplication::sendEvent(Frame().grdDevices, &key);
}

// An unexpanded four-input device gets an ellipsis cell that opens one dialog for all of its
// inputs; OK writes every row back to the slot together.
TEST_F(LoopEditor, InputActionDialogWritesEveryActionAtOnce) {
  ShowLoopEditor(2, true);
  Choose(kZoneMonitor);
  MessageScript::Current().Expect(kExpanded, mrNo);
  InsertAt(17);
  // Row index 16 is address 17.
  EXPECT_TRUE(Frame().ActionChoiceAt(16).Ellipsis);
  QStringList shown;
  QString title;
  // The dialog is modal, so a zero-delay timer is the way to act inside its event loop once the
  // Enter key has opened it.
  QTimer::singleShot(0, [&] {
    TTableModel* rows = static_cast<TTableModel*>(frmInputAction->grdActions->model());
    title = frmInputAction->lblTitle2->text();
    for (int r = 0; r < rows->rowCount(); ++r) shown << rows->data(rows->index(r, 1)).toString();
    // Row 2 is input 3, so the check below reads InputPoints.Item(3).
    rows->setData(rows->index(2, 1), QString("Evacuate"));
    frmInputAction->butOK->click();
  });
  Frame().grdDevices->setCurrentIndex(Frame().grdDevices->model()->index(16, TfrmLoopEdit::colInputAction));
  QTest::keyClick(Frame().grdDevices, Qt::Key_Return);  // Enter on the ellipsis cell
  EXPECT_EQ(title, "Loop 2 Address 17");
  // All four inputs start with the same action.
  EXPECT_EQ(shown, (QStringList{"Zone Fire", "Zone Fire", "Zone Fire", "Zone Fire"}));
  EXPECT_EQ(Slot(17, 2).InputPoints.Item(3)->Action, 11);
  // The grid's action column shows only input 1, which was left unchanged.
  EXPECT_EQ(Row(17, "Input Action"), "Zone Fire") << "the grid shows input 1";
}

TEST_F(LoopEditor, EditsInsertsAndLoopSwitchesReachTheFile) {
  ExpandedZoneMonitorAt10();
  Choose("OS-A100");
  InsertAt(20);
  auto* grid = Frame().grdDevices->model();
  // Row index 19 is address 20; the edits go through the grid model the same way a typed cell edit
  // does.
  EXPECT_TRUE(grid->setData(grid->index(19, TfrmLoopEdit::colDescription), QString("Lobby")));
  EXPECT_TRUE(grid->setData(grid->index(19, TfrmLoopEdit::colZone), 12));
  EXPECT_TRUE(grid->setData(grid->index(19, TfrmLoopEdit::colFire), 60));
  // Switching to loop 2 stores loop 1's edits, and the save below writes both loops.
  ShowLoopEditor(2, true);
  Choose("OS-A150");
  InsertAt(3);
  const QString path = tables_->Folder->File("edited.lyf");
  ASSERT_TRUE(SaveConfigFile(path));

  NewConfiguration(2, LoopProtocols::Apollo);
  ASSERT_TRUE(LoadConfigFile(path));
  EXPECT_EQ(Slot(20).Description, "Lobby");
  EXPECT_EQ(Slot(20).Zone, 12);
  EXPECT_EQ(Slot(20).InputPoints.Item(1)->AlarmLevel, 60);
  EXPECT_TRUE(Slot(10).Expanded);
  // An expanded device's reserved addresses come back from the file as reserved, with the same
  // value that an unanswered overwrite left behind earlier.
  EXPECT_EQ(Slot(13).DBRef, 0x3FFFFFFFu);
  EXPECT_EQ(Slot(3, 2).BaseType, BaseTypes::RLY);
  // EditorState 255 makes the loop editor refill its grid from the configuration that was just
  // loaded.
  EditorState = 255;
  ShowLoopEditor(1, true);
  EXPECT_EQ(Row(20, "Description"), "Lobby");
  EXPECT_EQ(Row(11, "Device Type"), kReserved);
}

TEST_F(LoopEditor, BaseSounderChoiceColoursAndPictures) {
  Choose("OS-A103");  // may carry a base sounder, fitted by default
  EXPECT_FALSE(Frame().cbBaseSounder->isHidden());
  EXPECT_EQ(Frame().cbBaseSounder->currentText(), "has an Ancillary Base Sounder fitted.");
  InsertAt(30);
  EXPECT_EQ(Slot(30).OutputPoints.Count(), 1);
  EXPECT_TRUE(Slot(30).BaseSounder);
  // Index 0 is "no base sounder", so the device at 32 gets no output.
  Frame().cbBaseSounder->setCurrentIndex(0);
  InsertAt(32);
  EXPECT_EQ(Slot(32).OutputPoints.Count(), 0);
  EXPECT_FALSE(Slot(32).BaseSounder);
  Frame().butRemoveClick();
  EXPECT_TRUE(Frame().cbBaseSounder->isHidden()) << "remove mode hides the choice";
  EXPECT_TRUE(Frame().lblWhich->isHidden());
  Frame().butInsertClick();

  ExpandedZoneMonitorAt10();
  Frame().GoToAddress(1);
  const QAbstractItemModel& grid = *Frame().grdDevices->model();
  // The lambda turns an address into its grid row, address - 1, and reads one data role of that
  // cell.
  auto role = [&](int address, int role, int column = TfrmLoopEdit::colDescription) {
    return grid.data(grid.index(address - 1, column), role);
  };
  // Reserved addresses are white on grey, the device head is bold black, empty addresses are grey
  // text, and the current row, address 1, gets a dark blue background.
  EXPECT_EQ(role(11, Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80)) << "reserved address";
  EXPECT_EQ(role(11, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
  EXPECT_TRUE(role(10, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(role(10, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  EXPECT_EQ(role(20, Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80)) << "empty address";
  EXPECT_EQ(role(1, Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0x80)) << "current row";
  // Only the device with a sounder base shows a picture in its address cell.
  EXPECT_FALSE(role(30, Qt::DecorationRole, TfrmLoopEdit::colAddress).isNull()) << "a sounder base";
  EXPECT_TRUE(role(32, Qt::DecorationRole, TfrmLoopEdit::colAddress).isNull());
}

TEST_F(LoopEditor, HochikiSounderWithoutItsBaseKeepsOneOutputAndApolloSounderLevels) {
  NewConfiguration(2, LoopProtocols::Hochiki);
  ShowLoopEditor(1, true);
  // OS-H131 has two outputs; without its base it keeps one of them, and with the base it keeps
  // both.
  Choose("OS-H131");  // two outputs, may carry a base sounder
  EXPECT_EQ(Frame().cbBaseSounder->currentText(), "does not have a Base Sounder.");
  InsertAt(4);
  EXPECT_EQ(Slot(4).OutputPoints.Count(), 1);
  Frame().cbBaseSounder->setCurrentIndex(1);
  InsertAt(5);
  EXPECT_EQ(Slot(5).OutputPoints.Count(), 2);
  EXPECT_TRUE(Slot(5).BaseSounder);

  NewConfiguration(2, LoopProtocols::Apollo);
  ShowLoopEditor(1, true);
  Choose("OS-A331");  // family 3, specification 1
  InsertAt(6);
  ASSERT_EQ(Slot(6).OutputPoints.Count(), 1);
  // The output's level, mode and silence settings come with the type, as the checks read them.
  EXPECT_EQ(Slot(6).OutputPoints.Item(1)->Level, 1);
  EXPECT_EQ(Slot(6).OutputPoints.Item(1)->Mode, 14);
  EXPECT_TRUE(Slot(6).OutputPoints.Item(1)->Silence);
}

TEST_F(LoopEditor, EnteringACellAppliesItsLimitsAndLeavingItUnchangedWritesNothing) {
  window_->show();
  // The trailing comment gives the catalogue limits the spin boxes are expected to use.
  Choose("OS-A100");  // MinAV 8, MaxAV 127, Pre 45, Fire 55
  InsertAt(20);
  QTableView* grid = Frame().grdDevices;
  auto open = [&](int column) {
    // Closed editors are deleted later; flushing them first makes findChild find only the editor
    // just opened.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed before
    grid->setCurrentIndex(grid->model()->index(19, column));
    grid->edit(grid->currentIndex());
    return grid->viewport()->findChild<QSpinBox*>();
  };
  EXPECT_EQ(open(TfrmLoopEdit::colSensBand), nullptr) << "a family-1 Apollo sensor has no band";
  QSpinBox* fire = open(TfrmLoopEdit::colFire);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->objectName(), "wwseAlarm");
  // The fire spin box runs from the pre-alarm level, 45, up to the type's maximum, 127, while the
  // pre-alarm box is capped at the fire level, 55.
  EXPECT_EQ(fire->minimum(), 45);
  EXPECT_EQ(fire->maximum(), 127);
  // Moving to another cell closes the editor without a change, so nothing is written back.
  grid->setCurrentIndex(grid->model()->index(0, TfrmLoopEdit::colDescription));

  // A stored value outside today's limits survives a visit to its cell.
  EditRow(LoopDevicesTable(), 20, "PreAlarm Level", 200);
  QSpinBox* pre = open(TfrmLoopEdit::colPre);
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->maximum(), 55);
  grid->setCurrentIndex(grid->model()->index(0, TfrmLoopEdit::colDescription));
  // The stored 200 lies outside the 55 maximum yet is kept, because the cell was visited but not
  // edited.
  EXPECT_EQ(Row(20, "PreAlarm Level"), "200");
}

TEST_F(LoopEditor, ClosingTheMainWindowFreesTheDeviceTypes) {
  ASSERT_FALSE(Frame().DeviceTypes().IsEmpty());
  // With NoConfigLoaded set, closing asks nothing about saving.
  NoConfigLoaded = true;  // nothing to save on the way out
  window_->close();
  // Closing the window empties both the type list and the combo box built from it.
  EXPECT_TRUE(Frame().DeviceTypes().IsEmpty());
  EXPECT_EQ(Frame().cbDeviceTypes->count(), 0);
}

TEST_F(LoopEditor, KeyboardAndMouse) {
  // The window must be shown and active for key and mouse events to reach the grid.
  window_->show();
  QApplication::setActiveWindow(window_.get());
  QTableView* grid = Frame().grdDevices;
  QSignalSpy copies(window_->CopyDevice, &QAction::triggered);
  Choose("OS-A100");
  Frame().GoToAddress(4);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Insert);
  EXPECT_EQ(Row(4, "Device Type"), "OS-A100 Optical Smoke Sensor");
  // The Delete key removes the device and leaves the editor in remove mode.
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(Slot(4).DBRef, 0u);
  EXPECT_EQ(Frame().EditMode(), TfrmLoopEdit::RemoveMode);

  // Shift+F1 moves focus between the grid and the type list, in both directions.
  QTest::keyClick(grid, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), Frame().cbDeviceTypes);
  QTest::keyClick(Frame().cbDeviceTypes, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), grid);

  // A double-click on an address cell inserts in insert mode.
  Frame().butInsert->click();
  const QRect cell = grid->visualRect(grid->model()->index(5, TfrmLoopEdit::colAddress));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(Row(6, "Device Type"), "OS-A100 Optical Smoke Sensor");

  // In the grid Ctrl+C copies the device; in an open cell editor it copies the text.
  grid->setFocus();
  // Ctrl+C on the grid triggers CopyDevice once and puts one device on the board.
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies.count(), 1);
  EXPECT_EQ(Frame().Copyboard().HeldCount(), 1);
  const QModelIndex description = grid->model()->index(5, TfrmLoopEdit::colDescription);
  grid->setCurrentIndex(description);
  QTest::keyClick(grid, Qt::Key_S);  // typing opens the cell (F2 is the window's Loop 2)
  auto* edit = grid->viewport()->findChild<QLineEdit*>("edtDescription");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "s");
  edit->setText("Stairs");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  // Inside the cell editor, Ctrl+C and Ctrl+V copy text, and the copy counter stays at 1.
  EXPECT_EQ(edit->text(), "StairsStairs");
  EXPECT_EQ(copies.count(), 1);
  QTest::keyClick(edit, Qt::Key_Escape);  // Escape drops the edit
  // Escape abandons the typed text, so the description stays empty.
  EXPECT_EQ(Row(6, "Description"), "");

  MessageScript::Current().Expect(Frame().DiagnosticText());
  QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
}

// --- what the loop editor keeps --------------------------------------------------------

struct ProtocolCase {
  const char* name;
  TLpProtocolDetails protocol;
};
// PrintTo makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.name; }
const ProtocolCase kNewProtocols[] = {{"Apollo", LoopProtocols::Apollo}, {"Hochiki", LoopProtocols::Hochiki},
                                      {"Nittan", LoopProtocols::Nittan}, {"Maltrex", LoopProtocols::Maltrex},
                                      {"Tovan", LoopProtocols::Tovan},   {"Brennic", LoopProtocols::Brennic}};

// Every type the list offers, with every base-sounder choice and both answers to the
// expansion question, inserted into loop 1 and the peripheral loop: leaving the editor,
// saving and reopening give back each device exactly as it was inserted.
class EveryCatalogueType : public LoopEditor, public ::testing::WithParamInterface<ProtocolCase> {
 protected:
  // Inserts every offered type into the loop shown; the number of devices placed.
  int InsertEveryType(bool protocol5) {
    // On a Maltrex loop sensors count up from 1 and modules from 101; elsewhere both share one
    // counter starting at 1.
    int placed = 0;
    int sensorAt = 1, moduleAt = protocol5 ? 101 : 1;
    const TDeviceTypeList& types = Frame().DeviceTypes();
    for (int i = 0; i < types.Count(); ++i) {
      const TDeviceCapabilities type = types.At(i).Capabilities;
      // A DBRef of 0 marks a separator in the list.
      if (type.DBRef == 0) continue;  // a separator
      Frame().cbDeviceTypes->setCurrentIndex(i);
      // A type that can carry a base sounder is inserted twice, once without and once with it.
      const int choices = Frame().cbBaseSounder->isHidden() ? 1 : 2;
      const uint8_t base = static_cast<uint8_t>(GetDBRefField(type.DBRef, DBRefField::BaseType));
      const bool sensor = IsSensorBaseType(base);
      for (int choice = 0; choice < choices; ++choice) {
        for (const int answer : {mrYes, mrNo}) {
          if (!Frame().cbBaseSounder->isHidden()) Frame().cbBaseSounder->setCurrentIndex(choice);
          // The reference chooses which counter this device advances.
          int& at = protocol5 && sensor ? sensorAt : moduleAt;
          // With the sounder choice, choosing it gives at least one output even if the catalogue
          // lists none, and declining gives none.
          const int outputs = choices == 2 ? (choice == 1 ? std::max<int>(type.Outputs, 1) : 0) : type.Outputs;
          SCOPED_TRACE(type.DisplayText.toStdString() + " choice " + std::to_string(choice));
          // On a Maltrex loop a module, call points aside, with more than one point in all is
          // refused; break skips the remaining answer, since the refusal does not depend on it.
          if (protocol5 && !sensor && base != BaseTypes::MCP && type.Inputs + outputs > 1) {
            MessageScript::Current().ExpectContaining("a module can only have one input or one output");
            InsertAt(at);
            EXPECT_EQ(Slot(at, CurrentLoop).DBRef, 0u) << "refused, and the engineer is told";
            break;
          }
          // The expansion question is asked only off Maltrex, and only for modules with several
          // inputs.
          const bool asks = !protocol5 && !sensor && type.Inputs > 1;
          if (asks) MessageScript::Current().Expect(kExpanded, answer);
          InsertAt(at);
          EXPECT_EQ(Slot(at, CurrentLoop).DBRef, type.DBRef);
          ++placed;
          // Answering Yes spans one address per input, for example 4 for a four-input monitor;
          // otherwise the device takes one address.
          at += (asks && answer == mrYes) ? type.Inputs : 1;
          // Where nothing is asked, inserting the same type again with the other answer would only
          // duplicate the device.
          if (!asks) break;  // one answer is enough where nothing is asked
        }
      }
    }
    return placed;
  }
};

// The addresses whose devices differ between two images of the same loops, each with
// both images, so that a failure names only what changed.
QStringList ChangedSlots(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  // Slots are compared up to the shorter list, and a difference in length is reported once at the
  // end.
  QStringList changed;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (before[i] != after[i]) changed << QString::fromStdString(before[i] + " => " + after[i]);
  if (before.size() != after.size()) changed << "another number of addresses";
  return changed;
}

TEST_P(EveryCatalogueType, IsKeptAsInsertedThroughLeavingSavingAndReopening) {
  NewConfiguration(2, GetParam().protocol);
  ShowLoopEditor(1, true);
  // Each loop must take more than five devices, so a list that offered almost nothing would fail.
  EXPECT_GT(InsertEveryType(GetParam().protocol.Protocol == LoopProtocols::Maltrex.Protocol), 5);
  ShowLoopEditor(0, true);  // leaves loop 1
  EXPECT_GT(InsertEveryType(false), 5);
  auto image = [&] {
    std::vector<std::string> lines;
    // Loop 1's addresses come first, then the peripheral loop's, each written as "loop/dump".
    for (const int n : {1, 0})
      for (int a = 1; a <= Loop(n).Slots.Count(); ++a) lines.push_back(std::to_string(n) + "/" + DumpSlot(Slot(a, n)));
    return lines;
  };
  const std::vector<std::string> inserted = image();
  window_->ZoneText1->trigger();  // leaves the peripheral loop
  EXPECT_EQ(ChangedSlots(inserted, image()), QStringList());

  // A device type without inputs and outputs has no place in the file: the engineer is
  // told which addresses come back without their device, and which of them empty.
  QStringList described, bare;
  std::vector<std::string> expected = inserted;
  // A peripheral slot with a type but no inputs or outputs is expected to come back as an empty
  // slot that keeps its description, zone, event and group.
  for (int a = 1; a <= Loop(0).Slots.Count(); ++a) {
    TAddressSlot& slot = Slot(a, 0);
    if (slot.DBRef == 0 || slot.InputPoints.Count() || slot.OutputPoints.Count()) continue;
    (slot.Description.isEmpty() ? bare : described) << QString("Peripheral Address %1").arg(a);
    TAddressSlot empty;
    empty.Description = slot.Description;
    empty.Zone = slot.Zone;
    empty.Event = slot.Event;
    empty.Group = slot.Group;
    // Loop 1's lines come first, so peripheral address a sits at index Loop(1).Slots.Count() + a -
    // 1.
    expected[size_t(Loop(1).Slots.Count() + a - 1)] = "0/" + DumpSlot(empty);
  }
  // Exactly three modules of this kind are expected.
  EXPECT_EQ(described.size() + bare.size(), 3) << "the display, printer and network modules";
  QString told =
      "The configuration was saved, but a configuration file does not keep the type of a device without inputs "
      "and outputs.";
  // Each part of the warning is added only when its list has entries, and ExpectExactly matches
  // the whole text, its type and its buttons.
  if (!described.isEmpty())
    told += "\nWhen the file is opened again, these addresses will have no device but keep their description, "
            "zone, event and group:\n" + described.join(", ");
  if (!bare.isEmpty())
    told += "\nThese addresses have no description and will be empty when the file is opened again:\n" +
            bare.join(", ");
  MessageScript::Current().ExpectExactly(told, MsgType::Warning, mbOK, mrOk);
  const QString path = tables_->Folder->File("every.lyf");
  ASSERT_TRUE(SaveConfigFile(path));
  // The warning concerns only the file; the configuration still holds those devices after saving.
  EXPECT_EQ(ChangedSlots(inserted, image()), QStringList()) << "the configuration keeps them";
  NewConfiguration(1, LoopProtocols::Hochiki);
  ASSERT_TRUE(OpenAsOpenDoes(path));
  EXPECT_EQ(ChangedSlots(expected, image()), QStringList());
  // Showing and leaving both loops again must not change what was opened.
  window_->LoopItems[0]->trigger();  // shown and left once more
  window_->PeripheralLoop1->trigger();
  window_->ZoneText1->trigger();
  EXPECT_EQ(ChangedSlots(expected, image()), QStringList());
}
INSTANTIATE_TEST_SUITE_P(Protocols, EveryCatalogueType, ::testing::ValuesIn(kNewProtocols),
                         [](const auto& info) { return std::string(info.param.name); });

// A module without inputs and outputs keeps its place when only its description is
// edited and the editor is left, shown again and left again.
TEST_F(LoopEditor, APeripheralModuleWithoutPointsSurvivesAnEditedDescription) {
  ShowLoopEditor(0, true);
  Choose("OS-P016");
  InsertAt(9);
  window_->ZoneText1->trigger();
  // Base type 16 is this module, which has no points.
  ASSERT_EQ(Slot(9, 0).BaseType, 16);
  window_->PeripheralLoop1->trigger();
  // Row 8 is address 9; only the description is committed.
  EXPECT_TRUE(CommitGridCell(Frame().grdDevices, 8, "Description", "Network"));
  window_->ZoneText1->trigger();
  EXPECT_EQ(Slot(9, 0).BaseType, 16);
  EXPECT_EQ(Slot(9, 0).Description, "Network");
  window_->PeripheralLoop1->trigger();
  // The type survives a second visit to the editor as well.
  EXPECT_EQ(Row(9, "Device Type"), "OS-P016 Network Interface Module");
}

// Copy takes the devices as the configuration holds them and changes none of them,
// however odd their values or whatever was edited in their rows; the row edits still
// travel with the copy and reach the configuration when the editor is left.
TEST_F(LoopEditor, CopyLeavesTheConfigurationAsItWas) {
  OutOfRange::Plant(*CurrentPanel, LoopProtocols::Apollo.Protocol, 1);
  TAddressSlot& sounder = Slot(5);
  sounder.Description = "A description far longer than the grid shows";
  sounder.ClearFaultWarning();
  ShowLoopEditor(1, true);
  Choose("OS-A140");  // an I/O unit of two inputs and two outputs
  MessageScript::Current().Expect(kExpanded, mrNo);
  InsertAt(20);
  Slot(20).OutputPoints.Item(1)->PrimaryEvent = 321;
  Slot(20).OutputPoints.Item(2)->Pattern = 3;
  Choose("OS-A130");  // a loop sounder: outputs only
  InsertAt(21);
  // Row 19 is address 20; the reduced output count is only in the grid until the editor is left.
  EXPECT_TRUE(CommitGridCell(Frame().grdDevices, 19, "Outputs", 1));  // the I/O unit's count, not yet stored
  const std::string before = DumpPanel(*CurrentPanel);

  // Copying must leave the configuration dump unchanged at every address, whatever odd values the
  // slots hold.
  for (const int address : {5, 6, 20, 21}) {
    Frame().GoToAddress(address);
    window_->CopyDevice->trigger();
    EXPECT_EQ(DumpPanel(*CurrentPanel), before) << "copy at " << address;
  }
  Frame().GoToAddress(20);
  window_->CopyDevice->trigger();
  // The copy takes the count edited in the row, and the remaining output keeps its primary event,
  // 321.
  EXPECT_EQ(Frame().Copyboard().Held().Item(1)->OutputPoints.Count(), 1) << "the edited count travels";
  EXPECT_EQ(Frame().Copyboard().Held().Item(1)->OutputPoints.Item(1)->PrimaryEvent, 321)
      << "by the store's rule: the remaining output keeps its settings";
  Frame().GoToAddress(5);
  window_->CopyDevice->trigger();
  // For an address whose row is unedited, the copy matches the slot exactly.
  EXPECT_EQ(DumpSlot(*Frame().Copyboard().Held().Item(1)), DumpSlot(Slot(5)));

  window_->ZoneText1->trigger();
  EXPECT_EQ(Slot(20).OutputPoints.Count(), 1) << "the row edit reaches the configuration on leaving";
  EXPECT_EQ(Slot(5).Event, 40001);
}

// Outputs set to 0 in the grid leave no base sounder (or call-point LED) behind, in
// the configuration and in the file.
TEST_F(LoopEditor, OutputsSetToNoneTakeTheBaseSounderAlong) {
  Choose("OS-A103");  // its sounder base fitted: one output
  InsertAt(30);
  ASSERT_TRUE(Slot(30).BaseSounder);
  // Row 29 is address 30; setting its outputs to 0 must also clear the base sounder once the
  // editor is left.
  EXPECT_TRUE(CommitGridCell(Frame().grdDevices, 29, "Outputs", 0));
  window_->ZoneText1->trigger();
  EXPECT_EQ(Slot(30).OutputPoints.Count(), 0);
  EXPECT_FALSE(Slot(30).BaseSounder);
  const QString path = tables_->Folder->File("nobase.lyf");
  ASSERT_TRUE(SaveConfigFile(path));
  ASSERT_TRUE(OpenAsOpenDoes(path));
  EXPECT_FALSE(Slot(30).BaseSounder);
  // The file keeps the type's DBRef, only without the base sounder.
  EXPECT_EQ(Slot(30).DBRef, OutOfRange::DBRef(0, 1, 6, 30, 0));
}

// A description still being typed when Copy is chosen travels with the copy; the
// configuration gets it only when the editor is left.
TEST_F(LoopEditor, CopyTakesTheCellStillBeingTyped) {
  window_->show();
  QApplication::setActiveWindow(window_.get());
  Choose("OS-A100");
  InsertAt(8);
  QTableView* grid = Frame().grdDevices;
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(7, TfrmLoopEdit::colDescription));
  // Typing a character on the focused cell opens its editor with that character, so "s" plus
  // "tairs" gives "stairs".
  QTest::keyClick(grid, Qt::Key_S);  // typing opens the cell
  auto* edit = grid->viewport()->findChild<QLineEdit*>("edtDescription");
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "tairs");
  window_->CopyDevice->trigger();
  // The copy takes the unfinished text, while the slot gets it only when the editor is left.
  EXPECT_EQ(Frame().Copyboard().Held().Item(1)->Description, "stairs");
  EXPECT_EQ(Slot(8).Description, "");
  window_->ZoneText1->trigger();
  EXPECT_EQ(Slot(8).Description, "stairs");
}

// The board holds the devices of one protocol: another protocol's loop refuses them and
// says why, before anything is removed.
TEST_F(LoopEditor, APasteIntoALoopOfAnotherProtocolIsRefusedWithTheReason) {
  // The board now holds Apollo devices, and the test pastes them into loops of the other
  // protocols.
  Choose("OS-A100");
  InsertAt(4);
  window_->CopyDevice->trigger();
  struct Case {
    TLpProtocolDetails protocol;
    QString message;
  } cases[] = {
      {LoopProtocols::Maltrex, "The copied devices are Apollo devices: they cannot be pasted into a Maltrex loop."},
      {LoopProtocols::Hochiki, "The copied devices are Apollo devices: they cannot be pasted into a Hochiki loop."},
  };
  for (const Case& c : cases) {
    NewConfiguration(2, c.protocol);
    ShowLoopEditor(1, true);
    // Protocol number 5 picks the M part number, any other the H part number, so address 4 holds a
    // device of the loop's own protocol.
    Choose(c.protocol.Protocol == 5 ? "OS-M100" : "OS-H100");
    InsertAt(4);
    const std::string before = DumpLoop(Loop(1));
    // Paste stays enabled, so the refusal comes from the protocol check, with its message, and the
    // loop dump must stay unchanged.
    ASSERT_TRUE(window_->butPaste->isEnabled());
    Frame().GoToAddress(4);
    MessageScript::Current().Expect(c.message);
    window_->PasteDevice->trigger();
    EXPECT_EQ(DumpLoop(Loop(1)), before);
  }
  // The same protocol still takes them.
  NewConfiguration(1, LoopProtocols::Apollo);
  ShowLoopEditor(1, true);
  Frame().GoToAddress(7);
  window_->PasteDevice->trigger();
  EXPECT_EQ(Row(7, "Device Type"), "OS-A100 Optical Smoke Sensor");
}

// On a protocol-5 loop a sensor is placed as the list offers it, with its output and
// ancillary LED; a module of several points is refused with the reason.
TEST_F(LoopEditor, ProtocolFiveSensorWithAnOutputIsPlacedAndAMultiPointModuleIsRefusedAloud) {
  NewConfiguration(2, LoopProtocols::Maltrex);
  // The extra catalogue row is added before the editor is shown so that the type list offers it.
  TTable& catalogue = SupportedDevicesTable();
  catalogue.Append();
  catalogue.FieldByName("DBRef").SetAsInteger(int32_t(OutOfRange::DBRef(5, 1, 6, 90, 0)));
  catalogue.FieldByName("PartNo").SetAsString("OS-M105");
  catalogue.FieldByName("Name").SetAsString("Optical Sensor with LED Output");
  catalogue.FieldByName("Inputs").SetAsInteger(1);
  catalogue.FieldByName("Outputs").SetAsInteger(1);
  catalogue.FieldByName("CanBS").SetAsBoolean(true);
  catalogue.FieldByName("BSFitted").SetAsBoolean(true);
  catalogue.Post();
  ShowLoopEditor(1, true);
  Choose("OS-M105");
  // On this protocol the base-sounder choice reads as an ancillary LED, and it is fitted by
  // default.
  EXPECT_EQ(Frame().cbBaseSounder->currentText(), "has an Ancillary LED fitted.");
  InsertAt(7);
  EXPECT_EQ(Slot(7).DBRef, OutOfRange::DBRef(5, 1, 6, 90, 0));
  EXPECT_EQ(Slot(7).OutputPoints.Count(), 1);
  EXPECT_TRUE(Slot(7).BaseSounder);
  EXPECT_FALSE(Slot(7).Expanded);

  Choose("OS-M140");
  MessageScript::Current().Expect(
      "This device has 2 input(s) and 2 output(s): on this loop a module can only have one input or one output.");
  // Address 120 is inside the module range, so only the point count refuses this type.
  InsertAt(120);
  EXPECT_EQ(Slot(120).DBRef, 0u);
}

// The base-sounder choice appears and disappears with the chosen type; the grid stays
// where it is, so a double-click lands on the address aimed at.
TEST_F(LoopEditor, TheGridDoesNotMoveWhenTheBaseSounderChoiceComesAndGoes) {
  window_->show();
  QApplication::processEvents();
  auto gridTop = [&] {
    QApplication::processEvents();
    // The grid's y position in the window is read after pending layout events are processed.
    return Frame().grdDevices->mapTo(window_.get(), QPoint(0, 0)).y();
  };
  Choose("OS-A120");  // a call point has no base sounder: the choice is hidden
  ASSERT_TRUE(Frame().cbBaseSounder->isHidden());
  // The baseline is taken with the choice hidden; showing the choice or switching to remove mode
  // must not move the grid.
  const int top = gridTop();
  Choose("OS-A103");
  ASSERT_FALSE(Frame().cbBaseSounder->isHidden());
  EXPECT_EQ(gridTop(), top);
  Frame().butRemoveClick();
  EXPECT_EQ(gridTop(), top);

  // A double-click aimed at address 6 inserts there after the choice has appeared.
  Frame().butInsertClick();
  Choose("OS-A120");
  QTableView* grid = Frame().grdDevices;
  // The aim at address 6's cell is taken while the choice is hidden and used after it appears, so
  // any shift of the grid would land the click on another address.
  const QPoint aim = grid->visualRect(grid->model()->index(5, TfrmLoopEdit::colAddress)).center();
  Choose("OS-A103");
  QApplication::processEvents();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, aim);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, aim);
  EXPECT_EQ(Row(6, "Device Type"), "OS-A103 Optical Sensor with Sounder Base");
}

}  // namespace
