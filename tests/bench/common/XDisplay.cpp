#include "XDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>

TXDisplay::TXDisplay() {
  name_ = qEnvironmentVariable("DISPLAY");
  if (!name_.isEmpty()) return;
  const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (program.isEmpty()) {
    why_ = QStringLiteral("no DISPLAY and no Xvfb (Debian package xvfb)");
    return;
  }
  // -displayfd 1: the server takes the first free display and writes its number to
  // standard output once it accepts clients, so parallel runs do not collide.
  server_.start(program, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (!server_.waitForStarted(5000)) {
    why_ = QStringLiteral("Xvfb did not start");
    return;
  }
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  while (!out.contains('\n') && clock.elapsed() < 10000 && server_.state() != QProcess::NotRunning) {
    server_.waitForReadyRead(100);
    out += server_.readAllStandardOutput();
  }
  bool ok = false;
  const int number = out.trimmed().toInt(&ok);
  if (!ok) {
    why_ = QStringLiteral("Xvfb reported no display number");
    server_.kill();
    server_.waitForFinished(3000);
    return;
  }
  name_ = QStringLiteral(":%1").arg(number);
}

TXDisplay::~TXDisplay() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  if (!server_.waitForFinished(3000)) {
    server_.kill();
    server_.waitForFinished(3000);
  }
}

QString TXDisplay::Description() const {
  if (name_.isEmpty()) return QStringLiteral("none (%1)").arg(why_);
  return OwnServer() ? QStringLiteral("an Xvfb of its own on %1").arg(name_)
                     : QStringLiteral("the display %1").arg(name_);
}
