// Opening and closing the working tables at start and exit.
#include <gtest/gtest.h>

#include <QFile>

#include "Database.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

namespace {

const QStringList kPersistent{"ALog.db", "ContactDetails.db", "Report.db", "SupportedDevices.db"};

QStringList TableFiles(const TempProgramFolder& f) {
  QStringList out;
  for (const QString& name : f.Files())
    if (!name.endsWith(".ini")) out << name;
  return out;
}

class WorkingTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFile::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
  }
  void AddLogRecord(TTable& log, QDate date, QTime time, const char* text) {
    log.Append();
    log.FieldByName("Date").SetAsDate(date);
    log.FieldByName("Time").SetAsTime(time);
    log.FieldByName("Activity").SetAsInteger(1);
    log.FieldByName("Description").SetAsString(text);
    log.Post();
  }
  TempProgramFolder folder;
};

TEST_F(WorkingTablesTest, LeftoverTablesStartEmptyAndOnlyPersistentFilesRemainAtExit) {
  {  // a run that ended abnormally left a filled "Loop Devices"
    TTable leftover(TableSchemas::LoopDevices());
    leftover.CreateTable();
    leftover.Open();
    leftover.Append();
    leftover.FieldByName("Address").SetAsInteger(1);
    leftover.Post();
  }
  TWorkingTables w;
  ASSERT_EQ(WorkingTables, &w);
  OpenWorkingTables();
  EXPECT_TRUE(w.tblDevices.Active());
  EXPECT_EQ(w.tblDevices.RecordCount(), 0);
  EXPECT_TRUE(QFile::exists(folder.File("Loop Currents.db")));  // exists, never opened
  EXPECT_FALSE(w.tblLoopCurrents.Active());
  for (TTable* t : {&w.tblZoneText, &w.tblOutputs, &w.tblRPSettings, &w.tblEventLogic, &w.tblActions,
                    &w.tblRPReport, &w.tblAllCurrents, &w.tblPeripherals, &w.tblSupportedDevices,
                    &w.tblContactDetails, &w.tblReport, &w.tblTracker})
    EXPECT_TRUE(t->Active()) << t->TableName().toStdString();
  EXPECT_TRUE(QFile::exists(folder.File(WorkingTablesLockName)));
  EXPECT_EQ(w.tblTracker.IndexName(), ALogIndexName);
  EXPECT_EQ(w.tblReport.RecordCount(), 255);
  // "Sequence" is written only by the event-logic filler, which lifts this.
  EXPECT_TRUE(w.tblEventLogic.FieldByName("Sequence").ReadOnly());

  CloseWorkingTables();
  EXPECT_EQ(TableFiles(folder), kPersistent);
  EXPECT_FALSE(w.tblDevices.Active());
  EXPECT_TRUE(w.tblTracker.Active());  // closes with the main window
}

TEST_F(WorkingTablesTest, ActivityLogSurvivesARestartAndIsCreatedWhenMissing) {
  {
    TWorkingTables w;
    OpenWorkingTables();
    EXPECT_TRUE(QFile::exists(folder.File("ALog.db")));
    AddLogRecord(w.tblTracker, QDate(2024, 5, 1), QTime(10, 0), "Local connection started");
    CloseWorkingTables();
  }
  TWorkingTables w;
  OpenWorkingTables();
  ASSERT_EQ(w.tblTracker.RecordCount(), 1);
  w.tblTracker.First();
  EXPECT_EQ(w.tblTracker.FieldByName("Description").AsString(), "Local connection started");
  CloseWorkingTables();
}

TEST_F(WorkingTablesTest, ActivityLogWithoutItsIndexGetsItAndReadsInTimeOrder) {
  {
    TTableSchema bare = TableSchemas::ALog();
    bare.Indexes.clear();
    TTable log(bare);
    log.CreateTable();
    log.Open();
    AddLogRecord(log, QDate(2024, 5, 2), QTime(9, 0), "second");
    AddLogRecord(log, QDate(2024, 5, 1), QTime(23, 0), "first");
    AddLogRecord(log, QDate(2024, 5, 2), QTime(8, 0), "between");
    EXPECT_FALSE(log.HasIndex(ALogIndexName));
  }
  TWorkingTables w;
  OpenWorkingTables();
  EXPECT_TRUE(w.tblTracker.HasIndex(ALogIndexName));
  QStringList order;
  for (w.tblTracker.First(); !w.tblTracker.Eof(); w.tblTracker.Next())
    order << w.tblTracker.FieldByName("Description").AsString();
  EXPECT_EQ(order, QStringList({"first", "between", "second"}));
  CloseWorkingTables();
}

class MissingShippedTable : public WorkingTablesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingShippedTable, StopsTheStartNamingTheFileAndChangesNothing) {
  const QString missing = QString(GetParam()) + ".db";
  QFile::remove(folder.File(missing));
  TTable leftover(TableSchemas::Outputs());  // a leftover file must stay as it is too
  leftover.CreateTable();
  const QStringList before = folder.Files();

  TWorkingTables w;
  try {
    OpenWorkingTables();
    FAIL() << "the start went on";
  } catch (const ETableError& e) {
    EXPECT_TRUE(e.Message().contains(folder.File(missing))) << e.Message().toStdString();
  }
  EXPECT_EQ(folder.Files(), before);
  for (TTable* t : {&w.tblSupportedDevices, &w.tblContactDetails, &w.tblReport, &w.tblTracker})
    EXPECT_FALSE(t->Active());
}

INSTANTIATE_TEST_SUITE_P(Start, MissingShippedTable,
                         ::testing::Values("SupportedDevices", "ContactDetails", "Report"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(WorkingTablesTest, ASecondCopyCannotOpenTheSameFolder) {
  TWorkingTables first;
  OpenWorkingTables();
  {
    TWorkingTables second;
    WorkingTables = &second;
    try {
      OpenWorkingTables();
      FAIL() << "the second copy opened the tables";
    } catch (const ETableError& e) {
      EXPECT_TRUE(e.Message().contains("in use by another copy of the program")) << e.Message().toStdString();
    }
    EXPECT_FALSE(second.tblDevices.Active());
    WorkingTables = &first;
  }
  EXPECT_TRUE(first.tblDevices.Active());
  CloseWorkingTables();
  EXPECT_FALSE(QFile::exists(folder.File(WorkingTablesLockName)));
}

TEST_F(WorkingTablesTest, OutputsRefuseOutOfRangeValuesOnFill) {
  TWorkingTables w;
  OpenWorkingTables();
  TTable& t = w.tblOutputs;
  t.Append();
  t.FieldByName("Output No.").SetAsInteger(1);
  EXPECT_THROW(t.FieldByName("Level").SetAsInteger(8), ETableError);
  EXPECT_THROW(t.FieldByName("Mode").SetAsInteger(0), ETableError);
  t.FieldByName("Mode").SetAsInteger(32);
  t.Post();
  EXPECT_TRUE(t.FieldByName("Level").IsNull());
  CloseWorkingTables();
}

}  // namespace
