#pragma once
// A Hayes AT command driver on the program's port.
// Commands are written in the modem notation: "^M" is the carriage return that ends a
// command and "~" a pause of PauseMs. The modem's answers are CR/LF-terminated lines
// ("OK", "CONNECT 9600", "BUSY", ...); echoed commands are skipped. Every command
// has a timeout, so a modem that says nothing still ends the command with an event.
//
// While connected (after "CONNECT") the stream belongs to the link: the driver reads
// nothing from it until the next command is sent.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QPointer>

#include "ComPort.h"

class THayesModem : public QObject {
  Q_OBJECT
 public:
  // Event codes of a processed command.
  enum EventCode : int {
    evOK = 0, evConnect = 1, evBusy = 2, evVoice = 3, evNoCarrier = 4, evNoDialtone = 5,
    evError = 6, evNotResponding = 10, evNoAnswer = 11, evRing = 15,
  };

  static constexpr int DEFAULT_COMMAND_TIMEOUT = 3000;  // ms for an ordinary command
  static constexpr int DEFAULT_DIAL_TIMEOUT = 60000;    // ms from ATDT to the far answer
  static constexpr int DEFAULT_PAUSE = 500;             // ms per "~"

  explicit THayesModem(QObject* parent = nullptr);

  // The port (borrowed). While a command awaits its answer the driver takes the
  // port's input; otherwise it leaves it to the link's reply capture.
  void SetPort(TComPort* port);
  TComPort* Port() const { return port_; }

  // The command strings, in the modem notation.
  QByteArray ResetCommand = "ATZ^M";
  QByteArray DialCommand = "ATDT";
  QByteArray DialTerminator = "^M";
  QByteArray DialCancel = "^M";
  QByteArray HangupCommand = "+++~~~ATH0^M";
  QByteArray ConfigCommand = "ATM0E1Q0X1V1^M";

  int CommandTimeout = DEFAULT_COMMAND_TIMEOUT;
  int DialTimeout = DEFAULT_DIAL_TIMEOUT;
  int PauseMs = DEFAULT_PAUSE;

  void Reset() { Send(ResetCommand, false); }
  void Configure() { Send(ConfigCommand, false); }
  void Dial(const QByteArray& number) { Send(DialCommand + number + DialTerminator, true); }
  void HangUp() { Send(HangupCommand, false); }
  // Sends any command (modem notation) and waits for its answer.
  void SendCommand(const QByteArray& command) { Send(command, false); }
  // Ends a dial under way; the modem answers "NO CARRIER".
  void CancelDial();
  bool Dialing() const { return dialing_; }
  // A command is on its way or awaits its answer.
  bool Busy() const { return pending_; }
  bool Online() const { return online_; }
  // Forgets the call (the line was hung up or lost).
  void SetOffline() { online_ = false; }

  // The modem notation turned into bytes: "^M" to CR; the "~" pauses stay as they are.
  static QByteArray Translate(const QByteArray& command);

 signals:
  // A command was answered (or timed out): one of EventCode.
  void CommandProcessed(int code);
  void ModemIsConnected();
  // The command could not be put on the line (the port cannot be opened or written).
  void ConnectFailed();

 private:
  void Send(const QByteArray& command, bool dial);
  bool Write(const QByteArray& bytes);
  void ReadInput();
  void WriteNextSegment();
  void HandleLine(const QByteArray& line);
  void Finish(int code);
  void TimedOut();

  QPointer<TComPort> port_;
  QMetaObject::Connection dataConnection_;
  QList<QByteArray> segments_;  // what is still to be written, split at the pauses
  QByteArray line_;
  QTimer pauseTimer_;
  QTimer replyTimer_;
  bool pending_ = false;
  bool dialing_ = false;
  bool online_ = false;
  bool hangingUp_ = false;
};
