// The device types a loop offers and what each allows: the DBRef range per protocol and
// variant, the family groups with their separators, the lookup of a DBRef (exact, with
// its specification bits masked, reserved, unknown), the defaults of a new device, Clamp.
#include <gtest/gtest.h>

#include "DeviceCapabilities.h"
#include "DeviceRef.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"

namespace {

// The name doubles as the gtest parameter name through the generator below, so it must be unique
// in the suite and made only of letters, digits and underscores.
struct ClampCase {
  const char* name;
  uint8_t value, low, high, expected;
};
class ClampTest : public ::testing::TestWithParam<ClampCase> {};
// The low bound is tested before the high one, which only shows when the bounds cross: with low 10
// and high 3, the value 5 is below 10 and gives 10, while 20 passes the low test and is cut to 3.
// Testing high first would give 3 for both.
TEST_P(ClampTest, LowIsTestedFirst) {
  const ClampCase& c = GetParam();
  EXPECT_EQ(Clamp(c.value, c.low, c.high), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Values, ClampTest,
                         ::testing::Values(ClampCase{"Above", 150, 0, 99, 99}, ClampCase{"Inside", 50, 0, 99, 50},
                                           ClampCase{"Below", 0, 1, 99, 1}, ClampCase{"CrossedBounds", 5, 10, 3, 10},
                                           ClampCase{"CrossedBoundsAbove", 20, 10, 3, 3}),
                         [](const auto& info) { return info.param.name; });

struct DBRefRangeCase {
  const char* name;
  uint8_t protocol, variant;
  uint32_t low, high;
};
class DBRefRangeTest : public ::testing::TestWithParam<DBRefRangeCase> {};
TEST_P(DBRefRangeTest, ByProtocolAndVariant) {
  const DBRefRangeCase& c = GetParam();
  const TDBRefRange r = GetDBRefRange(c.protocol, c.variant);
  EXPECT_EQ(r.Low, c.low);
  EXPECT_EQ(r.High, c.high);
}
// Protocol 5 is the only one here whose range depends on the variant: variants 0 and 2 share
// 0x14000000–0x17FFFFFF, and variants 1 and 3 each get their own block. Protocols 1, 4 and 6 all
// map to the same narrow 0x3C000000–0x3C100000 range, so the range alone cannot tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Protocols, DBRefRangeTest,
    ::testing::Values(DBRefRangeCase{"Apollo", 0, 0, 0x1, 0x3FFFFFF},
                      DBRefRangeCase{"Hochiki", 2, 0, 0x8000000, 0xBFFFFFF},
                      DBRefRangeCase{"Nittan", 3, 0, 0xC000000, 0xFFFFFFF},
                      DBRefRangeCase{"Maltrex", 5, 0, 0x14000000, 0x17FFFFFF},
                      DBRefRangeCase{"Tovan", 5, 1, 0x18000000, 0x1BFFFFFF},
                      DBRefRangeCase{"Kestova", 5, 2, 0x14000000, 0x17FFFFFF},
                      DBRefRangeCase{"Brennic", 5, 3, 0x20000000, 0x23FFFFFF},
                      DBRefRangeCase{"Hakuto", 1, 0, 0x3C000000, 0x3C100000},
                      DBRefRangeCase{"Kilsen", 4, 0, 0x3C000000, 0x3C100000},
                      DBRefRangeCase{"PeripheralLoop", 6, 0, 0x3C000000, 0x3C100000}),
    [](const auto& info) { return info.param.name; });

// A band of -1 is what DefaultSensBand returns for a type that has no band; any value from 0 up is
// the band a new device starts with.
struct DefaultsCase {
  const char* name;
  uint32_t dbref;
  uint8_t action;
  int band;
};
class NewDeviceDefaults : public ::testing::TestWithParam<DefaultsCase> {};
TEST_P(NewDeviceDefaults, ActionAndBand) {
  const DefaultsCase& c = GetParam();
  EXPECT_EQ(DefaultInputAction(c.dbref), c.action);
  EXPECT_EQ(DefaultSensBand(c.dbref), c.band);
}
// The band depends on protocol, family and base type together. An optical (base 6) gets band 3 in
// family 3 but none in family 1. Hochiki's multi (18) and other (10) start at band 0, while
// Nittan's multi gets none. The action is 0 for no device and relays, 1 for sounders, I/O and the
// peripheral module, 9 for call points and 2 for sensors.
INSTANTIATE_TEST_SUITE_P(
    Types, NewDeviceDefaults,
    ::testing::Values(DefaultsCase{"NoDevice", 0, 0, -1}, DefaultsCase{"Relay", DeviceRef(0, 1, 9), 0, -1},
                      DefaultsCase{"Sounder", DeviceRef(0, 1, 2), 1, -1},
                      DefaultsCase{"InputOutput", DeviceRef(2, 1, 3), 1, -1},
                      DefaultsCase{"PeripheralModule", DeviceRef(15, 0, 15), 1, -1},
                      DefaultsCase{"CallPoint", DeviceRef(0, 1, 8), 9, -1},
                      DefaultsCase{"ApolloFamily3Optical", DeviceRef(0, 3, 6), 2, 3},
                      DefaultsCase{"ApolloFamily1Optical", DeviceRef(0, 1, 6), 2, -1},
                      DefaultsCase{"HochikiMulti", DeviceRef(2, 1, 18), 2, 0},
                      DefaultsCase{"HochikiOther", DeviceRef(2, 1, 10), 2, 0},
                      DefaultsCase{"HochikiOptical", DeviceRef(2, 1, 6), 2, -1},
                      DefaultsCase{"NittanOther", DeviceRef(3, 1, 10), 2, 0},
                      DefaultsCase{"NittanMulti", DeviceRef(3, 1, 18), 2, -1}),
    [](const auto& info) { return info.param.name; });

// Unnamed or out-of-range base types fall back to "None". 21 and 31 lie past 20, the highest name
// checked here, and 0 is itself named "None".
TEST(BaseTypeNames, NamedTypesAndNone) {
  EXPECT_STREQ(BaseTypeName(0), "None");
  EXPECT_STREQ(BaseTypeName(3), "I/O");
  EXPECT_STREQ(BaseTypeName(11), "K-8xI/P");
  EXPECT_STREQ(BaseTypeName(20), "LSR");
  EXPECT_STREQ(BaseTypeName(21), "None");
  EXPECT_STREQ(BaseTypeName(31), "None");
}

// The result is tested both for truth and through ->, so it is empty when the type carries no
// level. That happens here for a family-1 sounder, for a protocol-2 sounder and for a non-sounder
// base (6). Otherwise the level comes from the specification through a table for each protocol.
// For protocol 0, a specification of 0 or one past the table gives 7. For protocol 8, both 36 and
// 40 give 3.
TEST(SounderDefaults, LevelFollowsTheSpecification) {
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(0, 3, 2, 1, 9))->Level, 2);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(0, 3, 2, 1, 9))->Mode, 14);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(0, 3, 2, 1, 20))->Level, 7);  // beyond the table
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(0, 3, 2, 1, 0))->Level, 7);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(5, 2, 2, 1, 0))->Level, 3);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(6, 2, 2, 1, 5))->Level, 2);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(8, 2, 2, 1, 36))->Level, 3);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(8, 2, 2, 1, 40))->Level, 3);
  EXPECT_EQ(DefaultSounderOutput(DeviceRef(5, 2, 2, 1, 1))->Mode, 16);
  EXPECT_FALSE(DefaultSounderOutput(DeviceRef(0, 1, 2, 1, 9)));  // family 1: level not in the type
  EXPECT_FALSE(DefaultSounderOutput(DeviceRef(2, 2, 2, 1, 1)));
  EXPECT_FALSE(DefaultSounderOutput(DeviceRef(0, 3, 6, 1, 9)));
}

// A catalogue of a few rows in a temporary program folder.
class DeviceTypeListTest : public ::testing::Test {
 protected:
  // Each test starts with a freshly created and opened table, because Add appends to it directly.
  void SetUp() override {
    catalogue.CreateTable();
    catalogue.Open();
  }
  // Pre, Fire, MinAV and MaxAV are fixed at 40, 55, 10 and 90, so values copied from a row are
  // easy to recognise in the capabilities. CanBS is true exactly when the row has outputs.
  void Add(uint32_t dbref, const char* partNo, const char* name, int inputs = 1, int outputs = 0) {
    catalogue.Append();
    catalogue.FieldByName("DBRef").SetAsInteger(static_cast<int32_t>(dbref));
    catalogue.FieldByName("PartNo").SetAsString(partNo);
    catalogue.FieldByName("Name").SetAsString(name);
    catalogue.FieldByName("Inputs").SetAsInteger(inputs);
    catalogue.FieldByName("Outputs").SetAsInteger(outputs);
    catalogue.FieldByName("Pre").SetAsInteger(40);
    catalogue.FieldByName("Fire").SetAsInteger(55);
    catalogue.FieldByName("MinAV").SetAsInteger(10);
    catalogue.FieldByName("MaxAV").SetAsInteger(90);
    catalogue.FieldByName("CanBS").SetAsBoolean(outputs > 0);
    catalogue.FieldByName("Silenceable").SetAsBoolean(true);
    catalogue.Post();
  }
  // Members are built in declaration order and destroyed in reverse. The temporary folder
  // therefore exists before the catalogue table is constructed and outlives it.
  TempProgramFolder folder;
  TTable catalogue{TableSchemas::SupportedDevices()};
  TDeviceTypeList list;
};

// Fill with protocol 0 leaves out the protocol-2 row H-6. It orders families from high to low (7,
// 5, 4). Within a family it sorts by part number without regard to case: "a-4" comes before "B-4",
// although 'B' precedes 'a' in ASCII. It puts a separator between families 5 and 4 but none
// between 7 and 5. The display text is the part number, a space and the name.
TEST_F(DeviceTypeListTest, FamiliesFromSevenDownSortedWithSeparatorsOnlyBetweenNeighbours) {
  Add(DeviceRef(0, 4, 6, 1), "B-4", "family four");
  Add(DeviceRef(0, 7, 6, 2), "z-7", "last by name");
  Add(DeviceRef(0, 5, 7, 3), "A-5", "family five");
  Add(DeviceRef(0, 7, 6, 4), "a-7", "first by name");
  Add(DeviceRef(2, 6, 6, 5), "H-6", "Hochiki, another protocol");
  Add(DeviceRef(0, 4, 8, 6), "a-4", "family four too");
  // Moving the cursor to row 3 before Fill lets the check after it show that Fill puts the cursor
  // back.
  catalogue.SetRecNo(3);

  list.Fill(catalogue, 0, 0);
  // The separator item's text is 100 dashes, and its capabilities compare equal to a
  // default-constructed TDeviceCapabilities.
  const QString separator(100, '-');
  EXPECT_EQ(list.Texts(), (QList<QString>{"a-7 first by name", "z-7 last by name", "A-5 family five", separator,
                                          "a-4 family four too", "B-4 family four"}));
  EXPECT_TRUE(list.At(3).IsSeparator());
  EXPECT_EQ(list.At(3).Capabilities, TDeviceCapabilities{});
  EXPECT_EQ(catalogue.RecNo(), 3) << "the catalogue's cursor stays where it was";

  // A second Fill replaces the earlier items rather than adding to them: only the protocol-2 row
  // remains.
  list.Fill(catalogue, 2, 0);
  EXPECT_EQ(list.Texts(), QList<QString>{"H-6 Hochiki, another protocol"});
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(DeviceTypeListTest, CapabilitiesOfARowAndTheLookupOfADBRef) {
  const uint32_t zone = DeviceRef(0, 3, 5, 16);
  const uint32_t optical = DeviceRef(0, 3, 6, 32);
  Add(zone, "OS-Z", "Zone Monitor", 4, 0);
  Add(optical, "OS-O", "Optical", 1, 1);
  list.Fill(catalogue, 0, 0);

  const TDeviceCapabilities o = list.Lookup(optical);
  EXPECT_EQ(o.DisplayText, "OS-O Optical");
  // Action 2 and band 3 match what DefaultInputAction and DefaultSensBand give for a family-3
  // optical above. Pre, MaxAV, Outputs, CanBS and Silenceable come from the row as Add wrote it.
  EXPECT_EQ(o.DefaultInputAction, 2);
  EXPECT_TRUE(o.HasSensBand);
  EXPECT_EQ(o.DefaultSensBand, 3);
  EXPECT_EQ(o.Pre, 40);
  EXPECT_EQ(o.MaxAV, 90);
  EXPECT_EQ(o.Outputs, 1);
  EXPECT_TRUE(o.CanBS);
  EXPECT_TRUE(o.Silenceable);
  EXPECT_TRUE(list.Lookup(zone).MultiInput);

  // Only the specification bits differ: the listed type's text, action and inputs; the rest 0.
  const TDeviceCapabilities masked = list.Lookup(zone | 5);
  // The result carries the catalogued DBRef without the specification bits, not the value that was
  // asked for.
  EXPECT_EQ(masked.DBRef, zone);
  EXPECT_EQ(masked.DisplayText, "OS-Z Zone Monitor");
  EXPECT_EQ(masked.Inputs, 4);
  EXPECT_TRUE(masked.MultiInput);
  EXPECT_EQ(masked.DefaultInputAction, 2);
  EXPECT_EQ(masked.Pre, 0);
  EXPECT_EQ(masked.MaxAV, 0);
  EXPECT_FALSE(masked.HasSensBand);

  // Zero and the reserved value get fixed entries that need no catalogue row; the reserved one has
  // one input and action 1. A DBRef that is neither catalogued nor special gives "<unknown
  // device>" with DBRef 0.
  EXPECT_EQ(list.Lookup(0).DisplayText, "<not used>");
  const TDeviceCapabilities reserved = list.Lookup(0x3FFFFFFF);
  EXPECT_EQ(reserved.DisplayText, "RESERVED Used by expanded address");
  EXPECT_EQ(reserved.Inputs, 1);
  EXPECT_EQ(reserved.DefaultInputAction, 1);
  const TDeviceCapabilities unknown = list.Lookup(DeviceRef(0, 3, 7, 99));
  EXPECT_EQ(unknown.DisplayText, "<unknown device>");
  EXPECT_EQ(unknown.DBRef, 0u);
}

}  // namespace
