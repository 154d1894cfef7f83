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
  // Copies the shipped data files (ini file, shipped tables) from the build's
  // program folder (or `from`), when they have been built. Only those: working
  // tables or an activity log that a run of the program left there stay behind.
  void CopyShippedFiles() const;
  void CopyShippedFiles(const QString& from) const;
  // The names of the shipped data files.
  static QStringList ShippedFiles();
  QStringList Files() const;

 private:
  QTemporaryDir dir_;
  QString settingsDir_;
};
