#pragma once
// A seeded random fault schedule for the simulated panel (its Plan). Each request the
// panel receives is faulty with the schedule's rate; each copy of a faulty request is
// answered on time, late (by up to six seconds on the program's 2035 ms timeout, scaled
// to the timeout given), twice back to back, cut short, or not at all. From the fourth
// copy on a request is answered on time, so that every request is answered in the end.
// A request that ShortReplyLength says can be read short is, with the short rate, never
// answered whole: each copy's answer (as the faults above time it, and from the fourth
// copy on, on time) is a well-framed reply too short to read, so its record never comes.
// The same seed gives the same schedule.
#include <QStringList>
#include <functional>
#include <random>

#include "SimulatedPanel.h"

class FaultSchedule {
 public:
  FaultSchedule(quint32 seed, int timeoutMs, double rate, double shortRate = 0);

  // The data bytes a short answer to this request keeps; 0: it is never answered short.
  std::function<int(const SimulatedPanel::Frame& request)> ShortReplyLength;

  // The answers to one copy of a request (SimulatedPanel::CopyPlan).
  QList<SimulatedPanel::Delivery> Deliveries(const SimulatedPanel::Frame& request, int copy);
  SimulatedPanel::CopyPlan Plan() {
    return [this](const SimulatedPanel::Frame& f, int copy) { return Deliveries(f, copy); };
  }
  // The faults given so far, one line each ("request 12 copy 1: late 512 ms").
  const QStringList& Faults() const { return faults_; }
  // The requests never answered whole (first copies).
  const QList<SimulatedPanel::Frame>& ShortRequests() const { return shortRequests_; }

 private:
  int LateMs();
  // The answers to one copy as the faults time them, each whole or cut.
  QList<SimulatedPanel::Delivery> Faulty(int copy);

  std::mt19937 rng_;
  int timeoutMs_;
  double rate_;
  double shortRate_;
  int request_ = 0;     // requests seen (first copies)
  bool faulty_ = false;  // the current request misbehaves
  int shortBytes_ = 0;   // the current request is answered short, with this much data
  QStringList faults_;
  QList<SimulatedPanel::Frame> shortRequests_;
};
