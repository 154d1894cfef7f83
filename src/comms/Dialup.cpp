#include "Dialup.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Constants.h"
#include "Messages.h"
#include "Tovancomms.h"

namespace {
const char* const kInvalidNumber =
    "Unable to connect.\n\nThis site does not have a valid phone number.";
const char* const kHangupFailed =
    "The modem did not hang up the line.\n\n"
    "The communications port has been closed to drop the line.";
}  // namespace

TfrmDialup::TfrmDialup(TComms* comms, QWidget* parent) : QDialog(parent), comms_(comms) {
  setObjectName(QStringLiteral("frmDialup"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setModal(true);
  setWindowTitle(QString::fromLatin1(ProgramTitle));
  grpStatus = new QGroupBox(this);
  grpStatus->setObjectName(QStringLiteral("grpStatus"));
  grpStatus->setFocusPolicy(Qt::StrongFocus);
  lblCenter = new QLabel(QStringLiteral("Configuring Modem"), grpStatus);
  lblCenter->setObjectName(QStringLiteral("lblCenter"));
  lblCenter->setAlignment(Qt::AlignCenter);
  auto* inner = new QVBoxLayout(grpStatus);
  inner->addWidget(lblCenter);
  butCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  butCancel->setObjectName(QStringLiteral("butCancel"));
  butCancel->setAutoDefault(false);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(grpStatus);
  outer->addWidget(butCancel, 0, Qt::AlignHCenter);
  resize(300, 118);

  Timer.setSingleShot(true);
  Timer.setTimerType(Qt::PreciseTimer);
  Timer.setInterval(TIMER_PERIOD);
  connect(&Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  connect(butCancel, &QPushButton::clicked, this, [this] { butCancelClick(); });
  connect(comms_->Modem, &THayesModem::CommandProcessed, this,
          [this](int code) { ModemCommandProcessed(code); });
  connect(comms_->Modem, &THayesModem::ModemIsConnected, this, [this] { ModemModemIsConnected(); });
  connect(comms_->Modem, &THayesModem::ConnectFailed, this, [this] { ModemConnectFailed(); });
}

TfrmDialup::~TfrmDialup() {
  // A line still up is hung up before the program ends, without showing anything.
  if (state_ == dsConnected) HangUpLine();
}

QString TfrmDialup::ModemEventText(int code) {
  static const char* const texts[] = {
      "Modem OK", "Modem Connect", "Line Busy", "No modem.  This is a voice line", "No Carrier",
      "No Dial Tone", "Modem Error", "Got Line Speed", "Got Error Correction",
      "Got Data Compression", "Modem not responding", "No Answer", "Answer Timeout", "Dial Count",
      "Answer Count", "Modem Ring", "Connection Established", "Connection attempt failed",
      "Command Processed",
  };
  if (code < 0 || code >= int(std::size(texts))) return QStringLiteral("Unknown event");
  return QString::fromLatin1(texts[code]);
}

void TfrmDialup::SetState(quint8 state) {
  if (state_ == state) return;
  state_ = state;
  emit RunStateChanged(state);
}

void TfrmDialup::SetStatus(const QString& text) {
  lblCenter->setText(text);
  emit StatusChanged(text);
}

bool TfrmDialup::IsDialableNumber(const AnsiString& number) {
  if (number.isEmpty()) return false;
  for (char c : number)
    if (c < '0' || c > '9') return false;
  return true;
}

bool TfrmDialup::Dial(const AnsiString& number) {
  // Only digits reach the dial command: anything else could end it or add commands.
  if (!IsDialableNumber(number)) {
    MessageDlg(QString::fromLatin1(kInvalidNumber), MsgType::Error, mbOK);
    return false;
  }
  number_ = number;
  SetState(dsDialRequested);
  return exec() == mrOk;
}

void TfrmDialup::HangUp() {
  lineDown_ = true;
  if (comms_->Port->CarrierDetect()) {
    SetState(dsConnected);
    exec();
  } else {
    SetState(dsIdle);
  }
}

bool TfrmDialup::DropStrayCarrier() {
  quiet_ = true;
  HangUp();
  quiet_ = false;
  return lineDown_;
}

bool TfrmDialup::HasStrayCarrier() { return state_ == dsIdle && comms_->Port->CarrierDetect(); }

void TfrmDialup::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  hangupRun_ = state_ != dsDialRequested;
  // Cancel is there in both runs: a modem that does not answer, or a lead that holds
  // the carrier on, must never trap the engineer in the hang-up run.
  butCancel->setVisible(true);
  butCancel->setEnabled(true);
  SetStatus(hangupRun_ ? QStringLiteral("Hanging up Modem") : QStringLiteral("Attempting to initialise modem"));
  setFixedHeight(118);
  grpStatus->setFocus();
  cancelled_ = false;
  abandoned_ = false;
  Timer.start();
}

void TfrmDialup::reject() {
  // Escape is Cancel.
  if (butCancel->isVisible() && butCancel->isEnabled()) butCancel->click();
}

void TfrmDialup::TimerTimer() {
  Timer.stop();
  THayesModem* modem = comms_->Modem;
  if (state_ != dsDialRequested) {
    lineDown_ = HangUpLine(!quiet_);
    done(mrCancel);
    return;
  }
  modem->Reset();
  WaitWhileState(dsDialRequested);
  if (cancelled_) return;
  modem->Configure();
  WaitWhileState(dsConfiguring);
  // A failed or cancelled configuration leaves its text shown until Cancel.
  if (state_ != dsDialling) return;
  SetStatus(QStringLiteral("Dialing ") + ToQString(number_));
  modem->Dial(number_);
}

bool TfrmDialup::HangUpLine(bool report) {
  int attempts = 0;
  while (!abandoned_ && comms_->Port->CarrierDetect()) {
    if (attempts++ == MAX_HANGUP_ATTEMPTS) {
      // The modem will not let go: dropping DTR (closing the port) ends the call.
      comms_->Port->Close();
      comms_->Modem->SetOffline();
      SetState(dsIdle);
      if (report) MessageDlg(QString::fromLatin1(kHangupFailed), MsgType::Warning, mbOK);
      return false;
    }
    SetState(dsHangingUp);
    comms_->Modem->HangUp();
    WaitWhileState(dsHangingUp);
  }
  SetState(dsIdle);
  return !abandoned_;
}

void TfrmDialup::AbandonHangUp() {
  // Cancel may come before the run's timer has started the first hang-up command.
  Timer.stop();
  abandoned_ = true;
  lineDown_ = false;
  butCancel->setEnabled(false);
  SetStatus(QStringLiteral("Cancelling - Please Wait"));
  // Closing the port drops DTR, which ends a modem's call without its answer.
  comms_->Port->Close();
  comms_->Modem->SetOffline();
  SetState(dsIdle);
  butCancel->setEnabled(true);
  done(mrCancel);
}

void TfrmDialup::ModemCommandProcessed(int code) {
  if (cancelled_) {
    SetState(dsIdle);
    return;
  }
  if (state_ == dsDialRequested) {
    SetState(dsConfiguring);  // any answer to the reset will do
    return;
  }
  switch (code) {
    case THayesModem::evOK:
      if (state_ == dsConfiguring) SetState(dsDialling);
      else if (state_ == dsHangingUp) SetState(dsIdle);
      return;
    case 2: case 3: case 4: case 5: case 6: case 10: case 11: case 12: case 17:
      SetStatus(ModemEventText(code));
      SetState(dsIdle);
      return;
    default:
      if (state_ == dsConfiguring) SetState(dsDialling);
      return;
  }
}

void TfrmDialup::ModemModemIsConnected() {
  if (cancelled_) {
    // The far end answered after Cancel: the call must not stay up unseen.
    HangUpLine();
    return;
  }
  SetState(dsConnected);
  SetStatus(QStringLiteral("Connection Established"));
  done(mrOk);
}

void TfrmDialup::ModemConnectFailed() {
  SetStatus(QStringLiteral("Unable to connect"));
  SetState(dsIdle);
}

void TfrmDialup::butCancelClick() {
  if (hangupRun_) {
    AbandonHangUp();
    return;
  }
  THayesModem* modem = comms_->Modem;
  butCancel->setEnabled(false);
  cancelled_ = true;
  SetStatus(QStringLiteral("Cancelling - Please Wait"));
  if (state_ == dsDialling) {
    if (!modem->Dialing()) WaitUntilIdle();
    if (modem->Dialing()) modem->CancelDial();
    WaitUntilIdle();
  } else if (state_ == dsConnected) {
    HangUpLine();
  } else {
    WaitUntilIdle();
  }
  SetState(dsIdle);
  butCancel->setEnabled(true);
  done(mrCancel);
}

template <class Pred>
void TfrmDialup::WaitWhile(Pred busy) {
  // Every modem command ends with an answer or its own timeout; the limit is a last
  // guard so that no wait can hang the program.
  // The modem's answers, its timers and the Cancel button all come as events: the wait
  // sleeps until one comes instead of spinning, and the limit's timeout wakes it too.
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(WaitLimit);
  while (busy() && !abandoned_) {
    if (!limit.isActive()) {
      SetState(dsIdle);
      SetStatus(ModemEventText(THayesModem::evNotResponding));
      return;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void TfrmDialup::WaitWhileState(quint8 state) { WaitWhile([&] { return state_ == state; }); }

void TfrmDialup::WaitUntilIdle() { WaitWhile([&] { return state_ != dsIdle; }); }
