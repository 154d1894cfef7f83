// Looking through a configuration changes nothing: a file holding values the editors'
// fields cannot show as they are, opened, every editor shown and left, saved again,
// is byte for byte the file that was opened. An edited row still stores what it shows.
#include "ConfigFile.h"
#include "EditorsFixture.h"
#include "OutOfRangeConfiguration.h"
#include "WorkingTableAccess.h"

namespace {

struct UntouchedCase {
  const char* name;
  TLpProtocolDetails protocol;
};
void PrintTo(const UntouchedCase& c, std::ostream* os) { *os << c.name; }

class UntouchedConfiguration : public EditorsFixture, public ::testing::WithParamInterface<UntouchedCase> {
 protected:
  // Opens the file as the File menu does: the general options editor is shown afresh.
  void Open(const QString& path) {
    LoadingConfig = true;
    ASSERT_TRUE(LoadConfigFile(path));
    EditorState = 255;
    ShowGeneralEditor(true);
    LoadingConfig = false;
  }
};

TEST_P(UntouchedConfiguration, OpenedLookedThroughAndSavedIsTheSameFile) {
  NewConfiguration(2, GetParam().protocol);
  OutOfRange::Plant(*CurrentPanel, GetParam().protocol.Protocol, 1);
  const QString opened = tables_->Folder->File("odd.lyf");
  ASSERT_TRUE(SaveConfigFile(opened));

  NewConfiguration(1, LoopProtocols::Hochiki);  // another configuration in between
  Open(opened);
  ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(5)->Event, 40001) << "the file holds the odd values";
  OutOfRange::VisitEveryEditor(*window_, 2);
  OutOfRange::VisitEveryEditor(*window_, 2);  // a second round: the refills change nothing either
  const QString saved = tables_->Folder->File("again.lyf");
  ASSERT_TRUE(SaveConfigFile(saved));
  EXPECT_EQ(FileBytes(saved).toHex(' '), FileBytes(opened).toHex(' '));
}

const UntouchedCase kUntouchedCases[] = {
    {"Apollo", LoopProtocols::Apollo},
    {"Hochiki", LoopProtocols::Hochiki},
};
INSTANTIATE_TEST_SUITE_P(Protocols, UntouchedConfiguration, ::testing::ValuesIn(kUntouchedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows an engineer edits go to the model as they are shown, the others not at all.
TEST_F(EditorsFixture, OnlyTheEditedRowsReachTheModel) {
  OutOfRange::Plant(*CurrentPanel, LoopProtocols::Apollo.Protocol, 1);
  TAddressSlot& sounder = *CurrentPanel->Loops.Item(1)->Item(5);
  TAddressSlot& other = *CurrentPanel->Loops.Item(1)->Item(6);
  const uint32_t sounderType = sounder.DBRef;

  window_->Outputs1->trigger();
  const int sounderRow = 6 + 1;  // after the six onboard rows
  EditRow(OutputsTable(), sounderRow, "Pattern", 2);
  window_->EventLogic1->trigger();
  EXPECT_EQ(sounder.OutputPoints.Item(1)->Pattern, 2);
  EXPECT_EQ(sounder.OutputPoints.Item(1)->Level, 7) << "the edited row stores the level it showed";
  EXPECT_EQ(sounder.OutputPoints.Item(1)->Mode, 1);
  EXPECT_EQ(sounder.OutputPoints.Item(1)->PrimaryEvent, 32767);
  EXPECT_NE(sounder.DBRef, sounderType) << "a stored level rewrites the sounder's specification";
  EXPECT_EQ(other.OutputPoints.Item(1)->Level, 0) << "the row left alone keeps its values";
  EXPECT_EQ(other.OutputPoints.Item(1)->Mode, 40);

  EditRow(EventLogicTable(), 2, "Time Delay", 30);
  window_->ZoneText1->trigger();
  const TLogicSequence& seq = *CurrentPanel->EventLogic.Item(2);
  EXPECT_EQ(seq.TimeDelay, 30);
  EXPECT_EQ(seq.EffectEvent, 32767);
  EXPECT_EQ(seq.Logic, 0);
  EXPECT_EQ(CurrentPanel->EventLogic.Item(3)->EffectEvent, 0);
}

// A table that no longer has the rows its fill wrote stores every row, as before.
TEST_F(EditorsFixture, ATableWithOtherRowsThanItsFillStoresEveryRow) {
  OutOfRange::Plant(*CurrentPanel, LoopProtocols::Apollo.Protocol, 1);
  window_->EventLogic1->trigger();
  TTable& t = EventLogicTable();
  t.Last();
  t.Delete();
  StoreEventLogicTable();
  EXPECT_EQ(CurrentPanel->EventLogic.Item(2)->EffectEvent, 32767);
}

}  // namespace
