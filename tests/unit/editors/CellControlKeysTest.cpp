// Keys pressed into a control open in a grid's cell, or into the drop-down list it
// opened, stay with that control: Delete, Insert, Backspace and the clipboard keys
// never remove, insert, cut or paste a device, nor reach any other command of the
// window. Every grid and kind of cell control is opened (and its list dropped down),
// the keys are pressed, the control is left with Esc, and the configuration saved
// then is the one saved before, byte for byte.
#include "WaitFor.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ConfigFile.h"
#include "EditorsFixture.h"
#include "GridCells.h"
#include "Loopframe.h"
#include "MessageScript.h"

namespace {

// A relay at 4 (its action is a drop-down list), an optical sensor at 5 copied to the
// copy board (so that Paste has something to paste), and a multi-input unit at 17 left
// unexpanded (its action cell opens "...").
void ShowLoopForKeys(TfrmMain& w) {
  w.LoopItems[0]->trigger();
  TfrmLoopEdit& loop = w.LoopEditor();
  auto place = [&loop](const char* partNo, int address) {
    loop.cbDeviceTypes->setCurrentIndex(loop.cbDeviceTypes->findText(partNo, Qt::MatchStartsWith));
    loop.GoToAddress(address);
    loop.InsertOrRemoveAtCursor();
  };
  place("OS-A150", 4);
  place("OS-A100", 5);
  MessageScript::Current().Expect("Do you want this device in expanded mode?", mrNo);
  place("OS-A160", 17);
  loop.GoToAddress(5);
  w.CopyDevice->trigger();
  ASSERT_TRUE(w.PasteDevice->isEnabled());
}

struct KeysCase {
  const char* name;
  void (*show)(TfrmMain&);
  QTableView* (*grid)(TfrmMain&);
  int row;  // from 0
  const char* field;
  bool dropDown;  // the control's list is opened (Alt+Down) and the keys go to the list
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

const KeysCase kKeysCases[] = {
    {"LoopDescriptionText", ShowLoopForKeys, EditorGrids::LoopGrid, 4, "Description", false},
    {"LoopZoneSpin", ShowLoopForKeys, EditorGrids::LoopGrid, 4, "Zone", false},
    {"LoopActionCombo", ShowLoopForKeys, EditorGrids::LoopGrid, 3, "Input Action", false},
    {"LoopActionList", ShowLoopForKeys, EditorGrids::LoopGrid, 3, "Input Action", true},
    {"LoopSensorActionList", ShowLoopForKeys, EditorGrids::LoopGrid, 4, "Input Action", true},
    {"LoopPerInputActionsButton", ShowLoopForKeys, EditorGrids::LoopGrid, 16, "Input Action", false},
    {"OutputsEvacCombo", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Evac", false},
    {"OutputsEvacList", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Evac", true},
    {"OutputsPatternSpin", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Pattern", false},
    {"PatternModeList", EditorGrids::ShowPatterns, EditorGrids::PatternGrid, 0, "Mode", true},
    {"PatternStartZoneSpin", EditorGrids::ShowPatterns, EditorGrids::PatternGrid, 0, "Start Zone", false},
    {"LogicKindList", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 0, "Logic", true},
    {"LogicCauseSpin", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 0, "Cause 1", false},
    {"ZoneDescriptionText", EditorGrids::ShowZones, EditorGrids::ZoneGrid, 1, "Description", false},
};

using CellControlKeys = EditorGridShown<KeysCase>;

TEST_P(CellControlKeys, EditNothingElse) {
  const KeysCase& c = GetParam();
  const QString before = tables_->Folder->File("before.lyf");
  ASSERT_TRUE(SaveConfigFile(before));
  const int mode = window_->LoopEditor().EditMode();
  const int messages = int(MessageScript::Current().Seen().size());

  const QModelIndex cell = GridCell(grid, c.row, c.field);
  ASSERT_TRUE(cell.isValid());
  grid->setFocus();
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  QWidget* control = grid->indexWidget(cell);
  ASSERT_NE(control, nullptr) << "the cell opens a control";
  control->setFocus();
  ASSERT_TRUE(WaitForState([&] { return control->hasFocus(); }));
  if (c.dropDown) {
    auto* combo = qobject_cast<QComboBox*>(control);
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(WaitForState([&] { return combo->view()->isVisible() && combo->view()->hasFocus(); }))
        << "the list is open and has the keys";
  }
  const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys{
      {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier},
      {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}};
  for (const auto& [key, modifiers] : keys) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target && IsInCellControl(target)) << "the keys go to the open control";
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
  }
  if (c.dropDown) {
    EXPECT_TRUE(qobject_cast<QComboBox*>(control)->view()->isVisible()) << "the list stays open";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // closes the list
    QApplication::processEvents();
  }
  // Esc leaves the cell as it was.
  if (grid->indexWidget(cell)) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_EQ(window_->LoopEditor().EditMode(), mode) << "the editor's Delete did not run";
  EXPECT_EQ(MessageScript::Current().Seen().mid(messages), QStringList{}) << "no command of the window ran";
  const QString after = tables_->Folder->File("after.lyf");
  ASSERT_TRUE(SaveConfigFile(after));
  EXPECT_TRUE(FileBytes(after) == FileBytes(before)) << "the saved configuration changed";
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, CellControlKeys, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
