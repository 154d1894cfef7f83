// Starts of the built program that must not go ahead: a program folder without the
// device catalogue, and a second copy while one runs. Each says why and ends without
// showing the start-up dialog; the second copy's message comes above every window,
// since the first copy's start-up dialog may stand on top of the desktop. Under the start-up probe the program prints each
// message ("message: <text>", line breaks as "\n") instead of showing it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "OneInstance.h"
#include "ProgramCopy.h"
#include "TempProgramFolder.h"

namespace {
struct StartResult {
  int exitCode = -1;
  QString out;
};

class StartRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyProgramInto(folder));
  }
  StartResult Start() {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(folder.File("ostle6"), {"--startup-probe"});
    StartResult r;
    if (!program.waitForFinished(20000)) {
      program.kill();
      program.waitForFinished();
      ADD_FAILURE() << "the program did not end";
      return r;
    }
    r.exitCode = program.exitCode();
    r.out = QString::fromUtf8(program.readAllStandardOutput());
    return r;
  }
  TempProgramFolder folder;
};

TEST_F(StartRefusal, AFolderWithoutTheCatalogueNamesTheFileAndStopsBeforeTheWindow) {
  ASSERT_TRUE(QFile::remove(folder.File("SupportedDevices.db")));
  const StartResult r = Start();
  const QString expected = QStringLiteral("message: The table file \"%1\" is missing.\n")
                               .arg(QDir::toNativeSeparators(folder.File("SupportedDevices.db")));
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.exitCode, 1);
  // Nothing of the half-made start is left: no re-created table, no lock.
  EXPECT_FALSE(QFile::exists(folder.File("Loop Devices.db")));
  EXPECT_FALSE(QFile::exists(folder.File("ostle6.lck")));
}

TEST_F(StartRefusal, ASecondCopySaysThatOneIsRunning) {
  // The running copy holds the lock of its program folder.
  TOneInstance running(folder.Path());
  ASSERT_TRUE(running.IsFirst());
  const StartResult r = Start();
  EXPECT_EQ(r.out,
            "message on top: Ostle 6.23A is already running.\\nOnly one copy of the program can run at a time.\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(QFile::exists(folder.File("Loop Devices.db")));
}

}  // namespace
