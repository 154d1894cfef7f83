// The tables shipped beside the executable: the catalogue holds the device types the
// editors, the transfer and the file conversions need; the report and contact tables
// and the ini file are in place.
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "IniReader.h"
#include "Table.h"
#include "TableSchemas.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

namespace {

struct Device {
  quint32 dbref;
  int oldDBRef, inputs, outputs, pre, fire, minAV, maxAV, offset;
  bool expandable, canBS;
  int proto() const { return int(dbref >> 26) & 15; }
  int family() const { return int(dbref >> 19) & 7; }
  int base() const { return int(dbref >> 14) & 31; }
  int raw() const { return int(dbref >> 6) & 255; }
  int spec() const { return int(dbref) & 63; }
};

class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempProgramFolder folder;
    folder.CopyShippedFiles();
    TTable t(TableSchemas::SupportedDevices());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      auto i = [&](const char* f) { return t.FieldByName(f).AsInteger(); };
      devices.push_back({quint32(i("DBRef")), i("OldDBRef"), i("Inputs"), i("Outputs"), i("Pre"), i("Fire"),
                         i("MinAV"), i("MaxAV"), i("ConvertOffset612to614"),
                         t.FieldByName("Expandable").AsBoolean(), t.FieldByName("CanBS").AsBoolean()});
    }
  }
  static int Count(const std::function<bool(const Device&)>& match) {
    return int(std::count_if(devices.begin(), devices.end(), match));
  }
  static bool Has(quint32 dbref) { return Count([&](const Device& d) { return d.dbref == dbref; }) > 0; }
  static inline std::vector<Device> devices;
};

struct KindCase {
  const char* name;
  std::function<bool(const Device&)> match;
};

const KindCase kKinds[] = {
    {"Optical", [](const Device& d) { return d.base() == 6 && d.inputs == 1; }},
    {"Heat", [](const Device& d) { return d.base() == 7 && d.inputs == 1; }},
    {"CallPoint", [](const Device& d) { return d.base() == 8 && d.inputs == 1; }},
    {"SounderWithBaseSounder", [](const Device& d) { return d.base() == 2 && d.outputs == 1 && d.canBS; }},
    {"InputOutput2x2", [](const Device& d) { return d.base() == 3 && d.inputs == 2 && d.outputs == 2; }},
    {"Relay", [](const Device& d) { return d.base() == 9 && d.inputs == 0 && d.outputs == 1; }},
    {"MultiInputExpandable", [](const Device& d) { return d.inputs > 1 && d.expandable; }},
};

// The DBRef protocol codes of the loops: Apollo, Hochiki, Nittan, protocol 5 variants
// Maltrex and Kestova (5), Tovan (6), Brennic (8).
const int kProtocolCodes[] = {0, 2, 3, 5, 6, 8};

TEST_F(ShippedTables, EveryLoopProtocolHasEveryDeviceKind) {
  for (int proto : kProtocolCodes)
    for (const KindCase& k : kKinds)
      EXPECT_GE(Count([&](const Device& d) { return d.proto() == proto && k.match(d); }), 1)
          << "protocol code " << proto << " lacks " << k.name;
}

TEST_F(ShippedTables, HoldsTheSpecialTypesThatTheProgramRelies) {
  const KindCase special[] = {
      {"ApolloFamily3SounderWithSpecification",
       [](const Device& d) { return d.proto() == 0 && d.base() == 2 && d.family() == 3 && d.spec() != 0; }},
      {"Protocol5Family2SounderWithSpecification",
       [](const Device& d) { return (d.proto() == 5 || d.proto() == 6 || d.proto() == 8) && d.base() == 2 &&
                                    d.family() == 2 && d.spec() != 0; }},
      {"HochikiRaw65TwoOutputs",
       [](const Device& d) { return d.proto() == 2 && d.base() == 2 && d.raw() == 65 && d.outputs == 2; }},
      {"HochikiMultiSensor", [](const Device& d) { return d.proto() == 2 && d.base() == 18; }},
      {"OldDBRef", [](const Device& d) { return d.oldDBRef != 0; }},
      {"ConvertOffset", [](const Device& d) { return d.offset != 0; }},
  };
  for (const KindCase& k : special) EXPECT_GE(Count(k.match), 1) << k.name;
  // Unknown Hochiki types fall back to raw type 240 of their base type.
  for (int base : {2, 3, 6, 7, 8, 9, 18})
    EXPECT_EQ(Count([&](const Device& d) {
                return d.proto() == 2 && d.raw() == 240 && d.spec() == 0 && d.base() == base;
              }), 1) << "generic Hochiki base " << base;
  // One type of each peripheral module, with raw type 0: the type a module received
  // from a panel gets.
  for (int base = 11; base <= 17; ++base)
    EXPECT_EQ(Count([&](const Device& d) {
                return d.dbref >= 0x3C000000 && d.dbref <= 0x3C100000 && d.base() == base && d.raw() == 0 &&
                       d.family() == 0 && d.spec() == 0;
              }), 1) << "peripheral module base " << base;
  // The ancillary base sounders that the calculator export counts.
  EXPECT_TRUE(Has(32894));
  EXPECT_TRUE(Has(0x08009780));
}

// A received device is typed from what the panel reports: the family only where the
// panel reports one, no specification bits, and no raw type on the peripheral loop. Every
// catalogued type must be reachable that way, or a received device would be unknown.
TEST_F(ShippedTables, EveryTypeIsOneAPanelCanReportBack) {
  for (const Device& d : devices) {
    const QString what = QStringLiteral("%1 protocol %2 family %3 base %4 raw %5 spec %6")
                             .arg(d.dbref, 0, 16).arg(d.proto()).arg(d.family()).arg(d.base()).arg(d.raw()).arg(d.spec());
    switch (d.proto()) {
      case 0: EXPECT_TRUE(d.family() == 0 || d.family() == 1 || d.family() == 3) << what.toStdString(); break;
      case 5: case 6: case 8:
        EXPECT_TRUE(d.family() == 0 || (d.family() == 2 && d.base() == 2)) << what.toStdString();
        break;
      case 15: EXPECT_TRUE(d.family() == 0 && d.raw() == 0) << what.toStdString(); break;
      default: EXPECT_EQ(d.family(), 0) << what.toStdString(); break;
    }
    if (d.spec() != 0) {
      EXPECT_TRUE(Has(d.dbref & ~0x3Fu)) << "no row without the specification: " << what.toStdString();
    }
  }
}

TEST_F(ShippedTables, ConversionFieldsPointAtTypesThatExist) {
  QSet<int> olds;
  for (const Device& d : devices) {
    if (d.oldDBRef) {
      EXPECT_FALSE(olds.contains(d.oldDBRef)) << "OldDBRef " << d.oldDBRef << " twice";
      olds.insert(d.oldDBRef);
    }
    if (d.offset) {
      EXPECT_TRUE(Has(d.dbref + quint32(d.offset))) << d.dbref << " + " << d.offset;
    }
  }
}

TEST_F(ShippedTables, SensorsHaveSensibleAnalogueLimits) {
  for (const Device& d : devices)
    if (d.base() == 6 || d.base() == 7 || d.base() == 18) {
      EXPECT_LT(d.minAV, d.pre) << d.dbref;
      EXPECT_LT(d.pre, d.fire) << d.dbref;
      EXPECT_LE(d.fire, d.maxAV) << d.dbref;
    }
}

TEST(ShippedFiles, ReportContactsAndIniAreInPlace) {
  TempProgramFolder folder;
  folder.CopyShippedFiles();
  TTable report(TableSchemas::Report());
  report.Open();
  ASSERT_EQ(report.RecordCount(), 255);
  int expected = 1;
  for (report.First(); !report.Eof(); report.Next()) EXPECT_EQ(report.FieldByName("Index").AsInteger(), expected++);

  TTable contacts(TableSchemas::ContactDetails());
  contacts.Open();
  EXPECT_TRUE(contacts.IsEmpty());
  contacts.SetIndexName("SiteName");  // the contact dialog's order

  TTable catalogue(TableSchemas::SupportedDevices());
  catalogue.Open();
  catalogue.SetIndexName("DBRef");
  EXPECT_TRUE(catalogue.FindKey({623425}));

  IniReader ini(folder.File("ostle6.ini"));
  ASSERT_TRUE(ini.Loaded());
  EXPECT_FALSE(ini.Value("registry", "product").isEmpty());
  EXPECT_FALSE(ini.Value("registry", "prod_name").isEmpty());
  EXPECT_FALSE(ini.Value("registry", "version_no").isEmpty());
  EXPECT_TRUE(ini.HasSection("remote settings"));
}

}  // namespace
