#pragma once
// A seeded random fault schedule for the simulated panel (its Plan). Each request the
// panel receives is faulty with the schedule's rate; each copy of a faulty request is
// answered on time, late (by up to six seconds on the program's 2035 ms timeout, scaled
// to the timeout given), twice back to back, cut short, or not at all, or the panel is
// slow over the request: each of its first three copies answered one and a half reply
// periods or more late, so that the answers of several copies come one after another; a request whose
// reply names its record (NamesRecord) may also have a copy answered with another
// record's reply (at once, not a late answer) or answered and then again later, while
// a later request waits. Each answer either keeps its place on the line behind the
// answers before it or goes at its own time, overtaking them. From the fourth copy on a
// request is answered on time, so that every request is answered in the end.
//
// A request that ShortReplyLength says can be read short is, with the short rate, never
// answered whole: each copy's answer (as the faults above time it, and from the fourth
// copy on, on time) is a well-framed reply too short to read, so its record never comes.
// A request that CutOnceLength says can be cut has, when faulty, one copy's answer cut
// to that many data bytes, and its other copies answered whole.
//
// Every draw comes from the seed, the request (its bytes, and how many times the same
// bytes came as a new request before) and the copy, never from the order or timing of
// the copies: a replay of a seed gives every copy the same faults.
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>
#include <random>

#include "SimulatedPanel.h"

class FaultSchedule {
 public:
  FaultSchedule(quint32 seed, int timeoutMs, double rate, double shortRate = 0);

  // How much more often than the rate this request is faulty (1 when not set); such a
  // request, when its reply names nothing, is also more often met by a slow panel.
  std::function<double(const SimulatedPanel::Frame& request)> FaultWeight;
  // The data bytes a short answer to this request keeps; 0: it is never answered short.
  std::function<int(const SimulatedPanel::Frame& request)> ShortReplyLength;
  // How much more often than the short rate this request is never answered whole (1
  // when not set).
  std::function<double(const SimulatedPanel::Frame& request)> ShortWeight;
  // The data bytes of a cut answer to this request, from a draw; 0: never cut.
  std::function<int(const SimulatedPanel::Frame& request, quint32 draw)> CutOnceLength;
  // The data of a request for another record than this one asks, from a draw; empty
  // when the request's reply names no record (another record's reply, or its own
  // repeated later, could not be told from the answer to a later request).
  std::function<QByteArray(const SimulatedPanel::Frame& request, quint32 draw)> OtherRecord;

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
  // What the schedule decided for the request in flight.
  struct Request {
    int number = 0;          // requests seen (first copies)
    quint64 key = 0;         // the draws' key: seed, bytes, occurrence
    bool faulty = false;
    int shortBytes = 0;      // never answered whole: its answers keep this much data
    int cutCopy = 0;         // the copy whose answer is cut
    int cutBytes = 0;
    bool namesRecord = false;
    bool slow = false;       // each faulty copy answered 1.5 reply periods or more late
  };
  int LateMs(std::mt19937_64& rng) const;
  // Whether a request is never answered whole, from its own draws (after the fault draw).
  int ShortBytes(const SimulatedPanel::Frame& request, std::mt19937_64& rng) const;
  // The answers to one copy as the faults time them.
  QList<SimulatedPanel::Delivery> Faulty(const SimulatedPanel::Frame& request, int copy, std::mt19937_64& rng);
  std::mt19937_64 Draws(int copy) const;

  quint32 seed_;
  int timeoutMs_;
  double rate_;
  double shortRate_;
  Request current_;
  QHash<QByteArray, int> occurrences_;  // first copies seen, by request bytes
  QStringList faults_;
  QList<SimulatedPanel::Frame> shortRequests_;
};
