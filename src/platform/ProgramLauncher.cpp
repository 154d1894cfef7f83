/*
 * Decides whether a file can run on this system and starts programs detached. Starting goes
 * through a replaceable starter, and QProcess is used when none is installed.
 */
#include "ProgramLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
ProgramStartHandler& handler() {
  static ProgramStartHandler h;
  return h;
}
}  // namespace

ProgramStartHandler SetProgramStartHandler(ProgramStartHandler h) {
  ProgramStartHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

bool IsRunnableProgram(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(4);
  // Reads only the first four bytes, looking for the ELF magic or a script's leading "#!".
  return head == QByteArray("\x7f" "ELF", 4) || head.startsWith("#!");
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) {
  if (handler()) return handler()(program, arguments, folder);
  return QProcess::startDetached(program, arguments, folder);
}
