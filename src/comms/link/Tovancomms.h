#pragma once
// The communications module: the one port, the link manager on it, the modem driver,
// the dial-up dialog (behind TDialupHandler), the panel's network address, the state
// of a remote connection, the activity logger and the policy for a silent panel.
//
// A dialog runs an exchange with a panel like this:
//   if (!Comms->StartExchange(this, [this] { done(mrAbort); })) { ...port error... }
//   Comms->Mgr->Transmit(GetInfoPacket);          // BeforeTx sets To = Comms->NetAddress
//   ... each reply handler sends the next request ...
//   Comms->EndExchange(this);                      // on closing
// Giving up on a silent panel disables Mgr and calls the abort of the dialog that
// started the exchange (never "whatever window is active").
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "AnsiString.h"
#include "Globals.h"
#include "DialupHandler.h"
#include "HayesModem.h"
#include "PanelPrompts.h"
#include "ComPort.h"
#include "Tovancommsmanager.h"

class TLogger;
class TTable;

class TComms : public QObject {
  Q_OBJECT
 public:
  static constexpr int RX_TIMEOUT = 2035;  // ms, the link manager's reply timeout
  static constexpr quint8 SHORT_PROMPT_PERIOD = 20;
  static constexpr quint8 LONG_PROMPT_PERIOD = 40;
  // "AT" + text + "^M" must fit the modem's 255-character command.
  static constexpr int MAX_MODEM_INIT = 255 - 4;

  // The module on the port and modem it is given (owned from here on). Without a
  // modem, one is made on the port. The program gives it the serial port; a test may
  // give it a port in memory or a pseudo-terminal.
  TComms(std::unique_ptr<TComPort> port, std::unique_ptr<THayesModem> modem, QObject* parent = nullptr);
  // The same on the program's serial port.
  explicit TComms(QObject* parent = nullptr);
  ~TComms() override;

  TComPort* const Port;
  TTovanCommsMgr* const Mgr;
  THayesModem* const Modem;

  // The panel's network address, the destination of every request. Its store is
  // the model-level CommsNetAddress, which a new configuration copies.
  quint8& NetAddress = CommsNetAddress;
  bool RemoteConnection = false;
  quint8 TimeoutCount = 0;  // wraps from 255 to 0
  quint8 PromptPeriod = SHORT_PROMPT_PERIOD;
  bool RemoteEvacuation = false;
  bool InspectOnly = false;
  AnsiString RemoteSite;
  AnsiString RemoteNumber;
  std::unique_ptr<TLogger> ActivityLog;

  // The dial-up dialog, owned from here on (freed first when the module goes).
  void SetDialup(std::unique_ptr<TDialupHandler> dialup);
  TDialupHandler* Dialup() const { return dialup_.get(); }

  void SetLogTable(TTable* table);

  bool RemoteConnect(const AnsiString& site, const AnsiString& number);
  bool Reconnect();
  bool IsModemConnected() const;
  void HangUp();
  bool IsStrayCarrier();
  // Hangs up a carrier that no call of ours raised; true when it has gone. A lead
  // that holds carrier detect on keeps it: the caller ends the exchange with one
  // message instead of hanging up again at every resend.
  bool DropStrayCarrier();
  bool ReopenPort();
  bool ClosePort();
  void ResetTimeoutCount() { TimeoutCount = 0; }
  void SetLongPromptPeriod() { PromptPeriod = LONG_PROMPT_PERIOD; }
  void SetShortPromptPeriod() { PromptPeriod = SHORT_PROMPT_PERIOD; }
  void SetRemoteEvacuation(bool allowed) { RemoteEvacuation = allowed; }
  bool GetRemoteEvacuation() const { return RemoteEvacuation; }
  bool IsInspectOnly() const { return InspectOnly; }

  // Why `text` cannot be the modem initialisation string, or empty when it can:
  // control characters and "^M" would end the command early, and the command must
  // keep its terminator within 255 characters.
  static QString CheckModemConfig(const AnsiString& text);
  // The configuration command becomes "AT" + text + "^M"; false (nothing changed)
  // when CheckModemConfig refuses the text.
  bool SetModemConfig(const AnsiString& text);
  AnsiString GetModemConfig() const;
  static AnsiString GetDefaultModemConfig() { return "M0E1Q0X1V1"; }
  // "Setup"/"Modem Init" of the per-user registry: read at construction, written
  // when the module goes (an empty string is not written).
  void LoadModemInit();
  void SaveModemInit() const;

  // The dialog that runs the current exchange and how to abort it. The registration
  // ends with ReleaseExchangeOwner or when the owner is destroyed.
  // `prompts` (borrowed, optional) asks the engineer about a silent panel or a lost
  // line on the owner's behalf; without them the message boxes ask.
  void SetExchangeOwner(QObject* owner, std::function<void()> abort, TPanelPrompts* prompts = nullptr);
  void ReleaseExchangeOwner(QObject* owner);
  // What the registered owner's exchange leaves undone when it is cut short ("The
  // configuration was only partly received ..."), asked for at that moment with whether
  // the connection was lost (said within the message that says so) or the panel given
  // up on (said in a warning of its own before the dialog ends); empty: nothing to add.
  // Ends with the owner's registration.
  void SetCutShortNote(QObject* owner, std::function<QString(bool connectionLost)> note);
  // The pattern of every panel dialog: reset the timeout count, open the port, enable
  // Mgr and register the owner. False, with the port's error in PortError(), when
  // the port cannot be opened.
  bool StartExchange(QObject* owner, std::function<void()> abort, TPanelPrompts* prompts = nullptr);
  // Disables Mgr, closes the port (kept open while a modem call is up) and releases
  // the owner.
  void EndExchange(QObject* owner);
  QString PortError() const { return Port->ErrorString(); }
  // The port as the engineer knows it: "COM1 (/dev/ttyS0)", or its device alone when it
  // was chosen by name.
  QString PortText() const;

  // Mgr's events.
  void MgrRxTimeout(QObject* Sender, bool& retransmit);
  void MgrRxPacket(QObject* Sender, TTovanPacketFrame RxPacket, bool& ignore_reply);
  // The port failed during an exchange (the cable pulled, the adapter gone): one
  // message that the connection was lost, and the exchange ends at once.
  void MgrPortError(QObject* Sender, const QString& text);

 private:
  bool AskRetry();
  // Ends the exchange; the owner's cut-short note is said first unless `noteSaid`.
  void GiveUp(bool noteSaid = false);

  std::unique_ptr<TDialupHandler> dialup_;
  TPanelPrompts& Prompts();

  QPointer<QObject> owner_;
  std::function<void()> abort_;
  TPanelPrompts* prompts_ = nullptr;
  std::function<QString(bool)> lostNote_;
};

// The one instance, created at start-up before the main window.
extern TComms* Comms;

// "Panel not responding." and the lost-line question.
extern const char* const kPanelNotResponding;
// A carrier on a local link that hanging up did not clear, said as the engineer finds
// it: on which port (PortText), and whether a panel answered there or nothing did.
QString StrayCarrierText(const QString& port, bool panelAnswered);
extern const char* const kRemoteConnectionLost;
// The port failed while an exchange ran: "The connection to the panel was lost.", then
// what the exchange left undone (may be empty), then the port's own words as the detail.
extern const char* const kConnectionLost;
QString ConnectionLostText(const QString& reason, const QString& consequence = {});
