// The battery-calculator export: what is counted per loop and type, and the XML file
// byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CalculatorExport.h"
#include "Constants.h"
#include "FileFixtures.h"
#include "classTPanel.h"

namespace {

const uint32_t kOptical = MakeDBRef(0, 1, 6, 10, 0);
const uint32_t kSounderBaseSensor = MakeDBRef(0, 1, 6, 30, 0);  // BSFitted in the catalogue
const uint32_t kZoneMonitor = MakeDBRef(0, 1, 5, 16, 0);
const uint32_t kHochikiOptical = MakeDBRef(2, 1, 6, 40, 0);
const uint32_t kHochikiSounder = MakeDBRef(2, 1, 2, 43, 0);

// The catalogue of the test: every type named by its number, one type base-sounder fitted.
TCalculatorCatalogue Catalogue() {
  return {[](uint32_t dbref) { return AnsiString("type ") + QByteArray::number(dbref); },
          [](uint32_t dbref) { return dbref == kSounderBaseSensor; }};
}

// BaseType defaults to 6, the value the sensors of these tests use.
void Place(TLYPanel& panel, int loop, int address, uint32_t dbref, uint8_t baseType = 6) {
  TAddressSlot* slot = panel.Loops.Item(loop)->Item(address);
  slot->DBRef = dbref;
  slot->BaseType = baseType;
}

// Ends every line, the last one too, with CR LF, as in the file.
QByteArray Lines(const QList<QByteArray>& lines) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + "\r\n";
  return out;
}

// Compares the whole XML, covering escaping, the conversion of Latin-1 text to UTF-8, counting per
// type, and expanded devices.
TEST(CalculatorExport, ApolloFileByteForByte) {
  TLYPanel panel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  panel.Settings.ProjectNumber = "P-1";
  // Each of the five XML special characters must come out as its entity.
  panel.Settings.ProjectName = "O'Brien <&> \"Site\"";
  panel.Settings.ServicePhoneNo = "0123";
  panel.Settings.SiteLocation = "Caf\xe9";  // Latin-1
  for (int a : {1, 2, 3}) Place(panel, 1, a, kOptical);
  Place(panel, 1, 10, kSounderBaseSensor);
  Place(panel, 1, 11, kSounderBaseSensor);
  // An expanded device counts once: its further addresses hold the marker.
  Place(panel, 1, 20, kZoneMonitor, 5);
  // The zone monitor at 20 is expanded; addresses 21 to 23 hold the marker and must not add to its
  // count of 1.
  panel.Loops.Item(1)->Item(20)->Expanded = true;
  for (int a : {21, 22, 23}) panel.Loops.Item(1)->Item(a)->DBRef = TDevice::EXPANDED_SLOT;

  const QByteArray xml = CalculatorXml(panel, CountCalculatorDevices(panel, Catalogue()));
  // The two base-sounder fitted sensors give an extra row of quantity 2 besides their own type's
  // row; rows appear in the order the counter gives them.
  const QByteArray expected = Lines({
      "<?xml version='1.0'?>",
      "<dry>",
      "  <file version='1.0' language='0'/>",
      "  <panel>",
      "    <general project='P-1' name='O&apos;Brien &lt;&amp;&gt; &quot;Site&quot;' "
      "servicephoneno='0123' location='Caf\xc3\xa9'/>",
      "    <settings source='LY-KV' panel='1' protocol='0' numofloops='2' BrennicSupport='1'/>",
      "    <loopdata>",
      "      <loop id='1'>",
      "        <device dbref='32894' qty='2'/>",
      "        <device dbref='" + QByteArray::number(kZoneMonitor) + "' qty='1'/>",
      "        <device dbref='" + QByteArray::number(kOptical) + "' qty='3'/>",
      "        <device dbref='" + QByteArray::number(kSounderBaseSensor) + "' qty='2'/>",
      "      </loop>",
      "      <loop id='2'>",
      "      </loop>",
      "    </loopdata>",
      "  </panel>",
      "</dry>",
  });
  EXPECT_EQ(xml.toStdString(), expected.toStdString());
}

// A Hochiki detector with the base sounder flag and one output is counted again under
// HochikiBaseSounderDBRef plus its output level.
TEST(CalculatorExport, HochikiBaseSounderRowsFollowTheSounderVolume) {
  TLYPanel panel(PanelTypes::OneLoop, LoopProtocols::Hochiki);
  // A detector with a base sounder: counted again as the sounder of its volume.
  Place(panel, 1, 1, kHochikiOptical, 6);
  TAddressSlot* detector = panel.Loops.Item(1)->Item(1);
  detector->BaseSounder = true;
  // One output at level 5 names the sounder row HochikiBaseSounderDBRef + 5.
  detector->OutputPoints.Reset(1);
  detector->OutputPoints.Item(1)->Level = 5;
  // A sounder (base type 2) with the flag and a single output: no extra row.
  Place(panel, 1, 2, kHochikiSounder, 2);
  panel.Loops.Item(1)->Item(2)->BaseSounder = true;
  panel.Loops.Item(1)->Item(2)->OutputPoints.Reset(1);
  // The flag without any output has no volume to name its sounder by: no extra row.
  Place(panel, 1, 3, kHochikiOptical, 6);
  panel.Loops.Item(1)->Item(3)->BaseSounder = true;
  panel.Loops.Item(1)->Item(3)->OutputPoints.Reset(0);

  const QList<TCalculatorCount> rows = CountCalculatorDevices(panel, Catalogue()).RowsOfLoop(1);
  ASSERT_EQ(rows.size(), 3);
  // The extra row comes first and is named through the catalogue like any other type.
  EXPECT_EQ(rows[0].DBRef, HochikiBaseSounderDBRef + 5);
  EXPECT_EQ(rows[0].Qty, 1);
  EXPECT_EQ(rows[0].DeviceText, AnsiString("type ") + QByteArray::number(HochikiBaseSounderDBRef + 5));
  EXPECT_EQ(rows[1].DBRef, kHochikiSounder);
  EXPECT_EQ(rows[1].Qty, 1);
  // The two opticals at addresses 1 and 3 share one row.
  EXPECT_EQ(rows[2].DBRef, kHochikiOptical);
  EXPECT_EQ(rows[2].Qty, 2);
}

// A protocol row of the table, the code the file gives it, and a name for the test case.
struct ProtocolCode {
  const char* name;
  TLpProtocolDetails row;
  const char* code;
};

class CalculatorProtocolCode : public ::testing::TestWithParam<ProtocolCode> {};

TEST_P(CalculatorProtocolCode, IsProtocolPlusVariant) {
  TLYPanel panel(PanelTypes::FiveLoop, GetParam().row);
  const QByteArray xml = CalculatorXml(panel, CountCalculatorDevices(panel, Catalogue()));
  EXPECT_TRUE(xml.contains("protocol='" + QByteArray(GetParam().code) + "' numofloops='5'")) << xml.toStdString();
  // Every loop has its element, empty or not; the peripheral loop has none.
  EXPECT_TRUE(xml.contains("      <loop id='5'>\r\n      </loop>\r\n    </loopdata>"));
  EXPECT_FALSE(xml.contains("<loop id='6'>"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculatorProtocolCode,
                         ::testing::Values(ProtocolCode{"Apollo", LoopProtocols::Apollo, "0"},
                                           ProtocolCode{"Hochiki", LoopProtocols::Hochiki, "2"},
                                           ProtocolCode{"Nittan", LoopProtocols::Nittan, "3"},
                                           ProtocolCode{"Maltrex", LoopProtocols::Maltrex, "5"},
                                           ProtocolCode{"Tovan", LoopProtocols::Tovan, "6"},
                                           ProtocolCode{"Brennic", LoopProtocols::Brennic, "8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shorter second write must replace the first file whole, leaving no tail of the longer one; a
// folder that does not exist gives false and an error text.
TEST(CalculatorExport, WritingReplacesTheOldFileAndReportsAFolderThatIsGone) {
  QTemporaryDir dir;
  const QString path = dir.filePath(CalculatorExportFileName);
  QString error;
  ASSERT_TRUE(WriteCalculatorFile(path, "first run, longer than the second\r\n", error));
  ASSERT_TRUE(WriteCalculatorFile(path, "second\r\n", error));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "second\r\n");

  // The subfolder "gone" was never created.
  EXPECT_FALSE(WriteCalculatorFile(dir.filePath("gone/" + QString(CalculatorExportFileName)), "x", error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
