#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside it,
// which replaces the old file only once it is complete and synced. On failure the
// old file is untouched and `error` says why in the system's own words ("No space
// left on device"), where Qt alone would often say "Unknown error". The file is synced
// before it takes the old one's name and the folder after: a folder that cannot be
// synced is a failure too, the new file in place but not yet sure to outlast a power cut.
#include <QByteArray>
#include <QString>

bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString& error);
