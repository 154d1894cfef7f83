/*
 * Runs the evacuation countdown dialog. Each showing resets the count and starts two timers: one
 * ticks every SecondPeriod to lower SecondsLeft and refresh the label, and the other toggles the
 * window between red and black. The flashing speeds up at 20 and 10 seconds left. At zero,
 * MayEvacuate may abort; otherwise the dialog shows "EVACUATING..." and disables Cancel, and the
 * next tick ends it with OK.
 */
#include "Evacuation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "Messages.h"
#include "ui_Evacuation.h"

TfrmEvacuate* frmEvacuate = nullptr;

TfrmEvacuate::TfrmEvacuate(QWidget* parent) : QDialog(parent) {
  Ui::TfrmEvacuate ui;
  ui.setupUi(this);
  // No system menu and no close box: only Cancel, or the end of the countdown.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  lblTime = ui.lblTime;
  butCancel = ui.butCancel;
  connect(butCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  tmrCountdown.setObjectName("tmrCountdown");
  tmrFlash.setObjectName("tmrFlash");
  tmrCountdown.setInterval(SECOND);
  connect(&tmrCountdown, &QTimer::timeout, this, [this] { tmrCountdownTimer(); });
  connect(&tmrFlash, &QTimer::timeout, this, [this] { tmrFlashTimer(); });
  SetRed(true);
  // Only the first instance becomes the global, and the destructor clears it only for that
  // instance.
  if (!frmEvacuate) frmEvacuate = this;
}

TfrmEvacuate::~TfrmEvacuate() {
  if (frmEvacuate == this) frmEvacuate = nullptr;
}

QString TfrmEvacuate::TimeText(quint8 seconds) {
  return (seconds >= 10 ? QStringLiteral(" TIME: 00:") : QStringLiteral(" TIME: 00:0")) + QString::number(seconds);
}

void TfrmEvacuate::SetRed(bool red) {
  red_ = red;
  QPalette p = palette();
  p.setColor(QPalette::Window, red ? Qt::red : Qt::black);
  setPalette(p);
}

void TfrmEvacuate::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred on the screen, wherever the live display stands.
  if (const QScreen* desktop = screen()) move(pos() + desktop->availableGeometry().center() - frameGeometry().center());
  FormShow();
}

void TfrmEvacuate::hideEvent(QHideEvent* e) {
  tmrCountdown.stop();
  tmrFlash.stop();
  QDialog::hideEvent(e);
}

void TfrmEvacuate::FormShow() {
  // Each showing restarts from the full count with the slow flash, so a reused dialog starts
  // afresh.
  SecondsLeft = COUNTDOWN_SECONDS;
  lblTime->setText(TimeText(SecondsLeft));
  butCancel->setEnabled(true);
  tmrCountdown.setInterval(SecondPeriod);
  tmrCountdown.start();
  // Scaled keeps the flash in step with a shortened second: with SecondPeriod 100, SLOW_FLASH 2000
  // becomes 2000*100/1000 = 200 ms.
  tmrFlash.setInterval(Scaled(SLOW_FLASH));
  tmrFlash.start();
}

void TfrmEvacuate::tmrFlashTimer() { SetRed(!red_); }

void TfrmEvacuate::tmrCountdownTimer() {
  // Cancel is disabled only once "EVACUATING..." is shown, so the tick after that closes with OK.
  if (!butCancel->isEnabled()) {
    tmrCountdown.stop();
    done(mrOk);
    return;
  }
  if (SecondsLeft > 0) {
    // Checked before the decrement, so at 21 the next text is 00:20 and the medium flash starts
    // with it.
    if (SecondsLeft == 21) tmrFlash.setInterval(Scaled(MEDIUM_FLASH));
    if (SecondsLeft == 11) tmrFlash.setInterval(Scaled(FAST_FLASH));
    --SecondsLeft;
    lblTime->setText(TimeText(SecondsLeft));
    return;
  }
  // Reached on the tick after 00:00 is shown. When MayEvacuate is unset, the countdown goes on.
  if (MayEvacuate && !MayEvacuate()) {
    done(mrAbort);
    return;
  }
  tmrFlash.stop();
  SetRed(true);
  lblTime->setText(QStringLiteral("EVACUATING..."));
  butCancel->setEnabled(false);
}

void TfrmEvacuate::closeEvent(QCloseEvent* e) { e->ignore(); }

void TfrmEvacuate::reject() {
  if (butCancel->isEnabled()) done(mrCancel);
}
