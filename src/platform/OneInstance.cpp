#include "OneInstance.h"

#include <QCryptographicHash>
#include <QDir>

TOneInstance::TOneInstance(const QString& key) {
  const QByteArray hash =
      QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  path_ = QDir(QDir::tempPath()).filePath(QStringLiteral("ostle6-%1.lock").arg(QString::fromLatin1(hash)));
  lock_ = std::make_unique<TFileLock>(path_);
  // A copy that crashed holds nothing: the system let its lock go with the process.
  first_ = lock_->TryLock() == TFileLock::Result::Locked;
}
