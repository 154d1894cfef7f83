#include "OneInstance.h"

#include <QCryptographicHash>
#include <QDir>

TOneInstance::TOneInstance(const QString& key) {
  const QByteArray hash =
      QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  path_ = QDir(QDir::tempPath()).filePath(QStringLiteral("ostle6-%1.lock").arg(QString::fromLatin1(hash)));
  lock_ = std::make_unique<QLockFile>(path_);
  // A lock left by a copy that crashed is taken over (QLockFile checks the owner's pid).
  lock_->setStaleLockTime(0);
  first_ = lock_->tryLock(0);
}
