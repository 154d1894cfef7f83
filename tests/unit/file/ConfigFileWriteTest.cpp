// The file as written: header, device records, sections, and the save itself.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "ConfigFile.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "HexBytes.h"
#include "MessageScript.h"
#include "WholeFileSave.h"
#include "classTPanel.h"

namespace {

class ConfigFileWrite : public FileTest {
 protected:
  // A new 2-loop Hochiki configuration with its general texts.
  void NewHochiki() {
    PanelType = 2;
    ProtocolId = 2;
    ProtocolVariant = 0;
    CommsNetAddress = 3;
    ASSERT_TRUE(CreatePanel(PanelType, ProtocolId, ProtocolVariant));
    auto& s = CurrentPanel->Settings;
    s.ProjectNumber = "P1";
    s.ProjectName = "North";
    s.ServicePhoneNo = "0161";
    s.SiteLocation = "Roof";
    s.Notes = "a~b~";
    s.SoftwareVersion.Number = 814;
    s.SoftwareVersion.Letter = 'A';
  }
  // The binary part of a written model.
  QByteArray Binary() {
    const QByteArray all = WriteConfigBytes(*CurrentPanel, {ProtocolId, ProtocolVariant, ProtocolName}).Bytes;
    return all.mid(all.indexOf("[binary]\n") + 9);
  }
};

TEST_F(ConfigFileWrite, WholeFileOfANewTwoLoopConfigurationByteForByte) {
  NewHochiki();
  const QString path = TempPath("plan");
  ASSERT_TRUE(SaveConfigFile(path));
  QByteArray expected =
      "[general]\n"
      "; Fire Panel Configuration\n"
      "; Panel configuration file created by OSTLE 6.23A\n"
      "version=6-20a\n"
      "\n"
      "project_number=P1\n"
      "project_name=North\n"
      "service_phone_no=0161\n"
      "site_location=Roof\n"
      "notes=a~b~\n"
      "\n"
      "panel_type=2Lp\n"
      "protocol=2     ;Hochiki\n"
      "variant=0\n"
      "\n"
      "panel_network_address=3\n"
      "panel_software_ID=814-A\n"
      "number_of_device_loops=2\n"
      "[binary]\n";
  expected += Hex("FF");  // no device
  expected += Hex("FF");  // no zone text
  // Onboard R R S S: relays flag Evac only; sounders Silence, Evac and Pulse.
  expected += Hex("000000040001000000000000" "000000040002000000000000"
                  "0000000E0003000000000000" "0000000E0004000000000000" "FF");
  // Patterns 1 to 4 of the onboard outputs, each zones 1 to 200 "ON".
  for (int p = 1; p <= 4; ++p) {
    expected += Hex("00");
    expected += static_cast<char>(p);
    expected += Hex("000100C8000000");
  }
  expected += Hex("FF");
  expected += QByteArray(60 * 25, '\0');
  EXPECT_EQ(ReadAll(path + ".lyf"), expected);
  EXPECT_EQ(window.EditorStored, 1);
  EXPECT_EQ(window.RowRestored, 1);
}

TEST_F(ConfigFileWrite, UnknownSoftwareVersionAndTextsWithLineEnds) {
  NewHochiki();
  CurrentPanel->Settings.SoftwareVersion.Number = 0;
  // A line end inside a text would split its header line; it is written as a blank.
  CurrentPanel->Settings.ProjectName = "North\nprotocol=3";
  const QByteArray header = BuildFileHeader();
  EXPECT_TRUE(header.contains("\npanel_software_ID=Unknown\n"));
  EXPECT_TRUE(header.contains("\nproject_name=North protocol=3\n"));
  EXPECT_TRUE(header.endsWith("number_of_device_loops=2\n[binary]"));
}

TEST_F(ConfigFileWrite, DeviceRecordOfTheFormatExample) {
  NewHochiki();
  TAddressSlot& s = *CurrentPanel->Loops.Item(1)->Item(5);
  s.Description = "HALL";
  s.Zone = 3;
  s.Set(0x12345678, 0x9A, 0xBC, 1, 0, false, false);
  s.InputPoints.Item(1)->HasSensBand = true;
  EXPECT_EQ(Binary().left(31).toHex(),
            "1e0105010048414c4c0003000000bc9a1234567800020000030101010000ff");
}

struct RecordCase {
  const char* name;
  int loop;        // 0 the peripheral loop
  int inputs, outputs;
  bool faultWarning, expanded, baseSounder;
  const char* description;
  const char* expected;  // the record in hexadecimal
};

class DeviceRecords : public ConfigFileWrite, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DeviceRecords, WriteAsLaidOut) {
  const RecordCase& c = GetParam();
  NewHochiki();
  TLoop& loop = c.loop == 0 ? CurrentPanel->PeripheralLoop : *CurrentPanel->Loops.Item(c.loop);
  TAddressSlot& s = *loop.Item(9);
  s.Description = c.description;
  s.Zone = 0x0102;
  s.Event = 0x0304;
  s.Group = 5;
  if (c.inputs || c.outputs) {
    s.Set(0x0A0B0C0D, 7, 6, static_cast<uint8_t>(c.inputs), static_cast<uint8_t>(c.outputs),
          c.expanded, c.baseSounder);
    if (c.faultWarning) s.SetFaultWarning();
    for (int j = 1; j <= c.inputs; ++j) {
      s.InputPoints.Item(j)->Action = static_cast<uint8_t>(j);
      s.InputPoints.Item(j)->HasSensBand = j != 2;  // inputs 1 and 3 banded: mask 5
    }
  }
  EXPECT_EQ(Binary().left(Binary().indexOf('\xFF')).toHex(), QByteArray(c.expected).toLower());
}

INSTANTIATE_TEST_SUITE_P(
    ConfigFileWrite, DeviceRecords,
    ::testing::Values(
        // Description only: T + 10 bytes, no device part.
        RecordCase{"DescriptionOnly", 1, 0, 0, false, false, false, "Lift", "0e01090000" "4c696674" "0102" "0304" "05"},
        // Sounder of loop 2 with fault warning: the byte 1 before the mask.
        RecordCase{"SounderFaultWarningLoop2", 2, 0, 1, true, false, false, "", "17020900010102030405" "06070a0b0c0d00" "01" "00" "01010000"},
        RecordCase{"SounderWithoutFaultWarning", 2, 0, 1, false, false, false, "", "17020900010102030405" "06070a0b0c0d00" "00" "00" "01010000"},
        // The same sounder on the peripheral loop has no such byte.
        RecordCase{"SounderPeripheralLoop", 0, 0, 1, true, false, false, "", "16000900010102030405" "06070a0b0c0d00" "00" "01010000"},
        // Three inputs, 1 and 3 banded: mask 5; expanded and base sounder flags 0x0A.
        RecordCase{"ThreeInputsMask5Flags", 1, 3, 0, false, true, true, "",
                   "22010903000102030405" "06070a0b0c0d0a" "01000003" "02000003" "03000003" "05" "01010000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device type without inputs or outputs is not stored: without a description
// the slot writes nothing, with one only the short record.
TEST_F(ConfigFileWrite, ADeviceWithoutPointsWritesNoDevicePart) {
  NewHochiki();
  TAddressSlot& s = *CurrentPanel->Loops.Item(1)->Item(3);
  s.Set(0x0A0B0C0D, 7, 6, 0, 0, false, false);
  EXPECT_EQ(Binary().left(1).toHex(), "ff");
  s.Description = "Lift";
  EXPECT_EQ(Binary().left(15).toHex(), "0e01030000" "4c696674" "0001" "0000" "00" "ff");
}

TEST_F(ConfigFileWrite, LongTextsAreCutToTheirWidthSoEveryRecordFits) {
  NewHochiki();
  // 240 characters would have made a length byte of 250 .. 0x100 and beyond.
  CurrentPanel->Loops.Item(1)->Item(1)->Description = QByteArray(240, 'D');
  CurrentPanel->Loops.Item(1)->Item(1)->Set(0x0A0B0C0D, 7, 6, 1, 0, false, false);
  *CurrentPanel->Zones.Item(7) = QByteArray(253, 'Z');  // would be the end byte 0xFF
  const QByteArray b = Binary();
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 20 + 22 + 4);
  EXPECT_EQ(b.mid(5, 21), QByteArray(20, 'D') + '\0');
  const QByteArray zones = b.mid(b.indexOf('\xFF') + 1);
  EXPECT_EQ(zones.left(23), "\x16\x07" + QByteArray(20, 'Z') + '\xFF');
}

TEST_F(ConfigFileWrite, ADeviceWithMoreInputsThanARecordHoldsIsRefusedAndTheOldFileKept) {
  NewHochiki();
  const QString path = WriteTemp("kept.lyf", "previous contents");
  CurrentPanel->Loops.Item(2)->Item(4)->Set(0x0A0B0C0D, 7, 6, 60, 0, false, false);
  MessageScript::Current().Expect(
      "The configuration could not be saved to " + path +
      ":\nThe device at loop 2, address 4 has 60 inputs, more than a configuration file can "
      "hold.\nThe file was not changed.");
  EXPECT_FALSE(SaveConfigFile(path));
  EXPECT_EQ(ReadAll(path), "previous contents");
}

TEST_F(ConfigFileWrite, AFileThatCannotBeWrittenIsReported) {
  NewHochiki();
  const QString missing = TempPath("no/such/folder/site.lyf");
  MessageScript::Current().ExpectContaining("The configuration could not be saved to " + missing);
  EXPECT_FALSE(SaveConfigFile(missing));
  EXPECT_FALSE(QFile::exists(missing));
  // A folder standing where the file should be is not replaced either.
  QDir().mkpath(TempPath("taken.lyf"));
  MessageScript::Current().ExpectContaining("The configuration could not be saved to " +
                                            TempPath("taken.lyf"));
  EXPECT_FALSE(SaveConfigFile(TempPath("taken.lyf")));
  EXPECT_TRUE(QFileInfo(TempPath("taken.lyf")).isDir());
}

// The folder sync comes after the new file has taken the old one's name: a folder that
// cannot be synced (one the user may write but not read, which the system refuses to open
// for the sync with EACCES; root may open any, so a stand-in sync fails here) leaves the
// file saved, and the engineer is told it was saved and what could not be done. The
// configuration takes the name as after any save. A sync that fails for any reason is
// told the same way.
struct FolderSyncFailure {
  const char* name;
  int error;
  const char* reason;
};
void PrintTo(const FolderSyncFailure& c, std::ostream* os) { *os << c.name; }

class FolderNotSynced : public ConfigFileWrite, public ::testing::WithParamInterface<FolderSyncFailure> {
 protected:
  static int FailingSync(const QString&) { return failWith; }
  static inline int failWith = 0;
};

TEST_P(FolderNotSynced, TheSaveIsToldAsDoneWithAWarning) {
  NewHochiki();
  const QString path = WriteTemp("synced.lyf", "previous contents");
  failWith = GetParam().error;
  const TFolderSync real = SetFolderSync(FailingSync);
  MessageScript::Current().ExpectExactly(
      "The configuration was saved to " + path + ".\nIts folder could not be synced: " + GetParam().reason +
          "\nThe file may be lost if the power fails before the system has written the folder.",
      MsgType::Warning, mbOK, mrOk);
  const bool saved = SaveConfigFile(path);
  SetFolderSync(real);
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadAll(path), WriteConfigBytes(*CurrentPanel, {ProtocolId, ProtocolVariant, ProtocolName}).Bytes);
  EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files), QStringList{"synced.lyf"});
  EXPECT_FALSE(ConfigurationChangedSinceKept()) << "the bytes saved are the configuration's";
  // With the folder synced again a save says nothing more.
  EXPECT_TRUE(SaveConfigFile(path));
}

INSTANTIATE_TEST_SUITE_P(Errors, FolderNotSynced,
                         ::testing::Values(FolderSyncFailure{"UnreadableFolder", EACCES, "Permission denied"},
                                           FolderSyncFailure{"DiskError", EIO, "Input/output error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a name ending in exactly ".lyf" is written as it is: the open dialog's "*.lyf"
// would not list "Site.LYF" on this system.
TEST_F(ConfigFileWrite, SaveAppendsTheExtensionUnlessTheNameEndsInExactlyIt) {
  NewHochiki();
  ASSERT_TRUE(SaveConfigFile(TempPath("plan")));
  ASSERT_TRUE(SaveConfigFile(TempPath("Site.LYF")));
  ASSERT_TRUE(SaveConfigFile(TempPath("kept.lyf")));
  EXPECT_TRUE(QFile::exists(TempPath("plan.lyf")));
  EXPECT_FALSE(QFile::exists(TempPath("Site.LYF")));
  EXPECT_TRUE(QFile::exists(TempPath("Site.LYF.lyf")));
  EXPECT_TRUE(QFile::exists(TempPath("kept.lyf")));
  EXPECT_FALSE(QFile::exists(TempPath("kept.lyf.lyf")));
}

TEST(SetFlagBit, OneSetsEveryOtherValueClears) {
  uint8_t f = 0;
  SetFlagBit(f, 3, 1);
  SetFlagBit(f, 1, 1);
  EXPECT_EQ(f, 0x0A);
  SetFlagBit(f, 3, 2);  // not 1: clears
  EXPECT_EQ(f, 0x02);
  SetFlagBit(f, 7, 1);
  EXPECT_EQ(f, 0x82);
}

}  // namespace
