/*
 * Builds TLYPanel models from a panel-type capability value and a loop-protocol row, then checks
 * what a new model holds, how numbered lookups refuse bad numbers, how TAddressSlot::Set and the
 * point lists reset their contents, and what Normalise changes and reports. A refusal must be an
 * EModelRangeError with exact text, and DumpPanel or DumpLoop text taken before and after shows
 * that nothing else moved. Each parameterised suite reads a case table whose name field becomes
 * the gtest test name, so every name must be unique and contain only letters, digits and
 * underscores. Item lookups here are 1-based.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DeviceCapabilities.h"
#include "DeviceRef.h"
#include "InputActions.h"
#include "LoopCellLimits.h"
#include "ModelDump.h"
#include "classTPanel.h"

namespace {
// Returns the panel on the heap, so one expression can build a temporary and dereference it, as
// the two-loop Apollo check does; the unique_ptr lives until that full expression ends.
std::unique_ptr<TLYPanel> MakePanel(const TPanelCapabilities& caps, const TLpProtocolDetails& row) {
  return std::make_unique<TLYPanel>(caps, row);
}
}  // namespace

// ---- shape of a new model ----

class LoopsOfEveryProtocol : public ::testing::TestWithParam<TLpProtocolDetails> {};

// Every protocol row yields loops of exactly its MaxAddress slots, each slot default.
TEST_P(LoopsOfEveryProtocol, EveryLoopHasExactlyMaxAddressDefaultSlots) {
  const TLpProtocolDetails row = GetParam();
  TLYPanel panel(PanelTypes::FiveLoop, row);
  EXPECT_EQ(row.Protocol, panel.Loops.Protocol);
  EXPECT_EQ(row.Variant, panel.Loops.Variant);
  ASSERT_EQ(5, panel.Loops.Count());
  for (int l = 1; l <= 5; ++l) {
    const TLoop& loop = *panel.Loops.Item(l);
    EXPECT_EQ(row.Protocol, loop.Protocol);
    EXPECT_EQ(row.Variant, loop.Variant);
    // The row sizes each loop's slot list, and Item accepts only 1..MaxAddress: one past the end
    // throws EModelRangeError rather than growing the list.
    ASSERT_EQ(row.MaxAddress, loop.Slots.Count());
    EXPECT_NO_THROW(loop.Item(row.MaxAddress));
    EXPECT_THROW(loop.Item(row.MaxAddress + 1), EModelRangeError);
  }
  const TAddressSlot& s = *panel.Loops.Item(5)->Item(row.MaxAddress);
  EXPECT_EQ(0u, s.DBRef);
  EXPECT_EQ(0, s.RawType);
  EXPECT_EQ(0, s.BaseType);
  EXPECT_FALSE(s.Expanded || s.BaseSounder || s.FaultWarning || s.Reserved);
  EXPECT_EQ(0, s.InputPoints.Count());
  EXPECT_EQ(0, s.OutputPoints.Count());
  EXPECT_TRUE(s.Description.isEmpty());
  // A new slot starts in zone 1, not 0, so a default slot already lies in the 1..200 range that
  // Normalise enforces and draws no zone report.
  EXPECT_EQ(1, s.Zone);
  EXPECT_EQ(0, s.Event);
  EXPECT_EQ(0, s.Group);
  // The peripheral loop is the same whatever the configuration's protocol.
  EXPECT_EQ(6, panel.PeripheralLoop.Protocol);
  EXPECT_EQ(126, panel.PeripheralLoop.Slots.Count());
}

INSTANTIATE_TEST_SUITE_P(AllRows, LoopsOfEveryProtocol, ::testing::ValuesIn(LoopProtocols::All),
                         [](const auto& info) { return std::string(info.param.Name); });

// Code tests the protocol against the "Maltrex" row; that holds for every variant.
TEST(PanelModel, MaltrexProtocolTestHoldsForAllFourVariants) {
  // The Maltrex, Tovan, Kestova and Brennic rows share one Protocol value and differ only in
  // Variant, so code that compares against the Maltrex Protocol catches all four; the Apollo and
  // Kilsen rows must not match it.
  for (const TLpProtocolDetails& row : {LoopProtocols::Maltrex, LoopProtocols::Tovan,
                                        LoopProtocols::Kestova, LoopProtocols::Brennic}) {
    TLYPanel panel(PanelTypes::OneLoop, row);
    EXPECT_EQ(LoopProtocols::Maltrex.Protocol, panel.Loops.Protocol) << row.Name;
    EXPECT_EQ(LoopProtocols::Maltrex.Protocol, panel.Loops.Item(1)->Protocol) << row.Name;
    EXPECT_EQ(row.Variant, panel.Loops.Item(1)->Variant) << row.Name;
  }
  for (const TLpProtocolDetails& row : {LoopProtocols::Apollo, LoopProtocols::Kilsen}) {
    TLYPanel panel(PanelTypes::OneLoop, row);
    EXPECT_NE(LoopProtocols::Maltrex.Protocol, panel.Loops.Protocol) << row.Name;
  }
}

TEST(PanelModel, FiveLoopMaltrexAndOneLoopHochikiHaveTheirShapeAndDefaults) {
  auto p = MakePanel(PanelTypes::FiveLoop, LoopProtocols::Maltrex);
  EXPECT_EQ(5, p->Loops.Count());
  // Five Maltrex loops of 199 slots each, against 127 for Hochiki below: the slot count comes from
  // the row, while the counts of loops and onboard outputs come from the panel type.
  EXPECT_EQ(199, p->Loops.Item(5)->Slots.Count());
  EXPECT_EQ(6, p->OnboardOutputs.Count());
  EXPECT_EQ(200, p->Zones.Count());
  EXPECT_TRUE(p->Zones.Item(200)->isEmpty());
  EXPECT_EQ(60, p->EventLogic.Count());
  // Each sequence holds 10 causes, so GetCause and SetCause accept 1..10, as the range cases
  // check.
  EXPECT_EQ(10, p->EventLogic.Item(60)->CauseCount);
  EXPECT_FALSE(p->EventLogic.Item(60)->IsUsed());
  EXPECT_EQ(200, p->RingingPatterns.Count());
  // A pattern starts with no runs, though it already knows its ZoneCount of 200; the first
  // SetRange fills the zones it does not cover with default runs, so ThreeRunPattern below ends
  // with three runs.
  EXPECT_EQ(0, p->RingingPatterns.Item(200)->Count());
  EXPECT_EQ(200, p->RingingPatterns.Item(200)->ZoneCount);

  const auto& st = p->Settings;
  // A new panel starts at network address 1, with an all-zero software version and empty texts.
  EXPECT_EQ(1, st.NetworkAddress);
  EXPECT_EQ(0, st.SoftwareVersion.Number);
  EXPECT_EQ(0, st.SoftwareVersion.Letter);
  EXPECT_TRUE(st.ProjectNumber.isEmpty() && st.ProjectName.isEmpty() &&
              st.ServicePhoneNo.isEmpty() && st.SiteLocation.isEmpty() && st.Notes.isEmpty());

  auto h = MakePanel(PanelTypes::OneLoop, LoopProtocols::Hochiki);
  EXPECT_EQ(1, h->Loops.Count());
  EXPECT_EQ(127, h->Loops.Item(1)->Slots.Count());
  EXPECT_EQ(4, h->OnboardOutputs.Count());
  EXPECT_EQ(2, MakePanel(PanelTypes::TwoLoop, LoopProtocols::Apollo)->Loops.Count());
}

// "RRSSSS": relays 1 and 2, silenceable pulsing sounders 3 to 6; pattern i for output i.
TEST(PanelModel, OnboardOutputsFollowTheKindsText) {
  // Built straight from the type's kinds text rather than through a panel, with one point per
  // character: six characters give six outputs.
  TOnboardOutputs outs(PanelTypes::FiveLoop.OnboardOutputs);
  ASSERT_EQ(6, outs.Count());
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const TOutputPoint& o = *outs.Item(i);
    // Outputs 3 to 6 sit at the S positions of the text, and only they are silenceable and
    // pulsing; every output keeps evac, level 4 and zeroed events.
    const bool sounder = i >= 3;
    // Output i rings pattern i here, unlike a plain TOutputPoints list, whose points all default
    // to pattern 1.
    EXPECT_EQ(i, o.Pattern);
    EXPECT_EQ(sounder, o.Silence);
    EXPECT_EQ(sounder, o.Pulse);
    EXPECT_TRUE(o.Evac);
    EXPECT_EQ(4, o.Level);
    EXPECT_EQ(0, o.Mode);
    EXPECT_EQ(0, o.PrimaryEvent);
    EXPECT_EQ(0, o.PulseEvent);
    EXPECT_EQ(0, o.Attribute);
  }
}

TEST(PanelModel, SoftwareVersionAsString) {
  // AsString writes the number, a dash and then the letter, and 65535 prints as is, without
  // wrapping.
  EXPECT_EQ(AnsiString("814-A"), (TLYPanel::TSoftwareVersion{814, 'A'}.AsString()));
  EXPECT_EQ(AnsiString("0-"), (TLYPanel::TSoftwareVersion{}.AsString()));  // no NUL in the text
  EXPECT_EQ(AnsiString("65535-z"), (TLYPanel::TSoftwareVersion{65535, 'z'}.AsString()));
}

// ---- range errors ----

struct RangeCase {
  const char* name;
  TLpProtocolDetails row;
  // Runs before the snapshot and may be null, in which case the panel stays as constructed.
  std::function<void(TLYPanel&)> setup;
  // Must throw EModelRangeError; any other outcome fails the case.
  std::function<void(TLYPanel&)> call;
  // Expected word for word from both what() and Message().
  const char* message;
};
// Lets gtest print a failing case by its name instead of the raw bytes of a struct that holds
// std::function members.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeErrors : public ::testing::TestWithParam<RangeCase> {};

// Each refused number throws our error with the number and the fixed text, and
// the model is exactly as it was.
TEST_P(RangeErrors, RefusedWithTheExactMessageAndTheModelUnchanged) {
  const RangeCase& c = GetParam();
  TLYPanel panel(PanelTypes::FiveLoop, c.row);
  if (c.setup) c.setup(panel);
  // The snapshot is taken after setup, so only changes made by the refused call count.
  const std::string before = DumpPanel(panel);
  try {
    c.call(panel);
    // FAIL returns from the test body, so a call that does not throw skips the unchanged-model
    // check; an exception of another type escapes the catch, and gtest reports it as a failure.
    FAIL() << "no error";
  } catch (const EModelRangeError& e) {
    EXPECT_STREQ(c.message, e.what());
    EXPECT_EQ(AnsiString(c.message), e.Message());
  }
  EXPECT_EQ(before, DumpPanel(panel));
}

namespace {
// An out-of-range loop or address throws from Item before any slot is reached.
TAddressSlot& Slot(TLYPanel& p, int loop, int address) { return *p.Loops.Item(loop)->Item(address); }
// The fourth and fifth arguments of Set are the input and output counts, as the DeviceSet test
// shows, so this slot gets two inputs and one output, and input 3 and output 2 are the first
// numbers refused.
void TwoInOneOut(TLYPanel& p) { Slot(p, 1, 1).Set(0x4000 | 5, 1, 6, 2, 1, false, false); }
// One run over 1..200 leaves a single setting, which Remove(1) still refuses.
void OneRunPattern(TLYPanel& p) { p.RingingPatterns.Item(1)->SetRange(1, 200, 0, 0); }
// Writing 10..20 on an empty pattern splits it into three runs, 1-9, 10-20 and 21-200, so
// Setting(4) is one past the end.
void ThreeRunPattern(TLYPanel& p) { p.RingingPatterns.Item(1)->SetRange(10, 20, 0, 30); }
}  // namespace

// Every refusal keeps the number as given: 256 is not reduced to a byte, and -1 prints signed.
// Remove refuses setting 1 even when more runs follow, while Setting(1) fails only on an empty
// pattern. Address limits come from the row: Tovan refuses 200, Hochiki 128 and Apollo 127,
// whether through Item or Slots.Item.
const RangeCase kRangeCases[] = {
    {"LoopZero", LoopProtocols::Maltrex, nullptr, [](TLYPanel& p) { p.Loops.Item(0); },
     "0 is an invalid loop number."},
    {"LoopSixOfFive", LoopProtocols::Maltrex, nullptr, [](TLYPanel& p) { p.Loops.Item(6); },
     "6 is an invalid loop number."},
    {"Loop256NotWrapped", LoopProtocols::Maltrex, nullptr, [](TLYPanel& p) { p.Loops.Item(256); },
     "256 is an invalid loop number."},
    {"LoopNegative", LoopProtocols::Maltrex, nullptr, [](TLYPanel& p) { p.Loops.Item(-1); },
     "-1 is an invalid loop number."},
    {"AddressZero", LoopProtocols::Maltrex, nullptr, [](TLYPanel& p) { p.Loops.Item(1)->Item(0); },
     "0 is an invalid address."},
    {"Address200OnProtocol5", LoopProtocols::Tovan, nullptr,
     [](TLYPanel& p) { p.Loops.Item(1)->Item(200); }, "200 is an invalid address."},
    {"Address128OnHochiki", LoopProtocols::Hochiki, nullptr,
     [](TLYPanel& p) { p.Loops.Item(1)->Item(128); }, "128 is an invalid address."},
    {"Address127OnApollo", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.Loops.Item(1)->Slots.Item(127); }, "127 is an invalid address."},
    {"PeripheralAddress127", LoopProtocols::Kilsen, nullptr,
     [](TLYPanel& p) { p.PeripheralLoop.Item(127); }, "127 is an invalid address."},
    {"InputOfEmptySlot", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { Slot(p, 1, 1).InputPoints.Item(1); }, "1 is an invalid input number."},
    {"InputThreeOfTwo", LoopProtocols::Apollo, TwoInOneOut,
     [](TLYPanel& p) { Slot(p, 1, 1).InputPoints.Item(3); }, "3 is an invalid input number."},
    {"InputZero", LoopProtocols::Apollo, TwoInOneOut,
     [](TLYPanel& p) { Slot(p, 1, 1).InputPoints.Item(0); }, "0 is an invalid input number."},
    {"OutputTwoOfOne", LoopProtocols::Apollo, TwoInOneOut,
     [](TLYPanel& p) { Slot(p, 1, 1).OutputPoints.Item(2); }, "2 is an invalid output number."},
    {"OnboardOutputSevenOfSix", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.OnboardOutputs.Item(7); }, "7 is an invalid output number."},
    {"ZoneZero", LoopProtocols::Apollo, nullptr, [](TLYPanel& p) { p.Zones.Item(0); },
     "0 is an invalid zone number."},
    {"Zone201", LoopProtocols::Apollo, nullptr, [](TLYPanel& p) { p.Zones.Item(201); },
     "201 is an invalid zone number."},
    {"PatternZero", LoopProtocols::Apollo, nullptr, [](TLYPanel& p) { p.RingingPatterns.Item(0); },
     "0 is an invalid pattern number."},
    {"Pattern201", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.RingingPatterns.Item(201); }, "201 is an invalid pattern number."},
    {"SettingOfEmptyPattern", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.RingingPatterns.Item(1)->Setting(1); },
     "1 is an invalid pattern zonal setting number."},
    {"SettingFourOfThree", LoopProtocols::Apollo, ThreeRunPattern,
     [](TLYPanel& p) { p.RingingPatterns.Item(1)->Setting(4); },
     "4 is an invalid pattern zonal setting number."},
    {"RemoveFirstSetting", LoopProtocols::Apollo, ThreeRunPattern,
     [](TLYPanel& p) { p.RingingPatterns.Item(1)->Remove(1); }, "1 is an invalid setting number."},
    {"RemoveOnlySetting", LoopProtocols::Apollo, OneRunPattern,
     [](TLYPanel& p) { p.RingingPatterns.Item(1)->Remove(1); }, "1 is an invalid setting number."},
    {"RemoveFourOfThree", LoopProtocols::Apollo, ThreeRunPattern,
     [](TLYPanel& p) { p.RingingPatterns.Item(1)->Remove(4); }, "4 is an invalid setting number."},
    {"GetCauseZero", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.EventLogic.Item(1)->GetCause(0); },
     "0 is an invalid logic sequence input event number."},
    {"GetCauseEleven", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.EventLogic.Item(1)->GetCause(11); },
     "11 is an invalid logic sequence input event number."},
    {"SetCauseEleven", LoopProtocols::Apollo, nullptr,
     [](TLYPanel& p) { p.EventLogic.Item(1)->SetCause(11, 5); },
     "11 is an invalid logic sequence input event number."},
    {"Sequence61", LoopProtocols::Apollo, nullptr, [](TLYPanel& p) { p.EventLogic.Item(61); },
     "61 is an invalid logic sequence number."},
    {"SequenceZero", LoopProtocols::Apollo, nullptr, [](TLYPanel& p) { p.EventLogic.Item(0); },
     "0 is an invalid logic sequence number."},
};

INSTANTIATE_TEST_SUITE_P(Model, RangeErrors, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- devices and points ----

TEST(DeviceSet, KeepsSlotSettingsAndResetsPointsAndFlags) {
  TAddressSlot s;
  // Gives the slot RawType 7, BaseType 8, one input, two outputs and both flags set; the fields
  // assigned after it show which ones the second Set keeps and which it resets.
  s.Set(0x1234, 7, 8, 1, 2, true, true);
  s.Description = "Stairs";
  s.Zone = 12;
  s.Event = 300;
  s.Group = 7;
  s.InputPoints.Item(1)->Action = 9;
  s.InputPoints.Item(1)->AlarmLevel = 5;
  s.InputPoints.Item(1)->HasSensBand = true;
  s.InputPoints.Item(1)->SensBand = 1;
  s.OutputPoints.Item(2)->Level = 9;
  s.OutputPoints.Item(2)->Attribute = 3;
  s.Reserved = 1;
  s.SetFaultWarning();
  ASSERT_TRUE(s.GetFaultWarning());

  // Set rebuilds both point lists from its counts with default points, clears Reserved and the
  // fault warning, and takes Expanded and BaseSounder from its arguments, but leaves Description,
  // Zone, Event and Group as they were.
  s.Set(0x5678, 3, 6, 2, 0, false, false);
  EXPECT_EQ(0x5678u, s.DBRef);
  EXPECT_EQ(3, s.RawType);
  EXPECT_EQ(6, s.BaseType);
  EXPECT_FALSE(s.Expanded);
  EXPECT_FALSE(s.BaseSounder);
  EXPECT_EQ(0, s.Reserved);
  EXPECT_FALSE(s.GetFaultWarning());
  ASSERT_EQ(2, s.InputPoints.Count());
  // Each rebuilt input equals a default TInputPoint, and the next two checks pin that default
  // down: Action 2 and SensBand 3.
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(TInputPoint{}, *s.InputPoints.Item(i));
  EXPECT_EQ(2, s.InputPoints.Item(2)->Action);
  EXPECT_EQ(3, s.InputPoints.Item(2)->SensBand);
  EXPECT_EQ(0, s.OutputPoints.Count());
  EXPECT_EQ(AnsiString("Stairs"), s.Description);
  EXPECT_EQ(12, s.Zone);
  EXPECT_EQ(300, s.Event);
  EXPECT_EQ(7, s.Group);

  // Emptying a slot.
  s.Set(0, 0, 0, 0, 0, false, false);
  // A Set of all zeros empties a slot: no reference and no inputs.
  EXPECT_EQ(0u, s.DBRef);
  EXPECT_FALSE(s.HasInputs());
}

TEST(DeviceSet, SensorBaseTypes) {
  // The counter is an int because a uint8_t counter would wrap from 255 to 0 and the loop would
  // never end.
  for (int b = 0; b <= 255; ++b) {
    TDevice d;
    d.BaseType = static_cast<uint8_t>(b);
    // Six base types count as sensors, and four of them also carry a band, so 10 and 20 are
    // sensors without one.
    const bool sensor = b == 4 || b == 6 || b == 7 || b == 10 || b == 18 || b == 20;
    EXPECT_EQ(sensor, d.IsSensor()) << b;
    const bool band = b == 4 || b == 6 || b == 7 || b == 18;
    EXPECT_EQ(band, TLYPanel::IsSensBandType(static_cast<uint8_t>(b))) << b;
  }
}

TEST(PointLists, AddRemoveResetAndDefaults) {
  TOutputPoints outs(2);
  // Every point of a plain output list takes the same default, pattern 1 included.
  EXPECT_EQ(TOutputPoint{}, *outs.Item(1));
  const TOutputPoint& d = *outs.Item(2);
  EXPECT_EQ(1, d.Pattern);
  EXPECT_TRUE(d.Evac);
  EXPECT_FALSE(d.Silence || d.Pulse);
  EXPECT_EQ(4, d.Level);
  // Add returns the zero-based index of the new point, which is the count before adding: 2 here,
  // giving three points, and AddPoints(3) then makes six.
  EXPECT_EQ(2, outs.Add());
  TOutputPoint* first = outs.Item(1);
  first->Level = 7;
  outs.AddPoints(3);
  EXPECT_EQ(6, outs.Count());
  EXPECT_EQ(first, outs.Item(1));  // borrowed pointers survive growth
  EXPECT_EQ(7, outs.Item(1)->Level);
  outs.RemoveLast();
  EXPECT_EQ(5, outs.Count());
  // Reset(1) drops every point and leaves one default point, so Level is back to 4 rather than the
  // 7 set earlier.
  outs.Reset(1);
  EXPECT_EQ(1, outs.Count());
  EXPECT_EQ(4, outs.Item(1)->Level);

  TInputPoints ins;
  ins.RemoveLast();  // nothing happens on an empty list
  EXPECT_EQ(0, ins.Count());
  // On an empty list Add returns 0 and leaves one point, reached as Item(1).
  EXPECT_EQ(0, ins.Add());
  ins.Item(1)->Action = 9;
  TInputPoints copy(ins);  // deep
  copy.Item(1)->Action = 4;
  EXPECT_EQ(9, ins.Item(1)->Action);
  ins.Clear();
  EXPECT_EQ(0, ins.Count());
}

// ---- Normalise ----

struct NormaliseCase {
  const char* name;
  TLpProtocolDetails row;
  uint8_t baseType;
  uint8_t inputs;
  uint8_t action, sensBand;  // of every input
  uint8_t level;             // of the output
  uint16_t zone;
  // Values expected after Normalise; a value equal to its input means no report entry.
  uint8_t wantAction, wantBand, wantLevel;
  uint16_t wantZone;
  // Defaults to false, so most table rows leave it out.
  bool expanded = false;
};
void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.name; }

class Normalise : public ::testing::TestWithParam<NormaliseCase> {};

// Every value it changes is reported, with what it was and became, and nothing else.
TEST_P(Normalise, MakesTheSlotConsistentAndReportsEveryChange) {
  using V = TLYPanel::TNormalisedValue;
  const NormaliseCase& c = GetParam();
  TLYPanel panel(PanelTypes::TwoLoop, c.row);
  // Loop 2, address 50 of a two-loop panel, so every expected report entry carries loop 2 and
  // address 50.
  TAddressSlot& s = *panel.Loops.Item(2)->Item(50);
  // One output, so that its level can be checked; the first argument gives a nonzero DBRef and the
  // second RawType 1.
  s.Set(1, 1, c.baseType, c.inputs, 1, c.expanded, false);
  for (int i = 1; i <= c.inputs; ++i) {
    s.InputPoints.Item(i)->Action = c.action;
    s.InputPoints.Item(i)->SensBand = c.sensBand;
    // Marking each band as present makes Normalise report a band change; without the mark a band
    // is corrected silently.
    s.InputPoints.Item(i)->HasSensBand = true;
  }
  s.OutputPoints.Item(1)->Level = c.level;
  s.Zone = c.zone;
  TLYPanel::TNormalised want;
  // A report entry reads kind, loop, address, point number, old value and new value; a zone entry
  // uses point 0.
  if (c.zone != c.wantZone) want.push_back({V::Zone, 2, 50, 0, c.zone, c.wantZone});
  // The vectors are compared element by element, so the entries must come in this order: zone
  // first, then each input's action and, for input 1 only, its band, then the output level.
  for (int i = 1; i <= c.inputs; ++i) {
    if (c.action != c.wantAction) want.push_back({V::InputAction, 2, 50, uint8_t(i), c.action, c.wantAction});
    // Only input 1's band shows anywhere.
    if (i == 1 && c.sensBand != c.wantBand) want.push_back({V::SensBand, 2, 50, 1, c.sensBand, c.wantBand});
  }
  if (c.level != c.wantLevel) want.push_back({V::OutputLevel, 2, 50, 1, c.level, c.wantLevel});

  // With no count, Normalise covers every loop of the panel, loop 2 included.
  EXPECT_EQ(want, panel.Normalise());
  for (int i = 1; i <= c.inputs; ++i) {
    EXPECT_EQ(c.wantAction, s.InputPoints.Item(i)->Action);
    EXPECT_EQ(c.wantBand, s.InputPoints.Item(i)->SensBand);
  }
  EXPECT_EQ(c.wantLevel, s.OutputPoints.Item(1)->Level);
  EXPECT_EQ(c.wantZone, s.Zone);
  // A second pass finds nothing, so every corrected value is one that Normalise itself accepts.
  EXPECT_EQ(TLYPanel::TNormalised(), panel.Normalise()) << "a consistent model is a fixed point";
}

// Worked rows: on Apollo, a base 4 sensor with band 6 gets band 3; on Hochiki band 0 stands; on
// Nittan bands 3 and 4 drop to 0 while 2 stays. Any sensor action other than 2 or 9, such as 0, 3,
// 5 or 200, becomes 2, except where several inputs are not expanded. Output levels 1..10 stand and
// any other becomes 4, and zones are clamped into 1..200.
const NormaliseCase kNormaliseCases[] = {
    // name, row, base, inputs, action, band, level, zone -> action, band, level, zone
    // The loop editor offers a sensor "Zone Fire" and "Confirmed Fire": both stand.
    {"IonApolloConfirmedFireKeptBand0To3", LoopProtocols::Apollo, 4, 1, 9, 0, 4, 1, 9, 3, 4, 1},
    {"IonApolloBand6", LoopProtocols::Apollo, 4, 1, 2, 6, 4, 1, 2, 3, 4, 1},
    {"OptApolloSecurityToZoneFireBand5Kept", LoopProtocols::Apollo, 6, 1, 5, 5, 4, 1, 2, 5, 4, 1},
    {"TmpApolloBand1Kept", LoopProtocols::Apollo, 7, 1, 2, 1, 4, 1, 2, 1, 4, 1},
    {"TmpApolloConfirmedFireKept", LoopProtocols::Apollo, 7, 1, 9, 3, 4, 1, 9, 3, 4, 1},
    {"MltApolloUsesApolloRule", LoopProtocols::Apollo, 18, 1, 2, 0, 4, 1, 2, 3, 4, 1},
    {"IonHochikiConfirmedFireAndBand0Kept", LoopProtocols::Hochiki, 4, 1, 9, 0, 4, 1, 9, 0, 4, 1},
    {"OptHochikiNoActionToZoneFire", LoopProtocols::Hochiki, 6, 1, 0, 0, 4, 1, 2, 0, 4, 1},
    {"MltHochikiConfirmedFireKept", LoopProtocols::Hochiki, 18, 1, 9, 2, 4, 1, 9, 2, 4, 1},
    {"OptTovanBombAlertToZoneFireBand7Kept", LoopProtocols::Tovan, 6, 1, 3, 7, 4, 1, 2, 7, 4, 1},
    {"OptBrennicUnknownCodeToZoneFire", LoopProtocols::Brennic, 6, 1, 200, 0, 4, 1, 2, 0, 4, 1},
    {"MltNittanBand4To0", LoopProtocols::Nittan, 18, 1, 2, 4, 4, 1, 2, 0, 4, 1},
    {"MltNittanBand3To0", LoopProtocols::Nittan, 18, 1, 2, 3, 4, 1, 2, 0, 4, 1},
    {"MltNittanBand2Kept", LoopProtocols::Nittan, 18, 1, 9, 2, 4, 1, 9, 2, 4, 1},
    {"TmpMaltrexConfirmedFireKept", LoopProtocols::Maltrex, 7, 1, 9, 0, 4, 1, 9, 0, 4, 1},
    // An expanded sensor offers the same two; one of several inputs, not expanded, has
    // the per-input dialog, which offers every action.
    {"OptExpandedSecurityToZoneFire", LoopProtocols::Hochiki, 6, 2, 5, 0, 4, 1, 2, 0, 4, 1, true},
    {"OptTwoInputsSecurityKept", LoopProtocols::Hochiki, 6, 2, 5, 0, 4, 1, 5, 0, 4, 1},
    {"IoBandsTo0ActionKept", LoopProtocols::Maltrex, 3, 2, 9, 3, 4, 1, 9, 0, 4, 1},
    {"OthSensorUntouched", LoopProtocols::Apollo, 10, 1, 9, 7, 4, 1, 9, 7, 4, 1},
    {"LsrSensorUntouched", LoopProtocols::Apollo, 20, 1, 5, 7, 4, 1, 5, 7, 4, 1},
    {"RelayUntouched", LoopProtocols::Apollo, 9, 2, 9, 0, 4, 1, 9, 0, 4, 1},
    {"Level0To4", LoopProtocols::Apollo, 9, 2, 2, 3, 0, 1, 2, 3, 4, 1},
    {"Level11To4", LoopProtocols::Apollo, 9, 2, 2, 3, 11, 1, 2, 3, 4, 1},
    {"Level1Kept", LoopProtocols::Apollo, 9, 2, 2, 3, 1, 1, 2, 3, 1, 1},
    {"Level10Kept", LoopProtocols::Apollo, 9, 2, 2, 3, 10, 1, 2, 3, 10, 1},
    {"Zone0To1", LoopProtocols::Apollo, 9, 2, 2, 3, 4, 0, 2, 3, 4, 1},
    {"Zone201To200", LoopProtocols::Apollo, 9, 2, 2, 3, 4, 201, 2, 3, 4, 200},
    {"Zone65535To200", LoopProtocols::Apollo, 9, 2, 2, 3, 4, 65535, 2, 3, 4, 200},
    {"Zone200Kept", LoopProtocols::Apollo, 9, 2, 2, 3, 4, 200, 2, 3, 4, 200},
};

// Names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, Normalise, ::testing::ValuesIn(kNormaliseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every choice the loop editor offers for a sensor on a device loop (its input action,
// its sensitivity band where the cell can be edited, else the band it is placed with)
// comes through the normalising step unchanged and unreported, on every protocol.
struct OfferedCase {
  const char* name;
  TLpProtocolDetails row;
  // Passed to DeviceRef with a family and a base type to build each device reference; the value
  // differs per protocol row.
  uint32_t catalogueCode;
};
void PrintTo(const OfferedCase& c, std::ostream* os) { *os << c.name; }
class NormaliseKeepsWhatTheEditorOffers : public ::testing::TestWithParam<OfferedCase> {};

TEST_P(NormaliseKeepsWhatTheEditorOffers, ForEverySensorType) {
  const OfferedCase& c = GetParam();
  TLYPanel panel(PanelTypes::OneLoop, c.row);
  // The place handed to SensBandLimits, built from the row's protocol.
  const TLoopPlace place{c.row.Protocol, 1, 1};
  // Each offered combination takes the next address on loop 1, so the total must stay within the
  // loop's slot count or Item throws.
  int address = 0;
  int tried = 0;
  // Base 20 has no BaseTypes name here but counts as a sensor without a band.
  for (const uint8_t base : {BaseTypes::ION, BaseTypes::OPT, BaseTypes::TMP, BaseTypes::OTH, BaseTypes::MLT, uint8_t(20)})
    for (const uint32_t family : {1u, 3u}) {
      const uint32_t dbref = DeviceRef(c.catalogueCode, family, base);
      // A detached probe slot asks the editor functions what they offer for this reference and
      // base, without touching the panel.
      TAddressSlot probe;
      probe.Set(dbref, 1, base, 1, 0, false, false);
      const TActionChoice actions = ActionChoice(probe);
      const TSpinLimits bands = SensBandLimits(probe, place);
      // DefaultSensBand gives -1 for a reference with no band, which is clamped to 0 here.
      const int placedBand = std::max(0, DefaultSensBand(dbref));
      for (const QString& action : actions.Items)
        for (int band = bands.ReadOnly ? placedBand : bands.Min; band <= (bands.ReadOnly ? placedBand : bands.Max); ++band) {
          TAddressSlot& s = *panel.Loops.Item(1)->Item(++address);
          s.Set(dbref, 1, base, 1, 0, false, false);
          // 1 + address % 200 keeps every zone within 1..200, so no zone entry is reported;
          // address 200 lands in zone 1.
          s.Zone = uint16_t(1 + address % 200);
          TInputPoint& in = *s.InputPoints.Item(1);
          in.Action = InputActionCode(action.toLatin1());
          // Only references with a default band mark the band as present.
          in.HasSensBand = DefaultSensBand(dbref) != -1;
          in.SensBand = uint8_t(band);
          ++tried;
        }
    }
  // Guards against the loops producing too few combinations for the check to mean anything.
  ASSERT_GT(tried, 12);
  std::vector<std::pair<int, int>> before;  // action, band as shown
  // The band reads as 0 when the input has none, because such a band is not shown and Normalise
  // may change it without a report.
  auto shown = [&panel](int a) {
    const TInputPoint& in = *panel.Loops.Item(1)->Item(a)->InputPoints.Item(1);
    return std::pair<int, int>(in.Action, in.HasSensBand ? in.SensBand : 0);
  };
  for (int a = 1; a <= address; ++a) before.push_back(shown(a));
  // Nothing may be reported, and every shown action and band must come back unchanged.
  EXPECT_EQ(TLYPanel::TNormalised(), panel.Normalise());
  for (int a = 1; a <= address; ++a) EXPECT_EQ(before[a - 1], shown(a)) << "address " << a;
}

INSTANTIATE_TEST_SUITE_P(Protocols, NormaliseKeepsWhatTheEditorOffers,
                         ::testing::Values(OfferedCase{"Apollo", LoopProtocols::Apollo, 0},
                                           OfferedCase{"Hochiki", LoopProtocols::Hochiki, 2},
                                           OfferedCase{"Nittan", LoopProtocols::Nittan, 3},
                                           OfferedCase{"Maltrex", LoopProtocols::Maltrex, 5},
                                           OfferedCase{"Tovan", LoopProtocols::Tovan, 6},
                                           OfferedCase{"Kestova", LoopProtocols::Kestova, 1},
                                           OfferedCase{"Brennic", LoopProtocols::Brennic, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// A band that the input does not have shows nowhere and is not sent: it is made valid
// without a word.
TEST(NormaliseModel, ReportsNoBandOfAnInputWithoutOne) {
  TLYPanel panel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  // Only SensBand is written, so the band is not marked as present; Normalise still corrects 0 to
  // 3 but adds nothing to its report.
  TAddressSlot& s = *panel.Loops.Item(1)->Item(7);
  s.Set(1, 1, BaseTypes::OPT, 1, 0, false, false);
  s.InputPoints.Item(1)->SensBand = 0;
  EXPECT_EQ(TLYPanel::TNormalised(), panel.Normalise());
  EXPECT_EQ(3, s.InputPoints.Item(1)->SensBand);
}

// A receive from a panel of fewer loops normalises only the loops it read.
TEST(NormaliseModel, LeavesTheLoopsPastTheGivenCountAsTheyWere) {
  TLYPanel panel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  for (int l = 1; l <= 2; ++l) {
    TAddressSlot& s = *panel.Loops.Item(l)->Item(9);
    // Both loops get the same faulty slot: zone 0, action 5, band 9 marked as present, and output
    // level 0.
    s.Set(1, 1, BaseTypes::OPT, 1, 1, false, false);
    s.Zone = 0;
    s.InputPoints.Item(1)->Action = 5;
    s.InputPoints.Item(1)->SensBand = 9;
    s.InputPoints.Item(1)->HasSensBand = true;
    s.OutputPoints.Item(1)->Level = 0;
  }
  const std::string loop2 = DumpLoop(*panel.Loops.Item(2));
  // Normalise(1) visits loop 1 only and reports four changes for its slot: zone 0 to 1, action 5
  // to 2, band 9, and level 0 to 4.
  EXPECT_EQ(4u, panel.Normalise(1).size());
  EXPECT_EQ(loop2, DumpLoop(*panel.Loops.Item(2)));
  EXPECT_EQ(1, panel.Loops.Item(1)->Item(9)->Zone);
}

TEST(NormaliseModel, VisitsEmptySlotsAndOnboardOutputsButNotThePeripheralLoop) {
  TLYPanel panel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  // Address 126 holds no device, yet its zone 0 is still raised to 1.
  panel.Loops.Item(1)->Item(126)->Zone = 0;  // empty slot
  panel.OnboardOutputs.Item(4)->Level = 0;
  // The peripheral slot gets the same kinds of faults, which Normalise must leave alone.
  TAddressSlot& per = *panel.PeripheralLoop.Item(1);
  per.Set(1, 1, 4, 1, 1, false, false);
  per.Zone = 0;
  per.InputPoints.Item(1)->SensBand = 0;
  per.OutputPoints.Item(1)->Level = 0;
  const std::string peripheralBefore = DumpLoop(panel.PeripheralLoop);
  // Exactly two entries, the empty slot's zone and onboard output 4's level; nothing comes from
  // the peripheral loop.
  EXPECT_EQ(2u, panel.Normalise().size());
  EXPECT_EQ(1, panel.Loops.Item(1)->Item(126)->Zone);
  EXPECT_EQ(4, panel.OnboardOutputs.Item(4)->Level);
  EXPECT_EQ(peripheralBefore, DumpLoop(panel.PeripheralLoop));
  // A consistent model is a fixed point.
  const std::string once = DumpPanel(panel);
  panel.Normalise();
  EXPECT_EQ(once, DumpPanel(panel));
}
