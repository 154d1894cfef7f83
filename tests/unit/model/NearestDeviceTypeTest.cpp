// The catalogued type a device read back from a panel is taken as, and the input it
// starts with before the point record's values.
#include <gtest/gtest.h>

#include "DeviceLookups.h"
#include "DeviceRef.h"
#include "NearestDeviceType.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "classLoopDevices.h"

namespace {

// A catalogue of the kinds of row the rule chooses among.
const uint32_t kXp95Optical = DeviceRef(0, 1, 6, 10);
const uint32_t kSounderBase = DeviceRef(0, 0, 2, 1);
const uint32_t kSounderBaseCounted = DeviceRef(0, 0, 2, 1, 62);
const uint32_t kFamily3Sounder = DeviceRef(0, 3, 2, 31, 1);  // catalogued with its specification only
const uint32_t kMk1 = DeviceRef(0, 1, 6, 13);
const uint32_t kMk2 = DeviceRef(0, 1, 6, 13, 1);
const uint32_t kXp90Mk = DeviceRef(0, 0, 6, 13, 2);
const uint32_t kMaltrexSounder = DeviceRef(5, 0, 2, 83);
const uint32_t kMaltrexIoUnit = DeviceRef(5, 0, 3, 84);
const uint32_t kMaltrexRelay = DeviceRef(5, 0, 9, 85);
const uint32_t kTovanIoUnit = DeviceRef(6, 0, 3, 84);
const QList<uint32_t> kCatalogue{kXp95Optical, kSounderBaseCounted, kSounderBase, kFamily3Sounder, kMk2,
                                 kXp90Mk,      kMk1,                kMaltrexSounder, kMaltrexIoUnit,
                                 kMaltrexRelay, kTovanIoUnit};

struct NearestCase {
  const char* name;
  uint32_t received;     // as the receive built it from the panel's report
  uint8_t reportedBase;  // the base type in the record
  uint32_t taken;
};
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class NearestType : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestType, IsTheCataloguedTypeOfTheSameBaseAndRawType) {
  const NearestCase& c = GetParam();
  EXPECT_EQ(NearestCataloguedType(kCatalogue, c.received, c.reportedBase), c.taken)
      << std::hex << c.received << " gave " << NearestCataloguedType(kCatalogue, c.received, c.reportedBase);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, NearestType,
    ::testing::Values(
        NearestCase{"CataloguedStays", kXp95Optical, 6, kXp95Optical},
        NearestCase{"NoDeviceStays", 0, 0, 0},
        NearestCase{"ExpandedAddressStays", 0x3FFFFFFF, 0, 0x3FFFFFFF},
        // Bits 5 and 6 clear: family 0, which no optical of that raw type is catalogued as.
        NearestCase{"ApolloWithoutFamilyBits", DeviceRef(0, 0, 6, 10), 6, kXp95Optical},
        // A sounder base with its base sounder from software 826: specification 1.
        NearestCase{"ApolloSounderBaseWithItsBaseSounder", DeviceRef(0, 0, 2, 1, 1), 2, kSounderBase},
        NearestCase{"SpecificationNotCatalogued", DeviceRef(0, 3, 2, 31), 2, kFamily3Sounder},
        // Its own family first, then a type without specification bits, then table order.
        NearestCase{"OwnFamilyFirst", DeviceRef(0, 0, 6, 13), 6, kXp90Mk},
        NearestCase{"WithoutSpecificationFirst", DeviceRef(0, 1, 6, 13, 5), 6, kMk1},
        NearestCase{"Protocol5SounderReportedAsASounderBase", DeviceRef(5, 2, 2, 83), 2, kMaltrexSounder},
        // An old protocol-5 panel's I/O unit, read as a relay: the I/O unit it reported.
        NearestCase{"OldProtocol5IoUnitReadAsRelay", DeviceRef(5, 0, 9, 84), 3, kMaltrexIoUnit},
        NearestCase{"OldProtocol5RelayStaysRelay", kMaltrexRelay, 3, kMaltrexRelay},
        NearestCase{"AnotherVariantsTypeIsNotTaken", DeviceRef(8, 0, 9, 84), 3, DeviceRef(8, 0, 9, 84)},
        NearestCase{"UnknownRawTypeStays", DeviceRef(0, 1, 6, 99), 6, DeviceRef(0, 1, 6, 99)}),
    [](const auto& info) { return std::string(info.param.name); });

// The catalogue table: the rule reads its DBRefs and leaves its cursor alone; what a
// received input starts with comes from the type's row.
class ReceivedTypeCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue.CreateTable();
    catalogue.Open();
  }
  void Add(uint32_t dbref, int pre, int fire) {
    catalogue.Append();
    catalogue.FieldByName("DBRef").SetAsInteger(static_cast<int32_t>(dbref));
    catalogue.FieldByName("PartNo").SetAsString("OS-X");
    catalogue.FieldByName("Name").SetAsString("Type");
    catalogue.FieldByName("Inputs").SetAsInteger(8);
    catalogue.FieldByName("Pre").SetAsInteger(pre);
    catalogue.FieldByName("Fire").SetAsInteger(fire);
    catalogue.Post();
  }
  TempProgramFolder folder;
  TTable catalogue{TableSchemas::SupportedDevices()};
};

TEST_F(ReceivedTypeCatalogue, TableRuleLeavesTheCursor) {
  Add(kMaltrexIoUnit, 0, 0);
  Add(kMaltrexRelay, 0, 0);
  Add(kXp95Optical, 0, 0);
  catalogue.SetRecNo(2);
  EXPECT_EQ(NearestCataloguedType(catalogue, DeviceRef(5, 0, 9, 84), 3), kMaltrexIoUnit);
  EXPECT_EQ(NearestCataloguedType(catalogue, DeviceRef(0, 0, 6, 10), 6), kXp95Optical);
  EXPECT_EQ(catalogue.RecNo(), 2);
}

// The record carries the levels and band of input 1 only: the later inputs are as the
// loop editor places them, with the type's levels and its band where it has one; a
// type without a band has none, band 0.
TEST_F(ReceivedTypeCatalogue, ReceivedInputsTakeTheTypesLevelsAndOnlyABandOfItsOwn) {
  const uint32_t module = DeviceRef(15, 0, 15, 0);
  const uint32_t multiSensor = DeviceRef(2, 0, 18, 47);
  const uint32_t family3Optical = DeviceRef(0, 3, 6, 32);
  Add(module, 25, 40);
  Add(multiSensor, 57, 85);
  Add(family3Optical, 45, 55);

  const auto moduleInput = CatalogueInputPoint(catalogue, module);
  ASSERT_TRUE(moduleInput);
  EXPECT_EQ(moduleInput->Action, 1);  // the type's default action, "Fault Warning"
  EXPECT_EQ(moduleInput->PreAlarmLevel, 25);
  EXPECT_EQ(moduleInput->AlarmLevel, 40);
  EXPECT_FALSE(moduleInput->HasSensBand);
  EXPECT_EQ(moduleInput->SensBand, 0);

  const auto multi = CatalogueInputPoint(catalogue, multiSensor);
  ASSERT_TRUE(multi);
  EXPECT_TRUE(multi->HasSensBand);
  EXPECT_EQ(multi->SensBand, 0);
  EXPECT_EQ(multi->AlarmLevel, 85);
  const auto optical = CatalogueInputPoint(catalogue, family3Optical | 4);  // listed without its specification
  ASSERT_TRUE(optical);
  EXPECT_TRUE(optical->HasSensBand);
  EXPECT_EQ(optical->SensBand, 3);

  EXPECT_FALSE(CatalogueInputPoint(catalogue, DeviceRef(0, 1, 6, 99)));
}

}  // namespace
