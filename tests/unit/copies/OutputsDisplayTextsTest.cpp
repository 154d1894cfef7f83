// The outputs grid's and report's display texts, one table of cases per column rule.
#include <gtest/gtest.h>

#include "CopiesFixture.h"
#include "OutputsDisplayTexts.h"
#include "TimeDelays.h"

namespace {

// Builds a device reference with the family from bit 19, the base type from bit 14 and the raw
// type from bit 6, and leaves the low six bits at zero; Ref(2, 4, 3) is (3 << 19) | (2 << 14) | (4
// << 6).
constexpr uint32_t Ref(uint32_t base, uint32_t raw, uint32_t family = 0) {
  return (family << 19) | (base << 14) | (raw << 6);
}

}  // namespace

// Loop 0 is "Onboard" up to the onboard count: sub-address 5 of four onboard outputs is
// "<reserved>", but of six it is still "Onboard". Loop 99 is "Peripheral" and any other loop is
// named by its number.
TEST(OutputLocationText, NamesOnboardReservedPeripheralAndLoops) {
  struct Case {
    int loop, subAddr, onboard;
    const char* text;
  };
  for (const Case c : {Case{0, 1, 4, "Onboard"}, Case{0, 4, 4, "Onboard"}, Case{0, 5, 4, "<reserved>"},
                       Case{0, 6, 6, "Onboard"}, Case{99, 1, 4, "Peripheral"}, Case{1, 1, 4, "Loop 1"},
                       Case{5, 3, 6, "Loop 5"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OutputLocationText(c.loop, c.subAddr, c.onboard), c.text) << c.loop << "/" << c.subAddr;
  }
}

// The first argument decides whether the column applies at all, and only when it is true does the
// second argument pick "Yes" or "No".
TEST(OutputCanPulseText, OnlySoundersCanPulse) {
  EXPECT_EQ(OutputCanPulseText(false, true), "N/A");
  EXPECT_EQ(OutputCanPulseText(false, false), "N/A");
  EXPECT_EQ(OutputCanPulseText(true, true), "Yes");
  EXPECT_EQ(OutputCanPulseText(true, false), "No");
}

// Halves round up, so 605 gives 610 and 25 gives 30, and the results are held to 0 through 1800,
// so 1804 gives 1800 and -3 gives 0.
TEST(RoundTimeDelay, RoundsToTheNearestTenWithinTheSpinRange) {
  struct Case {
    int in, out;
  };
  for (const Case c : {Case{604, 600}, Case{605, 610}, Case{25, 30}, Case{24, 20}, Case{1796, 1800},
                       Case{0, 0}, Case{1800, 1800}, Case{1804, 1800}, Case{-3, 0}}) {
    EXPECT_EQ(RoundTimeDelay(c.in), c.out) << c.in;
  }
}

// The device-dependent columns: which device at which sub-address shows its own
// sounder volume and frequency, and its own level and mode, by protocol and family.
struct DeviceTextCase {
  const char* name;
  TLpProtocolDetails protocol;
  uint32_t dbref;
  int outputs;
  int subAddr;
  bool sounderSettings;  // "Sounder Vol"/"Sounder Freq" show the value
  bool levelMode;        // "Level"/"Mode" show the value
};

class OutputDeviceTexts : public CopiesFixture, public ::testing::WithParamInterface<DeviceTextCase> {};

// Each case starts its own two-loop panel of the case's protocol, puts the device at loop 2
// address 7 with the case's output count, and reads the four columns at the case's sub-address.
TEST_P(OutputDeviceTexts, ShowTheValueOnlyWhereTheDeviceHasIt) {
  const DeviceTextCase& c = GetParam();
  NewPanel(PanelTypes::TwoLoop, c.protocol);
  Place(2, 7, c.dbref, 1, c.outputs);
  TOutputRow row;
  row.Loop = 2;
  row.Address = 7;
  row.SubAddr = c.subAddr;
  // The row's values are all different, so each column that shows a value can only have taken it
  // from its own field.
  row.SounderVol = 6;
  row.SounderFreq = "C";
  row.Level = 3;
  row.Mode = 12;
  EXPECT_EQ(OutputSounderVolText(row, *panel_), c.sounderSettings ? "6" : "N/A");
  EXPECT_EQ(OutputSounderFreqText(row, *panel_), c.sounderSettings ? "C" : "N/A");
  EXPECT_EQ(OutputLevelText(row, *panel_), c.levelMode ? "3" : "N/A");
  EXPECT_EQ(OutputModeText(row, *panel_), c.levelMode ? "12" : "N/A");
}

// On Apollo only a family-3 sounder keeps Level and Mode, and a two-output Apollo sounder shows
// none of the four columns. A Hochiki raw-type-65 device with two outputs shows sounder settings
// on its second output only, while on Apollo raw type 65 is an ordinary sounder. Relays and call
// points show "N/A" in every column.
INSTANTIATE_TEST_SUITE_P(
    Devices, OutputDeviceTexts,
    ::testing::Values(
        DeviceTextCase{"ApolloOpticalSensor", LoopProtocols::Apollo, Ref(6, 1), 1, 1, true, true},
        DeviceTextCase{"HochikiHeatSensor", LoopProtocols::Hochiki, Ref(7, 3), 1, 1, true, true},
        DeviceTextCase{"ApolloSounderFamily3", LoopProtocols::Apollo, Ref(2, 4, 3), 1, 1, true, true},
        DeviceTextCase{"ApolloSounderFamily2", LoopProtocols::Apollo, Ref(2, 4, 2), 1, 1, true, false},
        DeviceTextCase{"Protocol5SounderFamily2", LoopProtocols::Tovan, Ref(2, 4, 2), 1, 1, true, true},
        DeviceTextCase{"Protocol5SounderFamily3", LoopProtocols::Maltrex, Ref(2, 4, 3), 1, 1, true, false},
        DeviceTextCase{"ApolloTwoOutputSounder", LoopProtocols::Apollo, Ref(2, 4, 3), 2, 1, false, false},
        DeviceTextCase{"HochikiBaseSounderFirstOutput", LoopProtocols::Hochiki, Ref(2, 65), 2, 1, false, false},
        DeviceTextCase{"HochikiBaseSounderSecondOutput", LoopProtocols::Hochiki, Ref(2, 65), 2, 2, true, false},
        DeviceTextCase{"HochikiOtherSounder", LoopProtocols::Hochiki, Ref(2, 66), 1, 1, true, false},
        DeviceTextCase{"ApolloRaw65SounderIsNoBaseSounder", LoopProtocols::Apollo, Ref(2, 65, 3), 1, 1, true,
                       true},
        DeviceTextCase{"Relay", LoopProtocols::Apollo, Ref(9, 2), 1, 1, false, false},
        DeviceTextCase{"CallPoint", LoopProtocols::Maltrex, Ref(8, 2), 1, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Place's loop 0 is the peripheral loop, which the rows call loop 99, so the sensor sits at row
// 99/3 and still shows no device values.
TEST_F(CopiesFixture, OutputsOfOnboardPeripheralAndEmptyRowsShowNoDeviceValues) {
  Place(0, 3, Ref(6, 1), 1, 1);  // a sensor on the peripheral loop is no loop device here
  struct Case {
    int loop, address;
  };
  // The cases are the onboard row, the peripheral device, and loop addresses with no device or out
  // of range; each must show "N/A".
  for (const Case c : {Case{0, 0}, Case{99, 3}, Case{1, 9}, Case{3, 1}, Case{1, 200}}) {
    TOutputRow row;
    row.Loop = c.loop;
    row.Address = c.address;
    row.SubAddr = 1;
    EXPECT_EQ(OutputSounderVolText(row, *panel_), "N/A") << c.loop << "/" << c.address;
    EXPECT_EQ(OutputLevelText(row, *panel_), "N/A") << c.loop << "/" << c.address;
  }
}
