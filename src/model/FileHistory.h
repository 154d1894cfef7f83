#pragma once
// The list of the five most recently used configuration files, newest first, as the
// File menu shows it and as the per-user settings keep it across runs
// (section "File History", values "FILE 1" to "FILE 5").
#include <QSettings>
#include <QString>
#include <QStringList>

class TFileHistory {
 public:
  static constexpr int MaxEntries = 5;

  const QStringList& Paths() const { return paths_; }
  int Count() const { return int(paths_.size()); }
  // The path of entry `position` (1 to Count()); empty outside the list.
  QString Path(int position) const;

  // Puts path at the top: an entry already holding it (compared exactly, case
  // included) moves up; otherwise every entry moves down and the sixth is dropped.
  void Update(const QString& path);
  // The list as the menu shows it: position, four blanks, path.
  QStringList Captions() const;
  static QString Caption(int position, const QString& path);
  // The path of a menu caption: the caption from its sixth character on.
  static QString PathOfCaption(const QString& caption);

  // Replaces the list by the paths that the settings hold, in the order of their value
  // names; empty values are left out, and so are repeats and paths beyond the fifth.
  void Load(QSettings& settings);
  // Writes "FILE 1" to "FILE 5", empty for positions without an entry.
  void Save(QSettings& settings) const;
  // The list from registry lines "FILE 1=<path>": the value name and the equals sign
  // are cut off each line.
  static QStringList StripHistoryKeys(const QStringList& lines);

  void Clear() { paths_.clear(); }

 private:
  QStringList paths_;
};
