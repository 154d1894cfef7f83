#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "ProgramFolder.h"

#ifndef OSTLE_BIN_DIR_SUPPORT
#define OSTLE_BIN_DIR_SUPPORT ""
#endif

TempProgramFolder::TempProgramFolder() {
  ProgramFolder::SetPath(dir_.path());
  // Per-user settings go into the temporary folder too, so tests never share them.
  settingsDir_ = dir_.path() + "/.settings";
  QDir().mkpath(settingsDir_);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_);
}

TempProgramFolder::~TempProgramFolder() { ProgramFolder::SetPath(QString()); }

QString TempProgramFolder::File(const QString& name) const { return QDir(dir_.path()).filePath(name); }

void TempProgramFolder::Write(const QString& name, const QByteArray& contents) const {
  QFile f(File(name));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(contents);
}

void TempProgramFolder::CopyShippedFiles() const {
  QDir bin(QStringLiteral(OSTLE_BIN_DIR_SUPPORT));
  if (!bin.exists()) return;
  const auto entries = bin.entryList({"*.db", "*.ini"}, QDir::Files);
  for (const QString& e : entries) QFile::copy(bin.filePath(e), File(e));
}

QStringList TempProgramFolder::Files() const {
  return QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
}
