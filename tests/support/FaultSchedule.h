#pragma once
// A seeded random fault schedule for the simulated panel (its Plan). Each request the
// panel receives is faulty with the schedule's rate; each copy of a faulty request is
// answered on time, late (by up to six seconds on the program's 2035 ms timeout, scaled
// to the timeout given), twice back to back, cut short, or not at all. From the fourth
// copy on a request is answered on time, so that every request is answered in the end.
// The same seed gives the same schedule.
#include <QStringList>
#include <random>

#include "SimulatedPanel.h"

class FaultSchedule {
 public:
  FaultSchedule(quint32 seed, int timeoutMs, double rate);

  // The answers to one copy of a request (SimulatedPanel::CopyPlan).
  QList<SimulatedPanel::Delivery> Deliveries(const SimulatedPanel::Frame& request, int copy);
  SimulatedPanel::CopyPlan Plan() {
    return [this](const SimulatedPanel::Frame& f, int copy) { return Deliveries(f, copy); };
  }
  // The faults given so far, one line each ("request 12 copy 1: late 512 ms").
  const QStringList& Faults() const { return faults_; }

 private:
  int LateMs();

  std::mt19937 rng_;
  int timeoutMs_;
  double rate_;
  int request_ = 0;     // requests seen (first copies)
  bool faulty_ = false;  // the current request misbehaves
  QStringList faults_;
};
