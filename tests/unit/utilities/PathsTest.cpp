// Paths beside the executable, the printer hook and the system version code.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ProgramFolder.h"
#include "TempProgramFolder.h"
#include "Utilities.h"

namespace {

struct TrailingCase {
  const char* name;
  const char* path;
  const char* expected;
};
void PrintTo(const TrailingCase& c, std::ostream* os) { *os << c.name; }

class AddTrailingBackslashTest : public ::testing::TestWithParam<TrailingCase> {};

// The expected values use '/' as the separator. An empty path stays empty, and a path already
// ending in '/' gets nothing added.
TEST_P(AddTrailingBackslashTest, AppendsOneSeparatorAtMost) {
  const TrailingCase& c = GetParam();
  EXPECT_EQ(AddTrailingBackslash(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddTrailingBackslashTest,
    ::testing::Values(TrailingCase{"Empty", "", ""}, TrailingCase{"Root", "/", "/"},
                      TrailingCase{"FolderWithout", "/opt/ostle", "/opt/ostle/"},
                      TrailingCase{"FolderWith", "/opt/ostle/", "/opt/ostle/"},
                      TrailingCase{"RelativeName", "data", "data/"},
                      // only the last character is looked at
                      TrailingCase{"DoubledKept", "/opt//", "/opt//"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four parts in order; empty ones are skipped rather than producing a doubled separator.
struct PathJoinCase {
  const char* name;
  const char* parts[4];
  const char* expected;
};
void PrintTo(const PathJoinCase& c, std::ostream* os) { *os << c.name; }

class JoinPathTest : public ::testing::TestWithParam<PathJoinCase> {};

// For example, "/opt/ostle", "", "reports", "a.txt" skips the empty part and gives
// "/opt/ostle/reports/a.txt".
TEST_P(JoinPathTest, JoinsNonEmptyPartsWithOneSeparator) {
  const PathJoinCase& c = GetParam();
  EXPECT_EQ(JoinPath(QString::fromUtf8(c.parts[0]), QString::fromUtf8(c.parts[1]),
                     QString::fromUtf8(c.parts[2]), QString::fromUtf8(c.parts[3])),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPathTest,
    ::testing::Values(
        PathJoinCase{"FolderEmptyNameFile", {"/opt/ostle", "", "reports", "a.txt"}, "/opt/ostle/reports/a.txt"},
        PathJoinCase{"NameAlone", {"", "name", "", ""}, "name"},
        PathJoinCase{"AllEmpty", {"", "", "", ""}, ""},
        PathJoinCase{"FolderWithSeparator", {"/opt/", "x", "", ""}, "/opt/x"},
        // parts are appended unchanged: a leading separator doubles
        PathJoinCase{"LeadingSeparatorDoubles", {"/opt", "/x", "", ""}, "/opt//x"},
        PathJoinCase{"DotDotKept", {"/opt/bin", "..", "calc", "DRY.exe"}, "/opt/bin/../calc/DRY.exe"},
        PathJoinCase{"NonLatin1Kept", {"/home/Łukasz", "Zażółć.lyf", "", ""}, "/home/Łukasz/Zażółć.lyf"}),
    [](const auto& info) { return std::string(info.param.name); });

// With two arguments the remaining parts default to empty, giving "a/b".
TEST(JoinPath, TwoPartsByDefault) { EXPECT_EQ(JoinPath("a", "b"), QString("a/b")); }

// While `folder` lives, paths resolve against it. The inner scope ends its life, so the last check
// sees the executable's folder again.
TEST(PathFromExeFolder, FollowsTheProgramFolder) {
  {
    TempProgramFolder folder;
    // ".." is not resolved; the relative path is appended as given.
    EXPECT_EQ(PathFromExeFolder("../Draymar Calculator/DRY.exe"),
              folder.Path() + "/../Draymar Calculator/DRY.exe");
    // An empty relative path gives the folder with a trailing separator.
    EXPECT_EQ(PathFromExeFolder(""), folder.Path() + "/");
    EXPECT_EQ(PathFromExeFolder("ostle6.ini"), folder.File("ostle6.ini"));
  }
  // Without a test folder it is the executable's own folder.
  EXPECT_EQ(PathFromExeFolder("ostle6.ini"),
            QCoreApplication::applicationDirPath() + "/ostle6.ini");
}

// With no hook the name is empty. An empty std::function ({}) uninstalls the hook; the test ends
// that way so later tests see the default.
TEST(GetCurrentPrinterName, EmptyUntilTheHookIsInstalled) {
  EXPECT_EQ(GetCurrentPrinterName(), QString());
  SetPrinterNameHook([] { return QString("Office Laser"); });
  EXPECT_EQ(GetCurrentPrinterName(), QString("Office Laser"));
  SetPrinterNameHook({});
  EXPECT_EQ(GetCurrentPrinterName(), QString());
}

// The four numbers as the system reports them: platform, major, minor and build; `code` is the
// expected result.
struct VersionCase {
  const char* name;
  uint32_t platform, major, minor, build;
  uint8_t code;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class WindowsVersionCodeTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersionCodeTest, MapsTheReportedVersion) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(WindowsVersionCodeOf(c.platform, c.major, c.minor, c.build), c.code);
}

// For platform 1, major 4, minor 0 the build decides: 950 gives 1, 951 to 1080 give 2, 1081 gives
// 3. Minor 10 splits at 2183 and gives 0 at 3000. Minor 11 to 89 give 0 and 90 or more give 7.
// Platform 2 maps by major and minor up to 13, also for 10.0. Platform 3 covers only the listed
// versions, and platforms 0 and 4 give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsVersionCodeTest,
    ::testing::Values(
        VersionCase{"Win95", 1, 4, 0, 950, 1}, VersionCase{"Win95B", 1, 4, 0, 951, 2},
        VersionCase{"Win95BLast", 1, 4, 0, 1080, 2}, VersionCase{"Win95C", 1, 4, 0, 1081, 3},
        VersionCase{"Minor1", 1, 4, 1, 0, 4}, VersionCase{"Minor9", 1, 4, 9, 0, 4},
        VersionCase{"Win98", 1, 4, 10, 1998, 5}, VersionCase{"Win98Last", 1, 4, 10, 2182, 5},
        VersionCase{"Win98SE", 1, 4, 10, 2183, 6}, VersionCase{"Win98SELast", 1, 4, 10, 2999, 6},
        VersionCase{"Minor10Build3000", 1, 4, 10, 3000, 0},
        VersionCase{"Minor11", 1, 4, 11, 0, 0}, VersionCase{"Minor89", 1, 4, 89, 0, 0},
        VersionCase{"WinMe", 1, 4, 90, 3000, 7}, VersionCase{"Minor200", 1, 4, 200, 0, 7},
        VersionCase{"Platform1Major5", 1, 5, 0, 0, 0},
        VersionCase{"NT2", 2, 2, 0, 0, 0}, VersionCase{"NT3", 2, 3, 51, 0, 8},
        VersionCase{"NT4", 2, 4, 0, 1381, 9}, VersionCase{"Win2000", 2, 5, 0, 2195, 10},
        VersionCase{"WinXP", 2, 5, 1, 2600, 11}, VersionCase{"Win2003", 2, 5, 2, 3790, 11},
        VersionCase{"Vista", 2, 6, 0, 6000, 12}, VersionCase{"Win7", 2, 6, 1, 7601, 13},
        VersionCase{"NT62", 2, 6, 2, 9200, 13}, VersionCase{"Win10", 2, 10, 0, 19045, 13},
        VersionCase{"CE1", 3, 1, 0, 0, 14}, VersionCase{"CE20", 3, 2, 0, 0, 15},
        VersionCase{"CE21", 3, 2, 1, 0, 16}, VersionCase{"CE22", 3, 2, 2, 0, 0},
        VersionCase{"CE3", 3, 3, 0, 0, 17}, VersionCase{"CE4", 3, 4, 0, 0, 0},
        VersionCase{"Platform0", 0, 4, 0, 0, 0}, VersionCase{"Platform4", 4, 6, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// On Linux the code is LinuxVersionCode, which equals the value the table gives for 2, 6, 1, 7601,
// namely 13.
TEST(WindowsVersionCode, LinuxCountsAsACurrentSystem) {
  EXPECT_EQ(WindowsVersionCode(), LinuxVersionCode);
  EXPECT_EQ(WindowsVersionCode(), WindowsVersionCodeOf(2, 6, 1, 7601));
  EXPECT_GE(WindowsVersionCode(), 4);  // the battery-calculator export runs
}

}  // namespace
