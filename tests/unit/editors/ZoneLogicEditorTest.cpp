// The zone-text and event-logic editors over a new configuration, and for every
// editor an edit that is switched away from, saved and read back from the file.
#include <QApplication>
#include <QPushButton>

#include "ConfigFile.h"
#include "EditorEdits.h"
#include "EditorsFixture.h"
#include "GridCells.h"
#include "MessageScript.h"
#include "WorkingTableAccess.h"

namespace {

// Gives the tests the zone text frame and its grid inside the main window.
class ZoneEditor : public EditorsFixture {
 protected:
  TfrmZoneEdit& Frame() const { return *window_->frmZoneEdit1; }
  QTableView* Grid() const { return Frame().grdZone; }
};

// Row 4 edits zone 5 in the first column and zone 105 in the second: row N holds zones N + 1 and N
// + 101.
TEST_F(ZoneEditor, RowNEditsZonesNAndNPlusAHundred) {
  window_->ZoneText1->trigger();
  EXPECT_EQ(GridText(Grid(), 4, "Zone"), "5");
  EXPECT_EQ(GridText(Grid(), 4, "Zone "), "105");
  // Putting the cursor on a zone number moves it on to the description beside it.
  Grid()->setCurrentIndex(GridCell(Grid(), 4, "Zone"));
  EXPECT_EQ(Grid()->currentIndex(), GridCell(Grid(), 4, "Description"));
  EXPECT_EQ(GridCell(Grid(), 4, "Zone").data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0x00, 0x80))
      << "the zone beside the cursor stands out";
  Grid()->setCurrentIndex(GridCell(Grid(), 4, "Zone "));
  EXPECT_EQ(Grid()->currentIndex(), GridCell(Grid(), 4, "Description "));
  // The zone column takes no edits, so the commit fails.
  EXPECT_FALSE(CommitGridCell(Grid(), 4, "Zone", "9")) << "zone numbers cannot be edited";

  ASSERT_TRUE(CommitGridCell(Grid(), 4, "Description", "Kitchen"));
  ASSERT_TRUE(CommitGridCell(Grid(), 4, "Description ", "Loft"));
  // A 25-character name is cut to its first 20 by the control itself.
  ASSERT_TRUE(CommitGridCell(Grid(), 6, "Description", "A name longer than twenty"));
  EXPECT_EQ(GridText(Grid(), 6, "Description"), "A name longer than t") << "the control stops at 20";
  // Leaving the editor stores the grid into the panel; only then are the zones read from it.
  window_->GeneralOptions1->trigger();
  EXPECT_EQ(*CurrentPanel->Zones.Item(5), "Kitchen");
  EXPECT_EQ(*CurrentPanel->Zones.Item(105), "Loft");
}

// The clear button must ask first: No leaves every name, Yes clears all 200 zones and the grid.
TEST_F(ZoneEditor, ClearAllZoneTextAsksFirst) {
  *CurrentPanel->Zones.Item(5) = "Kitchen";
  *CurrentPanel->Zones.Item(200) = "Roof";
  window_->ZoneText1->trigger();
  const QString ask = "Are you sure you want to delete all the zone names?";
  // The message, its type, its buttons and the answer must all match, or the script fails the
  // test.
  MessageScript::Current().ExpectExactly(ask, MsgType::Confirmation, mbYesNo, mrNo);
  Frame().btnClearText->click();
  EXPECT_EQ(*CurrentPanel->Zones.Item(5), "Kitchen");
  EXPECT_EQ(GridText(Grid(), 4, "Description"), "Kitchen");

  MessageScript::Current().ExpectExactly(ask, MsgType::Confirmation, mbYesNo, mrYes);
  Frame().btnClearText->click();
  // Zones 5 and 200 had names, so the whole range is checked.
  for (int z = 1; z <= 200; ++z) ASSERT_EQ(*CurrentPanel->Zones.Item(z), "") << z;
  EXPECT_EQ(GridText(Grid(), 4, "Description"), "");
  // Row 99's second column is zone 200, named before the clear.
  EXPECT_EQ(GridText(Grid(), 99, "Description "), "");
}

// Gives the logic tests the event logic frame and its grid, and a way to set a sequence directly
// in the panel.
class LogicEditor : public EditorsFixture {
 protected:
  TfrmEvLogEdit& Frame() const { return *window_->frmEvLogEdit1; }
  QTableView* Grid() const { return Frame().grdEvLogic; }
  void SetSequence(int n, uint8_t logic, std::initializer_list<int> causes, int effect) {
    TLogicSequence& s = *CurrentPanel->EventLogic.Item(n);
    s.Logic = logic;
    int c = 0;
    // Causes are numbered from 1, so the first cause in the list is cause 1.
    for (int cause : causes) s.SetCause(++c, uint16_t(cause));
    s.EffectEvent = uint16_t(effect);
  }
};

// Sequence 3's cause 2 and sequence 9's causes 1 and 3 equal their own effect event, giving one
// warning each, in sequence then cause order; sequence 5, logic 0, is not checked.
TEST_F(LogicEditor, TestLogicReportsEverySelfTriggeringCause) {
  SetSequence(3, 1, {12, 15}, 15);
  SetSequence(9, 2, {40, 7, 40}, 40);
  SetSequence(5, 0, {15}, 15);  // logic NONE: not checked
  window_->EventLogic1->trigger();
  // The warnings are queued in the order the test button must show them.
  MessageScript::Current()
      .ExpectExactly("Discrepancy: Sequence No. 3\nCause Event 2 generates itself", MsgType::Warning, mbOK, mrOk)
      .ExpectExactly("Discrepancy: Sequence No. 9\nCause Event 1 generates itself", MsgType::Warning, mbOK, mrOk)
      .ExpectExactly("Discrepancy: Sequence No. 9\nCause Event 3 generates itself", MsgType::Warning, mbOK, mrOk);
  Frame().btnTest->click();
  MessageScript::Current().VerifyAllShown();

  // The grid is stored first: mending sequence 3 there and 9 leaves nothing to report.
  ASSERT_TRUE(CommitGridCell(Grid(), 2, "Effect Event", 16));
  ASSERT_TRUE(CommitGridCell(Grid(), 8, "Logic", "NONE"));
  MessageScript::Current().ExpectExactly("Logic sequences all OK", MsgType::Information, mbOK, mrOk);
  Frame().btnTest->click();
  // The test button stored the grid into the panel before testing.
  EXPECT_EQ(CurrentPanel->EventLogic.Item(3)->EffectEvent, 16);
}

// Clearing asks first: No keeps sequence 2 in use, Yes empties it and the grid shows NONE and 0.
TEST_F(LogicEditor, ClearAllLogicAsksFirst) {
  SetSequence(2, 1, {5, 6}, 7);
  window_->EventLogic1->trigger();
  const QString ask = "Are you sure you want to delete all logic sequences?";
  MessageScript::Current().ExpectExactly(ask, MsgType::Confirmation, mbYesNo, mrNo);
  Frame().btnClear->click();
  EXPECT_TRUE(CurrentPanel->EventLogic.Item(2)->IsUsed());
  MessageScript::Current().ExpectExactly(ask, MsgType::Confirmation, mbYesNo, mrYes);
  Frame().btnClear->click();
  EXPECT_FALSE(CurrentPanel->EventLogic.Item(2)->IsUsed());
  EXPECT_EQ(GridText(Grid(), 1, "Logic"), "NONE");
  EXPECT_EQ(GridText(Grid(), 1, "Effect Event"), "0");
}

// Checks headers, which cells can be edited, the limits of the editors, the warning for long
// delays, and the colours of the grid.
TEST_F(LogicEditor, ControlsCaptionsAndTheDelayWarning) {
  window_->EventLogic1->trigger();
  QAbstractItemModel* m = Grid()->model();
  // Columns 2 to 11 hold the ten causes; the names GridCell and OpenGridCell take are not these
  // header texts.
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Seq");
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "E 01");
  EXPECT_EQ(m->headerData(11, Qt::Horizontal).toString(), "E 10");
  EXPECT_EQ(m->headerData(13, Qt::Horizontal).toString(), "New Event");
  // The sequence column opens no editor.
  EXPECT_EQ(OpenGridCell(Grid(), 0, "Sequence"), nullptr);
  EXPECT_EQ(ComboTexts(OpenGridCell(Grid(), 0, "Logic").get()), (QStringList{"NONE", "AND", "OR"}));
  EXPECT_EQ(qobject_cast<QSpinBox*>(OpenGridCell(Grid(), 0, "Cause 4").get())->maximum(), 800);
  EXPECT_EQ(qobject_cast<QSpinBox*>(OpenGridCell(Grid(), 0, "Time Delay").get())->maximum(), 1800);

  // 600 gives no warning: none is queued, and the events are processed before the next expectation
  // is queued.
  ASSERT_TRUE(CommitGridCell(Grid(), 0, "Time Delay", 600));
  QApplication::processEvents();
  MessageScript::Current().ExpectExactly("This time delay exceeds the EN54 requirement!", MsgType::Warning, mbOK, mrOk);
  // 601 is the first delay that draws the EN54 warning; the value still stands as entered.
  ASSERT_TRUE(CommitGridCell(Grid(), 0, "Time Delay", 601));
  QApplication::processEvents();
  EXPECT_EQ(GridText(Grid(), 0, "Time Delay"), "601") << "kept, not rounded";
  EXPECT_EQ(Grid()->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));
  // The cursor in row 2 makes that row's sequence cell navy with white text.
  Grid()->setCurrentIndex(Grid()->model()->index(2, 3));
  EXPECT_EQ(Grid()->model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0x00, 0x80));
  EXPECT_EQ(Grid()->model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

// Panel software 814 to 833 keeps sequences 1 to 20: only those are offered.
TEST_F(LogicEditor, OffersOnlyTheSequencesThePanelSoftwareKeeps) {
  struct Case {
    uint16_t software;
    int rows;
  };
  // Cases on both sides of each limit of the 814 to 833 range.
  for (const Case c : {Case{813, 60}, Case{814, 20}, Case{833, 20}, Case{834, 60}}) {
    SCOPED_TRACE(c.software);
    CurrentPanel->Settings.SoftwareVersion.Number = c.software;
    EditorState = 255;
    window_->EventLogic1->trigger();
    EXPECT_EQ(Grid()->model()->rowCount(), c.rows);
    // The last row offered is the highest sequence kept.
    EXPECT_EQ(GridText(Grid(), c.rows - 1, "Sequence"), QString::number(c.rows));
    ASSERT_TRUE(CommitGridCell(Grid(), c.rows - 1, "Effect Event", 77));
    window_->GeneralOptions1->trigger();
    EXPECT_EQ(CurrentPanel->EventLogic.Item(c.rows)->EffectEvent, 77);
    // Leaving the editor stores all 60 sequences, even when the grid offered only 20.
    EXPECT_EQ(EventLogicTable().RecordCount(), 60) << "every sequence once the editor is left";
    // Each case starts from empty sequences, so the effect written by one case cannot pass the
    // next.
    CurrentPanel->EventLogic.ClearAll();
  }
}

// Every editor: an edit, a switch to another editor, a save, the file opened again.
class EditorEditToFile : public EditorsFixture, public ::testing::WithParamInterface<EditorEdit> {};

// Each edit must survive a switch to another editor, a save, a new configuration and reopening the
// file.
TEST_P(EditorEditToFile, EditSwitchSaveReopenKeepsTheEdit) {
  const EditorEdit& e = GetParam();
  e.open(*window_);
  e.edit(*window_);
  window_->GeneralOptions1->trigger();
  const QString path = tables_->Folder->File("edit.lyf");
  ASSERT_TRUE(SaveConfigFile(path));

  // The new configuration replaces the panel, so the check can only see what came back from the
  // file.
  NewConfiguration(2, LoopProtocols::Apollo);
  ASSERT_TRUE(OpenAsOpenDoes(path));
  e.check(*CurrentPanel);
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorEditToFile, ::testing::ValuesIn(EditorEdits()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
