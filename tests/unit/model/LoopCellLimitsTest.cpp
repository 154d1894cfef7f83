// What each cell of a loop-editor row accepts, as tables of (device, type, protocol,
// loop) against the limits and choices the grid applies when the cell is entered.
#include <gtest/gtest.h>

#include "DeviceRef.h"
#include "LoopCellLimits.h"
#include "Utilities.h"
#include "classLoopDevices.h"

namespace {

// Raw type and base type are read from the DBRef's own fields, so a case only needs the DBRef, the
// point counts and the expanded flag. The last Set argument is always false here.
TDevice Device(uint32_t dbref, uint8_t inputs, uint8_t outputs, bool expanded = false) {
  TDevice d;
  d.Set(dbref, static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::RawType)),
        static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::BaseType)), inputs, outputs, expanded, false);
  return d;
}

// MultiInput follows from more than one input. MinAV and MaxAV are fixed at 10 and 90, so
// LevelLimits' outer bounds are easy to recognise.
TDeviceCapabilities Type(uint32_t dbref, uint8_t inputs, uint8_t outputs, bool canBS = false, bool fitted = false) {
  TDeviceCapabilities c;
  c.DBRef = dbref;
  c.Inputs = inputs;
  c.MultiInput = inputs > 1;
  c.Outputs = outputs;
  c.CanBS = canBS;
  c.BSFitted = fitted;
  c.MinAV = 10;
  c.MaxAV = 90;
  return c;
}

// The two places differ only in their second field; the cases expect 0 there to give
// peripheral-loop behaviour.
constexpr TLoopPlace Loop1(uint8_t protocol) { return {protocol, 1, 2}; }
constexpr TLoopPlace Peripheral(uint8_t protocol) { return {protocol, 0, 2}; }

// --- Outputs, Inputs, Sens Band: one table, one spin each -----------------------------

enum class Cell { Outputs, Inputs, SensBand };
// SensBandLimits takes no type, so SensBand cases pass an empty type that the test never reads.
struct SpinCase {
  const char* name;
  Cell cell;
  TDevice device;
  TDeviceCapabilities type;
  TLoopPlace place;
  TSpinLimits expected;
};
class SpinLimits : public ::testing::TestWithParam<SpinCase> {};
TEST_P(SpinLimits, SetOnEntry) {
  const SpinCase& c = GetParam();
  TSpinLimits got;
  switch (c.cell) {
    case Cell::Outputs: got = OutputsLimits(c.device, c.type, c.place); break;
    case Cell::Inputs: got = InputsLimits(c.device, c.type, c.place); break;
    case Cell::SensBand: got = SensBandLimits(c.device, c.place); break;
  }
  // Min, Max and ReadOnly are compared one by one, so a failure names the field that differs.
  EXPECT_EQ(got.Min, c.expected.Min);
  EXPECT_EQ(got.Max, c.expected.Max);
  EXPECT_EQ(got.ReadOnly, c.expected.ReadOnly);
}

// kIOSpec and kZmxSpec are kIO and kZmx with a specification added. The cases show that a
// specification keeps the range but makes the cell read-only.
const uint32_t kIO = DeviceRef(0, 1, 3), kIOSpec = DeviceRef(0, 1, 3, 1, 2), kOpt = DeviceRef(0, 1, 6),
               kOpt3 = DeviceRef(0, 3, 6), kMcp3 = DeviceRef(0, 3, 8), kSdr3 = DeviceRef(0, 3, 2),
               kOth = DeviceRef(3, 1, 10), kMlt = DeviceRef(2, 1, 18), kSdrH = DeviceRef(2, 1, 2),
               kMcpM = DeviceRef(5, 1, 8), kZmx = DeviceRef(0, 1, 5), kZmxSpec = DeviceRef(0, 1, 5, 1, 1),
               kRly = DeviceRef(0, 1, 9);

// Outputs run up to the type's count (4 for the I/O unit). A Hochiki sounder keeps at least 1 and
// may reach 2 only when its type has CanBS; without it the cell is 1–1 and read-only. A Nittan
// sensor is 0–0 and read-only although its type lists an output. The peripheral loop fixes the
// device's own count. The sensitivity band is 1–5 for an Apollo family-3 sensor, 3–3 but editable
// for a family-3 call point, 0–5 for the other type and 0–2 for the Hochiki multi.
INSTANTIATE_TEST_SUITE_P(
    Cells, SpinLimits,
    ::testing::Values(
        SpinCase{"IOUnitOutputsUpToTheType", Cell::Outputs, Device(kIO, 2, 2), Type(kIO, 2, 4), Loop1(0), {0, 4, false}},
        SpinCase{"IOUnitWithSpecificationIsFixed", Cell::Outputs, Device(kIOSpec, 2, 2), Type(kIOSpec, 2, 4), Loop1(0), {0, 4, true}},
        SpinCase{"ApolloSensorBaseSounder", Cell::Outputs, Device(kOpt, 1, 0), Type(kOpt, 1, 1, true), Loop1(0), {0, 1, false}},
        SpinCase{"SensorTypeWithoutOutputs", Cell::Outputs, Device(kOpt, 1, 0), Type(kOpt, 1, 0), Loop1(0), {0, 0, true}},
        SpinCase{"HochikiSounderKeepsOne", Cell::Outputs, Device(kSdrH, 0, 1), Type(kSdrH, 0, 2, true), Loop1(2), {1, 2, false}},
        SpinCase{"HochikiSounderWithoutBase", Cell::Outputs, Device(kSdrH, 0, 1), Type(kSdrH, 0, 2, false), Loop1(2), {1, 1, true}},
        SpinCase{"Protocol5CallPointLED", Cell::Outputs, Device(kMcpM, 1, 1), Type(kMcpM, 1, 1, true, true), Loop1(5), {0, 1, false}},
        SpinCase{"NittanSensorFixed", Cell::Outputs, Device(DeviceRef(3, 1, 6), 1, 0), Type(DeviceRef(3, 1, 6), 1, 1),
                 Loop1(3), {0, 0, true}},
        SpinCase{"PeripheralLoopFixed", Cell::Outputs, Device(kOpt, 1, 1), Type(kOpt, 1, 1), Peripheral(0), {1, 1, true}},
        SpinCase{"NoInputsNoSpin", Cell::Inputs, Device(kRly, 0, 1), Type(kRly, 0, 1), Loop1(0), {0, 0, true}},
        SpinCase{"SensorOneInput", Cell::Inputs, Device(kOpt, 1, 0), Type(kOpt, 1, 0), Loop1(0), {1, 1, true}},
        SpinCase{"UnexpandedZoneMonitor", Cell::Inputs, Device(kZmx, 4, 0), Type(kZmx, 4, 0), Loop1(0), {1, 4, false}},
        SpinCase{"ExpandedZoneMonitor", Cell::Inputs, Device(kZmx, 1, 0, true), Type(kZmx, 4, 0), Loop1(0), {1, 4, true}},
        SpinCase{"ZoneMonitorWithSpecification", Cell::Inputs, Device(kZmxSpec, 4, 0), Type(kZmxSpec, 4, 0), Loop1(0), {1, 4, true}},
        SpinCase{"ApolloFamily3Sensor", Cell::SensBand, Device(kOpt3, 1, 0), {}, Loop1(0), {1, 5, false}},
        SpinCase{"ApolloFamily3CallPoint", Cell::SensBand, Device(kMcp3, 1, 0), {}, Loop1(0), {3, 3, false}},
        SpinCase{"ApolloFamily3Sounder", Cell::SensBand, Device(kSdr3, 0, 1), {}, Loop1(0), {0, 0, true}},
        SpinCase{"ApolloFamily1Sensor", Cell::SensBand, Device(kOpt, 1, 0), {}, Loop1(0), {0, 0, true}},
        SpinCase{"OtherTypeAnyProtocol", Cell::SensBand, Device(kOth, 1, 0), {}, Loop1(3), {0, 5, false}},
        SpinCase{"OtherTypeNotOnThePeripheralLoop", Cell::SensBand, Device(kOth, 1, 0), {}, Peripheral(3), {0, 0, true}},
        SpinCase{"HochikiMultiSensor", Cell::SensBand, Device(kMlt, 1, 0), {}, Loop1(2), {0, 2, false}},
        SpinCase{"NittanOpticalFixed", Cell::SensBand, Device(DeviceRef(3, 1, 6), 1, 0), {}, Loop1(3), {0, 0, true}},
        SpinCase{"EmptyAddress", Cell::SensBand, TDevice(), {}, Loop1(0), {0, 0, true}}),
    [](const auto& info) { return info.param.name; });

// Pre runs from the type's MinAV (10) up to the current fire value (55). Fire runs from the
// current pre value (40) up to MaxAV (90). Neither spin can therefore be moved past the other.
TEST(LevelLimits, PreUpToFireAndFireFromPreWithinTheCatalogueLimits) {
  const TLevelLimits optical = LevelLimits(Device(kOpt, 1, 0), Type(kOpt, 1, 0), Loop1(0), 40, 55);
  EXPECT_EQ(optical.Pre, (TSpinLimits{10, 55, false}));
  EXPECT_EQ(optical.Fire, (TSpinLimits{40, 90, false}));
  // Read-only: not a sensor, on the peripheral loop, or a type the catalogue lacks.
  EXPECT_TRUE(LevelLimits(Device(kMcp3, 1, 0), Type(kMcp3, 1, 0), Loop1(0), 40, 55).Pre.ReadOnly);
  EXPECT_TRUE(LevelLimits(Device(kOpt, 1, 0), Type(kOpt, 1, 0), Peripheral(0), 40, 55).Fire.ReadOnly);
  // A default TDeviceCapabilities, as a catalogue miss gives, is enough to make the levels
  // read-only.
  EXPECT_TRUE(LevelLimits(Device(kOpt, 1, 0), TDeviceCapabilities{}, Loop1(0), 40, 55).Fire.ReadOnly);
}

// Any positive output count (2 here) gives an editable spin fixed at 1; a count of 0 gives a
// read-only 0.
TEST(OutputsOnRowChange, OneOrNone) {
  EXPECT_EQ(OutputsLimitsOnRowChange(2, false), (TSpinLimits{1, 1, false}));
  EXPECT_EQ(OutputsLimitsOnRowChange(0, false), (TSpinLimits{0, 0, true}));
}

// --- Input Action choices -------------------------------------------------------------

struct ActionCase {
  const char* name;
  TDevice device;
  TActionChoice expected;
};
class ActionChoices : public ::testing::TestWithParam<ActionCase> {};
TEST_P(ActionChoices, ByDeviceKind) {
  const ActionCase& c = GetParam();
  const TActionChoice got = ActionChoice(c.device);
  EXPECT_EQ(got.Ellipsis, c.expected.Ellipsis);
  EXPECT_EQ(got.ReadOnly, c.expected.ReadOnly);
  // Items are compared as whole QStringLists, so both the order and the count of the choices
  // matter.
  EXPECT_EQ(got.Items, c.expected.Items);
}
// kAll is the full list of 13 action texts in the order ActionChoice is expected to offer them.
const QStringList kAll{"<no action>",   "Fault Warning", "Zone Fire", "Bomb Alert",     "Class Change",
                       "Security",      "Non-latching",  "Plant Warning", "Group Disable", "Confirmed Fire",
                       "Reset",         "Evacuate",      "Silence/Resound"};
// Sensors get Zone Fire and Confirmed Fire to choose from. Shop (base 1) and raw type 126 get a
// single fixed item. Call points and expanded zone monitors get the full list. An unexpanded
// multi-input device gets the ellipsis and no items. A relay without inputs gets two choices, and
// a sounder gets a fixed "Fault Warning".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionChoices,
    ::testing::Values(ActionCase{"NoDevice", TDevice(), {false, true, {"<no action>"}}},
                      ActionCase{"Sensor", Device(kOpt, 1, 0), {false, false, {"Zone Fire", "Confirmed Fire"}}},
                      ActionCase{"Shop", Device(DeviceRef(0, 1, 1), 1, 0), {false, true, {"Zone Fire"}}},
                      ActionCase{"RawType126", Device(DeviceRef(0, 1, 5, 126), 1, 0), {false, true, {"Fault Warning"}}},
                      ActionCase{"CallPoint", Device(kMcp3, 1, 0), {false, false, kAll}},
                      ActionCase{"ExpandedZoneMonitor", Device(kZmx, 1, 0, true), {false, false, kAll}},
                      ActionCase{"UnexpandedMultiInput", Device(kZmx, 4, 0), {true, false, {}}},
                      ActionCase{"RelayWithoutInputs", Device(kRly, 0, 1), {false, false, {"<no action>", "Fault Warning"}}},
                      ActionCase{"SounderWithoutInputs", Device(kSdr3, 0, 1), {false, true, {"Fault Warning"}}}),
    [](const auto& info) { return info.param.name; });

// --- base-sounder choice --------------------------------------------------------------

TEST(BaseSounderChoice, TextsByProtocolShownOnlyInInsertModeForATypeThatCanCarryOne) {
  // The arguments are the type, the protocol and whether the grid is in insert mode. The choice is
  // shown only in insert mode and for a type with CanBS, and Selected follows BSFitted. The
  // wording depends on the protocol: 0 gives an Ancillary Base Sounder, 5 an Ancillary LED and 2 a
  // Base Sounder. In protocol 5's first text there is no closing period.
  const TDeviceCapabilities fitted = Type(kOpt, 1, 1, true, true);
  const TBaseSounderChoice apollo = BaseSounderChoice(fitted, 0, true);
  EXPECT_TRUE(apollo.Shown);
  EXPECT_EQ(apollo.Selected, 1);
  EXPECT_EQ(apollo.Items, (QStringList{"does not have an Ancillary Base Sounder.", "has an Ancillary Base Sounder fitted."}));
  EXPECT_FALSE(BaseSounderChoice(fitted, 0, false).Shown) << "remove mode hides it";
  EXPECT_FALSE(BaseSounderChoice(Type(kOpt, 1, 0), 0, true).Shown);
  EXPECT_EQ(BaseSounderChoice(Type(kOpt, 1, 1, true), 0, true).Selected, 0);
  EXPECT_EQ(BaseSounderChoice(fitted, 5, true).Items,
            (QStringList{"does not have an Ancillary LED", "has an Ancillary LED fitted."}));
  EXPECT_EQ(BaseSounderChoice(fitted, 2, true).Items,
            (QStringList{"does not have a Base Sounder.", "has a Base Sounder fitted."}));
}

}  // namespace
