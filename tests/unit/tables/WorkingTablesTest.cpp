// Opening and closing the working tables at start and exit.
#include <gtest/gtest.h>

#include <QDir>
#include <QDate>
#include <QFile>
#include <QTime>

#include "Database.h"
#include "FullActivityLog.h"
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
  // The message with which the start stops; empty (and a failure) when it went on.
  static QString StartFailure() {
    try {
      OpenWorkingTables();
    } catch (const ETableError& e) {
      return e.Message();
    }
    ADD_FAILURE() << "the start went on";
    return QString();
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
  EXPECT_EQ(StartFailure(),
            QString("The table file \"%1\" is missing.").arg(QDir::toNativeSeparators(folder.File(missing))));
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
    EXPECT_EQ(StartFailure(), QString("The tables in \"%1\" are in use by another copy of the program.\n"
                                      "Only one copy can run at a time.")
                                  .arg(QDir::toNativeSeparators(folder.Path())));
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

// Opening the tables at start reads none of the activity log's records, and a line
// logged then goes to the file alone: with the log at its cap of 15,000 records the start
// costs what it costs with an empty log (its time is bench_startup --full-log's figure).
// The records, the new line among them, are all there when something asks for them.
TEST_F(WorkingTablesTest, AFullActivityLogIsReadOnlyWhenAsked) {
  constexpr int kCap = 15000;
  FillActivityLog(folder.Path(), kCap);
  TWorkingTables w;
  OpenWorkingTables();
  ASSERT_TRUE(w.tblTracker.Active());
  EXPECT_FALSE(w.tblTracker.RowsRead()) << "opening read the log";
  // What the activity logger does with a full log: the oldest record makes room.
  w.tblTracker.KeepLastRows(kCap - 1);
  w.tblTracker.Append();
  w.tblTracker.FieldByName(ALogFields::Date).SetAsDate(QDate(2030, 1, 1));
  w.tblTracker.FieldByName(ALogFields::Time).SetAsTime(QTime(12, 0));
  w.tblTracker.FieldByName(ALogFields::Activity).SetAsInteger(1);
  w.tblTracker.FieldByName(ALogFields::Description).SetAsString("new line");
  w.tblTracker.Post();
  EXPECT_FALSE(w.tblTracker.RowsRead()) << "writing read the log";

  EXPECT_EQ(w.tblTracker.RecordCount(), kCap) << "read when asked";
  EXPECT_TRUE(w.tblTracker.RowsRead());
  w.tblTracker.First();
  EXPECT_EQ(w.tblTracker.FieldByName(ALogFields::Description).AsString(), "old 1") << "the oldest made room";
  w.tblTracker.Last();
  EXPECT_EQ(w.tblTracker.FieldByName(ALogFields::Description).AsString(), "new line");
  CloseWorkingTables();
}

}  // namespace

// A test's program folder holds the shipped files alone, whatever else the folder it
// copies from holds (here: what a killed run of the program leaves beside itself).
TEST(TestProgramFolder, TakesOnlyTheShippedFilesFromABuildFolderAKilledRunLeftBehind) {
  TempProgramFolder killedRun;
  killedRun.CopyShippedFiles();
  ASSERT_TRUE(QFile::exists(killedRun.File("SupportedDevices.db"))) << "shipped tables not built";
  for (const char* leftover : {"ALog.db", "Loop Devices.db", "Outputs.db", "Event Logic.db", "site.lyf"})
    killedRun.Write(leftover, "left by a killed run");

  TempProgramFolder folder;
  folder.CopyShippedFiles(killedRun.Path());
  QStringList shipped = TempProgramFolder::ShippedFiles();
  shipped.sort();
  EXPECT_EQ(folder.Files(), shipped);
}
