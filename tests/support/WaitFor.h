#pragma once
// Runs the event loop until `done` holds or `timeoutMs` has passed; returns `done()`.
// The time is a guard against a hang, not a timing check: the build's patience
// (OSTLE_TEST_PATIENCE, greater under the sanitizers, which slow everything) stretches it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "WindowSystemUse.h"

#ifndef OSTLE_TEST_PATIENCE
#define OSTLE_TEST_PATIENCE 1
#endif

// A hang guard's time in this build.
constexpr int Patient(int ms) { return ms * OSTLE_TEST_PATIENCE; }

// What a test waits for comes as events (the line's bytes, timers, windows): the wait
// sleeps until one comes instead of polling, so a test waiting on a slow exchange leaves
// the processor to the others. The tick wakes it too, for a state that changes without an
// event of this thread (another process's file).
template <typename Pred>
bool WaitFor(Pred done, int timeoutMs = 3000) {
  QDeadlineTimer deadline(Patient(timeoutMs));
  QTimer tick;
  tick.start(5);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// QTest's waits for a state (which also let deferred deletes run), bounded by a hang guard
// that no busy machine reaches: a state that comes late on a loaded machine still comes
// in time, and only a hang runs out the bound.
constexpr int kStateGuardMs = 30000;

template <typename Pred>
bool WaitForState(Pred done) {
  return QTest::qWaitFor(done, Patient(kStateGuardMs));
}
// A test that waits for the window system is repeated on X (WindowSystemUse.h).
inline bool WaitForWindowActive(QWidget* window) {
  NoteWindowSystemUse();
  return QTest::qWaitForWindowActive(window, Patient(kStateGuardMs));
}
inline bool WaitForWindowExposed(QWidget* window) {
  NoteWindowSystemUse();
  return QTest::qWaitForWindowExposed(window, Patient(kStateGuardMs));
}
