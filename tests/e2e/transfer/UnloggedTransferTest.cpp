// A send and a receive with an activity log that cannot take records: a read-only log,
// one another program holds locked, one damaged while the program runs. The transfer
// goes through the simulated panel to its end all the same, and its end says that its
// activity was not logged and why.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>

#include "Database.h"
#include "FileModesBind.h"
#include "TransferFixture.h"

namespace {

enum class LogFault { ReadOnly, Locked, DamagedWhileRunning };

struct UnloggedCase {
  const char* name;
  LogFault fault;
  const char* toldAtStart;  // the start of the start's notice; empty: nothing told
  const char* reason;       // in the message at the transfer's end
};
void PrintTo(const UnloggedCase& c, std::ostream* os) { *os << c.name; }

class UnloggedTransfer : public TransferTest, public ::testing::WithParamInterface<UnloggedCase> {
 protected:
  void TearDown() override {
    if (hold) {
      hold->exec("ROLLBACK");
      hold.reset();
    }
    if (tables) {
      comms->SetLogTable(nullptr);
      CloseWorkingTables();
      tables.reset();
    }
    QSqlDatabase::removeDatabase("unlogged-transfer-holder");
    modesBind.reset();
    TransferTest::TearDown();
  }
  // The program's start with the activity log as the case has it, its notice returned.
  QString StartWithFaultyLog() {
    folder.CopyShippedFiles();
    {  // the log of earlier runs
      TTable earlier(TableSchemas::ALog());
      earlier.CreateTable();
    }
    const QString file = folder.File("ALog.db");
    if (GetParam().fault == LogFault::ReadOnly) {
      QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
      modesBind.emplace();
    }
    if (GetParam().fault == LogFault::Locked) {
      QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "unlogged-transfer-holder");
      holder.setDatabaseName(file);
      if (!holder.open()) ADD_FAILURE() << "the second connection could not open the log";
      hold.emplace(holder);
      if (!hold->exec("BEGIN IMMEDIATE")) ADD_FAILURE() << "the second connection could not lock the log";
    }
    tables = std::make_unique<TWorkingTables>();
    OpenWorkingTables();
    comms->SetLogTable(&tables->tblTracker);
    if (GetParam().fault == LogFault::DamagedWhileRunning) {
      // A fault of the disk under the running program: the file's header is overwritten.
      QFile f(file);
      if (!f.open(QIODevice::ReadWrite) || f.write(QByteArray(100, char(0x5A))) != 100)
        ADD_FAILURE() << "the log could not be damaged";
    }
    return tables->ActivityLogNotice;
  }
  std::optional<TFileModesBind> modesBind;
  std::optional<QSqlQuery> hold;
  std::unique_ptr<TWorkingTables> tables;
};

TEST_P(UnloggedTransfer, SendAndReceiveCompleteAndSayTheyWereNotLogged) {
  const UnloggedCase& c = GetParam();
  const QString notice = StartWithFaultyLog();
  if (*c.toldAtStart)
    EXPECT_TRUE(notice.startsWith(QString(c.toldAtStart).arg(QDir::toNativeSeparators(folder.File("ALog.db")))))
        << notice.toStdString();
  else
    EXPECT_EQ(notice, QString());

  TLYPanel& sent = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*sent.Loops.Item(1), 4, 6, 4, 1, 0)->Description = "Plant room";
  *sent.Zones.Item(3) = "East wing";
  panel.SetSoftware(834, 'C');
  const QString notLogged = QStringLiteral("This activity was not logged:\n");
  MessageScript::Current().Expect(kOverwritePanel, mrYes).ExpectContaining(notLogged);
  EXPECT_FALSE(Upload());
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  EXPECT_FALSE(panel.Points.isEmpty()) << "nothing reached the panel";
  MessageScript::Current().VerifyAllShown();

  std::unique_ptr<TLYPanel> original = TakeCurrentPanel();
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  MessageScript::Current().Expect(kOverwritePC, mrYes).ExpectContaining(notLogged);
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(4)->Description, "Plant room");
  EXPECT_EQ(*CurrentPanel->Zones.Item(3), "East wing");
  MessageScript::Current().VerifyAllShown();

  QStringList told;
  for (const QString& text : MessageScript::Current().Seen())
    if (text.startsWith(notLogged)) told << text;
  ASSERT_EQ(told.size(), 2);
  for (const QString& text : told) {
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder.File("ALog.db")))) << text.toStdString();
    EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Log, UnloggedTransfer,
    ::testing::Values(
        UnloggedCase{"ReadOnly", LogFault::ReadOnly, "The activity log \"%1\" cannot be written:\n", "readonly"},
        UnloggedCase{"Locked", LogFault::Locked, "The activity log \"%1\" is in use by another program:\n",
                     "locked"},
        UnloggedCase{"DamagedWhileRunning", LogFault::DamagedWhileRunning, "", "not a database"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
