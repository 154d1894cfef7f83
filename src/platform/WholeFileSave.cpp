#include "WholeFileSave.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {
// The reason of the step that failed: the system's error where there is one.
QString Reason(const QSaveFile& file, int systemError) {
  if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
  return file.errorString();
}
}  // namespace

bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    error = Reason(file, errno);
    return false;
  }
  errno = 0;
  // A full disk shows as a short write; the temporary file is then discarded.
  if (file.write(bytes) != bytes.size()) {
    error = Reason(file, errno);
    return false;
  }
  errno = 0;
  // What the write buffered reaches the file here; a failure on the way (a full disk, a
  // file-size limit) must be seen before the commit, which puts the file in place
  // whatever its flush gave.
  if (!file.flush()) {
    error = Reason(file, errno);
    return false;
  }
  errno = 0;
  if (!file.commit()) {
    error = Reason(file, errno);
    return false;
  }
  return true;
}
