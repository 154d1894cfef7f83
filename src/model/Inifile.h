#pragma once
// The program's read-only ini file "ostle6.ini" in the program folder, and the
// per-user "registry": QSettings in ini format, user scope, under the key that the
// ini file names (product\prod_name.version_no).
#include <QSettings>
#include <QString>
#include <memory>

// The program folder + "ostle6.ini".
QString GetIniFileName();

// product + "\" + prod_name + "." + version_no from the ini file's section "registry";
// each value defaults to "not found" and is cut to 255 characters.
QString GetRegistryKey();

// The ini value "diagnostics" of section "remote settings", in any letter case,
// equals "INSPECTONLY".
bool IsInspectOnlyMode();

// The per-user settings under GetRegistryKey(): the part before the backslash is the
// organisation, the rest the application, so the file lies in
// <user config>/<product>/<prod_name>.<version_no>.ini.
std::unique_ptr<QSettings> OpenRegistry();

// Writes a per-user value only when it differs from the stored one: settings unchanged
// since the start are not rewritten (and synced to disk) when the program closes.
void SetRegistryValue(QSettings& reg, const QString& key, const QVariant& value);

// True when the per-user settings hold the section (group) `section`.
bool RegistryHasSection(QSettings& reg, const QString& section);
