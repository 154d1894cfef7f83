/*
 * Hold switches off drawing on every widget still alive and starts a single-shot timer of
 * kPeriodMs; the timeout or Release switches drawing back on and then runs OnRelease once.
 */
#include "RedrawHold.h"

#include <QWidget>

TRedrawHold::TRedrawHold(const QList<QWidget*>& widgets, QObject* parent) : QObject(parent) {
  for (QWidget* w : widgets) widgets_.append(w);
  timer_.setSingleShot(true);
  timer_.setInterval(kPeriodMs);
  connect(&timer_, &QTimer::timeout, this, [this] { End(); });
}

void TRedrawHold::Hold() {
  // A running hold is not extended, so the widgets are drawn at least once every kPeriodMs however
  // often Hold is called.
  if (timer_.isActive()) return;
  for (const QPointer<QWidget>& w : widgets_)
    if (w) w->setUpdatesEnabled(false);
  timer_.start();
}

void TRedrawHold::Release() {
  // With no hold running there is nothing to end, so OnRelease does not run.
  if (!timer_.isActive()) return;
  timer_.stop();
  End();
}

void TRedrawHold::End() {
  for (const QPointer<QWidget>& w : widgets_)
    if (w) w->setUpdatesEnabled(true);
  if (OnRelease) OnRelease();
}
