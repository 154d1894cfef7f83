// Reading files back: the round trip, the header keys and every version.
#include <QFile>

#include "ConfigFile.h"
#include "DeviceTypeConversion.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "MessageScript.h"
#include "UsedPatterns.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

class ConfigFileRead : public FileTest {
 protected:
  // Loads bytes written to a temporary file.
  bool Load(const QByteArray& bytes) { return LoadConfigFile(WriteTemp("in.lyf", bytes)); }
  TAddressSlot& Slot(int loop, int address) {
    return loop == 0 ? *CurrentPanel->PeripheralLoop.Item(address)
                     : *CurrentPanel->Loops.Item(loop)->Item(address);
  }
};

TEST_F(ConfigFileRead, SaveLoadSaveOfAMaximalConfigurationIsIdentical) {
  auto original = BuildMaximalPanel();
  SetCurrentPanel(std::move(original));
  PanelType = 3;
  ProtocolId = 5;
  ProtocolVariant = 0;
  ProtocolName = "Maltrex";
  const QString first = TempPath("first.lyf"), second = TempPath("second.lyf");
  ASSERT_TRUE(SaveConfigFile(first));
  std::unique_ptr<TLYPanel> saved = TakeCurrentPanel();

  ASSERT_TRUE(LoadConfigFile(first));
  ASSERT_NE(CurrentPanel, nullptr);
  ExpectPanelsEqual(*saved, *CurrentPanel);
  EXPECT_EQ(PanelType, 5);
  EXPECT_EQ(ProtocolName, "Maltrex");
  EXPECT_EQ(MaxLoops, 5);
  EXPECT_EQ(UsedPatterns, TUsedPatterns({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_TRUE(SaveConfigFile(second));
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  EXPECT_GT(ReadAll(first).size(), 60000);
}

TEST_F(ConfigFileRead, HeaderKeysAsTheReaderTakesThem) {
  TFileSpec f;
  f.PanelType = "2Lp";
  f.OnboardOutputs = 4;
  f.Protocol = "5     ;Maltrex";
  QByteArray file = BuildFile(f);
  // A text that contains another key must not be taken for that key.
  file.replace("notes=first~second~", "notes=see protocol=2 and variant=3~");
  file.replace("project_name=Old site", "project_name=North;Annex");
  file.replace("site_location=Basement\n", "");  // missing: its default
  ASSERT_TRUE(Load(file));
  const auto& s = CurrentPanel->Settings;
  EXPECT_EQ(PanelType, 2);
  EXPECT_EQ(ProtocolId, 5);
  EXPECT_EQ(ProtocolVariant, 0);
  EXPECT_EQ(CurrentPanel->Loops.Count(), 2);
  EXPECT_EQ(s.Notes, "see protocol=2 and variant=3~");
  EXPECT_EQ(s.ProjectName, "North");  // a ";" ends the value
  EXPECT_EQ(s.ProjectNumber, "Old 1");
  EXPECT_EQ(s.SiteLocation, "unknown");
  EXPECT_EQ(s.NetworkAddress, 12);
  EXPECT_EQ(s.SoftwareVersion.Number, 814);
  EXPECT_EQ(s.SoftwareVersion.Letter, 'A');
}

TEST_F(ConfigFileRead, SoftwareVersionValues) {
  struct {
    const char* value;
    uint16_t number;
    char letter;
  } cases[] = {{"814-A", 814, 'A'}, {"Unknown", 0, 0}, {"12-C", 12, 'C'},
               {"1000-B", 1000, 'B'}, {"814-", 814, 0}, {"814", 814, 0}, {"0-A", 0, 0}};
  for (const auto& c : cases) {
    QByteArray file = BuildFile(TFileSpec{});
    file.replace("panel_software_ID=814-A", QByteArray("panel_software_ID=") + c.value);
    ASSERT_TRUE(Load(file)) << c.value;
    EXPECT_EQ(CurrentPanel->Settings.SoftwareVersion.Number, c.number) << c.value;
    EXPECT_EQ(CurrentPanel->Settings.SoftwareVersion.Letter, c.letter) << c.value;
  }
}

TEST_F(ConfigFileRead, DevicesCannotBeReadWithoutACatalogue) {
  SetDeviceCatalogue(nullptr);
  TFileSpec f;
  TDeviceRecordSpec d;
  d.HasDevice = true;
  d.Type = Cat::MaltrexOpt;
  d.Inputs = {{2, 0, 0, 3}};
  f.Devices = DeviceRecord(20, d);
  MessageScript::Current().ExpectContaining(
      "The device catalogue \"SupportedDevices\" is not available");
  EXPECT_FALSE(Load(BuildFile(f)));
  EXPECT_EQ(CurrentPanel, nullptr);
}

// ---- Versions ------------------------------------------------------------------

// A file of `version` holding one MCP on loop 1 (action "Zone Fire"), one sounder
// on loop 2 with the fault-warning byte where the version has it, and one I/O unit
// on the peripheral loop.
// Version 0 is marked by "6-00" in a comment line and has no version line.
QByteArray VersionFile(int version, uint32_t mcpType) {
  TFileSpec f;
  if (version == 0) {
    f.CommentLine = "; Panel configuration file created by OSTLE 6-00";
    f.VersionLine.clear();
  } else {
    f.VersionLine = "version=6-" + QByteArray::number(version).rightJustified(2, '0') + "a";
  }
  TDeviceRecordSpec mcp;
  mcp.Loop = 1;
  mcp.Address = 4;
  mcp.Description = "Stair MCP";
  mcp.HasDevice = true;
  mcp.BaseType = 8;
  mcp.RawType = 20;
  mcp.Type = mcpType;
  mcp.Inputs = {{2, 0, 0, 3}};
  f.Devices += DeviceRecord(version, mcp);
  TDeviceRecordSpec snd;
  snd.Loop = 2;
  snd.Address = 7;
  snd.HasDevice = true;
  snd.NOut = 1;
  snd.BaseType = 2;
  snd.RawType = 22;
  snd.Type = version == 0 ? 5102 : Cat::MaltrexSounder;
  snd.FaultWarning = 1;
  f.Devices += DeviceRecord(version, snd);
  TDeviceRecordSpec io;
  io.Loop = 0;
  io.Address = 3;
  io.HasDevice = true;
  io.NOut = 1;
  io.BaseType = 3;
  io.RawType = 23;
  io.Type = version == 0 ? 5203 : Cat::MaltrexIO;
  io.Inputs = {{2, 0, 0, 0}};
  f.Devices += DeviceRecord(version, io);
  return BuildFile(f);
}

QString VersionDMessage(const char* vv) {
  return QString("This file was created with Ostle 6.") + vv +
         "\n\nCAUTION: If it is saved to the same file name,\nit will no longer be readable by "
         "Ostle 6." + vv;
}

struct VersionCase {
  const char* name;
  int version;
  uint32_t storedMcpType;    // as the file holds it
  uint32_t expectedMcpType;  // after conversion
  uint8_t expectedAction;    // the MCP's input action after the version's fix
  bool faultWarning;         // read back on the loop-2 sounder
};

class Versions : public ConfigFileRead, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(Versions, AreReadAndConverted) {
  const VersionCase& c = GetParam();
  if (c.version < 20) {
    char vv[3] = {char('0' + c.version / 10), char('0' + c.version % 10), 0};
    MessageScript::Current().Expect(VersionDMessage(vv));
  }
  ASSERT_TRUE(Load(VersionFile(c.version, c.storedMcpType)));
  const TAddressSlot& mcp = Slot(1, 4);
  EXPECT_EQ(mcp.Description, "Stair MCP");
  EXPECT_EQ(mcp.DBRef, c.expectedMcpType);
  EXPECT_EQ(mcp.InputPoints.Item(1)->Action, c.expectedAction);
  EXPECT_EQ(Slot(2, 7).FaultWarning, c.faultWarning);
  EXPECT_EQ(Slot(2, 7).DBRef, Cat::MaltrexSounder);
  // The peripheral loop keeps its "Zone Fire" whatever the version.
  EXPECT_EQ(Slot(0, 3).InputPoints.Item(1)->Action, 2);
  EXPECT_EQ(Slot(0, 3).OutputPoints.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    ConfigFileRead, Versions,
    ::testing::Values(
        VersionCase{"V1", 1, Cat::Old623424, Cat::New623425, 9, false},
        VersionCase{"V11", 11, Cat::MaltrexMcp, Cat::MaltrexMcp, 9, false},
        VersionCase{"V12Offset", 12, Cat::OffsetFrom, Cat::OffsetFrom + 3, 9, false},
        VersionCase{"V12", 12, Cat::MaltrexMcp, Cat::MaltrexMcp, 9, false},
        VersionCase{"V13", 13, Cat::MaltrexMcp, Cat::MaltrexMcp, 9, false},
        VersionCase{"V16", 16, Cat::MaltrexMcp, Cat::MaltrexMcp, 9, false},
        VersionCase{"V17", 17, Cat::MaltrexMcp, Cat::MaltrexMcp, 2, true},
        VersionCase{"V19", 19, Cat::MaltrexMcp, Cat::MaltrexMcp, 2, true},
        VersionCase{"V20", 20, Cat::MaltrexMcp, Cat::MaltrexMcp, 2, true},
        // 623424 is converted only by versions 1 to 11; later it is an unknown type.
        VersionCase{"V13KeepsOld623424", 13, Cat::Old623424, GenericDBRef(Cat::Old623424), 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFileRead, Version600FileIsConvertedThroughOldTypeNumbers) {
  MessageScript::Current().Expect(
      "This file was created with Ostle 6.00\nIt will be converted to Ostle 6.23A format\n\n"
      "CAUTION: If it is saved to the same file name,\nit will overwrite the old file with the new "
      "format");
  QByteArray file = VersionFile(0, 5108);
  ASSERT_TRUE(Load(file));
  const TAddressSlot& mcp = Slot(1, 4);
  EXPECT_EQ(mcp.DBRef, Cat::MaltrexMcp);
  EXPECT_EQ(mcp.BaseType, 8);
  EXPECT_EQ(mcp.RawType, 20);
  EXPECT_EQ(mcp.InputPoints.Item(1)->Action, 9);  // the version-below-17 fix
  EXPECT_FALSE(Slot(2, 7).FaultWarning);          // no fault-warning byte in version 0
  EXPECT_EQ(Slot(2, 7).DBRef, Cat::MaltrexSounder);
  EXPECT_EQ(Slot(0, 3).DBRef, Cat::MaltrexIO);
}

// A version line reading "6-00" also marks the oldest layout: old type numbers, no
// fault-warning byte; the engineer is told with the message of an older version.
TEST_F(ConfigFileRead, VersionLineOfSixHundredIsReadAsVersionZero) {
  QByteArray file = VersionFile(0, 5108);
  file.replace("; Panel configuration file created by OSTLE 6-00\n",
               "; Panel configuration file created by OSTLE 6.23A\nversion=6-00a\n");
  MessageScript::Current().Expect(VersionDMessage("00"));
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(Slot(1, 4).DBRef, Cat::MaltrexMcp);
  EXPECT_EQ(Slot(1, 4).InputPoints.Item(1)->Action, 9);
  EXPECT_FALSE(Slot(2, 7).FaultWarning);
  EXPECT_EQ(Slot(2, 7).DBRef, Cat::MaltrexSounder);
  EXPECT_EQ(Slot(0, 3).DBRef, Cat::MaltrexIO);
}

// A slot with only a description, zone, event and group: no device part.
TEST_F(ConfigFileRead, DescriptionOnlyRecordKeepsItsSlotValuesAndNoDevice) {
  TFileSpec f;
  TDeviceRecordSpec d;
  d.Loop = 4;
  d.Address = 150;
  d.Description = "Spare";
  d.Zone = 0x0123;
  d.Event = 0x0456;
  d.Group = 9;
  f.Devices = DeviceRecord(20, d);
  ASSERT_EQ(f.Devices.size(), 10 + 5);
  ASSERT_TRUE(Load(BuildFile(f)));
  const TAddressSlot& s = Slot(4, 150);
  EXPECT_EQ(s.Description, "Spare");
  EXPECT_EQ(s.Zone, 0x0123);
  EXPECT_EQ(s.Event, 0x0456);
  EXPECT_EQ(s.Group, 9);
  EXPECT_EQ(s.DBRef, 0u);
  EXPECT_EQ(s.InputPoints.Count(), 0);
  EXPECT_EQ(s.OutputPoints.Count(), 0);
}

TEST(ConvertOldDeviceType, RenumberingsAndTheProtocolHundreds) {
  TListDeviceCatalogue c;
  c.Append({0x100, 2106, {}});  // 2206 lowered by 100
  c.Append({0x200, 2105, {}});  // 2152 and 2153
  c.Append({0x300, 5220, {}});  // 5221 lowered by 1
  c.Append({0x400, 5208, {}});  // 5280
  c.Append({0x500, 5315, {}});  // 5015 on variant 2: + 100 + 200
  c.Append({0x600, 3115, {}});  // 3015 on protocol 3: + 100
  c.Append({0x700, 2106, {}});  // a second row of one number: the first counts
  EXPECT_EQ(ConvertOldDeviceType(0, 5, 0, c), 0u);
  EXPECT_EQ(ConvertOldDeviceType(9999, 5, 0, c), 0x3FFFFFFFu);
  EXPECT_EQ(ConvertOldDeviceType(2206, 5, 0, c), 0x100u);
  EXPECT_EQ(ConvertOldDeviceType(2153, 5, 0, c), 0x200u);
  EXPECT_EQ(ConvertOldDeviceType(5221, 5, 0, c), 0x300u);
  EXPECT_EQ(ConvertOldDeviceType(5280, 5, 0, c), 0x400u);
  EXPECT_EQ(ConvertOldDeviceType(5015, 5, 2, c), 0x500u);
  EXPECT_EQ(ConvertOldDeviceType(3015, 3, 0, c), 0x600u);
  EXPECT_EQ(ConvertOldDeviceType(5115, 5, 2, c), 0u);  // remainder 115: no second try
  EXPECT_EQ(ConvertOldDeviceType(6015, 5, 2, c), 0u);  // above 5999
}

TEST_F(ConfigFileRead, AnUnknownDBRefBecomesTheGenericTypeOfItsProtocol) {
  // A Nittan type with specification 5 and a Hochiki type, neither in the catalogue.
  const uint32_t nittan = Cat::NittanOpt | 5;
  const uint32_t hochiki = MakeDBRef(2, 1, 6, 77, 9);
  for (auto [protocol, type, expected] :
       {std::tuple{"3     ;Nittan", nittan, uint32_t(Cat::NittanOpt)},
        std::tuple{"2     ;Hochiki", hochiki, MakeDBRef(2, 1, 6, 240, 0)}}) {
    TFileSpec f;
    f.Protocol = protocol;
    TDeviceRecordSpec d;
    d.HasDevice = true;
    d.BaseType = 6;
    d.RawType = 31;
    d.Type = type;
    d.Inputs = {{2, 0, 0, 3}};
    f.Devices = DeviceRecord(20, d);
    ASSERT_TRUE(Load(BuildFile(f)));
    EXPECT_EQ(Slot(1, 1).DBRef, expected) << protocol;
    EXPECT_EQ(GetDBRefField(Slot(1, 1).DBRef, DBRefField::Specification), 0u);
  }
  EXPECT_EQ(GetDBRefField(Slot(1, 1).DBRef, DBRefField::RawType), 240u);
}

TEST_F(ConfigFileRead, SensitivityBandMaskMarksOnlyTheInputsWithTheirBit) {
  TFileSpec f;
  TDeviceRecordSpec d;
  d.HasDevice = true;
  d.BaseType = 3;
  d.Type = Cat::MaltrexIO;
  d.Inputs = {{3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}};
  d.Mask = 0x05;  // inputs 1 and 3
  f.Devices = DeviceRecord(20, d);
  ASSERT_TRUE(Load(BuildFile(f)));
  const auto& in = Slot(1, 1).InputPoints;
  EXPECT_TRUE(in.Item(1)->HasSensBand);
  EXPECT_FALSE(in.Item(2)->HasSensBand);
  EXPECT_TRUE(in.Item(3)->HasSensBand);
  EXPECT_FALSE(in.Item(4)->HasSensBand);
}

TEST_F(ConfigFileRead, LongTextsFromAFileAreCutToTwentyCharacters) {
  TFileSpec f;
  TDeviceRecordSpec d;
  d.Description = QByteArray(100, 'd');
  f.Devices = DeviceRecord(20, d);
  f.ZoneTexts = "\x66\x09" + QByteArray(100, 'z');
  ASSERT_TRUE(Load(BuildFile(f)));
  EXPECT_EQ(Slot(1, 1).Description, QByteArray(20, 'd'));
  EXPECT_EQ(*CurrentPanel->Zones.Item(9), QByteArray(20, 'z'));
}

// Pattern records apply in file order, one over the other, also when another
// pattern's records come between them or a record overlaps or turns back.
TEST_F(ConfigFileRead, RingingPatternRecordsApplyInFileOrder) {
  struct Record {
    uint16_t pattern, start, end;
    uint8_t mode;
    uint16_t delay;
  };
  const std::vector<Record> records{{9, 10, 20, 0, 30}, {8, 1, 200, 2, 0},  {9, 30, 40, 3, 0},
                                    {9, 15, 35, 5, 10},  {8, 50, 60, 4, 0},  {9, 5, 5, 6, 0},
                                    {12, 1, 100, 0, 0},  {12, 101, 200, 7, 600}};
  TFileSpec f;
  for (const Record& r : records) {
    f.Patterns += char(r.pattern >> 8) + QByteArray(1, char(r.pattern)) + char(r.start >> 8) + char(r.start) +
                  char(r.end >> 8) + char(r.end) + char(r.mode) + char(r.delay >> 8) + char(r.delay);
  }
  ASSERT_TRUE(Load(BuildFile(f)));
  TRingingPatterns expected(200, 200);
  for (const Record& r : records) expected.Item(r.pattern)->SetRange(r.start, r.end, r.mode, r.delay);
  for (int p : {8, 9, 12}) {
    SCOPED_TRACE(p);
    const TRingingPattern& read = *CurrentPanel->RingingPatterns.Item(p);
    ASSERT_EQ(read.Count(), expected.Item(p)->Count());
    for (int i = 0; i < read.Count(); ++i) EXPECT_TRUE(*read.Get(i) == *expected.Item(p)->Get(i)) << i;
  }
  // Listed in the order the file first names them, after the onboard outputs' own.
  EXPECT_EQ(UsedPatterns, TUsedPatterns({1, 2, 3, 4, 5, 6, 9, 8, 12}));
}

TEST_F(ConfigFileRead, OutputsRingingPatternsAndLogicAreRead) {
  TFileSpec f;
  TDeviceRecordSpec d;
  d.Loop = 3;
  d.Address = 9;
  d.HasDevice = true;
  d.NOut = 2;
  d.Type = Cat::MaltrexSounder;
  f.Devices = DeviceRecord(20, d);
  d.Loop = 0;
  f.Devices += DeviceRecord(20, d);
  // Output 2 of loop 3 address 9: Silence and Pulse, pattern 7, events, level 6, mode 2.
  f.Outputs = QByteArray::fromHex("030902" "0a" "0007" "0102" "0304" "06" "02");
  // The same on the peripheral loop: level and mode are 4 and 0 there.
  f.Outputs += QByteArray::fromHex("000902" "0a" "0007" "0102" "0304" "06" "02");
  f.Patterns = QByteArray::fromHex("0007" "000a" "0014" "03" "001e");
  ASSERT_TRUE(Load(BuildFile(f)));
  const TOutputPoint& o = *Slot(3, 9).OutputPoints.Item(2);
  EXPECT_TRUE(o.Silence && o.Pulse && !o.Evac);
  EXPECT_EQ(o.Pattern, 7);
  EXPECT_EQ(o.PrimaryEvent, 0x0102);
  EXPECT_EQ(o.PulseEvent, 0x0304);
  EXPECT_EQ(o.Level, 6);
  EXPECT_EQ(o.Mode, 2);
  EXPECT_EQ(Slot(0, 9).OutputPoints.Item(2)->Level, 4);
  EXPECT_EQ(Slot(0, 9).OutputPoints.Item(2)->Mode, 0);
  EXPECT_EQ(UsedPatterns, TUsedPatterns({1, 2, 3, 4, 5, 6, 7}));
  const auto& p7 = *CurrentPanel->RingingPatterns.Item(7);
  ASSERT_EQ(p7.Count(), 3);
  EXPECT_TRUE(*p7.Get(1) == TZonalSetting(10, 20, 3, 30));
}

}  // namespace
