// Saving a file whole or not at all, and saying why it failed in the system's words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "WholeFileSave.h"

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(WholeFileSave, ReplacesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("site.lyf");
  QString error;
  ASSERT_TRUE(SaveFileWhole(path, "old contents, longer", error));
  ASSERT_TRUE(SaveFileWhole(path, "new", error)) << error.toStdString();
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"site.lyf"}));
}

// The folder is synced after the rename: a sync the system refuses (EACCES for a folder
// the user may write but not read) changes nothing of the saved file. A stand-in sync
// fails here, since root may open any folder.
int RefusedFolderSync(const QString&) { return EACCES; }

TEST(WholeFileSave, AFolderThatCannotBeSyncedLeavesTheFileSavedAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("site.lyf");
  QString error, notSynced;
  ASSERT_TRUE(SaveFileWhole(path, "old", error));
  const TFolderSync real = SetFolderSync(RefusedFolderSync);
  const bool saved = SaveFileWhole(path, "new", error, &notSynced);
  const bool savedUnasked = SaveFileWhole(path, "newer", error);
  SetFolderSync(real);
  EXPECT_TRUE(saved) << error.toStdString();
  EXPECT_EQ(notSynced, "Permission denied");
  EXPECT_TRUE(savedUnasked) << "a caller that does not ask is not told of the folder";
  EXPECT_EQ(Read(path), "newer");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"site.lyf"}));
  ASSERT_TRUE(SaveFileWhole(path, "synced", error, &notSynced));
  EXPECT_EQ(notSynced, "") << "a folder synced says nothing";
}

TEST(WholeFileSave, AFolderThatIsGoneIsNamedAsSuch) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(SaveFileWhole(dir.filePath("gone/site.lyf"), "x", error));
  EXPECT_EQ(error, "No such file or directory");
}

// A full disk: a small RAM file system of its own (mounting needs root; elsewhere the
// test says it was skipped and why). A file larger than the write buffer fails while it
// is written; a smaller one only when the buffer reaches the disk.
struct FullDiskCase {
  const char* name;
  qsizetype size;       // of the new file
  bool fillTheRest;  // the disk is filled to the last block before the save
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class WholeFileSaveOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(WholeFileSaveOnAFullDisk, SaysSoAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QByteArray mountPoint = QFile::encodeName(dir.path());
  if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
  const QString path = dir.filePath("site.lyf");
  QString error;
  ASSERT_TRUE(SaveFileWhole(path, "old", error));
  if (GetParam().fillTheRest) {
    QFile filler(dir.filePath("filler"));
    if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
      while (filler.write(QByteArray(512, 'f')) == 512) {
      }
  }
  const bool saved = SaveFileWhole(path, QByteArray(GetParam().size, 'x'), error);
  const QByteArray kept = Read(path);
  QFile::remove(dir.filePath("filler"));
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  ::umount(mountPoint.constData());
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(kept, "old");
  EXPECT_EQ(files, QStringList({"site.lyf"})) << "the unfinished file is removed";
}

INSTANTIATE_TEST_SUITE_P(Disks, WholeFileSaveOnAFullDisk,
                         ::testing::Values(FullDiskCase{"FileLargerThanTheWriteBuffer", 200000, false},
                                           FullDiskCase{"FileWithinTheWriteBuffer", 8000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file-size limit (ulimit -f) below the new file: the save fails and says why, the
// program lives on, and the old file stays whole. A child process takes the limit, as
// the program does at start (the limit is the process's own), and reports what it met.
struct SizeLimitCase {
  const char* name;
  rlim_t limit;
  qsizetype size;  // of the new file
};
void PrintTo(const SizeLimitCase& c, std::ostream* os) { *os << c.name; }

class WholeFileSaveUnderALimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(WholeFileSaveUnderALimit, SaysTheFileIsTooLargeAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("site.lyf");
  QString error;
  ASSERT_TRUE(SaveFileWhole(path, "old", error));
  const TChildEnd child = RunInChildProcess([&] {
    TreatFileSizeLimitAsWriteError();
    const rlimit limit{GetParam().limit, GetParam().limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return QByteArray("the limit could not be set");
    QString why;
    const bool saved = SaveFileWhole(path, QByteArray(GetParam().size, 'x'), why);
    return saved ? QByteArray("saved") : why.toUtf8();
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
  const QByteArray& report = child.report;
  EXPECT_EQ(report, "File too large");
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"site.lyf"})) << "the unfinished file is removed";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WholeFileSaveUnderALimit,
    ::testing::Values(SizeLimitCase{"FileLargerThanTheWriteBuffer", 64 * 1024, 1024 * 1024},
                      SizeLimitCase{"FileWithinTheWriteBuffer", 1024, 8 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
