#pragma once
// The program folder: the executable's folder, where the ini file, the icon, the
// logo and every table file lie. Tests point it at a temporary folder.
#include <QString>

namespace ProgramFolder {
// The folder (without a trailing separator).
QString Path();
// Replaces the folder; an empty text restores the executable's folder.
void SetPath(const QString& path);
// A file name inside the program folder.
QString File(const QString& name);
}  // namespace ProgramFolder
