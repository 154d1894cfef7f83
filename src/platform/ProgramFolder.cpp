/*
 * Keeps an optional override of the program folder. Path returns the override when one is set,
 * else the executable's folder, and File joins names onto that folder.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overridePath() {
  static QString p;
  return p;
}
}  // namespace

namespace ProgramFolder {
QString Path() {
  if (!overridePath().isEmpty()) return overridePath();
  return QCoreApplication::applicationDirPath();
}
void SetPath(const QString& path) { overridePath() = QDir::cleanPath(path); if (path.isEmpty()) overridePath().clear(); }
QString File(const QString& name) { return QDir(Path()).filePath(name); }
}  // namespace ProgramFolder
