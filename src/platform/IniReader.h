#pragma once
// A small read-only reader of Windows-style ini files: sections and keys are found
// without regard to letter case; values keep their case, with blanks trimmed.
#include <QHash>
#include <QString>

class IniReader {
 public:
  IniReader() = default;
  explicit IniReader(const QString& fileName) { Load(fileName); }
  // Reads the file; false when it cannot be read (the reader is then empty).
  bool Load(const QString& fileName);
  void LoadFromText(const QString& text);
  bool Loaded() const { return loaded_; }
  bool HasSection(const QString& section) const;
  bool HasKey(const QString& section, const QString& key) const;
  // The value, or `def` when the section or key is missing.
  QString Value(const QString& section, const QString& key, const QString& def = QString()) const;

 private:
  QHash<QString, QHash<QString, QString>> sections_;  // lower-case names
  bool loaded_ = false;
};
