// The ini file, the registry key it names and the modem string kept there.
#include <gtest/gtest.h>

#include "Inifile.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"

namespace {
// One ini file and what it should yield; a null ini writes no file at all, and name becomes the
// case's suffix through the name generator at the instantiation.
struct IniCase {
  const char* name;
  const char* ini;  // nullptr: no ini file at all
  const char* key;
  bool inspectOnly;
};

class IniTest : public ::testing::TestWithParam<IniCase> {};

// Each case gets its own TempProgramFolder, so it reads only its own ini; the ini's name is
// expected to be the folder's ostle6.ini even when no file was written.
TEST_P(IniTest, KeyAndInspectOnly) {
  TempProgramFolder folder;
  if (GetParam().ini) folder.Write("ostle6.ini", GetParam().ini);
  EXPECT_EQ(folder.File("ostle6.ini"), GetIniFileName());
  EXPECT_EQ(QString(GetParam().key), GetRegistryKey());
  EXPECT_EQ(GetParam().inspectOnly, IsInspectOnlyMode());
}

// Section, key and the INSPECTONLY value match in any letter case; each missing registry value
// reads "not found", and the key joins the three as product\prod_name.version_no, so
// product=Tovan, prod_name=Ostle, version_no=6 gives "Tovan\Ostle.6"; only diagnostics=INSPECTONLY
// turns inspect-only on.
INSTANTIATE_TEST_SUITE_P(
    Files, IniTest,
    ::testing::Values(
        IniCase{"Complete",
                "[Registry]\nproduct=Tovan\nprod_name=Ostle\nversion_no=6\n"
                "[remote settings]\ndiagnostics=INSPECTONLY\n",
                "Tovan\\Ostle.6", true},
        IniCase{"AnyLetterCase", "[registry]\nPRODUCT=a\nprod_name=b\nversion_no=c\n"
                                 "[Remote Settings]\nDiagnostics=InspectOnly\n", "a\\b.c", true},
        IniCase{"OtherDiagnostics", "[remote settings]\ndiagnostics=FULL\n",
                "not found\\not found.not found", false},
        IniCase{"NoRegistrySection", "[other]\nx=1\n", "not found\\not found.not found", false},
        IniCase{"NoFile", nullptr, "not found\\not found.not found", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Inifile, RegistryValuesAreCutTo255) {
  TempProgramFolder folder;
  // A 300-character product keeps its first 255 characters, followed by "\n.1" from prod_name=n
  // and version_no=1.
  folder.Write("ostle6.ini", "[registry]\nproduct=" + QByteArray(300, 'p') + "\nprod_name=n\nversion_no=1\n");
  EXPECT_EQ(QString(255, 'p') + "\\n.1", GetRegistryKey());
}

TEST(Inifile, RegistryLivesUnderTheKey) {
  TempProgramFolder folder;
  folder.Write("ostle6.ini", "[registry]\nproduct=Tovan\nprod_name=Ostle\nversion_no=6\n");
  {
    // The block ends this registry's life, and the test expects the settings file to exist under
    // .settings/Tovan/Ostle.6.ini once it has gone; the second open must then see the section the
    // first one wrote.
    auto reg = OpenRegistry();
    EXPECT_FALSE(RegistryHasSection(*reg, "Setup"));
    reg->setValue("Setup/Com Port", 2);
  }
  EXPECT_TRUE(QFile::exists(folder.Path() + "/.settings/Tovan/Ostle.6.ini"));
  auto reg = OpenRegistry();
  EXPECT_TRUE(RegistryHasSection(*reg, "Setup"));
}

// The modem initialisation string: stored without "AT" and "^M", refused when it
// would break the command.
TEST(ModemConfig, RoundTripAndRefusals) {
  TempProgramFolder folder;
  TComms comms;
  // The command wraps the stored string in "AT" and "^M", so an empty string gives "AT^M" and
  // MAX_MODEM_INIT characters give a 255-character command, which makes MAX_MODEM_INIT 251.
  EXPECT_EQ("M0E1Q0X1V1", comms.GetModemConfig());
  EXPECT_EQ("ATM0E1Q0X1V1^M", comms.Modem->ConfigCommand);
  ASSERT_TRUE(comms.SetModemConfig(""));
  EXPECT_EQ("AT^M", comms.Modem->ConfigCommand);
  EXPECT_EQ("", comms.GetModemConfig());
  ASSERT_TRUE(comms.SetModemConfig(AnsiString(TComms::MAX_MODEM_INIT, 'S')));
  EXPECT_EQ(255, comms.Modem->ConfigCommand.size());
  EXPECT_TRUE(comms.Modem->ConfigCommand.endsWith("^M"));

  // Setting "E1" first lets each refusal be checked to leave "ATE1^M" untouched: one character
  // over the maximum, an embedded "^M" or carriage return that would start a second command, or a
  // line feed.
  ASSERT_TRUE(comms.SetModemConfig("E1"));
  for (const AnsiString& bad : {AnsiString(TComms::MAX_MODEM_INIT + 1, 'S'), AnsiString("E1^MATD1"),
                               AnsiString("E1\rATD1"), AnsiString("E1\n")}) {
    EXPECT_FALSE(TComms::CheckModemConfig(bad).isEmpty()) << bad.toStdString();
    EXPECT_FALSE(comms.SetModemConfig(bad));
    EXPECT_EQ("ATE1^M", comms.Modem->ConfigCommand);
  }
}

// Each TComms in the same folder reads back what the one before stored; an empty string is
// accepted by the running module but not kept, so the third still reads "E0V1".
TEST(ModemConfig, KeptAcrossRunsAndEmptyIsNotStored) {
  TempProgramFolder folder;
  {
    TComms comms;
    comms.SetModemConfig("E0V1");
  }
  {
    TComms comms;
    EXPECT_EQ("E0V1", comms.GetModemConfig());
    comms.SetModemConfig("");
  }
  TComms comms;
  EXPECT_EQ("E0V1", comms.GetModemConfig());
}
}  // namespace
