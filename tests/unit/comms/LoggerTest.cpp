// The activity log over the "ALog" table.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "Logger.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"

namespace {
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.CreateTable();
    table.Open();
    table.SetIndexName(ALogIndexName);
  }
  QStringList Descriptions() {
    QStringList out;
    for (table.First(); !table.Eof(); table.Next())
      out << ToQString(table.FieldByName("Description").AsString());
    return out;
  }

  TempProgramFolder folder;
  TTable table{TableSchemas::ALog()};
  TLogger logger{&table};
};

TEST_F(LoggerTest, WritesDateTimeCodeAndText) {
  const QDate today = QDate::currentDate();
  ASSERT_TRUE(logger.LogActivity(2, "Connected to Site on 0123"));
  ASSERT_TRUE(logger.LogActivity(0, ""));
  ASSERT_EQ(2, table.RecordCount());
  table.First();
  EXPECT_EQ(2, table.FieldByName("Activity").AsInteger());
  EXPECT_EQ("Connected to Site on 0123", table.FieldByName("Description").AsString());
  EXPECT_GE(table.FieldByName("Date").AsDate(), today);
  EXPECT_TRUE(table.FieldByName("Time").AsTime().isValid());
  table.Next();
  EXPECT_EQ("", table.FieldByName("Description").AsString());
  // What was written is in the file, not only in memory.
  table.Close();
  table.Open();
  EXPECT_EQ(2, table.RecordCount());
}

TEST_F(LoggerTest, TextsAreCutTo80Characters) {
  const struct { int length; int stored; } cases[] = {{67, 67}, {80, 80}, {81, 80}, {200, 80}};
  for (const auto& c : cases) {
    ASSERT_TRUE(logger.LogActivity(1, AnsiString(c.length, 'x')));
    table.Last();
    EXPECT_EQ(c.stored, table.FieldByName("Description").AsString().size()) << c.length;
  }
}

TEST_F(LoggerTest, ClosedTableWritesNothing) {
  table.Close();
  EXPECT_FALSE(logger.LogActivity(1, "Local connection started"));
  TLogger none(nullptr);
  EXPECT_FALSE(none.LogActivity(1, "Local connection started"));
  table.Open();
  EXPECT_EQ(0, table.RecordCount());
}

TEST_F(LoggerTest, PanelSummaryText) {
  EXPECT_EQ("SOFT:814-A PROT:Apollo LOOPS:2 ZONES:200",
            TLogger::PanelSummary("814-A", "Apollo", "2", "200"));
  ASSERT_TRUE(logger.LogPanelSummary(10, "834", "Hochiki", "5", "200"));
  table.First();
  EXPECT_EQ(10, table.FieldByName("Activity").AsInteger());
  EXPECT_EQ("SOFT:834 PROT:Hochiki LOOPS:5 ZONES:200", table.FieldByName("Description").AsString());
}

TEST_F(LoggerTest, FullLogDropsTheOldestRecord) {
  // Fill the file straight through SQLite in one transaction: 15,000 single posts
  // would only measure the disk.
  table.Close();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
    db.setDatabaseName(table.FileName());
    ASSERT_TRUE(db.open());
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO \"ALog\" (\"Date\", \"Time\", \"Activity\", \"Description\") VALUES (?, ?, ?, ?)");
    for (int i = 0; i < TLogger::MAX_RECORDS; ++i) {
      q.addBindValue(QDate(2020, 1, 1).addDays(i / 1000).toString(Qt::ISODate));
      q.addBindValue(QTime(0, 0).addSecs(i % 1000).toString("HH:mm:ss.zzz"));
      q.addBindValue(1);
      q.addBindValue(QString("old %1").arg(i));
      ASSERT_TRUE(q.exec());
    }
    db.commit();
    db.close();
  }
  QSqlDatabase::removeDatabase("fill");
  table.Open();
  table.SetIndexName(ALogIndexName);
  ASSERT_EQ(TLogger::MAX_RECORDS, table.RecordCount());

  ASSERT_TRUE(logger.LogActivity(30, "Upload Complete."));
  EXPECT_EQ(TLogger::MAX_RECORDS, table.RecordCount());
  table.First();
  EXPECT_EQ("old 1", table.FieldByName("Description").AsString());
  table.Last();
  EXPECT_EQ("Upload Complete.", table.FieldByName("Description").AsString());
}
}  // namespace
