// The ringing-pattern editor over a new configuration: the list, the delay rounding
// of the engineer's edits (and none on a load), the commands that write the model.
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "CellTyping.h"
#include "EditorsFixture.h"
#include "GridCells.h"
#include "MessageScript.h"
#include "Patternframe.h"
#include "UsedPatterns.h"
#include "WorkingTableAccess.h"

namespace {

const QString kEN54 = "This time delay exceeds the EN54 requirement!";

class PatternEditor : public EditorsFixture {
 protected:
  TfrmPatEdit& Frame() const { return window_->PatternEditor(); }
  QTableView* Grid() const { return Frame().grdZonalSettings; }
  QStringList Listed() const {
    QStringList l;
    for (int i = 0; i < Frame().lbxPatterns->count(); ++i) l << Frame().lbxPatterns->item(i)->text();
    return l;
  }
  TRingingPattern& Pattern(int n) const { return *CurrentPanel->RingingPatterns.Item(n); }
  // Deferred messages (the EN54 warning) come once the control has closed.
  static void Settle() { QApplication::processEvents(); }
};

TEST_F(PatternEditor, ListsTheOnboardPatternsAndCaptionsTheOneShown) {
  window_->RingingPatterns1->trigger();
  EXPECT_EQ(Listed(), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Frame().gbxDetails->title(), "Details (Pattern 1)");
  Frame().lbxPatterns->setCurrentRow(2);
  EXPECT_EQ(Frame().gbxDetails->title(), "Details (Pattern 3)");
  EXPECT_EQ(CurrentPattern, 3);
  EXPECT_EQ(GridText(Grid(), 0, "Mode"), "ON");
  EXPECT_EQ(GridText(Grid(), 0, "End Zone"), "200");
}

TEST_F(PatternEditor, TheEngineersDelayIsRoundedToTenAndWrittenAtOnce) {
  window_->RingingPatterns1->trigger();
  struct Case {
    int typed, kept;
    bool warned;
  };
  for (const Case c : {Case{604, 600, false}, Case{605, 610, true}, Case{25, 30, false}, Case{24, 20, false},
                       Case{1796, 1800, true}}) {
    if (c.warned) MessageScript::Current().ExpectExactly(kEN54, MsgType::Warning, mbOK, mrOk);
    ASSERT_TRUE(CommitGridCell(Grid(), 0, "Time Delay", c.typed));
    Settle();
    EXPECT_EQ(GridText(Grid(), 0, "Time Delay"), QString::number(c.kept)) << c.typed;
    EXPECT_EQ(Pattern(1).Setting(1)->Delay, c.kept) << c.typed << " in the model without a store";
    MessageScript::Current().VerifyAllShown();
  }
  auto spin = OpenGridCell(Grid(), 0, "Time Delay");
  EXPECT_EQ(qobject_cast<QSpinBox*>(spin.get())->maximum(), 1800);
  EXPECT_EQ(qobject_cast<QSpinBox*>(spin.get())->singleStep(), 10);
}

TEST_F(PatternEditor, ALoadedDelayIsKeptAsItCame) {
  Pattern(2).SetRange(1, 200, 3, 605);  // as a file or a panel may hold it
  window_->RingingPatterns1->trigger();
  Frame().lbxPatterns->setCurrentRow(1);
  EXPECT_EQ(GridText(Grid(), 0, "Time Delay"), "605");
  Frame().lbxPatterns->setCurrentRow(0);  // stores pattern 2
  window_->GeneralOptions1->trigger();     // commits pattern 1
  EXPECT_EQ(Pattern(2).Setting(1)->Delay, 605);
}

TEST_F(PatternEditor, AModeChosenInTheGridIsWrittenAtOnce) {
  window_->RingingPatterns1->trigger();
  ASSERT_TRUE(CommitGridCell(Grid(), 0, "Mode", "PULSE/ON -> ON"));
  EXPECT_EQ(Pattern(1).Setting(1)->Mode, 7);
  EXPECT_EQ(ComboTexts(OpenGridCell(Grid(), 0, "Mode").get()).size(), 8);
}

TEST_F(PatternEditor, ApplyAndOptimiseWriteTheRowOverThePattern) {
  window_->RingingPatterns1->trigger();
  Grid()->setCurrentIndex(GridCell(Grid(), 0, "Start Zone"));
  ASSERT_TRUE(CommitGridCell(Grid(), 0, "Start Zone", 10));
  ASSERT_TRUE(CommitGridCell(Grid(), 0, "End Zone", 20));
  ASSERT_TRUE(CommitGridCell(Grid(), 0, "Mode", "PULSE -> ON"));
  EXPECT_EQ(Pattern(1).Count(), 1) << "a row whose start zone matches no setting changes nothing yet";
  Frame().butApply->click();
  ASSERT_EQ(Pattern(1).Count(), 3);
  EXPECT_EQ(*Pattern(1).Setting(2), TZonalSetting(10, 20, 5, 0));
  EXPECT_EQ(ZonalSettingsTable().RecordCount(), 3) << "the grid shows the pattern, not the typed row";

  // The middle run made like its neighbours, then optimised: one run again.
  Grid()->setCurrentIndex(GridCell(Grid(), 1, "Start Zone"));
  ASSERT_TRUE(CommitGridCell(Grid(), 1, "Mode", "ON"));
  Frame().butOptimise->click();
  ASSERT_EQ(Pattern(1).Count(), 1);
  EXPECT_EQ(*Pattern(1).Setting(1), TZonalSetting(1, 200, 0, 0));
}

TEST_F(PatternEditor, AStartZoneOfNoughtIsAppliedAsZoneOne) {
  window_->RingingPatterns1->trigger();
  EditRow(ZonalSettingsTable(), 1, "Start Zone", 0);
  EditRow(ZonalSettingsTable(), 1, "End Zone", 5);
  EditRow(ZonalSettingsTable(), 1, "Mode", "OFF");
  Frame().butApply->click();
  EXPECT_EQ(*Pattern(1).Setting(1), TZonalSetting(1, 5, 1, 0));
}

TEST_F(PatternEditor, AllZonesOnAndOffMakeOneRun) {
  Pattern(1).SetRange(30, 40, 2, 60);
  window_->RingingPatterns1->trigger();
  Frame().butAllOff->click();
  ASSERT_EQ(Pattern(1).Count(), 1);
  EXPECT_EQ(*Pattern(1).Setting(1), TZonalSetting(1, 200, 1, 0));
  EXPECT_EQ(GridText(Grid(), 0, "Mode"), "OFF");
  Frame().butAllOn->click();
  EXPECT_EQ(*Pattern(1).Setting(1), TZonalSetting(1, 200, 0, 0));
}

TEST_F(PatternEditor, AnOnboardPatternCannotBeRemoved) {
  window_->RingingPatterns1->trigger();
  Frame().lbxPatterns->setCurrentRow(3);
  MessageScript::Current().ExpectExactly("Sorry, this ringing pattern can't be removed!", MsgType::Warning, mbOK, mrOk);
  Frame().butRemove->click();
  EXPECT_EQ(Listed(), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(Pattern(4).Count(), 1);
}

TEST_F(PatternEditor, RemovingAPatternAsksThenResetsItsOutputsToPatternOne) {
  TAddressSlot& slot = *CurrentPanel->Loops.Item(1)->Item(6);
  slot.Set((9u << 14) | (2u << 6), 2, 9, 0, 1, false, false);
  slot.OutputPoints.Item(1)->Pattern = 7;
  CurrentPanel->OnboardOutputs.Item(2)->Pattern = 0;  // undriven, and stays so
  AddUsedPattern(7, true);
  // The outputs editor shown before with other values: the removal reads the model.
  window_->Outputs1->trigger();
  window_->RingingPatterns1->trigger();
  EXPECT_EQ(Listed(), (QStringList{"1", "2", "3", "4", "7"}));
  Frame().lbxPatterns->setCurrentRow(4);

  const QString ask = "Are you sure you want to delete the selected pattern?";
  MessageScript::Current().ExpectExactly(ask, MsgType::Confirmation, mbYesNo, mrNo);
  Frame().butRemove->click();
  EXPECT_EQ(Listed().size(), 5);
  EXPECT_EQ(slot.OutputPoints.Item(1)->Pattern, 7);

  MessageScript::Current().ExpectExactly(ask, MsgType::Confirmation, mbYesNo, mrYes);
  Frame().butRemove->click();
  EXPECT_EQ(Listed(), (QStringList{"1", "2", "3", "4"}));
  EXPECT_FALSE(UsedPatterns.contains(uint16_t(7)));
  EXPECT_EQ(Pattern(7).Count(), 0);
  EXPECT_EQ(slot.OutputPoints.Item(1)->Pattern, 1);
  EXPECT_EQ(CurrentPanel->OnboardOutputs.Item(2)->Pattern, 0);
  EXPECT_EQ(CurrentPattern, 1);
  EXPECT_EQ(Frame().gbxDetails->title(), "Details (Pattern 1)");
}

// Apply and Optimise write one row over the pattern and reload the grid from it; a
// start zone typed into another row (101 made 91, Return) reaches the pattern first,
// as it would on a click on another pattern, so the reload shows it and the saved
// file holds it.
struct RowCommand {
  const char* name;
  QPushButton* TfrmPatEdit::*button;
};
void PrintTo(const RowCommand& c, std::ostream* os) { *os << c.name; }

class PatternRowCommand : public PatternEditor, public ::testing::WithParamInterface<RowCommand> {};

TEST_P(PatternRowCommand, KeepsWhatWasTypedIntoAnotherRow) {
  Pattern(1).SetRange(51, 100, 1, 0);   // 1-50 ON, 51-100 OFF,
  Pattern(1).SetRange(101, 200, 5, 0);  // 101-200 PULSE -> ON
  ShowActive();
  window_->RingingPatterns1->trigger();
  ASSERT_EQ(GridText(Grid(), 2, "Start Zone"), "101");

  QWidget* editor = TypeIntoCell(Grid(), GridCell(Grid(), 2, "Start Zone"), "91");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  const QRect firstRow = Grid()->visualRect(GridCell(Grid(), 0, "Mode"));
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, firstRow.center());
  ASSERT_EQ(Grid()->currentIndex().row(), 0);
  QTest::mouseClick(Frame().*GetParam().button, Qt::LeftButton);

  EXPECT_EQ(GridText(Grid(), 2, "Start Zone"), QString("91"));
  // Each run as "start-end mode delay".
  const QStringList expected{"1-50 0 0", "51-90 1 0", "91-200 5 0"};
  auto settings = [this] {
    QStringList runs;
    for (int n = 1; n <= Pattern(1).Count(); ++n) {
      const TZonalSetting& s = *Pattern(1).Setting(n);
      runs << QString("%1-%2 %3 %4").arg(s.StartZone).arg(s.EndZone).arg(s.Mode).arg(s.Delay);
    }
    return runs;
  };
  EXPECT_EQ(settings(), expected);

  const QString file = tables_->Folder->File("pattern.lyf");
  MessageScript::Current().ExpectFileDialog(file);
  window_->SaveFileAs->trigger();
  NewConfiguration(1, LoopProtocols::Hochiki);
  ASSERT_TRUE(OpenAsOpenDoes(file));
  EXPECT_EQ(settings(), expected);
}

INSTANTIATE_TEST_SUITE_P(ApplyAndOptimise, PatternRowCommand,
                         ::testing::Values(RowCommand{"Apply", &TfrmPatEdit::butApply},
                                           RowCommand{"Optimise", &TfrmPatEdit::butOptimise}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
