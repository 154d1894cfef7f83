// The editors' keys as the engineer presses them on the shown main window: Delete and
// Backspace in an open cell, the editor buttons' accelerators against the menus, Tab
// and Enter through the ringing-pattern grid, Up and Down through the outputs grid,
// a click on the pattern list's chosen line, and the per-input actions at one
// double-click.
#include "WaitFor.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "EditorsFixture.h"
#include "Evlogicframe.h"
#include "GridCells.h"
#include "Inputactions.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "WorkingTableAccess.h"
#include "Zoneframe.h"

namespace {

class EditorKeys : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  TfrmLoopEdit& Loop() const { return window_->LoopEditor(); }
  TAddressSlot& Slot(int address, int loop = 1) const { return *CurrentPanel->Loops.Item(loop)->Item(address); }
  void Insert(const QString& partNo, int address) {
    TfrmLoopEdit& f = Loop();
    f.cbDeviceTypes->setCurrentIndex(f.cbDeviceTypes->findText(partNo, Qt::MatchStartsWith));
    f.GoToAddress(address);
    f.InsertOrRemoveAtCursor();
  }
  // Makes a cell current and opens its control, as entering it does.
  static QWidget* OpenCell(QTableView* grid, const QModelIndex& cell) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    QWidget* editor = grid->indexWidget(cell);
    if (!editor) editor = QApplication::focusWidget();
    return editor;
  }
  // The letter after '&' in a caption, upper case; none for a caption without one.
  static QChar Accelerator(const QString& caption) {
    const int at = int(caption.indexOf('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
  }
};

// In an open cell, Delete and Backspace edit the cell; the device stays.
TEST_F(EditorKeys, DeleteAndBackspaceInAnOpenCellNeverRemoveTheDevice) {
  ShowLoopEditor(1, true);
  Insert("OS-A150", 4);  // a relay: its action is a drop-down list
  Insert("OS-A100", 5);
  QTableView* grid = Loop().grdDevices;

  QWidget* action = OpenCell(grid, grid->model()->index(3, TfrmLoopEdit::colInputAction));
  ASSERT_TRUE(qobject_cast<QComboBox*>(action)) << "the action cell opens its drop-down list";
  QApplication::setActiveWindow(window_.get());
  action->setFocus();
  ASSERT_TRUE(WaitForState([&] { return QApplication::focusWidget() == action; }))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
  QTest::keyClick(action, Qt::Key_Delete);
  QTest::keyClick(action, Qt::Key_Backspace);
  EXPECT_EQ(Slot(4).BaseType, BaseTypes::RLY);
  EXPECT_EQ(Loop().EditMode(), TfrmLoopEdit::InsertMode) << "the Delete action did not run";

  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(4, TfrmLoopEdit::colDescription));
  QTest::keyClick(grid, Qt::Key_L, Qt::ShiftModifier);  // typing opens the cell
  auto* text = grid->viewport()->findChild<QLineEdit*>("edtDescription");
  ASSERT_NE(text, nullptr);
  QTest::keyClicks(text, "obby");
  QTest::keyClick(text, Qt::Key_Backspace);
  QTest::keyClick(text, Qt::Key_Home);
  QTest::keyClick(text, Qt::Key_Delete);
  EXPECT_EQ(text->text(), "obb");
  EXPECT_EQ(Slot(5).BaseType, 6) << "the optical sensor stays";
  QTest::keyClick(text, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(ValueAt(LoopDevicesTable(), 5, "Description").toString(), "obb");

  // With no cell open, Delete removes the device as before.
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(Slot(5).DBRef, 0u);
}

// Each editor button's accelerator is its own: no menu of the main window takes the
// same Alt key, and no other button of its editor; pressed, it runs its button.
TEST_F(EditorKeys, EditorButtonAcceleratorsClashWithNoMenu) {
  QString menuKeys;
  for (QAction* menu : window_->menuBar()->actions()) menuKeys += Accelerator(menu->text());
  ASSERT_EQ(menuKeys, "FETCH");
  for (QWidget* frame : window_->EditorFrames()) {
    QString frameKeys;
    for (QPushButton* button : frame->findChildren<QPushButton*>()) {
      const QChar key = Accelerator(button->text());
      if (key.isNull()) continue;
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_FALSE(menuKeys.contains(key)) << "a menu takes Alt+" << QString(key).toStdString();
      EXPECT_FALSE(frameKeys.contains(key)) << "another button of the editor takes it";
      frameKeys += key;
    }
  }

  // A button's accelerator clicks it as a visible press: the click comes a moment later.
  auto press = [&](Qt::Key key, const QString& message, int answer) {
    const int seen = int(MessageScript::Current().Seen().size());
    MessageScript::Current().Expect(message, answer);
    QTest::keyClick(window_.get(), key, Qt::AltModifier);
    QTRY_COMPARE(MessageScript::Current().Seen().size(), seen + 1);
  };
  window_->EventLogic1->trigger();
  press(Qt::Key_L, "Logic sequences all OK", mrOk);  // Test Logic
  press(Qt::Key_A, "Are you sure you want to delete all logic sequences?", mrNo);  // Clear ALL Logic
  window_->ZoneText1->trigger();
  press(Qt::Key_A, "Are you sure you want to delete all the zone names?", mrNo);  // Clear All Zone Text
}

// Tab and Enter carry the engineer through the pattern grid's cells: what is typed in
// the next cell lands there, and the focus never jumps to the pattern list.
TEST_F(EditorKeys, TabAndEnterMoveThroughThePatternGrid) {
  window_->RingingPatterns1->trigger();
  TfrmPatEdit& f = window_->PatternEditor();
  QTableView* grid = f.grdZonalSettings;
  QWidget* mode = OpenCell(grid, GridCell(grid, 0, "Mode"));
  ASSERT_TRUE(qobject_cast<QComboBox*>(mode));
  mode->setFocus();
  QTest::keyClick(mode, Qt::Key_Down);  // "OFF" in the open list's neighbour
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex(), GridCell(grid, 0, "Time Delay"));
  ASSERT_NE(QApplication::focusWidget(), f.lbxPatterns);
  QTest::keyClicks(QApplication::focusWidget(), "30");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(GridText(grid, 0, "Time Delay"), "30");
  EXPECT_EQ(CurrentPanel->RingingPatterns.Item(1)->Setting(1)->Delay, 30) << "the delay is written at once";

  OpenCell(grid, GridCell(grid, 0, "Start Zone"))->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex(), GridCell(grid, 0, "End Zone"));
  EXPECT_NE(QApplication::focusWidget(), f.lbxPatterns);
}

// Down in the outputs grid goes to the next row and leaves the cell's value alone.
TEST_F(EditorKeys, DownMovesThroughTheOutputsRowsWithoutChangingAValue) {
  window_->Outputs1->trigger();
  QTableView* grid = window_->OutputsEditor().grdOutputs;
  for (const char* field : {"Pattern", "Evac"}) {
    SCOPED_TRACE(field);
    const QString before0 = GridText(grid, 0, field), before1 = GridText(grid, 1, field);
    QWidget* cell = OpenCell(grid, GridCell(grid, 0, field));
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex(), GridCell(grid, 1, field));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex(), GridCell(grid, 0, field));
    EXPECT_EQ(GridText(grid, 0, field), before0);
    EXPECT_EQ(GridText(grid, 1, field), before1);
  }
  window_->ZoneText1->trigger();
  EXPECT_EQ(CurrentPanel->OnboardOutputs.Item(1)->Pattern, 1);
  EXPECT_EQ(CurrentPanel->OnboardOutputs.Item(2)->Pattern, 2);
}

// A click on the pattern already chosen stores the grid's rows and loads the pattern
// again, so the grid shows what the pattern now holds.
TEST_F(EditorKeys, AClickOnTheChosenPatternReloadsIt) {
  window_->RingingPatterns1->trigger();
  TfrmPatEdit& f = window_->PatternEditor();
  ASSERT_EQ(ZonalSettingsTable().RecordCount(), 1);
  EditRow(ZonalSettingsTable(), 1, "End Zone", 50);  // typed, not applied
  QListWidgetItem* chosen = f.lbxPatterns->currentItem();
  ASSERT_NE(chosen, nullptr);
  QTest::mouseClick(f.lbxPatterns->viewport(), Qt::LeftButton, {}, f.lbxPatterns->visualItemRect(chosen).center());
  EXPECT_EQ(CurrentPanel->RingingPatterns.Item(1)->Count(), 2);
  EXPECT_EQ(ZonalSettingsTable().RecordCount(), 2) << "the grid shows the pattern afresh";
}

// One double-click on the action cell of an unexpanded multi-input device opens the
// per-input actions; so does one Enter on its opened cell.
TEST_F(EditorKeys, PerInputActionsOpenAtOneDoubleClickOrOneEnter) {
  ShowLoopEditor(1, true);
  MessageScript::Current().Expect("Do you want this device in expanded mode?", mrNo);
  Insert("OS-A160", 17);
  QTableView* grid = Loop().grdDevices;
  int opened = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (frmInputAction->isVisible()) {
      ++opened;
      frmInputAction->butOK->click();
    }
  });
  watch.start(10);
  const QModelIndex cell = grid->model()->index(16, TfrmLoopEdit::colInputAction);
  grid->scrollTo(cell);
  const QPoint at = grid->visualRect(cell).center();
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTRY_COMPARE(opened, 1);
  // Also when the cell is already the current one.
  grid->setFocus();
  grid->setCurrentIndex(cell);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTRY_COMPARE(opened, 2);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  ASSERT_EQ(opened, 2) << "one double-click, one dialog";
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  QWidget* button = OpenCell(grid, cell);
  ASSERT_TRUE(qobject_cast<QPushButton*>(button)) << "the opened cell shows \"...\"";
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  QTRY_COMPARE(opened, 3);
  QTest::qWait(50);
  EXPECT_EQ(opened, 3);
}

}  // namespace
