/*
 * Chooses the benchmark's X display in the constructor. A set DISPLAY is used as it stands.
 * Otherwise Xvfb is started, the display number it reports on its output is read, and openbox is
 * started on that display when it is installed. Each failure leaves the name empty and a reason in
 * why_. The destructor stops whichever of the two processes still runs.
 */
#include "XDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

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
  // Reads until a whole line has come, 10 seconds have passed or the server has exited; the 100 ms
  // waits keep the other two conditions checked often.
  while (!out.contains('\n') && clock.elapsed() < 10000 && server_.state() != QProcess::NotRunning) {
    server_.waitForReadyRead(100);
    out += server_.readAllStandardOutput();
  }
  bool ok = false;
  // trimmed drops the line end: an output of "3\n" gives 3 and the name ":3".
  const int number = out.trimmed().toInt(&ok);
  if (!ok) {
    why_ = QStringLiteral("Xvfb reported no display number");
    server_.kill();
    server_.waitForFinished(3000);
    return;
  }
  name_ = QStringLiteral(":%1").arg(number);
  const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  // Without openbox the Xvfb is still used, with no window manager.
  if (wm.isEmpty()) return;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), name_);
  // openbox runs on the new display, not the benchmark's own environment DISPLAY, which is empty
  // here.
  windowManager_.setProcessEnvironment(env);
  windowManager_.setStandardOutputFile(QProcess::nullDevice());
  windowManager_.setStandardErrorFile(QProcess::nullDevice());
  windowManager_.start(wm, {});
  if (windowManager_.waitForStarted(5000)) QThread::msleep(300);  // until it manages the screen
}

TXDisplay::~TXDisplay() {
  // The window manager is stopped before the server it is a client of.
  for (QProcess* p : {&windowManager_, &server_}) {
    if (p->state() == QProcess::NotRunning) continue;
    p->terminate();
    // A polite stop first; a process still running after 3 seconds is killed.
    if (!p->waitForFinished(3000)) {
      p->kill();
      p->waitForFinished(3000);
    }
  }
}

QString TXDisplay::Description() const {
  if (name_.isEmpty()) return QStringLiteral("none (%1)").arg(why_);
  // A name with no running Xvfb of this object's own is described as a plain display.
  if (!OwnServer()) return QStringLiteral("the display %1").arg(name_);
  return QStringLiteral("an Xvfb of its own on %1%2")
      .arg(name_, windowManager_.state() == QProcess::Running ? QStringLiteral(" with openbox") : QString());
}
