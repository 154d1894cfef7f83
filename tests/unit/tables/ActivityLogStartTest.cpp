// What the start does with an activity log it cannot use as it is, and with the mode of
// the contact file: the start goes on, the log's fault is said in words that name the
// file and what the engineer can do, and nothing is lost.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>
#include <sys/stat.h>

#include "Database.h"
#include "FileModesBind.h"
#include "TempProgramFolder.h"

namespace {

// One record through the table, as the activity logger writes it; false when refused.
bool WriteLogRecordAtStart(TTable& log, const char* text) {
  try {
    log.Append();
    log.FieldByName(ALogFields::Date).SetAsDate(QDate(2031, 2, 3));
    log.FieldByName(ALogFields::Time).SetAsTime(QTime(9, 30));
    log.FieldByName(ALogFields::Activity).SetAsInteger(1);
    log.FieldByName(ALogFields::Description).SetAsString(text);
    log.Post();
    return true;
  } catch (const ETableError&) {
    log.Cancel();
    return false;
  }
}

QByteArray FileBytesAtStart(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class ActivityLogStart : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFile::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
  }
  // A log left by earlier runs, holding one record.
  void MakeEarlierLog() {
    TTable log(TableSchemas::ALog());
    log.CreateTable();
    log.Open();
    ASSERT_TRUE(WriteLogRecordAtStart(log, "earlier run"));
    log.Close();
  }
  QString LogFile() const { return QDir::toNativeSeparators(folder.File("ALog.db")); }
  TempProgramFolder folder;
};

// Damage of two kinds: a file that never was a database, and a log whose first page
// (the table's description) was overwritten. Either is kept, byte for byte, under a
// dated name beside a new log, which takes records at once.
struct LogDamage {
  const char* name;
  bool fromEarlierLog;  // else the file is the text below
};

class DamagedActivityLog : public ActivityLogStart, public ::testing::WithParamInterface<LogDamage> {};

TEST_P(DamagedActivityLog, IsSetAsideUnderADatedNameAndANewLogBegins) {
  if (GetParam().fromEarlierLog) {
    MakeEarlierLog();
    QFile f(folder.File("ALog.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(100));
    f.write(QByteArray(1000, char(0xA5)));
  } else {
    folder.Write("ALog.db", "not a table file, the log of an earlier run garbled");
  }
  const QByteArray damaged = FileBytesAtStart(folder.File("ALog.db"));
  const QString day = QDate::currentDate().toString("yyyy-MM-dd");

  TWorkingTables w;
  OpenWorkingTables();
  EXPECT_TRUE(w.tblDevices.Active());
  ASSERT_TRUE(w.tblTracker.Active());
  const QStringList aside = QDir(folder.Path()).entryList({"ALog damaged *.db"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1) << folder.Files().join(", ").toStdString();
  EXPECT_TRUE(aside.first().startsWith("ALog damaged " + day)) << aside.first().toStdString();
  EXPECT_EQ(FileBytesAtStart(folder.File(aside.first())), damaged) << "the damaged log was changed";
  const QString notice = w.ActivityLogNotice;
  EXPECT_TRUE(notice.startsWith(QString("The activity log \"%1\" was damaged:\n").arg(LogFile())))
      << notice.toStdString();
  EXPECT_TRUE(notice.endsWith(QString("It has been kept as \"%1\" and a new activity log has been begun.")
                                  .arg(QDir::toNativeSeparators(folder.File(aside.first())))))
      << notice.toStdString();
  EXPECT_EQ(w.tblTracker.RecordCount(), 0);
  EXPECT_TRUE(WriteLogRecordAtStart(w.tblTracker, "after the damage"));
  CloseWorkingTables();
}

INSTANTIATE_TEST_SUITE_P(Start, DamagedActivityLog,
                         ::testing::Values(LogDamage{"NotADatabase", false}, LogDamage{"FirstPageOverwritten", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A log the engineer (or a copy from a read-only medium) made read-only: the start goes
// on and says that nothing will be logged and how to mend it; the log is not changed.
TEST_F(ActivityLogStart, AReadOnlyLogIsToldAndKept) {
  MakeEarlierLog();
  ASSERT_TRUE(QFile::setPermissions(folder.File("ALog.db"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const QByteArray before = FileBytesAtStart(folder.File("ALog.db"));
  TFileModesBind modesBind;
  TWorkingTables w;
  OpenWorkingTables();
  EXPECT_TRUE(w.tblDevices.Active());
  const QString notice = w.ActivityLogNotice;
  EXPECT_TRUE(notice.startsWith(QString("The activity log \"%1\" cannot be written:\n").arg(LogFile())))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains("readonly")) << notice.toStdString();
  EXPECT_TRUE(notice.endsWith("What is done with panels will not be logged. Make the file and its folder "
                              "writable for you and start the program again."))
      << notice.toStdString();
  EXPECT_FALSE(WriteLogRecordAtStart(w.tblTracker, "refused"));
  CloseWorkingTables();
  EXPECT_EQ(FileBytesAtStart(folder.File("ALog.db")), before);
  EXPECT_EQ(ModeOf(folder.File("ALog.db")), mode_t(0444));
}

// Another program (an SQLite browser, a backup) holds the log's write lock: the start
// goes on at once and says so; once the lock goes, records are written again.
TEST_F(ActivityLogStart, ALockedLogIsToldAndWrittenOnceLetGo) {
  MakeEarlierLog();
  {
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "activity-log-holder");
    holder.setDatabaseName(folder.File("ALog.db"));
    ASSERT_TRUE(holder.open());
    QSqlQuery hold(holder);
    ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));

    TWorkingTables w;
    OpenWorkingTables();
    EXPECT_TRUE(w.tblDevices.Active());
    ASSERT_TRUE(w.tblTracker.Active());
    const QString notice = w.ActivityLogNotice;
    EXPECT_TRUE(notice.startsWith(QString("The activity log \"%1\" is in use by another program:\n").arg(LogFile())))
        << notice.toStdString();
    EXPECT_FALSE(WriteLogRecordAtStart(w.tblTracker, "while held"));
    ASSERT_TRUE(hold.exec("ROLLBACK"));
    EXPECT_TRUE(WriteLogRecordAtStart(w.tblTracker, "after the hold"));
    CloseWorkingTables();
    hold.finish();
    holder.close();
  }
  QSqlDatabase::removeDatabase("activity-log-holder");
}

// The contact file holds the sites' passwords: the start takes every permission of
// others away, and never gives one that the file did not have.
struct ContactMode {
  const char* name;
  mode_t found;
  mode_t left;
};

class ContactFileMode : public ActivityLogStart, public ::testing::WithParamInterface<ContactMode> {};

TEST_P(ContactFileMode, IsOnlyEverNarrowed) {
  ASSERT_EQ(::chmod(QFile::encodeName(folder.File("ContactDetails.db")).constData(), GetParam().found), 0);
  TWorkingTables w;
  OpenWorkingTables();
  EXPECT_EQ(ModeOf(folder.File("ContactDetails.db")), GetParam().left);
  CloseWorkingTables();
}

INSTANTIATE_TEST_SUITE_P(Start, ContactFileMode,
                         ::testing::Values(ContactMode{"WideOpen", 0666, 0600}, ContactMode{"GroupReadable", 0640, 0600},
                                           ContactMode{"ReadOnlyForAll", 0444, 0400},
                                           ContactMode{"ReadOnlyForOwner", 0400, 0400},
                                           ContactMode{"OwnerOnly", 0600, 0600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
