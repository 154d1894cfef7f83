#include "WriteFailureReason.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The engine's primary result codes (the low byte of an extended one).
constexpr int kPermission = 3;
constexpr int kReadOnly = 8;
constexpr int kFull = 13;
constexpr int kCannotOpen = 14;

// A disk with less room than this counts as full: the engine writes whole pages, and
// the few bytes left are no use to a table.
constexpr qint64 kNearlyFull = qint64(1) << 20;

// A file-size limit (ulimit -f) that the file has come within a write's reach of.
bool FileSizeLimitReached(const QString& file) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  return QFileInfo(file).size() + kNearlyFull >= qint64(limit.rlim_cur);
}

}  // namespace

QString WriteFailureReason(const QString& file, int engineCode) {
  const QString folder = QFileInfo(file).absolutePath();
  const int primary = engineCode & 0xff;
  if (primary == kReadOnly || primary == kPermission || primary == kCannotOpen ||
      access(QFile::encodeName(folder).constData(), W_OK) != 0)
    return QStringLiteral("the folder cannot be written");
  if (FileSizeLimitReached(file)) return QStringLiteral("the program's file-size limit is reached");
  const QStorageInfo disk(folder);
  if (primary == kFull || (disk.isValid() && disk.bytesAvailable() < kNearlyFull))
    return QStringLiteral("the disk is full");
  return QStringLiteral("the disk could not be written");
}
