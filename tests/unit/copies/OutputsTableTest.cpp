// The "Outputs" table: filled from the model row by row and stored back.
#include "CopiesFixture.h"

#include "DeviceRefs.h"
#include "UsedPatterns.h"

namespace {

// Base type 12 and raw type 3 with zero specification bits; it is placed on the peripheral loop
// below.
constexpr uint32_t kPeripheralModule = (12u << 14) | (3u << 6);
// A sounder (base type 2) of the given family and specification.
uint32_t Sounder(int family, int spec) { return (uint32_t(family) << 19) | (2u << 14) | (40u << 6) | uint32_t(spec); }

class OutputsTable : public CopiesFixture {};

// One grid row as the table shows it, with the pattern, level and mode after any display mapping.
struct ExpectedRow {
  int loop, address, sub;
  bool silence, evac, pulse;
  int pattern, level, mode;
};

// Rows come onboard first, then the loops in order, then the peripheral loop: the two-output relay
// at 1/3, the optical at 2/1, and the module placed on loop 0, which shows as loop 99.
TEST_F(OutputsTable, NewTwoLoopApolloRowByRow) {
  Place(1, 3, kRelay, 0, 2);
  // Place returns the slot, so the optical's first output can be given level 6 in the same
  // statement.
  Place(2, 1, kOptical, 1, 1).OutputPoints.Item(1)->Level = 6;
  Place(0, 5, kPeripheralModule, 0, 1);
  FillOutputsTable();

  const ExpectedRow expected[] = {
      // Onboard: relays 1, 2 and sounders 3, 4 with their own patterns; the onboard
      // Level and Mode columns show 3 and 14 on Apollo.
      {0, 0, 1, false, true, false, 1, 3, 14},
      {0, 0, 2, false, true, false, 2, 3, 14},
      {0, 0, 3, true, true, true, 3, 3, 14},
      {0, 0, 4, true, true, true, 4, 3, 14},
      // The two placeholders of the six-output panel.
      {0, 0, 5, true, true, true, 0, 3, 14},
      {0, 0, 6, true, true, true, 0, 3, 14},
      // Loop outputs: a mode of 0 shows as 1.
      {1, 3, 1, false, true, false, 1, 4, 1},
      {1, 3, 2, false, true, false, 1, 4, 1},
      {2, 1, 1, false, true, false, 1, 6, 1},
      // The peripheral loop.
      {99, 5, 1, false, true, false, 1, 4, 1},
  };
  TTable& t = Tables().tblOutputs;
  ASSERT_EQ(t.RecordCount(), int(std::size(expected)));
  EXPECT_EQ(t.RecNo(), 1) << "the fill leaves the cursor on the first row";
  EXPECT_FALSE(t.ControlsDisabled());
  // The cursor moves with Next() in step with i, so the table's rows must come in exactly the
  // order of expected.
  for (size_t i = 0; i < std::size(expected); ++i, t.Next()) {
    const ExpectedRow& e = expected[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(IntAt(t, "Output No."), int(i + 1));
    EXPECT_EQ(IntAt(t, "Loop"), e.loop);
    EXPECT_EQ(IntAt(t, "Address"), e.address);
    EXPECT_EQ(IntAt(t, "SubAddr"), e.sub);
    EXPECT_EQ(BoolAt(t, "Silence"), e.silence);
    EXPECT_EQ(BoolAt(t, "Evac"), e.evac);
    EXPECT_EQ(BoolAt(t, "Pulse"), e.pulse);
    EXPECT_EQ(IntAt(t, "Pattern"), e.pattern);
    EXPECT_EQ(IntAt(t, "Primary Event"), 0);
    EXPECT_EQ(IntAt(t, "Pulse Event"), 0);
    EXPECT_EQ(IntAt(t, "Level"), e.level);
    EXPECT_EQ(IntAt(t, "Mode"), e.mode);
    EXPECT_EQ(TextAt(t, "Sounder Freq"), "A");
    // Onboard rows show a volume of 4 and every loop row shows its output level as the volume.
    EXPECT_EQ(IntAt(t, "Sounder Vol"), e.loop == 0 ? 4 : e.level);
  }
  // The relay's output is shown with mode 1, but filling the table must not write that back into
  // the model.
  EXPECT_EQ(panel_->Loops.Item(1)->Item(3)->OutputPoints.Item(1)->Mode, 0) << "a fill leaves the model alone";
}

// A one-loop Tovan panel lists six onboard rows with level 2 and mode 16. Edits on placeholder
// rows 5 and 6 are dropped, while row 2's pattern 9 is stored and registered as used.
TEST_F(OutputsTable, ProtocolFiveOnboardDefaultsAndPlaceholdersNotStored) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Tovan);
  FillOutputsTable();
  TTable& t = Tables().tblOutputs;
  ASSERT_EQ(t.RecordCount(), 6);
  t.SetRecNo(5);
  EXPECT_EQ(IntAt(t, "Level"), 2);
  EXPECT_EQ(IntAt(t, "Mode"), 16);
  // Edits of a placeholder row go nowhere: its pattern is never listed.
  EditRow(t, 5, "Pattern", 42);
  EditRow(t, 6, "Primary Event", 17);
  EditRow(t, 2, "Pattern", 9);
  StoreOutputsTable();
  EXPECT_FALSE(UsedPatterns.contains(uint16_t(42)));
  EXPECT_TRUE(UsedPatterns.contains(uint16_t(9)));
  EXPECT_EQ(panel_->OnboardOutputs.Item(2)->Pattern, 9);
  EXPECT_EQ(panel_->RingingPatterns.Item(9)->Count(), 1) << "a newly named pattern becomes all zones ON";
  // Pattern 42 is in the model but has no zonal settings, because its edit was never stored.
  EXPECT_EQ(panel_->RingingPatterns.Item(42)->Count(), 0);
}

// Hochiki shows the output level as "Sounder Vol" and mode 2 as frequency "C"; storing "D" gives
// mode 3. The Level and Mode columns show 1 and are hidden after the store.
TEST_F(OutputsTable, HochikiShowsVolumeAndFrequencyAndStoresThem) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Hochiki);
  TOutputPoint* out = Place(1, 7, kOptical, 1, 1).OutputPoints.Item(1);
  out->Level = 9;
  out->Mode = 2;
  FillOutputsTable();
  TTable& t = Tables().tblOutputs;
  t.SetRecNo(7);
  EXPECT_EQ(IntAt(t, "Sounder Vol"), 9);
  EXPECT_EQ(TextAt(t, "Sounder Freq"), "C");
  EXPECT_EQ(IntAt(t, "Level"), 1);
  EXPECT_EQ(IntAt(t, "Mode"), 1);
  EditRow(t, 7, "Sounder Vol", 10);
  EditRow(t, 7, "Sounder Freq", "D");
  StoreOutputsTable();
  EXPECT_EQ(out->Level, 10);
  EXPECT_EQ(out->Mode, 3);
  EXPECT_TRUE(t.FieldByName("Sounder Vol").Visible());
  EXPECT_FALSE(t.FieldByName("Level").Visible());
  EXPECT_FALSE(t.FieldByName("Mode").Visible());
}

// With the fixture's default panel the store leaves Level and Mode shown and the sounder columns
// hidden, the reverse of Hochiki above.
TEST_F(OutputsTable, ColumnsShownByProtocolAfterStore) {
  FillOutputsTable();
  StoreOutputsTable();
  TTable& t = Tables().tblOutputs;
  EXPECT_TRUE(t.FieldByName("Level").Visible());
  EXPECT_TRUE(t.FieldByName("Mode").Visible());
  EXPECT_FALSE(t.FieldByName("Sounder Vol").Visible());
  EXPECT_FALSE(t.FieldByName("Sounder Freq").Visible());
}

struct StoreSpecCase {
  const char* name;
  TLpProtocolDetails protocol;
  int family, spec, level, expectedSpec;
};

class OutputsSpecificationStore : public CopiesFixture,
                                  public ::testing::WithParamInterface<StoreSpecCase> {};

// Row 7 is the first loop row, after the six onboard rows, so editing its Level and storing must
// rewrite only the low six bits of the sounder's DBRef and set the output level.
TEST_P(OutputsSpecificationStore, LevelRewritesTheSoundersSpecification) {
  const StoreSpecCase& c = GetParam();
  NewPanel(PanelTypes::OneLoop, c.protocol);
  const int address = c.protocol.Protocol == 5 ? 101 : 2;
  TAddressSlot& slot = Place(1, address, Sounder(c.family, c.spec), 0, 1);
  slot.OutputPoints.Item(1)->Mode = 1;
  FillOutputsTable();
  EditRow(Tables().tblOutputs, 7, "Level", c.level);
  StoreOutputsTable();
  EXPECT_EQ(int(slot.DBRef & 0x3F), c.expectedSpec);
  EXPECT_EQ(slot.DBRef & ~0x3Fu, Sounder(c.family, 0));
  EXPECT_EQ(slot.OutputPoints.Item(1)->Level, c.level);
}

// Apollo family 3 spec 12 with level 3 gives 10, the level plus 7. Maltrex spec 5 with level 1
// gives 4 and Brennic spec 3 with level 2 gives 2, each within its group of three. Tovan spec 62
// with level 7 would pass 63, so it is kept. Apollo family 2 and Maltrex family 3 are kept.
const StoreSpecCase kStoreSpecCases[] = {
    {"ApolloSpec9Level2", LoopProtocols::Apollo, 3, 9, 2, 9},
    {"ApolloSpec4Level6", LoopProtocols::Apollo, 3, 4, 6, 6},
    {"ApolloSpec12Level3", LoopProtocols::Apollo, 3, 12, 3, 10},
    {"ApolloFamily2Kept", LoopProtocols::Apollo, 2, 4, 6, 4},
    {"MaltrexSpec5Level1", LoopProtocols::Maltrex, 2, 5, 1, 4},
    {"BrennicSpec3Level2", LoopProtocols::Brennic, 2, 3, 2, 2},
    {"TovanSpec62Level7KeptInSixBits", LoopProtocols::Tovan, 2, 62, 7, 62},
    {"MaltrexFamily3Kept", LoopProtocols::Maltrex, 3, 5, 1, 5},
};
INSTANTIATE_TEST_SUITE_P(Cases, OutputsSpecificationStore, ::testing::ValuesIn(kStoreSpecCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputsTable, LevelTheTableRefusesIsShownClamped) {
  // Apollo's Level field takes 1 to 7; the model allows levels up to 10.
  TOutputPoint* high = Place(1, 1, kRelay, 0, 1).OutputPoints.Item(1);
  // The model allows 9, which the Level field refuses; the fill must list the row with its level
  // clamped rather than drop it.
  high->Level = 9;
  TOutputPoint* low = Place(1, 2, kRelay, 0, 1).OutputPoints.Item(1);
  low->Level = 0;
  TOutputPoint* mode = Place(1, 3, kRelay, 0, 1).OutputPoints.Item(1);
  mode->Mode = 40;
  FillOutputsTable();
  TTable& t = Tables().tblOutputs;
  // Six onboard rows and three relay rows, with nothing on the peripheral loop.
  ASSERT_EQ(t.RecordCount(), 6 + 3 + 0) << "every output is listed";
  t.SetRecNo(7);
  // Level 9 is shown as 7 and level 0 as 1, while "Sounder Vol" shows 9 and 1, so the volume is
  // raised at the low end only. Mode 40 is shown as 32.
  EXPECT_EQ(IntAt(t, "Level"), 7);
  EXPECT_EQ(IntAt(t, "Sounder Vol"), 9);
  t.SetRecNo(8);
  EXPECT_EQ(IntAt(t, "Level"), 1);
  EXPECT_EQ(IntAt(t, "Sounder Vol"), 1);
  t.SetRecNo(9);
  EXPECT_EQ(IntAt(t, "Mode"), 32);
  // Clamping during the fill must leave the table browsing with its controls enabled.
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_EQ(t.State(), TDataSetState::Browse);
  // A store does not write back rows that were never edited, so the clamped values shown stay out
  // of the model.
  StoreOutputsTable();
  EXPECT_EQ(high->Level, 9) << "a row left as it was shown keeps the model's values";
  EXPECT_EQ(low->Level, 0);
  EXPECT_EQ(mode->Mode, 40);
  // Once the engineer edits the row, the shown values are what is stored.
  EditRow(t, 7, "Pattern", 2);
  StoreOutputsTable();
  EXPECT_EQ(high->Level, 7) << "the shown value is what is stored";
  EXPECT_EQ(high->Pattern, 2);
  EXPECT_EQ(mode->Mode, 40);
}

// Row 7's pattern 250 makes the store throw EModelRangeError, and row 8's unposted edit is posted
// by the store first.
TEST_F(OutputsTable, StoreThatFailsHalfWayRestoresTheTable) {
  Place(1, 1, kRelay, 0, 2);
  FillOutputsTable();
  TTable& t = Tables().tblOutputs;
  EditRow(t, 7, "Pattern", 250);  // no such ringing pattern in the model
  EditRow(t, 8, "Pattern", 5);
  t.SetRecNo(8);
  t.Edit();
  t.FieldByName("Primary Event").SetAsInteger(12);  // a pending edit: posted by the store
  EXPECT_THROW(StoreOutputsTable(), EModelRangeError);
  EXPECT_EQ(panel_->Loops.Item(1)->Item(1)->OutputPoints.Item(1)->Pattern, 1)
      << "the refused row leaves its output as it was";
  // After the throw the table must be back in browse mode on row 1 with its controls enabled, and
  // its edits kept for a retry.
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_EQ(t.State(), TDataSetState::Browse);
  EXPECT_EQ(t.RecNo(), 1);
  t.SetRecNo(8);
  EXPECT_EQ(IntAt(t, "Primary Event"), 12);
  // Once the value is mended the store goes through.
  EditRow(t, 7, "Pattern", 5);
  StoreOutputsTable();
  EXPECT_EQ(panel_->Loops.Item(1)->Item(1)->OutputPoints.Item(2)->PrimaryEvent, 12);
}

// Outputs on pattern 30, whether on a loop or onboard, fall back to pattern 1 once pattern 30
// leaves UsedPatterns. Onboard output 4 keeps its pattern 4, and pattern 0 stays 0.
TEST_F(OutputsTable, RemovedPatternFallsBackToOne) {
  TOutputPoint* out = Place(2, 4, kRelay, 0, 1).OutputPoints.Item(1);
  out->Pattern = 30;
  panel_->OnboardOutputs.Item(3)->Pattern = 30;
  panel_->OnboardOutputs.Item(1)->Pattern = 0;  // undriven: no pattern was removed from it
  FillOutputsTable();
  // The store registers pattern 30 as used, which the assertion needs before the pattern is
  // removed.
  StoreOutputsTable();
  ASSERT_TRUE(UsedPatterns.contains(uint16_t(30)));
  UsedPatterns.removeOne(uint16_t(30));
  ResetOutputsOfRemovedPatterns();
  EXPECT_EQ(out->Pattern, 1);
  EXPECT_EQ(panel_->OnboardOutputs.Item(3)->Pattern, 1);
  EXPECT_EQ(panel_->OnboardOutputs.Item(4)->Pattern, 4);
  EXPECT_EQ(panel_->OnboardOutputs.Item(1)->Pattern, 0);
}

}  // namespace
