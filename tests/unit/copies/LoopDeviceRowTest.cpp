// Copying one "Loop Devices" row into its address slot.
#include <gtest/gtest.h>

#include "DatabaseCopies.h"
#include "DeviceRefs.h"
#include "classLoopDevices.h"

namespace {

// Builds the row the slot would show, so a test changes only the fields under test; without
// inputs, the action text carries the fault-warning flag as code 1 or 0.
TLoopDeviceRow RowOf(const TAddressSlot& slot) {
  TLoopDeviceRow row;
  row.Description = slot.Description;
  row.Zone = slot.Zone;
  row.Event = slot.Event;
  row.Group = slot.Group;
  row.Inputs = slot.InputPoints.Count();
  row.Outputs = slot.OutputPoints.Count();
  row.Expanded = slot.Expanded;
  if (slot.HasInputs()) {
    row.InputAction = InputActionText(slot.InputPoints.Item(1)->Action);
    row.PreAlarmLevel = slot.InputPoints.Item(1)->PreAlarmLevel;
    row.AlarmLevel = slot.InputPoints.Item(1)->AlarmLevel;
    row.SensBand = slot.InputPoints.Item(1)->SensBand;
  } else {
    row.InputAction = InputActionText(slot.GetFaultWarning() ? 1 : 0);
  }
  return row;
}

// A peripheral module without inputs and outputs (a remote display, a printer) is a
// device all the same: its row's edited texts reach the slot and the device stays.
TEST(StoreLoopDeviceRow, ADeviceWithoutInputsAndOutputsStaysWithTheRowsTexts) {
  constexpr uint32_t kDisplayModule = (15u << 26) | (11u << 14) | (11u << 6);
  // The same device is stored both on the peripheral loop and on an ordinary one; SCOPED_TRACE
  // names which failed.
  for (const bool peripheral : {true, false}) {
    SCOPED_TRACE(peripheral);
    TAddressSlot slot;
    slot.Set(kDisplayModule, 11, 11, 0, 0, false, false);
    TLoopDeviceRow row = RowOf(slot);
    row.Description = "Boiler room";
    row.Zone = 12;
    row.Event = 34;
    row.Group = 5;
    StoreLoopDeviceRow(slot, row, peripheral, 0);
    EXPECT_EQ(slot.DBRef, kDisplayModule);
    EXPECT_EQ(slot.BaseType, 11);
    EXPECT_EQ(slot.RawType, 11);
    EXPECT_EQ(slot.InputPoints.Count(), 0);
    EXPECT_EQ(slot.OutputPoints.Count(), 0);
    EXPECT_EQ(slot.Description, "Boiler room");
    EXPECT_EQ(slot.Zone, 12);
    EXPECT_EQ(slot.Event, 34);
    EXPECT_EQ(slot.Group, 5);
  }
}

// Outputs set to 0 leave no base sounder (or call-point LED) behind on any protocol.
TEST(StoreLoopDeviceRow, NoOutputsNoBaseSounder) {
  constexpr uint32_t kCallPoint = (8u << 14) | (40u << 6);
  struct Case {
    const char* name;
    uint8_t protocol;
    uint32_t dbref;
    uint8_t raw, base;
  };
  const Case cases[] = {
      {"ApolloSensor", 0, kOptical, 10, 6},
      {"HochikiSensor", 2, kOptical, 10, 6},
      {"ProtocolFiveSensor", 5, kOptical, 10, 6},
      {"ProtocolFiveCallPoint", 5, kCallPoint, 40, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAddressSlot slot;
    // Starting with one output and the base-sounder flag set, so setting outputs to 0 must clear
    // the flag as well as the output.
    slot.Set(c.dbref, c.raw, c.base, 1, 1, false, true);
    TLoopDeviceRow row = RowOf(slot);
    row.Outputs = 0;
    StoreLoopDeviceRow(slot, row, false, c.protocol);
    EXPECT_EQ(slot.OutputPoints.Count(), 0);
    EXPECT_FALSE(slot.BaseSounder);
    EXPECT_EQ(slot.DBRef, c.dbref);
  }
}

TEST(StoreLoopDeviceRow, OutputOnlyDeviceTakesFaultWarningFromInputAction) {
  TAddressSlot slot;
  // A relay with no input: the row's action text is the only place its fault-warning flag can come
  // from.
  slot.Set(kRelay, 20, 9, 0, 1, false, false);
  TLoopDeviceRow row = RowOf(slot);
  row.InputAction = "Fault Warning";
  StoreLoopDeviceRow(slot, row, false, 0);
  EXPECT_TRUE(slot.GetFaultWarning());
  row.InputAction = "<no action>";
  StoreLoopDeviceRow(slot, row, false, 0);
  EXPECT_FALSE(slot.GetFaultWarning());
  EXPECT_EQ(slot.OutputPoints.Count(), 1) << "the outputs stay";
}

TEST(StoreLoopDeviceRow, FirstInputTakesActionLevelsAndBand) {
  TAddressSlot slot;
  slot.Set(kOptical, 10, 6, 1, 0, false, false);
  TLoopDeviceRow row = RowOf(slot);
  row.InputAction = "Confirmed Fire";
  row.PreAlarmLevel = 2;
  row.AlarmLevel = 4;
  row.SensBand = 5;
  row.Expanded = true;
  StoreLoopDeviceRow(slot, row, false, 0);
  const TInputPoint* in = slot.InputPoints.Item(1);
  // "Confirmed Fire" reaches the input as code 9 through the input-action table.
  EXPECT_EQ(in->Action, 9);
  EXPECT_EQ(in->PreAlarmLevel, 2);
  EXPECT_EQ(in->AlarmLevel, 4);
  EXPECT_EQ(in->SensBand, 5);
  EXPECT_TRUE(slot.Expanded);
  EXPECT_EQ(slot.DBRef, kOptical) << "the device type never comes from the row";
}

// An Apollo sensor's new output is a base sounder: it silences and evacuates, does not pulse, and
// takes pattern 1 at level 4.
TEST(StoreLoopDeviceRow, ApolloSensorGainingAnOutputGetsABaseSounder) {
  TAddressSlot slot;
  slot.Set(kOptical, 10, 6, 1, 0, false, false);
  TLoopDeviceRow row = RowOf(slot);
  row.Outputs = 1;
  StoreLoopDeviceRow(slot, row, false, /*Apollo*/ 0);
  ASSERT_EQ(slot.OutputPoints.Count(), 1);
  const TOutputPoint* out = slot.OutputPoints.Item(1);
  EXPECT_TRUE(out->Silence);
  EXPECT_FALSE(out->Pulse);
  EXPECT_TRUE(out->Evac);
  EXPECT_TRUE(slot.BaseSounder);
  EXPECT_EQ(out->Pattern, 1);
  EXPECT_EQ(out->Level, 4);
}

TEST(StoreLoopDeviceRow, OutputDefaultsByProtocolWhenTheCountChanges) {
  struct Case {
    const char* name;
    uint8_t protocol;
    uint32_t dbref;
    uint8_t raw, base;
    int outputs;
    int soundingOutput;  // 0: none
    bool baseSounder;
  };
  // Which new output sounds depends on protocol and type: a Hochiki sensor's first output, the
  // second of two on raw type 65 (none when it has one), and none for the Apollo relay or the
  // protocol 3 sensor.
  const Case cases[] = {
      {"ApolloRelay", 0, kRelay, 20, 9, 1, 0, false},
      {"HochikiSensor", 2, kOptical, 10, 6, 1, 1, true},
      {"HochikiRaw65TwoOutputs", 2, (2u << 14) | (65u << 6), 65, 2, 2, 2, true},
      {"HochikiRaw65OneOutput", 2, (2u << 14) | (65u << 6), 65, 2, 1, 0, false},
      {"NittanSensorNothingMore", 3, kOptical, 10, 6, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAddressSlot slot;
    slot.Set(c.dbref, c.raw, c.base, 1, 0, false, false);
    TLoopDeviceRow row = RowOf(slot);
    row.Outputs = c.outputs;
    StoreLoopDeviceRow(slot, row, false, c.protocol);
    ASSERT_EQ(slot.OutputPoints.Count(), c.outputs);
    EXPECT_EQ(slot.BaseSounder, c.baseSounder);
    for (int j = 1; j <= c.outputs; ++j) {
      const TOutputPoint* out = slot.OutputPoints.Item(j);
      // A sounding output has both Silence and Pulse set, the others neither; each new output
      // evacuates.
      const bool sounding = j == c.soundingOutput;
      EXPECT_EQ(out->Silence, sounding) << j;
      EXPECT_EQ(out->Pulse, sounding) << j;
      EXPECT_TRUE(out->Evac) << j;
    }
  }
}

TEST(StoreLoopDeviceRow, IoUnitOutputsGrowByCopyingAndShrinkFromTheEnd) {
  TAddressSlot slot;
  slot.Set(kIoUnit, 30, 3, 1, 0, false, true);
  TLoopDeviceRow row = RowOf(slot);
  row.Outputs = 1;
  StoreLoopDeviceRow(slot, row, false, 0);
  ASSERT_EQ(slot.OutputPoints.Count(), 1);
  // An I/O unit's first new output neither evacuates nor makes a base sounder, even though the
  // slot started with the base-sounder flag set.
  EXPECT_FALSE(slot.OutputPoints.Item(1)->Evac) << "a lone new output does not evacuate";
  EXPECT_FALSE(slot.BaseSounder);

  slot.OutputPoints.Item(1)->Silence = true;
  slot.OutputPoints.Item(1)->Pulse = true;
  slot.OutputPoints.Item(1)->PrimaryEvent = 77;
  row.Outputs = 3;
  StoreLoopDeviceRow(slot, row, false, 0);
  ASSERT_EQ(slot.OutputPoints.Count(), 3);
  EXPECT_EQ(slot.OutputPoints.Item(1)->PrimaryEvent, 77) << "existing outputs are kept";
  // New outputs copy the existing output's Silence and Pulse but not its event, which starts at 0.
  for (int j = 2; j <= 3; ++j) {
    EXPECT_FALSE(slot.OutputPoints.Item(j)->Evac);
    EXPECT_TRUE(slot.OutputPoints.Item(j)->Silence);
    EXPECT_TRUE(slot.OutputPoints.Item(j)->Pulse);
    EXPECT_EQ(slot.OutputPoints.Item(j)->PrimaryEvent, 0);
  }
  // Shrinking from 3 to 1 drops outputs 2 and 3 and keeps output 1 with its event 77.
  row.Outputs = 1;
  StoreLoopDeviceRow(slot, row, false, 0);
  ASSERT_EQ(slot.OutputPoints.Count(), 1);
  EXPECT_EQ(slot.OutputPoints.Item(1)->PrimaryEvent, 77);
}

TEST(StoreLoopDeviceRow, PeripheralLoopResetsOutputsWithoutBaseSounderRules) {
  TAddressSlot slot;
  slot.Set((11u << 14), 0, 11, 0, 2, false, false);
  slot.OutputPoints.Item(1)->Pattern = 9;
  TLoopDeviceRow row = RowOf(slot);
  row.Outputs = 3;
  // On the peripheral loop a count change from 2 to 3 rebuilds each output at the defaults, so
  // output 1's pattern 9 becomes 1, and no base sounder is added.
  StoreLoopDeviceRow(slot, row, true, 0);
  ASSERT_EQ(slot.OutputPoints.Count(), 3);
  EXPECT_EQ(slot.OutputPoints.Item(1)->Pattern, 1);
  EXPECT_FALSE(slot.BaseSounder);
}

TEST(StoreLoopDeviceRow, UnchangedCountsKeepThePoints) {
  TAddressSlot slot;
  slot.Set(kOptical, 10, 6, 1, 1, false, true);
  slot.OutputPoints.Item(1)->Pattern = 17;
  slot.InputPoints.Item(1)->HasSensBand = true;
  // With the counts unchanged the points are left alone: output 1 keeps pattern 17, input 1 keeps
  // HasSensBand, and the flag stays set.
  StoreLoopDeviceRow(slot, RowOf(slot), false, 0);
  EXPECT_EQ(slot.OutputPoints.Item(1)->Pattern, 17);
  EXPECT_TRUE(slot.InputPoints.Item(1)->HasSensBand);
  EXPECT_TRUE(slot.BaseSounder);
}

TEST(LogicKinds, TextsAndCounts) {
  EXPECT_EQ(LogicKindText(0), "NONE");
  EXPECT_EQ(LogicKindText(1), "AND");
  EXPECT_EQ(LogicKindText(2), "OR");
  EXPECT_EQ(LogicKindText(7), "NONE");
  // Parsing ignores letter case but not a trailing space; any other text, and any code other than
  // 1 or 2, is NONE (0).
  for (const char* t : {"AND", "and", "And"}) EXPECT_EQ(LogicKindFromText(t), 1) << t;
  for (const char* t : {"OR", "or", "oR"}) EXPECT_EQ(LogicKindFromText(t), 2) << t;
  for (const char* t : {"", "NONE", "XOR", "AND "}) EXPECT_EQ(LogicKindFromText(t), 0) << t;
  // Of the panel types shown, 814, 820 and 833 store 20 sequences, while 813, 834 and 0 store 60.
  EXPECT_EQ(StoredLogicSequenceCount(813), 60);
  EXPECT_EQ(StoredLogicSequenceCount(814), 20);
  EXPECT_EQ(StoredLogicSequenceCount(820), 20);
  EXPECT_EQ(StoredLogicSequenceCount(833), 20);
  EXPECT_EQ(StoredLogicSequenceCount(834), 60);
  EXPECT_EQ(StoredLogicSequenceCount(0), 60);
}

TEST(ZonalModes, PositionOfTheNameExactly) {
  EXPECT_EQ(ZonalModeFromText("ON"), 0);
  // The answer is the exact name's position, so "PULSE/ON -> ON" is 7 rather than "ON"; since an
  // unmatched text gives 0 too, "on" and "" cannot be told from "ON".
  EXPECT_EQ(ZonalModeFromText("PULSE/ON -> ON"), 7);
  EXPECT_EQ(ZonalModeFromText("on"), 0);
  EXPECT_EQ(ZonalModeFromText("OFF"), 1);
  EXPECT_EQ(ZonalModeFromText(""), 0);
}

}  // namespace
