// The activity log over the "ALog" table.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>

#include "FileModesBind.h"
#include "FullActivityLog.h"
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
  table.Close();
  FillActivityLog(folder.Path(), TLogger::MAX_RECORDS);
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

// The log at its cap, with its rows left in the file as the program keeps it, and with
// its rows read (as a test or a log once read has them): many more records keep the
// cap, drop the oldest first and keep the order in which they came.
struct FullLogCase {
  const char* name;
  bool rowsOnDemand;
};
void PrintTo(const FullLogCase& c, std::ostream* os) { *os << c.name; }

class LoggerAtItsCap : public LoggerTest, public ::testing::WithParamInterface<FullLogCase> {
 protected:
  void SetUp() override {
    FillActivityLog(folder.Path(), TLogger::MAX_RECORDS);
    table.SetRowsOnDemand(GetParam().rowsOnDemand);
    table.Open();
    table.SetIndexName(ALogIndexName);
  }
};

TEST_P(LoggerAtItsCap, KeepsTheCapAndTheOrderAcrossManyRecords) {
  constexpr int kWritten = 300;
  for (int i = 0; i < kWritten; ++i) ASSERT_TRUE(logger.LogActivity(1, QStringLiteral("new %1").arg(i).toLatin1()));
  QStringList expected;
  for (int i = kWritten; i < TLogger::MAX_RECORDS; ++i) expected << QStringLiteral("old %1").arg(i);
  for (int i = 0; i < kWritten; ++i) expected << QStringLiteral("new %1").arg(i);
  auto firstDifference = [&](const QStringList& got) {
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
      if (got[i] != expected[i]) return QStringLiteral("at %1: %2 instead of %3").arg(i).arg(got[i], expected[i]);
    return got.size() == expected.size() ? QString() : QStringLiteral("%1 records").arg(got.size());
  };
  EXPECT_EQ(firstDifference(Descriptions()), QString());
  // The file holds the same.
  table.Close();
  table.Open();
  EXPECT_EQ(firstDifference(Descriptions()), QString());
}

// A log that cannot be written (read-only to its user), with its rows left in the file
// as the program keeps it: the reason given names the step that failed. Below the cap
// nothing needs deleting, and the write of the record fails; at the cap the oldest
// record cannot be deleted first.
struct UnwritableLogCase {
  const char* name;
  int records;
  const char* step;
};
void PrintTo(const UnwritableLogCase& c, std::ostream* os) { *os << c.name; }

class UnwritableLog : public LoggerTest, public ::testing::WithParamInterface<UnwritableLogCase> {};

TEST_P(UnwritableLog, TheReasonNamesTheStepThatFailed) {
  table.Close();
  FillActivityLog(folder.Path(), GetParam().records);
  table.SetRowsOnDemand(true);
  const TFileModesBind modesBind;  // as the engineer's own account meets the file
  ASSERT_TRUE(QFile::setPermissions(table.FileName(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  table.Open();
  table.SetIndexName(ALogIndexName);
  TMissedLogWatch watch(&logger);
  EXPECT_FALSE(logger.LogActivity(1, "Local connection started"));
  const QString told = watch.Take();
  EXPECT_TRUE(told.startsWith(QStringLiteral("This activity was not logged:\n") + GetParam().step)) << told.toStdString();
  EXPECT_TRUE(told.contains("\"ALog\"")) << told.toStdString();
  table.Close();
  QFile::setPermissions(table.FileName(), QFile::ReadOwner | QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(Log, UnwritableLog,
                         ::testing::Values(UnwritableLogCase{"BelowItsCap", 3, "Cannot add a row to"},
                                           UnwritableLogCase{"AtItsCap", TLogger::MAX_RECORDS, "Cannot delete rows of"}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Log, LoggerAtItsCap,
                         ::testing::Values(FullLogCase{"RowsLeftInTheFile", true}, FullLogCase{"RowsRead", false}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
