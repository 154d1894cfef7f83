#pragma once
// Starts another program beside this one, detached, when it is one this system can
// run (an executable file that is a native binary or a script). Tests replace the
// starter to see what would have been started.
#include <QString>
#include <QStringList>
#include <functional>

using ProgramStartHandler =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;

// Installs the starter; returns the previous one. An empty handler restores the real one.
ProgramStartHandler SetProgramStartHandler(ProgramStartHandler handler);

// True for an executable file that begins as an ELF binary or a "#!" script: what
// this system can start. A Windows program file is not.
bool IsRunnableProgram(const QString& path);

// Starts the program detached in `folder`; false when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder);
