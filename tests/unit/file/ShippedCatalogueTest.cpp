// The reader against the catalogue shipped with the program, as the program opens
// it: the working table "SupportedDevices" of the main window's tables.
#include "ConfigFile.h"
#include "Database.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "MessageScript.h"
#include "TempProgramFolder.h"
#include "classTPanel.h"

namespace {

class ShippedCatalogue : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    SetDeviceCatalogue(nullptr);  // only the shipped table
    folder.CopyShippedFiles();
    if (!QFile::exists(folder.File("SupportedDevices.db"))) GTEST_SKIP() << "catalogue not built";
    tables = std::make_unique<TWorkingTables>();
    for (TTable* t : {&tables->tblSupportedDevices}) t->SetFolder(folder.Path());
    tables->tblSupportedDevices.Open();
    tables->tblSupportedDevices.Last();
  }
  TAddressSlot& Slot(int loop, int a) { return *CurrentPanel->Loops.Item(loop)->Item(a); }

  TempProgramFolder folder;
  std::unique_ptr<TWorkingTables> tables;
};

TDeviceRecordSpec Device(uint32_t type, uint8_t address) {
  TDeviceRecordSpec d;
  d.Address = address;
  d.HasDevice = true;
  d.BaseType = 6;
  d.Type = type;
  d.Inputs = {{2, 45, 55, 3}};
  return d;
}

TEST_F(ShippedCatalogue, ConvertsOldTypesOffsetsAndUnknownTypes) {
  // Version 0: 1108 is the Apollo call point; 1006 is found as 1106 on the second try.
  TFileSpec v0;
  v0.CommentLine = "; 6-00";
  v0.VersionLine.clear();
  v0.Protocol = "0     ;Apollo";
  v0.Devices = DeviceRecord(0, Device(1108, 1)) + DeviceRecord(0, Device(1006, 2)) +
               DeviceRecord(0, Device(4321, 3));
  MessageScript::Current().ExpectContaining("This file was created with Ostle 6.00");
  ASSERT_TRUE(LoadConfigFile(WriteTemp("v0.lyf", BuildFile(v0))));
  EXPECT_EQ(Slot(1, 1).DBRef, MakeDBRef(0, 1, 8, 12, 0));
  EXPECT_EQ(Slot(1, 1).BaseType, 8);
  EXPECT_EQ(Slot(1, 1).RawType, 12);
  EXPECT_EQ(Slot(1, 2).DBRef, MakeDBRef(0, 1, 6, 10, 0));
  EXPECT_EQ(Slot(1, 3).DBRef, 0u);  // no such type: no device type

  // Version 12: the Mk1 sensor carries the offset 1 to the Mk2; an unknown
  // specification of a known type falls back to specification 0.
  TFileSpec v12;
  v12.VersionLine = "version=6-12a";
  v12.Protocol = "0     ;Apollo";
  v12.Devices = DeviceRecord(12, Device(MakeDBRef(0, 1, 6, 13, 0), 1)) +
                DeviceRecord(12, Device(MakeDBRef(0, 1, 6, 10, 5), 2));
  MessageScript::Current().ExpectContaining("This file was created with Ostle 6.12");
  ASSERT_TRUE(LoadConfigFile(WriteTemp("v12.lyf", BuildFile(v12))));
  EXPECT_EQ(Slot(1, 1).DBRef, MakeDBRef(0, 1, 6, 13, 1));
  EXPECT_EQ(Slot(1, 2).DBRef, MakeDBRef(0, 1, 6, 10, 0));
  // The lookups left the table where it stood.
  EXPECT_EQ(tables->tblSupportedDevices.RecNo(), tables->tblSupportedDevices.RecordCount());
  EXPECT_EQ(tables->tblSupportedDevices.IndexName(), QString());
}

}  // namespace
