#pragma once
// The evacuation countdown: a red, flashing, always-on-top dialog that counts down 30
// seconds during which the engineer can still cancel. Its result OK (the countdown ran
// out) lets the live display queue the evacuation; it sends nothing itself.
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

class TfrmEvacuate : public QDialog {
  Q_OBJECT
 public:
  static constexpr quint8 COUNTDOWN_SECONDS = 30;
  static constexpr int SECOND = 1000;            // ms, the countdown's tick
  static constexpr int SLOW_FLASH = 2000;        // ms, from 00:30
  static constexpr int MEDIUM_FLASH = 1000;      // ms, from 00:20
  static constexpr int FAST_FLASH = 500;         // ms, from 00:10

  explicit TfrmEvacuate(QWidget* parent = nullptr);
  ~TfrmEvacuate() override;

  quint8 SecondsLeft = COUNTDOWN_SECONDS;
  // Asked when the count has run out: false (the link that would carry the broadcast
  // has gone) ends the countdown with abort instead of "EVACUATING...". None: go on.
  std::function<bool()> MayEvacuate;
  // Tests shorten the periods: one "second" and the flash periods scale with it.
  int SecondPeriod = SECOND;
  QTimer tmrCountdown;
  QTimer tmrFlash;
  QLabel* lblTime;
  QPushButton* butCancel;

  // " TIME: 00:30" ... " TIME: 00:09" ...
  static QString TimeText(quint8 seconds);
  bool IsRed() const { return red_; }

  // The timers' handlers.
  void tmrCountdownTimer();
  void tmrFlashTimer();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void reject() override;  // Esc: Cancel while it is enabled
  // No close box: the window manager's close is ignored; only Cancel ends it early.
  void closeEvent(QCloseEvent* e) override;

 private:
  void FormShow();
  void SetRed(bool red);
  int Scaled(int ms) const { return ms * SecondPeriod / SECOND; }
  bool red_ = true;
};

extern TfrmEvacuate* frmEvacuate;
