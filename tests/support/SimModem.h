#pragma once
// A simulated Hayes modem on a pseudo-terminal. The program opens DevicePath() as its
// serial port; the modem answers AT commands as a real one does (echo per E0/E1,
// verbal result codes framed by CR LF), "dials" after a scripted delay with a scripted
// result, and in data mode hands the bytes on to a simulated panel.
//
// A pseudo-terminal has no modem lines: the carrier is reported through OnCarrier
// (the side channel), which tests connect to the port layer's carrier hook.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QSocketNotifier;
class SimulatedPanel;

class SimModem : public QObject {
  Q_OBJECT
 public:
  // What the far end does when the modem dials.
  enum class DialResult {
    Connect,     // answers: "CONNECT 9600", carrier up, data mode
    Busy,        // "BUSY"
    NoCarrier,   // rings out, no modem answers: "NO CARRIER"
    NoDialtone,  // no line plugged in: "NO DIALTONE"
    Voice,       // a person answers: "VOICE"
    Error,       // the modem refuses the dial string: "ERROR"
    NoAnswer,    // nothing at all: the program's dial timeout has to end it
  };

  SimModem();
  ~SimModem() override;

  // The device the program opens (the slave side of the pseudo-terminal).
  QString DevicePath() const { return devicePath_; }

  // The script.
  DialResult dialResult = DialResult::Connect;
  int dialDelayMs = 30;       // from the end of the dial command to its result
  int guardTimeMs = 60;       // silence required after "+++" before the escape counts
  bool silent = false;        // switched off: no echo, no answer to anything
  bool refuseInit = false;    // answers ERROR to every command but ATZ, ATH and ATDT
  bool deafWhileDialling = false;  // a character during the dial does not abort it

  // The side channel for the carrier-detect line.
  std::function<void(bool)> OnCarrier;
  // Bytes received in data mode, for the simulated panel behind the modem.
  std::function<void(const QByteArray&)> OnData;
  // Puts `panel` at the far end of the line: in data mode the bytes from the program
  // reach it and its answers come back; outside data mode it hears and says nothing.
  // The panel needs no Start() of its own. The panel must outlive the modem's use.
  void AttachPanel(SimulatedPanel& panel);

  bool Carrier() const { return carrier_; }
  bool InDataMode() const { return dataMode_; }
  bool Dialling() const { return dialTimer_.isActive(); }
  bool Echo() const { return echo_; }

  // Sends bytes from the far panel to the program (data mode only).
  void SendData(const QByteArray& bytes);
  // The far end goes away: carrier lost, "NO CARRIER", back to command mode.
  void DropLine();
  // A dial under way ends now with its scripted result, as when its delay has run out.
  void EndDialNow();

  // What was received: every command line (without its CR), in order, the bytes
  // passed on in data mode, the escapes honoured and every byte at all.
  QStringList commands;
  QByteArray dataReceived;
  int escapes = 0;
  QByteArray allReceived;
  // Commands beginning with `prefix` (letter case ignored).
  int CountCommands(const QString& prefix) const;

 signals:
  void carrierChanged(bool on);

 private:
  void OnReadable();
  void CommandByte(char c);
  void DataByte(char c);
  void RunCommand(const QByteArray& line);
  void FinishDial();
  void Respond(const char* text);
  void Write(const QByteArray& bytes);
  void SetCarrier(bool on);

  int master_ = -1;
  int slave_ = -1;
  QString devicePath_;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray line_;
  bool echo_ = true;
  bool carrier_ = false;
  bool dataMode_ = false;
  int pluses_ = 0;
  QElapsedTimer sinceLastByte_;
  QTimer dialTimer_;
  QTimer guardTimer_;
};
