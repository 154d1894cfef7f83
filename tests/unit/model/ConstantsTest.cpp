/*
 * Pins the constant tables that other code reads by position. These are the loop protocol rows in
 * table order with protocol, variant and top address; the three panel types; the eight zonal mode
 * names; and fixed texts. A change to any row's order, count or value fails here first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Constants.h"

// The protocol table in its order, with the rows the rest of the program names.
TEST(ConstantTables, LoopProtocolRowsInTableOrder) {
  struct Row { const char* name; uint8_t protocol, variant, maxAddress; };
  const Row expected[] = {
      {"Apollo", 0, 0, 126},  {"Hakuto", 1, 0, 126},  {"Hochiki", 2, 0, 127},
      {"Nittan", 3, 0, 127},  {"Kilsen", 4, 0, 199},  {"Maltrex", 5, 0, 199},
      {"Tovan", 5, 1, 199},   {"Kestova", 5, 2, 199}, {"Brennic", 5, 3, 199},
      {"Peripheral", 6, 0, 126}};
  // The count is checked before the loop so that a shorter table cannot be indexed past its end.
  ASSERT_EQ(std::size(expected), LoopProtocols::All.size());
  for (size_t i = 0; i < LoopProtocols::All.size(); ++i) {
    // Tags each failure with the row's name, since the rows are otherwise told apart only by their
    // index.
    SCOPED_TRACE(expected[i].name);
    const TLpProtocolDetails& r = LoopProtocols::All[i];
    EXPECT_STREQ(expected[i].name, r.Name);
    EXPECT_EQ(expected[i].protocol, r.Protocol);
    EXPECT_EQ(expected[i].variant, r.Variant);
    EXPECT_EQ(expected[i].maxAddress, r.MaxAddress);
  }
}

TEST(ConstantTables, PanelTypesDifferOnlyInLoopsAndOnboardOutputs) {
  struct Row { uint8_t loops; const char* outputs; };
  // The three panel types differ only in loop count and onboard outputs; zones, sequences, causes
  // per sequence and ringing patterns are the same for all.
  const Row expected[] = {{1, "RRSS"}, {2, "RRSS"}, {5, "RRSSSS"}};
  ASSERT_EQ(3u, PanelTypes::All.size());
  for (size_t i = 0; i < 3; ++i) {
    const TPanelCapabilities& c = PanelTypes::All[i];
    EXPECT_EQ(expected[i].loops, c.Loops);
    EXPECT_STREQ(expected[i].outputs, c.OnboardOutputs);
    EXPECT_EQ(200, c.Zones);
    EXPECT_EQ(60, c.LogicSequences);
    EXPECT_EQ(10, c.CausesPerSequence);
    EXPECT_EQ(200, c.RingingPatterns);
  }
}

TEST(ConstantTables, ZonalModeNamesAndFixedTexts) {
  // The size assertion comes first so that the indexed checks below cannot read past the names.
  ASSERT_EQ(8u, ZonalModeNames.size());  // no mode name beyond index 7
  EXPECT_STREQ("ON", ZonalModeNames[0]);
  EXPECT_STREQ("OFF", ZonalModeNames[1]);
  EXPECT_STREQ("DOUBLE KNOCK", ZonalModeNames[2]);
  EXPECT_STREQ("ZONE DELAY", ZonalModeNames[3]);
  EXPECT_STREQ("OFF/ON -> ON", ZonalModeNames[4]);
  EXPECT_STREQ("PULSE -> ON", ZonalModeNames[5]);
  EXPECT_STREQ("OFF/PULSE -> ON", ZonalModeNames[6]);
  EXPECT_STREQ("PULSE/ON -> ON", ZonalModeNames[7]);
  EXPECT_STREQ("Ancillary Base Sounder", AncillaryBaseSounderName);
  EXPECT_STREQ("Ancillary LED", AncillaryLedName);
  EXPECT_STREQ("..\\Draymar Calculator\\DRY.exe", CalculatorPath);
}
