// The recent-file list: how opening and saving reorder it, and how it is kept in the
// per-user settings across runs.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "FileHistory.h"

namespace {
// Builds full paths under /sites with the .lyf suffix, so Paths({"a", "b"}) gives "/sites/a.lyf"
// and "/sites/b.lyf".
QStringList Paths(std::initializer_list<const char*> names) {
  QStringList l;
  for (const char* n : names) l << QStringLiteral("/sites/%1.lyf").arg(n);
  return l;
}

// Feeds the list to Update from the oldest entry up, because each Update puts its path on top. For
// {"a", "b"}, b goes in first and a then lands above it.
TFileHistory HistoryOf(const QStringList& newestFirst) {
  TFileHistory h;
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) h.Update(*it);
  return h;
}

struct UpdateCase {
  const char* name;
  QStringList before;
  QString used;
  QStringList after;
};
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class FileHistoryUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(FileHistoryUpdate, PutsThePathAtTheTop) {
  const UpdateCase& c = GetParam();
  TFileHistory h = HistoryOf(c.before);
  // Checks that HistoryOf rebuilt the starting list exactly, so a failure below comes from the
  // single Update alone.
  ASSERT_EQ(h.Paths(), c.before);
  h.Update(c.used);
  EXPECT_EQ(h.Paths(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileHistoryUpdate,
    ::testing::Values(
        UpdateCase{"FirstEntry", {}, "/sites/a.lyf", Paths({"a"})},
        UpdateCase{"ThirdOfFiveMovesUpTheTwoAboveMoveDown", Paths({"a", "b", "c", "d", "e"}),
                   "/sites/c.lyf", Paths({"c", "a", "b", "d", "e"})},
        UpdateCase{"SixthDropsTheFifth", Paths({"a", "b", "c", "d", "e"}), "/sites/f.lyf",
                   Paths({"f", "a", "b", "c", "d"})},
        UpdateCase{"TopStaysWithoutARepeat", Paths({"a", "b"}), "/sites/a.lyf", Paths({"a", "b"})},
        UpdateCase{"LastOfFiveMovesUp", Paths({"a", "b", "c", "d", "e"}), "/sites/e.lyf",
                   Paths({"e", "a", "b", "c", "d"})},
        // Paths are compared exactly, letter case included.
        UpdateCase{"OtherLetterCaseIsAnotherFile", Paths({"a", "b"}), "/sites/A.lyf",
                   QStringList{"/sites/A.lyf", "/sites/a.lyf", "/sites/b.lyf"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileHistory, CaptionsArePositionFourBlanksAndThePath) {
  const TFileHistory h = HistoryOf(Paths({"North", "South"}));
  EXPECT_EQ(h.Captions(), (QStringList{"1    /sites/North.lyf", "2    /sites/South.lyf"}));
  EXPECT_EQ(TFileHistory::PathOfCaption("2    /sites/South.lyf"), "/sites/South.lyf");
  // Path counts from 1, like the captions, so position 0 and one past the end both give an empty
  // string.
  EXPECT_EQ(h.Path(2), "/sites/South.lyf");
  EXPECT_EQ(h.Path(3), "");
  EXPECT_EQ(h.Path(0), "");
}

class FileHistorySettings : public ::testing::Test {
 protected:
  std::unique_ptr<QSettings> Settings() {
    // Each call opens a new QSettings on the same ini file. A temporary one is destroyed at the
    // end of its statement and writes its values then, so the next call reads them back.
    return std::make_unique<QSettings>(dir.filePath("user.ini"), QSettings::IniFormat);
  }
  QTemporaryDir dir;
};

TEST_F(FileHistorySettings, AlwaysWritesFiveValuesAndReadsBackTheUsedOnes) {
  HistoryOf(Paths({"North", "South"})).Save(*Settings());
  {
    auto s = Settings();
    s->beginGroup("File History");
    // Two paths still produce five keys, because the unused positions are written as empty
    // strings.
    EXPECT_EQ(s->childKeys(), (QStringList{"FILE 1", "FILE 2", "FILE 3", "FILE 4", "FILE 5"}));
    EXPECT_EQ(s->value("FILE 1").toString(), "/sites/North.lyf");
    EXPECT_EQ(s->value("FILE 2").toString(), "/sites/South.lyf");
    EXPECT_EQ(s->value("FILE 3").toString(), "");
  }
  TFileHistory read;
  read.Load(*Settings());
  EXPECT_EQ(read.Paths(), Paths({"North", "South"}));

  // A shorter list later empties the values it no longer uses.
  HistoryOf(Paths({"East"})).Save(*Settings());
  // The earlier save left South under FILE 2. The second save emptied that key, so Load returns
  // East only.
  read.Load(*Settings());
  EXPECT_EQ(read.Paths(), Paths({"East"}));
}

TEST_F(FileHistorySettings, WithoutTheSectionTheListIsEmpty) {
  // Writing another group creates the file without a File History section. Loading then clears the
  // stale entry instead of keeping it.
  Settings()->setValue("Setup/Com Port", 2);
  TFileHistory h = HistoryOf(Paths({"stale"}));
  h.Load(*Settings());
  EXPECT_TRUE(h.Paths().isEmpty());
}

TEST_F(FileHistorySettings, AHandWrittenListGivesItsFirstFiveDifferentPaths) {
  {
    auto s = Settings();
    s->beginGroup("File History");
    s->setValue("FILE 1", "/sites/a.lyf");
    s->setValue("FILE 2", "");
    s->setValue("FILE 3", "/sites/a.lyf");
    // The key number is the letter's offset from 'a' plus 4, so b goes to FILE 5 and f to FILE 9.
    // FILE 4 is never written. Load skips the empty FILE 2 and the repeated a, is not stopped by
    // the gap, and drops f as a sixth distinct path.
    for (const char* n : {"b", "c", "d", "e", "f"})
      s->setValue(QStringLiteral("FILE %1").arg(QChar(n[0]).unicode() - 'a' + 4), QStringLiteral("/sites/%1.lyf").arg(n));
  }
  TFileHistory h;
  h.Load(*Settings());
  EXPECT_EQ(h.Paths(), Paths({"a", "b", "c", "d", "e"}));
}

TEST(FileHistory, StripHistoryKeysLeavesThePath) {
  // Only the key and its first '=' are removed, so an '=' inside the path survives.
  EXPECT_EQ(TFileHistory::StripHistoryKeys({"FILE 1=/sites/a=b.lyf", "FILE 2=/x.lyf"}),
            (QStringList{"/sites/a=b.lyf", "/x.lyf"}));
}
}  // namespace

namespace {
// Closing the program rewrites the settings file only when the list has changed: an
// unchanged list writes (and syncs) nothing.
TEST(FileHistoryWrites, AnUnchangedListIsNotWrittenAgain) {
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const TFileHistory h = HistoryOf(Paths({"a", "b"}));
  {
    QSettings s(file, QSettings::IniFormat);
    h.Save(s);
  }
  // Setting the modification time an hour back means any rewrite by the next Save would show a
  // different time.
  const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
  }
  {
    QSettings s(file, QSettings::IniFormat);
    h.Save(s);
  }
  // Saving the same list again left the time untouched, so nothing was written.
  EXPECT_EQ(QFileInfo(file).lastModified(), past);
  {
    QSettings s(file, QSettings::IniFormat);
    HistoryOf(Paths({"c", "a", "b"})).Save(s);
  }
  // A changed list is written, which moves the modification time off the back-dated value.
  EXPECT_NE(QFileInfo(file).lastModified(), past);
  QSettings s(file, QSettings::IniFormat);
  TFileHistory read;
  read.Load(s);
  EXPECT_EQ(read.Paths(), Paths({"c", "a", "b"}));
}
}  // namespace
