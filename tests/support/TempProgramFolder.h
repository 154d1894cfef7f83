#pragma once
// A temporary program folder for one test: the program's code reads and writes its
// ini file and table files here instead of beside the executable. The folder and
// the per-user settings are removed when the object goes.
#include <QString>
#include <QTemporaryDir>

class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  QString Path() const { return dir_.path(); }
  QString File(const QString& name) const;
  // Writes a text file into the folder.
  void Write(const QString& name, const QByteArray& contents) const;
  // Copies the shipped data files (ini file, shipped tables) as the build wrote them
  // (or from `from`), when they have been built: never the build's program folder's,
  // where a run of the program leaves its contacts, port lines, working tables and log.
  void CopyShippedFiles() const;
  void CopyShippedFiles(const QString& from) const;
  // The names of the shipped data files.
  static QStringList ShippedFiles();
  QStringList Files() const;

 private:
  QTemporaryDir dir_;
  QString settingsDir_;
};
