// Refused and damaged files: a clear message, the open configuration untouched,
// the file on disk unchanged, nothing read past the end.
#include <QFile>

#include "ConfigFile.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "MessageScript.h"
#include "UsedPatterns.h"
#include "classTPanel.h"

namespace {

// Sets up a known open configuration, so each refused file can be checked against it.
class ConfigFileRefused : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    PanelType = 1;
    ProtocolId = 0;
    ASSERT_TRUE(CreatePanel(PanelType, ProtocolId, ProtocolVariant));
    CurrentPanel->Settings.ProjectName = "Open one";
    CurrentPanel->Loops.Item(1)->Item(3)->Description = "kept";
    // The panel pointer is kept to prove a refused load does not replace the panel object.
    before = CurrentPanel;
    window = TRecordingMainWindow();
  }
  // Loads the bytes and checks that nothing changed.
  void ExpectRefused(const QByteArray& bytes) {
    // The bytes go to a temporary file, which must be unchanged after the load.
    const QString path = WriteTemp("bad.lyf", bytes);
    EXPECT_FALSE(LoadConfigFile(path));
    EXPECT_EQ(CurrentPanel, before);
    EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Open one");
    EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(3)->Description, "kept");
    EXPECT_EQ(PanelType, 1);
    EXPECT_EQ(ProtocolId, 0);
    EXPECT_EQ(ProtocolName, "Apollo");
    EXPECT_EQ(MaxLoops, 1);
    // The used patterns must stay those of the open configuration.
    EXPECT_EQ(UsedPatterns, TUsedPatterns({1, 2, 3, 4}));
    EXPECT_EQ(window.MismatchHidden, 0);
    EXPECT_EQ(ReadAll(path), bytes);
  }
  // The full text of the refusal: the path, the reason, and the note that the open configuration
  // stands.
  QString CannotRead(const QString& reason) {
    return "The file " + TempPath("bad.lyf") + " cannot be read.\n" + reason +
           "\nThe configuration that was open is unchanged.";
  }
  TLYPanel* before = nullptr;
};

// A file from version 6.21 is refused with a message naming that version.
TEST_F(ConfigFileRefused, Version21) {
  TFileSpec f;
  f.VersionLine = "version=6-21a";
  MessageScript::Current().Expect(
      "Ostle 6.23A cannot read this file, which was created\nusing OSTLE 6.21");
  ExpectRefused(BuildFile(f));
}

// No version line, an unknown version, non-digits and a missing suffix all give the same message.
TEST_F(ConfigFileRefused, NoOrUnrecognisableVersion) {
  const QString b = "Ostle 6.23A cannot read this file, as it has no \nrecognizable version number.";
  for (QByteArray line : {QByteArray(), QByteArray("version=6-99a"), QByteArray("version=6-x1"),
                          QByteArray("version=6")}) {
    TFileSpec f;
    f.VersionLine = line;
    // One expectation is queued per load, because each refused load shows one message.
    MessageScript::Current().Expect(b);
    ExpectRefused(BuildFile(f));
  }
}

TEST_F(ConfigFileRefused, AFileThatCannotBeOpened) {
  MessageScript::Current().ExpectContaining("cannot be read.\nIt cannot be opened");
  EXPECT_FALSE(LoadConfigFile(TempPath("missing.lyf")));
  EXPECT_EQ(CurrentPanel, before);
}

// For each protocol and variant without a model the message names both numbers, and nothing of the
// open configuration is removed.
TEST_F(ConfigFileRefused, AProtocolWithoutAModelIsRefusedBeforeAnythingIsDeleted) {
  for (auto [protocol, variant, id, v] : {std::tuple{"1     ;Hakuto", "0", 1, 0},
                                          std::tuple{"5     ;Maltrex", "4", 5, 4},
                                          std::tuple{"6     ;Peripheral", "0", 6, 0}}) {
    TFileSpec f;
    f.Protocol = protocol;
    f.Variant = variant;
    MessageScript::Current().Expect(CannotRead(
        QString("No configuration can be made for loop protocol %1, variant %2.").arg(id).arg(v)));
    ExpectRefused(BuildFile(f));
  }
}

// One damaged file each, built from a good one.
struct CorruptCase {
  const char* name;
  // Captureless lambdas in the table convert to this function pointer.
  QByteArray (*make)();
  const char* reason;
};

QByteArray WithDevice(const TDeviceRecordSpec& d) {
  TFileSpec f;
  f.Devices = DeviceRecord(20, d);
  return BuildFile(f);
}
// A sensor record with one input, used as the good base of the damaged devices.
TDeviceRecordSpec Sensor() {
  TDeviceRecordSpec d;
  d.HasDevice = true;
  d.BaseType = 6;
  d.Type = Cat::MaltrexOpt;
  d.Inputs = {{2, 0, 0, 3}};
  return d;
}
// Keeps only the first keep bytes of a good file with one device.
QByteArray Truncated(qsizetype keep) {
  TFileSpec f;
  f.Devices = DeviceRecord(20, Sensor());
  return BuildFile(f).left(keep);
}
// The offset just past the "[binary]" line, which with its newline is 9 bytes.
qsizetype BinaryStart() { return BuildFile(TFileSpec{}).indexOf("[binary]\n") + 9; }

// Each case damages one field of a good file and gives the reason the message must show.
const CorruptCase kCorrupt[] = {
    {"NoBinaryLine", [] { return BuildFile(TFileSpec{}).left(BinaryStart() - 9); },
     "It is not a panel configuration file: it has no \"[binary]\" line."},
    {"LoopSix", [] { auto d = Sensor(); d.Loop = 6; return WithDevice(d); },
     "device record 1 names loop 6, but the panel has 5 loop(s)."},
    {"AddressZero", [] { auto d = Sensor(); d.Address = 0; return WithDevice(d); },
     "device record 1 names address 0 on loop 1, which has addresses 1 to 199."},
    {"PeripheralAddress127", [] { auto d = Sensor(); d.Loop = 0; d.Address = 127; return WithDevice(d); },
     "device record 1 names address 127 on loop 0, which has addresses 1 to 126."},
    {"RecordLengthZero", [] { TFileSpec f; f.Devices = QByteArray(1, '\0'); return BuildFile(f); },
     "The length of device record 1 is 0, shorter than a device record can be."},
    {"RecordShorterThanItsFixedPart",
     [] { QByteArray r = DeviceRecord(20, Sensor()); r[0] = 20; TFileSpec f; f.Devices = r; return BuildFile(f); },
     "The length of device record 1 (20) is too short for its 1 input(s)."},
    {"RecordLengthPastTheEnd",
     [] { QByteArray r = DeviceRecord(20, Sensor()); r[0] = char(0xFE); return BuildFile(TFileSpec{}).left(BinaryStart()) + r; },
     "The file ends in the middle of device record 1."},
    {"CutInTheDevices", [] { return Truncated(BinaryStart() + 10); },
     "The file ends in the middle of device record 1."},
    {"CutBeforeTheEndByte", [] { return Truncated(BinaryStart() + 26); },
     "The file ends in the middle of the device section."},
    {"CutInTheOnboardOutputs", [] { return Truncated(BinaryStart() + 26 + 2 + 30); },
     "The file ends in the middle of onboard output record 3."},
    {"CutInTheLogic", [] { return BuildFile(TFileSpec{}).chopped(30); },
     "The file ends in the middle of logic sequence 59."},
    {"ZoneTextLengthOne", [] { TFileSpec f; f.ZoneTexts = "\x01"; return BuildFile(f); },
     "The length of zone text record 1 is 1, shorter than a zone text record can be."},
    {"Zone201", [] { TFileSpec f; f.ZoneTexts = "\x03\xC9x"; return BuildFile(f); },
     "zone text record 1 names zone 201, but the panel has zones 1 to 200."},
    {"OutputOfADeviceWithoutOutputs",
     [] { TFileSpec f; f.Devices = DeviceRecord(20, Sensor()); f.Outputs = QByteArray::fromHex("010101" "00" "0000" "0000" "0000" "00" "00"); return BuildFile(f); },
     "output record 1 names output 1 of loop 1, address 1, which has 0 output(s)."},
    {"Pattern201", [] { TFileSpec f; f.Patterns = QByteArray::fromHex("00c9000100c8000000"); return BuildFile(f); },
     "ringing pattern record 1 names ringing pattern 201, but the panel has patterns 1 to 200."},
    {"PatternZone0", [] { TFileSpec f; f.Patterns = QByteArray::fromHex("0001000000c8000000"); return BuildFile(f); },
     "ringing pattern record 1 names zones 0 to 200, but the panel has zones 1 to 200."},
};

// Runs the refused-file checks once per damaged file.
class CorruptFiles : public ConfigFileRefused, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFiles, AreRefusedWithTheirReason) {
  MessageScript::Current().Expect(CannotRead(GetParam().reason));
  ExpectRefused(GetParam().make());
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(ConfigFileRefused, CorruptFiles, ::testing::ValuesIn(kCorrupt),
                         [](const auto& info) { return std::string(info.param.name); });

// Cuts the good file every 7 bytes from the start of its binary part; every cut is shorter than
// the whole file, so every one must be refused.
TEST_F(ConfigFileRefused, EveryCutOfAGoodFileIsRefusedOrReadWhole) {
  // A file cut anywhere in its binary part never loads half a configuration.
  TFileSpec f;
  f.Devices = DeviceRecord(20, Sensor());
  f.ZoneTexts = QByteArray("\x04\x02" "ab");
  const QByteArray good = BuildFile(f);
  for (qsizetype n = BinaryStart(); n < good.size(); n += 7) {
    // The message must say where the file ends early, whichever section the cut falls in.
    MessageScript::Current().ExpectContaining("cannot be read.\nThe file ends in the middle of");
    const QString path = WriteTemp("cut.lyf", good.left(n));
    EXPECT_FALSE(LoadConfigFile(path)) << n;
    EXPECT_EQ(CurrentPanel, before);
  }
}

}  // namespace
