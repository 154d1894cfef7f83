// Starting the built program offscreen: the main window with its caption and the
// start-up dialog come up, also without an icon and with a bad logo. How soon is
// bench_startup's figure, measured against a floor in the same run.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "ProgramCopy.h"
#include "TempProgramFolder.h"
#include "WaitFor.h"

namespace {
struct StartCase {
  const char* name;
  const char* icon;  // file to place as "Ostle6.ico": shipped, garbage or none
  const char* logo;  // file to place as "logo.jpg"
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }


class ProgramStartTest : public ::testing::TestWithParam<StartCase> {};

QByteArray Shipped(const char* name) {
  QFile f(QStringLiteral(OSTLE_SOURCE_DIR "/data/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Contents(const char* kind, const char* shippedName) {
  const QByteArray k(kind);
  if (k == "shipped") return Shipped(shippedName);
  if (k == "garbage") return "\xff\xd8\xff garbage, not a picture";
  return {};
}

// The program runs from a copy in its own temporary folder, so its program folder (and
// its one-instance lock) is the test's own.
TEST_P(ProgramStartTest, ShowsTheMainWindowAndTheStartupDialog) {
  const StartCase& c = GetParam();
  TempProgramFolder folder;
  ASSERT_TRUE(CopyProgramInto(folder));
  if (QByteArray(c.icon) != "none") folder.Write("Ostle6.ico", Contents(c.icon, "Ostle6.ico"));
  if (QByteArray(c.logo) != "none") folder.Write("logo.jpg", Contents(c.logo, "logo.jpg"));

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Under the sanitizers the program's allocations are traced with the full unwinder: Qt's
  // libraries keep no chain of frames, so a leak reported at the program's exit would name
  // Qt's first frame only, not the code that made the object.
  if (env.contains("ASAN_OPTIONS"))
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
  program.setProcessEnvironment(env);
  program.start(folder.File("ostle6"), {"--startup-probe"});
  ASSERT_TRUE(program.waitForFinished(Patient(20000))) << "the program did not end";
  const QString out = QString::fromUtf8(program.readAllStandardOutput());
  // A sanitizer's report or the program's own complaint is on its standard error.
  const QByteArray err = program.readAllStandardError();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.constData();
  EXPECT_EQ(program.exitCode(), 0) << "standard output:\n" << out.toStdString() << "standard error:\n" << err.constData();
  const auto m = QRegularExpression(R"(startup-dialog-shown ms=(\d+) main-window=(\w+) caption=(.*)\n)").match(out);
  ASSERT_TRUE(m.hasMatch()) << out.toStdString();
  EXPECT_EQ(m.captured(2), "shown") << "the main window is up behind the start-up dialog";
  EXPECT_EQ(m.captured(3), "Ostle 6.23A");
}

INSTANTIATE_TEST_SUITE_P(Folders, ProgramStartTest,
                         ::testing::Values(StartCase{"ShippedFiles", "shipped", "shipped"},
                                           StartCase{"NoIconNoLogo", "none", "none"},
                                           StartCase{"UnreadableIconAndLogo", "garbage", "garbage"}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
