#pragma once
// An exclusive lock on a file, held while the object lives. The operating system
// releases it when the process ends in any way, so a copy that crashed never leaves
// a lock behind to be judged stale, and taking it writes nothing to disk (no sync on
// the way to the first window). The file is removed when the lock is given up.
#include <QString>

class TFileLock {
 public:
  enum class Result { Locked, HeldByAnother, Failed };

  explicit TFileLock(QString path) : path_(std::move(path)) {}
  ~TFileLock() { Unlock(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Takes the lock without waiting.
  Result TryLock();
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }
  QString Path() const { return path_; }
  // Why TryLock failed.
  QString ErrorString() const { return error_; }

 private:
  QString path_;
  QString error_;
  int fd_ = -1;
};
