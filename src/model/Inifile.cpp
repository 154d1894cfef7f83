/*
 * Reads the program's ini file into a static cache once per program folder and derives from it the
 * per-user settings key and the inspect-only flag. The public getters all read that cache, and
 * OpenRegistry builds a QSettings from the key. SetRegistryValue and RegistryHasSection are thin
 * helpers over QSettings.
 */
#include "Inifile.h"

#include "IniReader.h"
#include "ProgramFolder.h"

namespace {
const QString kNotFound = QStringLiteral("not found");

// The ini file is read once per program folder; tests move the folder between cases.
struct IniCache {
  QString fileName;
  QString registryKey;
  bool inspectOnly = false;
};

const IniCache& Cache() {
  static IniCache cache;
  const QString name = ProgramFolder::File(QStringLiteral("ostle6.ini"));
  // The file is read again only when ProgramFolder gives a different ini path from the cached one.
  if (cache.fileName != name) {
    IniReader ini(name);
    auto value = [&](const char* key) {
      return ini.Value(QStringLiteral("registry"), QString::fromLatin1(key), kNotFound).left(255);
    };
    cache.fileName = name;
    // For example, product "A", prod_name "B" and version_no "6" give "A\B.6"; any missing value
    // reads as "not found".
    cache.registryKey = value("product") + '\\' + value("prod_name") + '.' + value("version_no");
    cache.inspectOnly = ini.Value(QStringLiteral("remote settings"), QStringLiteral("diagnostics"))
                            .toUpper() == QLatin1String("INSPECTONLY");
  }
  return cache;
}
}  // namespace

QString GetIniFileName() { return Cache().fileName; }

QString GetRegistryKey() { return Cache().registryKey; }

bool IsInspectOnlyMode() { return Cache().inspectOnly; }

std::unique_ptr<QSettings> OpenRegistry() {
  const QString key = GetRegistryKey();
  // The key always holds a backslash, inserted by Cache, so the organisation is the text before
  // the first one and the application is everything after it.
  const int slash = key.indexOf('\\');
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, key.left(slash),
                                     key.mid(slash + 1));
}

void SetRegistryValue(QSettings& reg, const QString& key, const QVariant& value) {
  // Compared as text: that is how the settings file holds every value.
  if (reg.contains(key) && reg.value(key).toString() == value.toString()) return;
  reg.setValue(key, value);
}

bool RegistryHasSection(QSettings& reg, const QString& section) {
  return reg.childGroups().contains(section);
}
