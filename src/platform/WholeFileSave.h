#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside it,
// which replaces the old file only once it is complete and synced. On failure the
// old file is untouched and `error` says why in the system's own words ("No space
// left on device"), where Qt alone would often say "Unknown error".
#include <QByteArray>
#include <QString>

bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString& error);
