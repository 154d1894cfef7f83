#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside it,
// which replaces the old file only once it is complete and synced. On failure the
// old file is untouched and `error` says why in the system's own words ("No space
// left on device"), where Qt alone would often say "Unknown error". The file is synced
// before it takes the old one's name and the folder after.
#include <QByteArray>
#include <QString>

// True once the new file has taken the old one's name: the file is saved. The folder
// is synced after that so that the rename outlasts a power cut; a folder that cannot be
// synced (one the user may write but not read) changes nothing of the saved file, and
// its reason goes to `folderNotSynced` when given (empty when the folder was synced).
bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString& error,
                   QString* folderNotSynced = nullptr);

// The folder sync: 0, or the system's error. Tests stand in a sync that fails, which a
// permission cannot make for root; the previous one is returned.
using TFolderSync = int (*)(const QString& folder);
TFolderSync SetFolderSync(TFolderSync sync);
