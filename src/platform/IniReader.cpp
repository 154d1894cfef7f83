/*
 * Parses ini text into a hash of lower-cased section names, each holding lower-cased keys and
 * trimmed values. Load or LoadFromText fills it, and HasSection, HasKey and Value then query it
 * after lower-casing and trimming their arguments the same way.
 */
#include "IniReader.h"

#include <QFile>

bool IniReader::Load(const QString& fileName) {
  sections_.clear();
  loaded_ = false;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  LoadFromText(QString::fromLatin1(f.readAll()));
  return true;
}

void IniReader::LoadFromText(const QString& text) {
  sections_.clear();
  QString current;
  const auto lines = text.split('\n');
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      int end = line.indexOf(']');
      // An unclosed "[Ports" still names "ports". "[]" names the empty section, which also holds
      // any keys that come before the first header.
      current = (end > 0 ? line.mid(1, end - 1) : line.mid(1)).trimmed().toLower();
      sections_[current];
      continue;
    }
    int eq = line.indexOf('=');
    // Lines without '=' are skipped, and so are lines with an empty name such as "=x".
    if (eq <= 0) continue;
    QString key = line.left(eq).trimmed().toLower();
    auto& sec = sections_[current];
    // A repeated section header merges into the same hash.
    if (!sec.contains(key)) sec.insert(key, line.mid(eq + 1).trimmed());  // first one wins
  }
  loaded_ = true;
}

bool IniReader::HasSection(const QString& section) const {
  return sections_.contains(section.trimmed().toLower());
}

bool IniReader::HasKey(const QString& section, const QString& key) const {
  auto it = sections_.constFind(section.trimmed().toLower());
  return it != sections_.constEnd() && it->contains(key.trimmed().toLower());
}

QString IniReader::Value(const QString& section, const QString& key, const QString& def) const {
  auto it = sections_.constFind(section.trimmed().toLower());
  if (it == sections_.constEnd()) return def;
  auto k = it->constFind(key.trimmed().toLower());
  return k == it->constEnd() ? def : *k;
}
