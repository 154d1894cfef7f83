// The program folder's lock: one holder at a time, given up on unlock, and never left
// behind by a copy that ended without letting go.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include "FileLock.h"

namespace {

TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ostle6.lck");
  TFileLock first(path), second(path);
  ASSERT_EQ(first.TryLock(), TFileLock::Result::Locked);
  EXPECT_EQ(second.TryLock(), TFileLock::Result::HeldByAnother);
  first.Unlock();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(second.TryLock(), TFileLock::Result::Locked);
}

TEST(FileLock, ACopyThatEndedWithoutLettingGoLeavesNoLock) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ostle6.lck");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileLock held(path);
    _exit(held.TryLock() == TFileLock::Result::Locked ? 0 : 1);  // ends without unlocking
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(QFile::exists(path)) << "the file stays, unlocked";
  TFileLock next(path);
  EXPECT_EQ(next.TryLock(), TFileLock::Result::Locked);
}

TEST(FileLock, AFolderThatCannotHoldTheLockSaysWhy) {
  TFileLock lock("/nonexistent-folder/ostle6.lck");
  EXPECT_EQ(lock.TryLock(), TFileLock::Result::Failed);
  EXPECT_EQ(lock.ErrorString(), "No such file or directory");
}

}  // namespace
