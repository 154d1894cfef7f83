#include "WholeFileSave.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The reason of the step that failed: the system's error where there is one.
QString Reason(const QSaveFile& file, int systemError) {
  if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
  return file.errorString();
}

// The rename that puts the new file in place is itself kept only once its folder is
// synced; 0, or the system's error.
int SyncFolder(const QString& folder) {
  const QByteArray name = QFile::encodeName(folder);
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // EINVAL: a file system that cannot sync a folder (some network and FUSE ones); the
  // rename is as safe there as it can be made.
  const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return result;
}

TFolderSync folderSync = SyncFolder;
}  // namespace

TFolderSync SetFolderSync(TFolderSync sync) {
  const TFolderSync previous = folderSync;
  folderSync = sync ? sync : SyncFolder;
  return previous;
}

bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString& error, QString* folderNotSynced) {
  if (folderNotSynced) folderNotSynced->clear();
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
  // The bytes reach the disk before the new file takes the old one's name, so that a
  // power cut leaves the old file or the whole new one, never an empty or cut file.
  if (::fsync(file.handle()) != 0) {
    error = Reason(file, errno);
    file.cancelWriting();
    return false;
  }
  errno = 0;
  if (!file.commit()) {
    error = Reason(file, errno);
    return false;
  }
  // From here the file is saved, whatever the folder's sync gives.
  if (const int e = folderSync(QFileInfo(path).absolutePath()); e != 0 && folderNotSynced)
    *folderNotSynced = Reason(file, e);
  return true;
}
