/*
 * Redirects the program folder and the per-user IniFormat settings into a fresh temporary
 * directory for one test, so test files are written and copied there. Shipped files are copied
 * from a build-defined directory, named by a '|'-separated list.
 */
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "ProgramFolder.h"

#ifndef OSTLE_SHIPPED_DIR_SUPPORT
// With an empty source directory, CopyShippedFiles() returns without copying anything.
#define OSTLE_SHIPPED_DIR_SUPPORT ""
#endif
#ifndef OSTLE_SHIPPED_FILES_SUPPORT
#define OSTLE_SHIPPED_FILES_SUPPORT "SupportedDevices.db|ContactDetails.db|Report.db|ostle6.ini"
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
  // A file that cannot be opened is skipped without any report; Truncate replaces earlier
  // contents.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(contents);
}

QStringList TempProgramFolder::ShippedFiles() {
  // SkipEmptyParts drops empty names, so "a||b" yields two names.
  return QStringLiteral(OSTLE_SHIPPED_FILES_SUPPORT).split('|', Qt::SkipEmptyParts);
}

void TempProgramFolder::CopyShippedFiles() const { CopyShippedFiles(QStringLiteral(OSTLE_SHIPPED_DIR_SUPPORT)); }

void TempProgramFolder::CopyShippedFiles(const QString& from) const {
  const QDir bin(from);
  if (from.isEmpty() || !bin.exists()) return;
  for (const QString& name : ShippedFiles())
    if (bin.exists(name)) QFile::copy(bin.filePath(name), File(name));
}

QStringList TempProgramFolder::Files() const {
  // Lists regular files only, sorted by name; the ".settings" directory is not included.
  return QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
}
