/*
 * Hands the path to the installed opener when there is one, else to the desktop as a local file
 * URL.
 */
#include "ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
ShellOpenHandler& handler() {
  static ShellOpenHandler h;
  return h;
}
}  // namespace

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler h) {
  ShellOpenHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

bool ShellOpen(const QString& path) {
  // Any non-empty handler takes the call in place of the desktop.
  if (handler()) return handler()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
