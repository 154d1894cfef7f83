/*
 * Keeps the recent-file list in memory as at most MaxEntries paths, newest first, and copies it to
 * and from the per-user settings. Update reorders the list. Captions and PathOfCaption turn
 * entries into menu text and back again. Load and Save move the list through the "File History"
 * group. Load drops empty values, repeats and extras, and Save writes every position so that
 * positions no longer in use are emptied.
 */
#include "FileHistory.h"

#include "Inifile.h"

namespace {
const QString kSection = QStringLiteral("File History");
// "FILE " and the position: the value names under "File History".
QString ValueName(int position) { return QStringLiteral("FILE %1").arg(position); }
}  // namespace

QString TFileHistory::Path(int position) const {
  // Any position outside 1..Count(), including 0 and negatives, gives an empty string, which Save
  // then writes for unused positions.
  return position >= 1 && position <= Count() ? paths_[position - 1] : QString();
}

void TFileHistory::Update(const QString& path) {
  // Removing before prepending keeps a single copy: updating with the third entry makes it first,
  // moves the first two down, and the list does not grow.
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > MaxEntries) paths_.removeLast();
}

QString TFileHistory::Caption(int position, const QString& path) {
  return QString::number(position) + QStringLiteral("    ") + path;
}

// Positions are 1 to 5, so they are always one digit: with the four blanks the path starts at
// index 5, as in "1    /a.lyf" giving "/a.lyf".
QString TFileHistory::PathOfCaption(const QString& caption) { return caption.mid(5); }

QStringList TFileHistory::Captions() const {
  QStringList captions;
  for (int i = 0; i < Count(); ++i) captions << Caption(i + 1, paths_[i]);
  return captions;
}

QStringList TFileHistory::StripHistoryKeys(const QStringList& lines) {
  QStringList paths;
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf('=');
    paths << (eq < 0 ? line : line.mid(eq + 1));
  }
  return paths;
}

void TFileHistory::Load(QSettings& settings) {
  paths_.clear();
  // A missing section leaves the list empty.
  if (!settings.childGroups().contains(kSection)) return;
  settings.beginGroup(kSection);
  QStringList lines;
  for (const QString& name : settings.childKeys()) {
    const QString value = settings.value(name).toString();
    // Rebuilds "name=value" lines so the stripping shared with registry line text applies; the
    // order of childKeys decides the list order.
    if (!value.isEmpty()) lines << name + '=' + value;
  }
  settings.endGroup();
  // A list written by hand may repeat a path or hold more than five: the first five
  // different paths count.
  for (const QString& path : StripHistoryKeys(lines))
    if (!paths_.contains(path) && paths_.size() < MaxEntries) paths_ << path;
}

void TFileHistory::Save(QSettings& settings) const {
  settings.beginGroup(kSection);
  // All five positions are written, empty ones included, so a shorter list clears values left from
  // a longer one.
  for (int n = 1; n <= MaxEntries; ++n) SetRegistryValue(settings, ValueName(n), Path(n));
  settings.endGroup();
  settings.sync();
}
