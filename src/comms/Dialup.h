#pragma once
// The dial-up dialog: dials a distant panel through the Hayes modem on the program's
// port (the dialling run) and hangs the line up again (the hang-up run). A small
// modal status dialog without title-bar buttons; TComms owns the one instance.
#include <QDialog>
#include <QTimer>

#include "DialupHandler.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TComms;

class TfrmDialup : public QDialog, public TDialupHandler {
  Q_OBJECT
 public:
  enum TRunState : quint8 {
    dsIdle = 0, dsDialRequested = 1, dsConfiguring = 2, dsDialling = 3, dsConnected = 4,
    dsHangingUp = 5,
  };
  static constexpr int TIMER_PERIOD = 55;         // ms from showing to the start of a run
  static constexpr int MAX_HANGUP_ATTEMPTS = 3;   // then the port is closed to drop DTR
  static constexpr int DEFAULT_WAIT_LIMIT = 75000;  // ms; the modem's own timeouts come first

  explicit TfrmDialup(TComms* comms, QWidget* parent = nullptr);
  ~TfrmDialup() override;

  // TDialupHandler
  bool Dial(const AnsiString& number) override;
  void HangUp() override;
  bool DropStrayCarrier() override;
  bool IsConnected() const override { return state_ == dsConnected; }
  bool IsIdle() const override { return state_ == dsIdle; }
  bool HasStrayCarrier();

  TRunState State() const { return TRunState(state_); }
  static QString ModemEventText(int code);
  static bool IsDialableNumber(const AnsiString& number);

  // Longest time any wait on the modem may take (tests shorten it).
  int WaitLimit = DEFAULT_WAIT_LIMIT;

  QGroupBox* grpStatus;
  QLabel* lblCenter;
  QPushButton* butCancel;
  QTimer Timer;

 signals:
  // Every change of the run state and of the status text, in order (for tracing).
  void RunStateChanged(int state);
  void StatusChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void TimerTimer();
  void ModemCommandProcessed(int code);
  void ModemModemIsConnected();
  void ModemConnectFailed();
  void butCancelClick();
  void WaitWhileState(quint8 state);
  void WaitUntilIdle();
  template <class Pred> void WaitWhile(Pred busy);
  // Hangs the line up while the port shows carrier, at most MAX_HANGUP_ATTEMPTS times;
  // then drops DTR by closing the port and, when `report`, says so. True when the
  // carrier went with a hang-up command.
  bool HangUpLine(bool report = true);
  // Cancel during a hang-up run: stop waiting for the modem and drop DTR at once.
  void AbandonHangUp();
  void SetState(quint8 state);
  void SetStatus(const QString& text);

  TComms* comms_;
  AnsiString number_;
  quint8 state_ = dsIdle;
  bool cancelled_ = false;
  bool hangupRun_ = false;   // the dialog shows a hang-up run
  bool abandoned_ = false;   // Cancel ended that run
  bool quiet_ = false;       // the run's failure is the caller's to report
  bool lineDown_ = false;    // the last hang-up run took the carrier down
};
