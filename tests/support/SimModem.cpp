/*
 * Acts as a modem on a pseudo-terminal whose slave end the program opens as its serial port. A
 * socket notifier on the master end feeds every byte either to the command parser or, once a dial
 * has connected, to the data path. The data path holds back a "+++" escape until the guard time
 * passes. Single-shot timers carry the state between calls: the dial timer stands for "dialling",
 * and the guard timer decides an escape. Answers are written straight back to the master end.
 * Carrier changes go out through OnCarrier and carrierChanged.
 */
#include "SimModem.h"

#include "SimulatedPanel.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

SimModem::SimModem() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  // Raw on both sides: the line discipline must neither echo nor translate CR.
  termios t{};
  tcgetattr(slave_, &t);
  cfmakeraw(&t);
  tcsetattr(slave_, TCSANOW, &t);
  // Non-blocking, so the read loop in OnReadable stops once the master is drained instead of
  // stalling the event loop; Write retries on EAGAIN.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  devicePath_ = QString::fromLocal8Bit(name);
  // The slave stays open here too, so the master never sees a hang-up while the
  // program closes and reopens its port.
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
  dialTimer_.setSingleShot(true);
  connect(&dialTimer_, &QTimer::timeout, this, [this] { FinishDial(); });
  guardTimer_.setSingleShot(true);
  // The third plus starts this timer, and any other byte stops it, so it only fires after a full
  // quiet guard time.
  connect(&guardTimer_, &QTimer::timeout, this, [this] {
    // "+++" followed by the guard time: back to command mode, the line stays up.
    if (pluses_ != 3) return;
    pluses_ = 0;
    dataMode_ = false;
    ++escapes;
    Respond("OK");
  });
  // Started now, so the first data byte measures its quiet time from construction.
  sinceLastByte_.start();
}

SimModem::~SimModem() {
  delete notifier_;
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

int SimModem::CountCommands(const QString& prefix) const {
  int n = 0;
  for (const QString& c : commands)
    if (c.startsWith(prefix, Qt::CaseInsensitive)) ++n;
  return n;
}

void SimModem::OnReadable() {
  char buf[512];
  for (;;) {
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    allReceived.append(buf, n);
    // A silent modem still logs every byte in allReceived but echoes, answers and forwards
    // nothing.
    if (silent) continue;
    for (ssize_t i = 0; i < n; ++i) {
      if (dataMode_)
        DataByte(buf[i]);
      else
        CommandByte(buf[i]);
    }
  }
}

void SimModem::CommandByte(char c) {
  if (dialTimer_.isActive()) {
    // A deaf dial drops the byte entirely; it does not even reach line_.
    if (deafWhileDialling) return;
    // Any character while dialling aborts the dial.
    dialTimer_.stop();
    Respond("NO CARRIER");
    return;
  }
  // The echo is written before the command runs, so the CR's echo precedes the answer.
  if (echo_) Write(QByteArray(1, c));
  if (c == '\r') {
    QByteArray line = line_;
    line_.clear();
    RunCommand(line);
  } else if (c != '\n') {
    line_.append(c);
  }
}

void SimModem::DataByte(char c) {
  // The quiet time is measured before the restart. With guardTimeMs 50, a '+' 80 ms after the last
  // byte starts an escape, and the next two pluses may follow at once. A fourth plus fails pluses_
  // < 3 and goes out as "++++" data.
  const bool quietBefore = sinceLastByte_.elapsed() >= guardTimeMs;
  sinceLastByte_.restart();
  if (c == '+' && pluses_ < 3 && (pluses_ > 0 || quietBefore)) {
    if (++pluses_ == 3) guardTimer_.start(guardTimeMs);
    return;
  }
  // Not an escape after all: the pluses held back were data.
  guardTimer_.stop();
  // The held-back pluses go out ahead of the byte, so data order is kept.
  QByteArray bytes(pluses_, '+');
  pluses_ = 0;
  bytes.append(c);
  dataReceived.append(bytes);
  if (OnData) OnData(bytes);
}

void SimModem::RunCommand(const QByteArray& raw) {
  // A modem looks for "AT" and ignores what comes before it.
  const QByteArray upper = raw.toUpper();
  // The match runs on the upper-case copy, but the log keeps the sent case: "xxatdt1" is matched
  // as "ATDT1" and logged as "atdt1".
  const int at = upper.indexOf("AT");
  if (at < 0) return;
  const QByteArray cmd = upper.mid(at);
  commands << QString::fromLatin1(raw.mid(at));
  if (cmd == "ATZ") {
    echo_ = true;
    Respond("OK");
  } else if (cmd == "ATH0" || cmd == "ATH") {
    SetCarrier(false);
    Respond("OK");
  } else if (cmd.startsWith("ATDT")) {
    // Only digits pass, so "ATDT 0123", with its space, gets ERROR.
    const QByteArray number = cmd.mid(4);
    bool digits = !number.isEmpty();
    for (char d : number) digits = digits && d >= '0' && d <= '9';
    if (!digits || dialResult == DialResult::Error) {
      Respond("ERROR");
      return;
    }
    // Nothing is answered yet; FinishDial answers when the timer fires. A NoAnswer dial keeps
    // Dialling() true until a byte aborts it or EndDialNow ends it.
    if (dialResult != DialResult::NoAnswer) dialTimer_.start(dialDelayMs);
    else dialTimer_.start(24 * 3600 * 1000);  // rings for ever
  } else if (refuseInit) {
    Respond("ERROR");
  } else {
    // Matches anywhere in the line, so "ATE0V1" turns echo off.
    if (cmd.contains("E0")) echo_ = false;
    if (cmd.contains("E1")) echo_ = true;
    Respond("OK");
  }
}

void SimModem::FinishDial() {
  switch (dialResult) {
    case DialResult::Connect:
      Respond("CONNECT 9600");
      dataMode_ = true;
      pluses_ = 0;
      // Restarted so an escape needs a full guard time of quiet after CONNECT.
      sinceLastByte_.restart();
      SetCarrier(true);
      break;
    case DialResult::Busy: Respond("BUSY"); break;
    case DialResult::NoCarrier: Respond("NO CARRIER"); break;
    case DialResult::NoDialtone: Respond("NO DIALTONE"); break;
    case DialResult::Voice: Respond("VOICE"); break;
    case DialResult::Error: Respond("ERROR"); break;
    // Nothing at all is written; this case is reached only through EndDialNow.
    case DialResult::NoAnswer: break;
  }
}

void SimModem::EndDialNow() {
  if (!dialTimer_.isActive()) return;
  dialTimer_.stop();
  FinishDial();
}

void SimModem::AttachPanel(SimulatedPanel& panel) {
  OnData = [&panel](const QByteArray& bytes) { panel.Feed(bytes); };
  // A modem sends nothing down the line while it is not connected.
  panel.Output = [this](const QByteArray& bytes) { SendData(bytes); };
}

void SimModem::SendData(const QByteArray& bytes) {
  if (dataMode_) Write(bytes);
}

void SimModem::DropLine() {
  if (!carrier_) return;
  dataMode_ = false;
  // The count of pending pluses is cleared, so a partial escape does not carry over into the next
  // connection.
  pluses_ = 0;
  SetCarrier(false);
  Respond("NO CARRIER");
}

void SimModem::Respond(const char* text) {
  Write(QByteArray("\r\n") + text + "\r\n");
}

void SimModem::Write(const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    // A partial write advances and loops. Any error but EAGAIN, or a zero return, gives up and
    // leaves the rest unsent.
    ssize_t n = ::write(master_, p, left);
    if (n < 0 && errno == EAGAIN) continue;
    if (n <= 0) break;
    p += n;
    left -= n;
  }
}

void SimModem::SetCarrier(bool on) {
  // Fires only on a change, so an ATH without carrier notifies no one.
  if (carrier_ == on) return;
  carrier_ = on;
  if (OnCarrier) OnCarrier(on);
  emit carrierChanged(on);
}
