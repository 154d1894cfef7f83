/*
 * Takes a non-blocking exclusive flock on a file created on demand and keeps the descriptor open
 * for as long as the lock is held.
 */
#include "FileLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::Result TFileLock::TryLock() {
  // Already held by this object: nothing is reopened.
  if (fd_ >= 0) return Result::Locked;
  const QByteArray name = QFile::encodeName(path_);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    // EWOULDBLOCK from the non-blocking flock means another process holds the lock; no error text
    // is set.
    if (err == EWOULDBLOCK) return Result::HeldByAnother;
    error_ = QString::fromLocal8Bit(std::strerror(err));
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void TFileLock::Unlock() {
  if (fd_ < 0) return;
  // Removed while still held, so no other copy can have taken it in between.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
  fd_ = -1;
}
