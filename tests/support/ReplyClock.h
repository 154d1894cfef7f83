#pragma once
// The link's reply timeout in tests, and the test's own hand on the reply timer.
//
// A reply that must come in time gets a timeout that no pause of a busy machine comes
// near (the test process kept off the processors for a while, the sanitizers' slowness),
// so it never races the scheduler. A request the panel leaves unanswered does not wait
// that long: the test ends the wait itself, as the timer does when its period runs out,
// once the panel has said nothing to it. A test of the timeout itself keeps a short one,
// against a panel that never answers the request in a way that could be taken.
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include "SimulatedPanel.h"
#include "Tovancommsmanager.h"
#include "WaitFor.h"

// The timeout of an exchange whose reply must come.
constexpr int kReplyInTimeMs = Patient(10000);
// The timeout of a test of the timeout: the shortest the manager takes.
constexpr int kTimeoutUnderTestMs = TTovanCommsMgr::MIN_TIMEOUT;

// Ends the wait for the reply now, as the reply timer does when its period has run out
// (the resend or OnRxTimeout follow); false when no reply is awaited. The timer itself
// is left as it is: its timeout is raised, as the end of its period raises it.
inline bool EndReplyWait(TTovanCommsMgr& mgr) {
  QTimer* timer = mgr.ReplyTimer();
  if (!timer->isActive()) return false;
  return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// Ends the hold of a request kept back for answers still owed to the copies of a
// resent request before it, as the hold's timer does when its period has run out;
// false when none is held.
inline bool EndHoldWait(TTovanCommsMgr& mgr) {
  QTimer* timer = mgr.HoldTimer();
  if (!mgr.Holding() || !timer->isActive()) return false;
  return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// While it lives, each request the simulated panel leaves unanswered (silent, a first
// attempt dropped, nothing to say) has its wait ended as soon as the manager awaits its
// reply, instead of after the long timeout; replies that do come keep all their time.
// Likewise a request that the manager holds back for answers owed to the copies of a
// resent request goes at once when the panel has no answer left to put on the line. For exchanges of one request at a time, each ended by its reply or its timeout.
class UnansweredRequestClock {
 public:
  UnansweredRequestClock(SimulatedPanel& panel, TTovanCommsMgr& mgr) : panel_(panel), mgr_(mgr) {
    unanswered_ = QObject::connect(&panel, &SimulatedPanel::Unanswered, [this] { pending_ = true; });
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      // An answer already written and not yet read is thrown away by the held request's
      // own write, so it cannot be taken for that request's reply.
      if (mgr_.Holding() && !panel_.AnswerToCome()) EndHoldWait(mgr_);
      if (!pending_) return;
      if (!mgr_.Enabled()) pending_ = false;  // the exchange was given up
      else if (EndReplyWait(mgr_)) pending_ = false;
    });
    tick_.start(1);
  }
  ~UnansweredRequestClock() { QObject::disconnect(unanswered_); }
  UnansweredRequestClock(const UnansweredRequestClock&) = delete;
  UnansweredRequestClock& operator=(const UnansweredRequestClock&) = delete;

 private:
  const SimulatedPanel& panel_;
  TTovanCommsMgr& mgr_;
  QMetaObject::Connection unanswered_;
  QTimer tick_;
  bool pending_ = false;  // an unanswered request's reply timer is still to be ended
};

// While it lives, a request the manager holds back (for the quiet time after an answer,
// or for answers owed to copies of a resent request) goes as soon as its hold has begun
// when the simulated panel answers each request once and at once and owes nothing: the
// hold could only end with nothing come, so the test ends it as its timer does when the
// period runs out. A panel that may still put an answer on the line (a failure mode, a
// plan, an answer owed) keeps the hold's whole time.
class QuietLineClock {
 public:
  QuietLineClock(const SimulatedPanel& panel, TTovanCommsMgr& mgr) {
    // Queued: once the manager's own step has returned, as a timer's end would come.
    begun_ = QObject::connect(
        &mgr, &TTovanCommsMgr::HoldBegun, &mgr,
        [&panel, &mgr] {
          if (panel.AnswersOnceAtOnce()) EndHoldWait(mgr);
        },
        Qt::QueuedConnection);
  }
  ~QuietLineClock() { QObject::disconnect(begun_); }
  QuietLineClock(const QuietLineClock&) = delete;
  QuietLineClock& operator=(const QuietLineClock&) = delete;

 private:
  QMetaObject::Connection begun_;
};
