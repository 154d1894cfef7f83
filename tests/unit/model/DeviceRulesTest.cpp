/*
 * Tests the placement rule for device base types on a loop, which base types count as sensors, how
 * a sensitivity band is normalised, and the two conversions between threshold bytes and levels for
 * base types 18 and 20. Each placement case builds a TLoop from a protocol row and passes it to
 * CheckDevicePlacement, which answers yes or no and writes a refusal text. The level tests check
 * both sides of every boundary, the fallbacks for out-of-range levels, and that a level converted
 * to a threshold and back comes out unchanged.
 */
#include <gtest/gtest.h>

#include "DeviceRules.h"
#include "classLoopDevices.h"

// The row is the protocol's details that TLoop is built from; the base type and address are the
// device being placed.
struct PlacementCase {
  const char* name;
  TLpProtocolDetails row;
  uint8_t baseType;
  int address;
  bool allowed;
  const char* message;  // after the call; it starts as "untouched"
};
// gtest uses this PrintTo to show a failing parameter by its name rather than as a byte dump of
// the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, AllowsOrRefusesWithTheRuleText) {
  const PlacementCase& c = GetParam();
  TLoop loop(c.row);
  AnsiString message = "untouched";
  // When the placement is allowed, message keeps its "untouched" start value. Only a refusal
  // overwrites it with the rule's text.
  EXPECT_EQ(c.allowed, CheckDevicePlacement(loop, c.baseType, c.address, message));
  EXPECT_EQ(AnsiString(c.message), message);
}

constexpr const char* kSensors = "You can only insert sensors at addresses 1 - 99";
constexpr const char* kModules = "You can only insert modules at addresses 101 - 199";

// For Tovan, Brennic, Maltrex and Kestova, sensor base types (6, 10, 20) are allowed only at 1–99
// and other base types (9, 8, 3, even 0) only at 101–199; address 100 is refused either way. A
// sensor outside 1–99 gets the sensor text even at a module address such as 101. Apollo, Nittan,
// Kilsen and the peripheral loop accept the cases here at any address.
const PlacementCase kPlacementCases[] = {
    {"TovanOptAt1", LoopProtocols::Tovan, 6, 1, true, "untouched"},
    {"TovanOptAt99", LoopProtocols::Tovan, 6, 99, true, "untouched"},
    {"TovanOptAt100", LoopProtocols::Tovan, 6, 100, false, kSensors},
    {"BrennicOptAt100", LoopProtocols::Brennic, 6, 100, false, kSensors},
    {"MaltrexLsrAt199", LoopProtocols::Maltrex, 20, 199, false, kSensors},
    {"KestovaOthAt101", LoopProtocols::Kestova, 10, 101, false, kSensors},
    {"TovanRelayAt100", LoopProtocols::Tovan, 9, 100, false, kModules},
    {"TovanRelayAt101", LoopProtocols::Tovan, 9, 101, true, "untouched"},
    {"MaltrexCallPointAt99", LoopProtocols::Maltrex, 8, 99, false, kModules},
    {"MaltrexIoAt199", LoopProtocols::Maltrex, 3, 199, true, "untouched"},
    {"MaltrexEmptyTypeAt100", LoopProtocols::Maltrex, 0, 100, false, kModules},
    {"ApolloOptAt126", LoopProtocols::Apollo, 6, 126, true, "untouched"},
    {"ApolloRelayAt1", LoopProtocols::Apollo, 9, 1, true, "untouched"},
    {"NittanTmpAt150", LoopProtocols::Nittan, 7, 150, true, "untouched"},
    {"KilsenOptAt150", LoopProtocols::Kilsen, 6, 150, true, "untouched"},
    {"PeripheralAnyAt100", LoopProtocols::Peripheral, 12, 100, true, "untouched"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Across the whole byte range, exactly six base types are sensors: 4, 6, 7, 10, 18 and 20.
TEST(DeviceRules, SensorBaseTypesAndSensBand) {
  for (int b = 0; b <= 255; ++b) {
    const bool sensor = b == 4 || b == 6 || b == 7 || b == 10 || b == 18 || b == 20;
    EXPECT_EQ(sensor, IsSensorBaseType(uint8_t(b))) << b;
  }
  // NormaliseSensBand changes its argument in place. It keeps 1–5 and turns 0 and anything above
  // 5, up to 255, into 3.
  const std::pair<uint8_t, uint8_t> bands[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                               {5, 5}, {6, 3}, {255, 3}};
  for (auto [in, out] : bands) {
    uint8_t b = in;
    NormaliseSensBand(b);
    EXPECT_EQ(out, b) << int(in);
  }
}

struct ThresholdCase {
  uint8_t baseType;
  uint8_t value;
  uint8_t level;
};

// Both sides of every boundary of both tables, and the ends of the byte range.
TEST(LevelRules, ThresholdToLevelAtEveryBoundary) {
  // Base 18 has six levels, whose lower bounds are 57, 71, 85, 100 and 115, with level 1 below 57.
  // Base 20 has nine levels, starting at 54 and rising by about 7 up to 104: 53 gives 1 and 54
  // gives 2. Everything above the last bound is the top level. Any other base type returns the
  // value unchanged.
  const ThresholdCase cases[] = {
      {18, 0, 1},   {18, 56, 1},  {18, 57, 2},  {18, 70, 2},   {18, 71, 3},  {18, 84, 3},
      {18, 85, 4},  {18, 99, 4},  {18, 100, 5}, {18, 114, 5},  {18, 115, 6}, {18, 255, 6},
      {20, 0, 1},   {20, 53, 1},  {20, 54, 2},  {20, 60, 2},   {20, 61, 3},  {20, 67, 3},
      {20, 68, 4},  {20, 74, 4},  {20, 75, 5},  {20, 81, 5},   {20, 82, 6},  {20, 88, 6},
      {20, 89, 7},  {20, 95, 7},  {20, 96, 8},  {20, 103, 8},  {20, 104, 9}, {20, 255, 9},
      {4, 0, 0},    {4, 57, 57},  {6, 255, 255}, {10, 104, 104}, {0, 3, 3},
  };
  for (const ThresholdCase& c : cases)
    EXPECT_EQ(c.level, ThresholdToLevel(c.baseType, c.value))
        << "base " << int(c.baseType) << " value " << int(c.value);
}

// Kind 0 gives the pre-alarm threshold and kind 1 gives one more: base 18 level 2 gives 57 and 58.
// A level outside the table falls back to level 4 (85) for base 18 and to level 5 (75) for base
// 20. Level 1 gives 44 or 46, both below the level-2 bound.
TEST(LevelRules, LevelToThresholdForBothKinds) {
  struct Case { uint8_t baseType, level, preAlarm; };
  const Case cases[] = {
      {18, 1, 44},  {18, 2, 57},  {18, 3, 71},  {18, 4, 85},  {18, 5, 100}, {18, 6, 115},
      {18, 0, 85},  {18, 7, 85},  {18, 255, 85},
      {20, 1, 46},  {20, 2, 54},  {20, 3, 61},  {20, 4, 68},  {20, 5, 75},  {20, 6, 82},
      {20, 7, 89},  {20, 8, 96},  {20, 9, 104}, {20, 0, 75},  {20, 10, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "base " << int(c.baseType) << " level " << int(c.level));
    EXPECT_EQ(c.preAlarm, LevelToThreshold(0, c.baseType, c.level));
    EXPECT_EQ(c.preAlarm + 1, LevelToThreshold(1, c.baseType, c.level));
  }
  // Other base types pass the level through, whatever the kind.
  for (uint8_t kind : {0, 1}) {
    EXPECT_EQ(3, LevelToThreshold(kind, 4, 3));
    EXPECT_EQ(0, LevelToThreshold(kind, 6, 0));
    EXPECT_EQ(200, LevelToThreshold(kind, 10, 200));
  }
}

// Kind 1's extra one still lands inside the same level. For example, base 18 level 1 gives 45,
// which is below 57, and base 20 level 8 gives 97, within 96–103.
TEST(LevelRules, LevelThresholdLevelRoundTripForBothKinds) {
  struct Kind { uint8_t baseType, levels; };
  for (Kind k : {Kind{18, 6}, Kind{20, 9}})
    for (uint8_t kind : {0, 1})
      for (uint8_t level = 1; level <= k.levels; ++level)
        EXPECT_EQ(level, ThresholdToLevel(k.baseType, LevelToThreshold(kind, k.baseType, level)))
            << "base " << int(k.baseType) << " kind " << int(kind) << " level " << int(level);
}
