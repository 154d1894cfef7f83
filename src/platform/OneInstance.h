#pragma once
// Keeps one running copy of the program per user and program folder: the first copy
// holds a lock file until it ends; a second copy finds it held.
#include <QString>
#include <memory>

#include "FileLock.h"

class TOneInstance {
 public:
  // `key` names the program (and its folder), so two installations do not block each other.
  explicit TOneInstance(const QString& key);
  // True when this copy is the only one running.
  bool IsFirst() const { return first_; }
  QString LockPath() const { return path_; }

 private:
  QString path_;
  std::unique_ptr<TFileLock> lock_;
  bool first_ = false;
};
