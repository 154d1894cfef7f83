#include "Tovancomms.h"

#include "Inifile.h"
#include "ActivityCodes.h"
#include "Logger.h"
#include "SerialComPort.h"

TComms* Comms = nullptr;

const char* const kPanelNotResponding = "Panel not responding.";
const char* const kRemoteConnectionLost =
    "The remote connection has been lost.\n\n"
    "Do you want to try and reestablish the remote connection ?";
const char* const kConnectionLost = "The connection to the panel was lost.";

QString ConnectionLostText(const QString& reason, const QString& consequence) {
  // The engineer first reads what happened and what it left undone; the port's own
  // words, which name the device and the system's error, come last for whoever looks
  // further.
  QString text = QString::fromLatin1(kConnectionLost) + QStringLiteral("\n\n");
  if (!consequence.isEmpty()) text += consequence + QStringLiteral("\n\n");
  return text + QStringLiteral("The system reported: ") + reason;
}

QString StrayCarrierText(const QString& port, bool panelAnswered) {
  // A port that is no modem's (an unused on-board port, a lead that ties carrier detect
  // on) shows a carrier that no hang-up clears: what the engineer must know is which
  // port it is and whether anything answered there.
  if (panelAnswered)
    return QStringLiteral(
               "A panel answered on %1, but the port shows a carrier although no call of this program "
               "is up, and hanging up did not clear it.\n\n"
               "A local connection needs a lead that does not hold the carrier-detect line on.\n"
               "The operation has been stopped.")
        .arg(port);
  return QStringLiteral(
             "No panel answered on %1.\n\n"
             "The port shows a carrier although no call of this program is up, and hanging up did not "
             "clear it: the port or its lead holds the carrier-detect line on, or a modem on it will not "
             "let go of its line.\n\n"
             "Check the port chosen in the communications setup and the lead to the panel.\n"
             "The operation has been stopped.")
      .arg(port);
}

namespace {
// Takes a part into the module's ownership (a Qt child), making one when none is given.
template <class T, class Default = T>
T* Adopt(std::unique_ptr<T> part, QObject* owner) {
  T* p = part ? part.release() : new Default();
  p->setParent(owner);
  return p;
}
}  // namespace

TComms::TComms(QObject* parent) : TComms(std::make_unique<TSerialComPort>(), nullptr, parent) {}

TComms::TComms(std::unique_ptr<TComPort> port, std::unique_ptr<THayesModem> modem, QObject* parent)
    : QObject(parent),
      Port(Adopt<TComPort, TSerialComPort>(std::move(port), this)),
      Mgr(new TTovanCommsMgr(this)),
      Modem(Adopt(std::move(modem), this)) {
  NetAddress = 1;
  Mgr->SetComPort(Port);
  Mgr->SetEnabled(true);
  // No silent resends in the manager: every timeout reaches MgrRxTimeout.
  Mgr->SetRxRetries(0);
  Mgr->SetRxTimeout(RX_TIMEOUT);
  Mgr->OnRxPacket = [this](QObject* s, TTovanPacketFrame f, bool& ignore) { MgrRxPacket(s, f, ignore); };
  Mgr->OnRxTimeout = [this](QObject* s, bool& retransmit) { MgrRxTimeout(s, retransmit); };
  Mgr->OnPortError = [this](QObject* s, const QString& text) { MgrPortError(s, text); };
  Modem->SetPort(Port);
  InspectOnly = IsInspectOnlyMode();
  LoadModemInit();
  if (!Comms) Comms = this;
}

TComms::~TComms() {
  // The dial-up dialog first: it hangs up a connected line.
  dialup_.reset();
  SaveModemInit();
  ActivityLog.reset();
  Mgr->SetEnabled(false);
  if (Comms == this) Comms = nullptr;
}

void TComms::SetDialup(std::unique_ptr<TDialupHandler> dialup) { dialup_ = std::move(dialup); }

void TComms::SetLogTable(TTable* table) { ActivityLog = std::make_unique<TLogger>(table); }

bool TComms::RemoteConnect(const AnsiString& site, const AnsiString& number) {
  if (!dialup_ || !dialup_->Dial(number)) return false;
  RemoteNumber = number;
  RemoteSite = site;
  if (ActivityLog) ActivityLog->LogActivity(ActivityCode::RemoteConnected, "Connected to " + site + " on " + number);
  return true;
}

bool TComms::Reconnect() { return RemoteConnect(RemoteSite, RemoteNumber); }

bool TComms::IsModemConnected() const { return dialup_ && dialup_->IsConnected(); }

void TComms::HangUp() {
  Port->Open();
  if (dialup_) dialup_->HangUp();
  Modem->SetOffline();
  Port->Close();
}

bool TComms::DropStrayCarrier() {
  Port->Open();
  const bool down = dialup_ && dialup_->DropStrayCarrier();
  Modem->SetOffline();
  Port->Close();
  return down;
}

bool TComms::IsStrayCarrier() {
  if (dialup_ && !dialup_->IsIdle()) return false;
  const bool wasOpen = Port->IsOpen();
  const bool carrier = Port->CarrierDetect();
  if (!wasOpen) Port->Close();
  return carrier;
}

QString TComms::PortText() const {
  const int com = Port->ComNumber();
  return com > 0 ? QStringLiteral("COM%1 (%2)").arg(com).arg(Port->DeviceName()) : Port->DeviceName();
}

bool TComms::ReopenPort() {
  // Closing drops DTR, and a modem hangs up when DTR drops: a call keeps its port.
  if (IsModemConnected()) return Port->Open();
  Port->Close();
  if (Port->Open()) return true;
  Port->Close();
  return false;
}

bool TComms::ClosePort() {
  if (IsModemConnected()) return true;  // see ReopenPort
  if (!Port->IsOpen()) return true;
  Port->Close();
  if (!Port->IsOpen()) return true;
  Port->Close();
  return false;
}

QString TComms::CheckModemConfig(const AnsiString& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return QStringLiteral("The modem initialisation sequence must not contain control characters.");
  }
  if (text.contains("^M"))
    return QStringLiteral("The modem initialisation sequence must not contain \"^M\"; it is added "
                          "at the end of the sequence.");
  if (text.size() > MAX_MODEM_INIT)
    return QStringLiteral("The modem initialisation sequence must not be longer than %1 characters.")
        .arg(MAX_MODEM_INIT);
  return QString();
}

bool TComms::SetModemConfig(const AnsiString& text) {
  if (!CheckModemConfig(text).isEmpty()) return false;
  Modem->ConfigCommand = "AT" + text + "^M";
  return true;
}

AnsiString TComms::GetModemConfig() const {
  const AnsiString& cmd = Modem->ConfigCommand;
  if (cmd.size() < 5) return AnsiString();
  return cmd.mid(2, cmd.size() - 4);
}

void TComms::LoadModemInit() {
  auto reg = OpenRegistry();
  AnsiString init = GetDefaultModemConfig();
  if (RegistryHasSection(*reg, QStringLiteral("Setup")))
    init = ToAnsi(reg->value(QStringLiteral("Setup/Modem Init"), ToQString(init)).toString());
  // A stored string that would break the command (edited by hand) gives way to the default.
  if (!SetModemConfig(init)) SetModemConfig(GetDefaultModemConfig());
}

void TComms::SaveModemInit() const {
  const AnsiString& cmd = Modem->ConfigCommand;
  if (cmd.size() <= 4) return;
  auto reg = OpenRegistry();
  SetRegistryValue(*reg, QStringLiteral("Setup/Modem Init"), ToQString(cmd.mid(2, cmd.size() - 4)));
}

void TComms::SetExchangeOwner(QObject* owner, std::function<void()> abort, TPanelPrompts* prompts) {
  owner_ = owner;
  abort_ = std::move(abort);
  prompts_ = prompts;
  lostNote_ = nullptr;
}

void TComms::SetCutShortNote(QObject* owner, std::function<QString(bool)> note) {
  if (owner_ == owner) lostNote_ = std::move(note);
}

TPanelPrompts& TComms::Prompts() {
  static TMessagePrompts messageBoxes;
  return owner_ && prompts_ ? *prompts_ : messageBoxes;
}

void TComms::ReleaseExchangeOwner(QObject* owner) {
  if (owner_ != owner) return;
  owner_ = nullptr;
  abort_ = nullptr;
  prompts_ = nullptr;
  lostNote_ = nullptr;
}

bool TComms::StartExchange(QObject* owner, std::function<void()> abort, TPanelPrompts* prompts) {
  ResetTimeoutCount();
  if (!Port->Open()) return false;
  Mgr->SetEnabled(true);
  SetExchangeOwner(owner, std::move(abort), prompts);
  return true;
}

void TComms::EndExchange(QObject* owner) {
  Mgr->SetEnabled(false);
  ClosePort();
  ReleaseExchangeOwner(owner);
}

bool TComms::AskRetry() {
  // Every PromptPeriod-th consecutive timeout asks the engineer; the others resend.
  if (PromptPeriod != 0 && TimeoutCount % PromptPeriod != 0) return true;
  return Prompts().AskRetry(QString::fromLatin1(kPanelNotResponding));
}

void TComms::MgrRxTimeout(QObject*, bool& retransmit) {
  ++TimeoutCount;
  if (!IsModemConnected()) {
    // A local link: a carrier here is a modem line left up; hang it up (the resend
    // reopens the port). One that stays is not a modem's: end with one message.
    if (IsStrayCarrier() && !DropStrayCarrier()) {
      Prompts().ShowError(StrayCarrierText(PortText(), false));
      retransmit = false;
      GiveUp();
      return;
    }
    retransmit = AskRetry();
  } else if (Port->CarrierDetect()) {
    retransmit = AskRetry();
  } else {
    // The line is lost: asked at every timeout while it stays lost.
    if (Prompts().ConfirmYesNo(QString::fromLatin1(kRemoteConnectionLost)))
      retransmit = Reconnect();
    else
      retransmit = true;
  }
  if (!retransmit) GiveUp();
}

void TComms::MgrRxPacket(QObject*, TTovanPacketFrame, bool& ignore_reply) {
  TimeoutCount = 0;
  if (IsStrayCarrier()) {
    // A carrier on a local link: not our panel's line. Refuse the reply and end.
    Mgr->SetEnabled(false);
    if (!DropStrayCarrier()) Prompts().ShowError(StrayCarrierText(PortText(), true));
    ignore_reply = true;
    GiveUp();
  }
}

void TComms::MgrPortError(QObject*, const QString& text) {
  // Noticed once: after the first error the exchange is over and the link disabled.
  if (!Mgr->Enabled()) return;
  Mgr->SetEnabled(false);
  const QString consequence = owner_ && lostNote_ ? lostNote_(true) : QString();
  Prompts().ShowError(ConnectionLostText(text, consequence));
  GiveUp(true);
}

void TComms::GiveUp(bool noteSaid) {
  Mgr->SetEnabled(false);
  // What the exchange left undone is said before its dialog ends (a send that stopped
  // part-way has left the panel partly written).
  if (!noteSaid && owner_ && lostNote_)
    if (const QString note = lostNote_(false); !note.isEmpty()) Prompts().Warn(note);
  // The dialog that started the exchange ends with the abort result.
  if (owner_ && abort_) {
    auto abort = abort_;
    abort();
  }
}
