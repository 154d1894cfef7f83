// The built program ended by SIGTERM or SIGHUP, as a logout or a shutdown ends it, and
// started with an activity log it cannot use as it is. The program runs from a copy in a
// temporary folder, its per-user settings in that folder too.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <csignal>

#include "ProgramCopy.h"
#include "TempProgramFolder.h"
#include "WaitFor.h"

namespace {

class ProgramEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyProgramInto(folder));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", folder.File("user-settings"));
    program.setProcessEnvironment(env);
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished();
    }
  }
  QString SettingsFile() const { return folder.File("user-settings/Ostle/Ostle6.6.23.ini"); }
  QStringList WorkingFilesLeft() const {
    QStringList left;
    for (const QString& name : QDir(folder.Path()).entryList(QDir::Files))
      if ((name.endsWith(".db") && !TempProgramFolder::ShippedFiles().contains(name) && name != "ALog.db") ||
          name == "ostle6.lck")
        left << name;
    return left;
  }
  TempProgramFolder folder;
  QProcess program;
};

// With the start-up dialog up (the program waits for the engineer), the signal ends the
// program at once and as Exit does: a normal exit, the recent list written back with the
// file it held, no working table and no lock file left.
TEST_F(ProgramEnd, ASignalEndsTheProgramAsExitDoes) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const QString site = folder.File("North.lyf");
    folder.Write("North.lyf", "a configuration");
    QFile::remove(SettingsFile());
    {
      QSettings settings(SettingsFile(), QSettings::IniFormat);
      settings.setValue("File History/FILE 1", site);
    }
    program.start(folder.File("ostle6"), {});
    ASSERT_TRUE(program.waitForStarted());
    // The tables are made once the signals are caught; the dialog comes up after them.
    ASSERT_TRUE(WaitForState([&] {
      return QFile::exists(folder.File("ostle6.lck")) && QFile::exists(folder.File("RP Report.db"));
    })) << program.readAllStandardError().constData();
    ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(Patient(20000))) << "the program did not end";
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.constData();
    EXPECT_EQ(program.exitCode(), 0) << err.constData();
    EXPECT_EQ(WorkingFilesLeft(), QStringList());
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("File History/FILE 1").toString(), site);
    EXPECT_TRUE(settings.contains("Setup/Com Port")) << "the settings were not written at the end";
  }
}

// A message of the start (here the notice of a damaged activity log, shown by the main
// window's constructor before the message loop runs) waits for the engineer: the signal
// ends the program there too, as Exit does, and nothing is left behind.
TEST_F(ProgramEnd, ASignalWhileTheStartsMessageIsUpEndsTheProgramAsExitDoes) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    for (const QString& name : QDir(folder.Path()).entryList({"ALog*"}, QDir::Files)) QFile::remove(folder.File(name));
    QFile::remove(SettingsFile());
    folder.Write("ALog.db", "the log of an earlier run, garbled");
    program.start(folder.File("ostle6"), {});
    ASSERT_TRUE(program.waitForStarted());
    // The log is set aside just before the message about it comes up.
    ASSERT_TRUE(WaitForState([&] {
      return !QDir(folder.Path()).entryList({"ALog damaged *.db"}, QDir::Files).isEmpty();
    })) << program.readAllStandardError().constData();
    ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(Patient(20000))) << "the program did not end";
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.constData();
    EXPECT_EQ(program.exitCode(), 0) << err.constData();
    EXPECT_FALSE(err.contains("without saving")) << err.constData();
    QStringList left = WorkingFilesLeft();
    left.removeIf([](const QString& name) { return name.startsWith("ALog damaged "); });
    EXPECT_EQ(left, QStringList());
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(settings.contains("Setup/Com Port")) << "the settings were not written at the end";
  }
}

// A damaged activity log stops no start: under the start-up probe the program prints the
// message it shows at the start, which names the log and the name it is kept under.
TEST_F(ProgramEnd, ADamagedActivityLogIsSetAsideAndToldAtTheStart) {
  folder.Write("ALog.db", "the log of an earlier run, garbled");
  program.start(folder.File("ostle6"), {"--startup-probe"});
  ASSERT_TRUE(program.waitForFinished(Patient(20000))) << "the program did not end";
  const QString out = QString::fromUtf8(program.readAllStandardOutput());
  EXPECT_EQ(program.exitCode(), 0) << out.toStdString() << program.readAllStandardError().constData();
  const QStringList aside = QDir(folder.Path()).entryList({"ALog damaged *.db"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1) << out.toStdString();
  EXPECT_TRUE(out.startsWith(QString("message: The activity log \"%1\" was damaged:\\n")
                                 .arg(QDir::toNativeSeparators(folder.File("ALog.db")))))
      << out.toStdString();
  EXPECT_TRUE(out.contains(QString("\\nIt has been kept as \"%1\" and a new activity log has been begun.\n")
                               .arg(QDir::toNativeSeparators(folder.File(aside.first())))))
      << out.toStdString();
  EXPECT_TRUE(out.contains("startup-dialog-shown")) << out.toStdString();
}

}  // namespace
