#include "HayesModem.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcModem, "ostle.modem", QtWarningMsg)

THayesModem::THayesModem(QObject* parent) : QObject(parent) {
  pauseTimer_.setSingleShot(true);
  replyTimer_.setSingleShot(true);
  connect(&pauseTimer_, &QTimer::timeout, this, [this] { WriteNextSegment(); });
  connect(&replyTimer_, &QTimer::timeout, this, [this] { TimedOut(); });
}

void THayesModem::SetPort(TComPort* port) {
  disconnect(dataConnection_);
  port_ = port;
  if (port_) dataConnection_ = connect(port_, &TComPort::DataAvailable, this, [this] { ReadInput(); });
}

bool THayesModem::Write(const QByteArray& bytes) { return port_ && port_->Write(bytes); }

QByteArray THayesModem::Translate(const QByteArray& command) {
  QByteArray out = command;
  out.replace("^M", "\r");
  return out;
}

void THayesModem::Send(const QByteArray& command, bool dial) {
  replyTimer_.stop();
  pauseTimer_.stop();
  line_.clear();
  pending_ = true;
  dialing_ = dial;
  hangingUp_ = command == HangupCommand;
  // Every "~" is one pause between the parts around it.
  segments_.clear();
  // Online, a modem takes "+++" as an escape only after a quiet guard time: wait as
  // long before it as the hang-up command waits after it ("~~~").
  if (online_) segments_ << QByteArray() << QByteArray() << QByteArray();
  QByteArray part;
  for (char c : Translate(command)) {
    if (c == '~') {
      segments_ << part;
      part.clear();
    } else {
      part.append(c);
    }
  }
  segments_ << part;
  qCDebug(lcModem) << "command" << command;
  WriteNextSegment();
}

void THayesModem::WriteNextSegment() {
  if (!pending_ || segments_.isEmpty()) return;
  const QByteArray part = segments_.takeFirst();
  if (!part.isEmpty() && !(Write(part))) {
    // Nothing reached the modem; say so after this call has returned, like any answer.
    segments_.clear();
    pending_ = dialing_ = false;
    QTimer::singleShot(0, this, [this] { emit ConnectFailed(); });
    return;
  }
  if (!segments_.isEmpty()) {
    pauseTimer_.start(PauseMs);
    return;
  }
  replyTimer_.start(dialing_ ? DialTimeout : CommandTimeout);
}

void THayesModem::CancelDial() {
  if (!dialing_) return;
  // Any character ends a dial; the modem then answers "NO CARRIER".
  dialing_ = false;
  pending_ = true;
  Write(Translate(DialCancel));
  replyTimer_.start(CommandTimeout);
}

void THayesModem::ReadInput() {
  // Idle (online or not), the bytes are the link's, not ours: leave them in the port.
  // Reading stops right after the answer that ends the command, so data that follows
  // "CONNECT" stays for the link.
  qsizetype used = 0;
  const QByteArray input = port_ ? port_->InBuffer() : QByteArray();
  while (pending_ && used < input.size()) {
    const char c = input.at(used++);
    if (c != '\r' && c != '\n') {
      line_.append(c);
    } else if (!line_.isEmpty()) {
      const QByteArray line = line_.trimmed();
      line_.clear();
      HandleLine(line);
    }
  }
  if (port_) port_->TakeInput(used);
}

void THayesModem::HandleLine(const QByteArray& line) {
  const QByteArray up = line.toUpper();
  // The echo of our own command, and answers that come while a hang-up is still
  // pausing (the OK to "+++"), end nothing.
  if (up.isEmpty() || up.startsWith("AT") || up.startsWith("+")) return;
  if (!segments_.isEmpty()) return;
  qCDebug(lcModem) << "answer" << line;
  if (up.startsWith("CONNECT")) {
    replyTimer_.stop();
    pending_ = dialing_ = false;
    online_ = true;
    emit ModemIsConnected();
    return;
  }
  static const struct { const char* text; int code; } answers[] = {
      {"OK", evOK}, {"BUSY", evBusy}, {"VOICE", evVoice}, {"NO CARRIER", evNoCarrier},
      {"NO DIALTONE", evNoDialtone}, {"NO DIAL TONE", evNoDialtone}, {"ERROR", evError},
      {"NO ANSWER", evNoAnswer},
  };
  for (const auto& a : answers) {
    if (up == a.text) {
      // The line is down after "NO CARRIER" and after the OK to a hang-up.
      if (a.code == evNoCarrier || (a.code == evOK && hangingUp_)) online_ = false;
      Finish(a.code);
      return;
    }
  }
  // "RING" and anything unknown: not the end of the command.
}

void THayesModem::Finish(int code) {
  replyTimer_.stop();
  pauseTimer_.stop();
  segments_.clear();
  pending_ = dialing_ = hangingUp_ = false;
  emit CommandProcessed(code);
}

void THayesModem::TimedOut() {
  if (dialing_) {
    // Nobody answered in time: end the dial, so the modem stops ringing.
    dialing_ = false;
    Write(Translate(DialCancel));
    Finish(evNoAnswer);
    return;
  }
  Finish(evNotResponding);
}
