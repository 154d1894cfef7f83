#pragma once
// Runs the event loop until `done` holds or `timeoutMs` has passed; returns `done()`.
// The time is a guard against a hang, not a timing check: the build's patience
// (OSTLE_TEST_PATIENCE, greater under the sanitizers, which slow everything) stretches it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#ifndef OSTLE_TEST_PATIENCE
#define OSTLE_TEST_PATIENCE 1
#endif

// A hang guard's time in this build.
constexpr int Patient(int ms) { return ms * OSTLE_TEST_PATIENCE; }

template <typename Pred>
bool WaitFor(Pred done, int timeoutMs = 3000) {
  QDeadlineTimer deadline(Patient(timeoutMs));
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}
