#pragma once
// Opens a document with the desktop's own program for it, as the shell's "Open" verb.
// Tests replace the opener to see what would have been opened.
#include <QString>
#include <functional>

using ShellOpenHandler = std::function<bool(const QString& path)>;

// Installs the opener; returns the previous one. An empty handler restores the desktop's.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

// Opens the file; false when nothing could open it.
bool ShellOpen(const QString& path);
