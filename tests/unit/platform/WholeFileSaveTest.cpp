// Saving a file whole or not at all, and saying why it failed in the system's words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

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

TEST(WholeFileSave, AFolderThatIsGoneIsNamedAsSuch) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(SaveFileWhole(dir.filePath("gone/site.lyf"), "x", error));
  EXPECT_EQ(error, "No such file or directory");
}

// A full disk: a small RAM file system of its own (mounting needs root; elsewhere the
// test says it was skipped and why).
TEST(WholeFileSave, AFullDiskSaysSoAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QByteArray mountPoint = QFile::encodeName(dir.path());
  if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (needs root): " << std::strerror(errno);
  const QString path = dir.filePath("site.lyf");
  QString error;
  ASSERT_TRUE(SaveFileWhole(path, "old", error));
  const bool saved = SaveFileWhole(path, QByteArray(200000, 'x'), error);
  const QByteArray kept = Read(path);
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  ::umount(mountPoint.constData());
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(kept, "old");
  EXPECT_EQ(files, QStringList({"site.lyf"})) << "the unfinished file is removed";
}

}  // namespace
