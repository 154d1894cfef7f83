#pragma once
// An X display for a benchmark: the one in DISPLAY, or else an Xvfb started here on a
// free display number (the server picks it and reports it) with the openbox window
// manager on it when that is installed, as on an engineer's desktop; both are stopped
// again with this object.
#include <QProcess>
#include <QString>

class TXDisplay {
 public:
  TXDisplay();
  ~TXDisplay();
  TXDisplay(const TXDisplay&) = delete;
  TXDisplay& operator=(const TXDisplay&) = delete;

  // ":N", or empty when there is no display (Why() says why).
  QString Name() const { return name_; }
  QString Why() const { return why_; }
  // "the display :0" or "an Xvfb of its own on :3 with openbox".
  QString Description() const;
  bool OwnServer() const { return server_.state() != QProcess::NotRunning; }

 private:
  QString name_;
  QString why_;
  QProcess server_;
  QProcess windowManager_;
};
