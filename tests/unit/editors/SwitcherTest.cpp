// Switching between the editor frames: what is committed into the model, what is
// refilled from it, and which frame is shown.
#include <QLabel>
#include <QLineEdit>

#include "EditorsFixture.h"
#include "Loopframe.h"
#include "Setupform.h"
#include "WorkingTableAccess.h"

namespace {

// One grid editor that does nothing when chosen while it is shown.
struct TableEditorCase {
  const char* name;
  // The tests pass true when an editor is chosen by the engineer, and false for the refill after a
  // receive.
  void (*show)(bool commit);
  uint8_t state;
  // The object name that VisibleFrames must report as the only frame shown.
  const char* frame;
  TTable& (*table)();
  int row;
  const char* field;
  QVariant edited;
  // The model's value that the edited cell is stored into.
  QVariant (*model)();
};

// Each entry shares its index with kStored, and the suite's Range(0, 4) covers these four entries.
// A new entry needs a kStored value and a wider range.
const TableEditorCase kTableEditors[] = {
    {"ZoneText", ShowZoneTextEditor, EditorNumbers::ZoneText, "frmZoneEdit1", ZoneTextTable, 1,
     "Description", "Stairs", [] { return QVariant(QString::fromLatin1(*CurrentPanel->Zones.Item(1))); }},
    {"Outputs", ShowOutputsEditor, EditorNumbers::Outputs, "frmOutpEdit1", OutputsTable, 1, "Pattern", 3,
     [] { return QVariant(int(CurrentPanel->OnboardOutputs.Item(1)->Pattern)); }},
    {"RingingPatterns", ShowPatternEditor, EditorNumbers::ZonalSettings, "frmPatEdit1", ZonalSettingsTable, 1,
     "Time Delay", 30, [] { return QVariant(int(CurrentPanel->RingingPatterns.Item(1)->Get(0)->Delay)); }},
    {"EventLogic", ShowEventLogicEditor, EditorNumbers::EventLogic, "frmEvLogEdit1", EventLogicTable, 1,
     "Logic", "AND", [] { return QVariant(int(CurrentPanel->EventLogic.Item(1)->Logic)); }},
};

// What the model holds once each edited cell above is stored.
const QVariant kStored[] = {"Stairs", 3, 30, 1};

// The parameter is an index rather than the case itself, so that the same number picks both the
// case and its stored value.
class TableEditorSwitch : public EditorsFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TableEditorSwitch, ChosenAgainKeepsEditsUncommittedThenLeavingCommitsThem) {
  const TableEditorCase& c = kTableEditors[GetParam()];
  c.show(true);
  ASSERT_EQ(EditorState, c.state);
  EXPECT_EQ(VisibleFrames(), QStringList{c.frame});
  // Read before the edit, so that choosing the shown editor again can be checked to leave the
  // model untouched.
  const QVariant before = c.model();
  EditRow(c.table(), c.row, c.field, c.edited);

  c.show(true);  // the menu item of the editor already shown
  EXPECT_EQ(c.model().toString(), before.toString()) << "nothing is committed";
  EXPECT_EQ(ValueAt(c.table(), c.row, c.field).toString(), c.edited.toString()) << "nothing is refilled";
  EXPECT_EQ(VisibleFrames(), QStringList{c.frame});

  ShowGeneralEditor(true);
  // Compared as text because kStored mixes a string with ints; for EventLogic the typed "AND" is
  // expected to be stored as 1.
  EXPECT_EQ(c.model().toString(), kStored[GetParam()].toString()) << "leaving the editor commits it";
  EXPECT_EQ(EditorState, EditorNumbers::General);
  EXPECT_EQ(VisibleFrames(), QStringList{"frmGenSetup1"});
}

TEST_P(TableEditorSwitch, AfterAReceiveTheShownEditorIsRefilledFromTheModel) {
  const TableEditorCase& c = kTableEditors[GetParam()];
  c.show(true);
  const QVariant fromModel = ValueAt(c.table(), c.row, c.field);
  EditRow(c.table(), c.row, c.field, c.edited);
  // A receive overwrites the model, then asks for the same editor afresh.
  EditorState = 255;
  // With EditorState at 255, no editor counts as shown. c.show(false) therefore fills the grid
  // again from the model, dropping the edit without storing it.
  c.show(false);
  EXPECT_EQ(ValueAt(c.table(), c.row, c.field).toString(), fromModel.toString());
  // This only proves something if the fixture's model does not already hold the kStored value.
  EXPECT_NE(c.model().toString(), kStored[GetParam()].toString()) << "the receive's refill commits nothing";
  EXPECT_EQ(EditorState, c.state);
}

// Range(0, 4) yields 0 to 3, one run per entry, each named after the entry.
INSTANTIATE_TEST_SUITE_P(Editors, TableEditorSwitch, ::testing::Range(0, 4),
                         [](const auto& info) { return std::string(kTableEditors[info.param].name); });

}  // namespace

// The General Options editor counts as shown here without a show call, so its field must stay
// unstored both through ShowGeneralEditor and through its menu item.
TEST_F(EditorsFixture, GeneralOptionsChosenAgainKeepsItsUnsavedEdits) {
  General().edtName->setText("Edited Name");
  ShowGeneralEditor(true);
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "");
  EXPECT_EQ(General().edtName->text(), "Edited Name");
  // Through the menu item as well.
  window_->GeneralOptions1->trigger();
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "");
  EXPECT_EQ(General().edtName->text(), "Edited Name");
}

// Unlike the grid editors above, the loop editor chosen again stores its edits and then fills its
// grid anew.
TEST_F(EditorsFixture, LoopChosenAgainCommitsAndReloads) {
  ShowLoopEditor(1, true);
  TTable& t = LoopDevicesTable();
  EditRow(t, 3, "Description", "Lobby");
  // The device-type text is shown, never stored: only a reload puts it back.
  EditRow(t, 5, "Device Type", "scribbled");

  // The first LoopItems action is expected to open the same loop as ShowLoopEditor(1).
  window_->LoopItems[0]->trigger();  // Loop 1 again
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(3)->Description, "Lobby") << "committed";
  EXPECT_EQ(ValueAt(t, 5, "Device Type").toString(), "<not used>") << "reloaded";
  EXPECT_EQ(EditorState, EditorNumbers::LoopDevices);
  EXPECT_EQ(VisibleFrames(), QStringList{"frmLoopEdit1"});
}

TEST_F(EditorsFixture, AnotherLoopCommitsTheLoopLeft) {
  ShowLoopEditor(1, true);
  EditRow(LoopDevicesTable(), 2, "Zone", 17);
  // Moving to loop 2 stores loop 1's zone of 17, while loop 2's device keeps the zone of 1.
  ShowLoopEditor(2, true);
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(2)->Zone, 17);
  EXPECT_EQ(CurrentPanel->Loops.Item(2)->Item(2)->Zone, 1);
  EXPECT_EQ(CurrentLoop, 2);
  EXPECT_EQ(window_->LoopEditor().Heading()->text(), "Device Loop Editor - Loop 2");
  // Loop 0 selects the peripheral loop: the grid then has one record per peripheral slot, and the
  // heading names it.
  ShowLoopEditor(0, true);
  EXPECT_EQ(CurrentLoop, 0);
  EXPECT_EQ(LoopDevicesTable().RecordCount(), CurrentPanel->PeripheralLoop.Slots.Count());
  EXPECT_EQ(window_->LoopEditor().Heading()->text(), "Device Loop Editor - Peripheral Loop");
}

TEST_F(EditorsFixture, GeneralFieldsAreStoredBeforeAnotherEditorIsShown) {
  General().edtProjNo->setText("P-1");
  General().edtName->setText("Acme");
  General().edtServiceNo->setText("0123 456");
  General().edtLocation->setText("North Site");
  // Choosing zone text stores all four general fields before the zone frame replaces the general
  // one.
  window_->ZoneText1->trigger();
  const auto& s = CurrentPanel->Settings;
  EXPECT_EQ(s.ProjectNumber, "P-1");
  EXPECT_EQ(s.ProjectName, "Acme");
  EXPECT_EQ(s.ServicePhoneNo, "0123 456");
  EXPECT_EQ(s.SiteLocation, "North Site");
  EXPECT_EQ(VisibleFrames(), QStringList{"frmZoneEdit1"});
}

TEST_F(EditorsFixture, NothingIsCommittedWhileLoadingOrWithoutCommit) {
  struct Case {
    const char* name;
    bool loading;
    bool noConfig;
    bool commit;
  } cases[] = {
      {"loading a configuration", true, false, true},
      {"no configuration loaded", false, true, true},
      {"switch without commit", false, false, false},
  };
  // Each case sets its flags, expects the project name still empty while the zone text editor
  // becomes current anyway, and then restores the flags and clears the field for the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowGeneralEditor(true);
    General().edtName->setText("Not stored");
    LoadingConfig = c.loading;
    NoConfigLoaded = c.noConfig;
    ShowZoneTextEditor(c.commit);
    EXPECT_EQ(CurrentPanel->Settings.ProjectName, "");
    EXPECT_EQ(EditorState, EditorNumbers::ZoneText);
    LoadingConfig = false;
    NoConfigLoaded = false;
    General().edtName->clear();
  }
}

TEST_F(EditorsFixture, CommitAndHideHidesEveryFrame) {
  ShowOutputsEditor(true);
  EditRow(OutputsTable(), 2, "Pattern", 2);
  // CommitAndHideEditors stores the outputs edit as well as hiding the frame. HideEditors is then
  // checked only for hiding.
  CommitAndHideEditors();
  EXPECT_TRUE(VisibleFrames().isEmpty());
  EXPECT_EQ(CurrentPanel->OnboardOutputs.Item(2)->Pattern, 2);
  ShowEventLogicEditor(true);
  HideEditors();
  EXPECT_TRUE(VisibleFrames().isEmpty());
}

TEST_F(EditorsFixture, EveryEditorCommandShowsItsFrame) {
  const std::pair<QAction*, const char*> commands[] = {
      {window_->ZoneText1, "frmZoneEdit1"},     {window_->Outputs1, "frmOutpEdit1"},
      {window_->RingingPatterns1, "frmPatEdit1"}, {window_->EventLogic1, "frmEvLogEdit1"},
      {window_->PeripheralLoop1, "frmLoopEdit1"}, {window_->GeneralOptions1, "frmGenSetup1"},
  };
  // The actions are triggered in order, and after each one only its own frame may be visible.
  for (auto [action, frame] : commands) {
    action->trigger();
    EXPECT_EQ(VisibleFrames(), QStringList{frame});
  }
  // Every frame, data set and general field is found by its object name somewhere under the main
  // window.
  for (const char* name : {"frmGenSetup1", "frmLoopEdit1", "frmZoneEdit1", "frmOutpEdit1", "frmPatEdit1",
                           "frmEvLogEdit1", "tdsDevices", "tdsZoneText", "tdsOutputs", "tdsRPSettings",
                           "tdsEventLogic", "edtProjNo", "edtName", "edtServiceNo", "edtLocation", "memNotes",
                           "lblPanelID", "lblNetAddr", "lblProtocol", "lblMaxLoops", "editActiveLoops"})
    EXPECT_NE(window_->findChild<QObject*>(name), nullptr) << name;
}

TEST_F(EditorsFixture, AFailedCommitKeepsTheEditorShownAndAFailedFillShowsNone) {
  ShowZoneTextEditor(true);
  EditRow(ZoneTextTable(), 2, "Description", "Plant Room");
  TTable& zones = ZoneTextTable();
  zones.Close();  // the store cannot read the table now
  // The throwing commit must leave EditorState and the visible frame exactly as they were before
  // the switch.
  EXPECT_ANY_THROW(ShowGeneralEditor(true));
  EXPECT_EQ(EditorState, EditorNumbers::ZoneText) << "the editor left unstored stays the shown one";
  EXPECT_EQ(VisibleFrames(), QStringList{"frmZoneEdit1"});

  // Nothing to commit from the general editor, then a fill that fails.
  EditorState = 255;
  // A show without commit stores nothing from the general editor, so the next call's failure comes
  // from filling the closed zone table.
  ShowGeneralEditor(false);
  EXPECT_ANY_THROW(ShowZoneTextEditor(true));
  EXPECT_EQ(EditorState, 255) << "no half-filled editor counts as shown";
  EXPECT_TRUE(VisibleFrames().isEmpty());
  // Once the table is open again, the same call succeeds and the zone table holds 100 records.
  zones.Open();
  ShowZoneTextEditor(true);
  EXPECT_EQ(EditorState, EditorNumbers::ZoneText);
  EXPECT_EQ(zones.RecordCount(), 100);
}
