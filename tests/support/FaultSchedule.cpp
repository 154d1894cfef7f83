#include "FaultSchedule.h"

namespace {
constexpr int kProgramTimeoutMs = 2035;
constexpr int kLatestAnswerMs = 6000;  // on the program's timeout
constexpr int kLastFaultyCopy = 3;
}  // namespace

FaultSchedule::FaultSchedule(quint32 seed, int timeoutMs, double rate, double shortRate)
    : rng_(seed), timeoutMs_(timeoutMs), rate_(rate), shortRate_(shortRate) {}

int FaultSchedule::LateMs() {
  std::uniform_int_distribution<int> late(timeoutMs_ / 2, kLatestAnswerMs * timeoutMs_ / kProgramTimeoutMs);
  return late(rng_);
}

QList<SimulatedPanel::Delivery> FaultSchedule::Deliveries(const SimulatedPanel::Frame& request, int copy) {
  using Delivery = SimulatedPanel::Delivery;
  if (copy == 1) {
    ++request_;
    faulty_ = std::bernoulli_distribution(rate_)(rng_);
    const int shortBytes = ShortReplyLength ? ShortReplyLength(request) : 0;
    shortBytes_ = shortBytes > 0 && std::bernoulli_distribution(shortRate_)(rng_) ? shortBytes : 0;
    if (shortBytes_) {
      shortRequests_ << request;
      faults_ << QStringLiteral("request %1: every copy answered short (%2 bytes)").arg(request_).arg(shortBytes_);
    }
  }
  QList<Delivery> deliveries = Faulty(copy);
  // A request answered short is never answered whole.
  if (shortBytes_)
    for (Delivery& d : deliveries)
      if (d.kind == Delivery::Whole) d = {d.delayMs, Delivery::Short, shortBytes_};
  return deliveries;
}

QList<SimulatedPanel::Delivery> FaultSchedule::Faulty(int copy) {
  using Delivery = SimulatedPanel::Delivery;
  if (!faulty_ || copy > kLastFaultyCopy) return {{0, Delivery::Whole}};
  // The first copy always misbehaves in some way; a resend is answered or not.
  enum Fault { OnTime, Late, Twice, Cut, Lost };
  static constexpr double kFirstCopy[] = {0, 40, 15, 15, 30};
  static constexpr double kResend[] = {40, 25, 10, 5, 20};
  const auto& weights = copy == 1 ? kFirstCopy : kResend;
  const Fault fault = Fault(std::discrete_distribution<int>(std::begin(weights), std::end(weights))(rng_));
  const QString where = QStringLiteral("request %1 copy %2: ").arg(request_).arg(copy);
  switch (fault) {
    case OnTime: return {{0, Delivery::Whole}};
    case Late: {
      const int ms = LateMs();
      faults_ << where + QStringLiteral("late %1 ms").arg(ms);
      return {{ms, Delivery::Whole}};
    }
    case Twice: {
      const int ms = std::bernoulli_distribution(0.5)(rng_) ? 0 : LateMs();
      faults_ << where + QStringLiteral("answered twice after %1 ms").arg(ms);
      return {{ms, Delivery::Whole}, {ms, Delivery::Whole}};
    }
    case Cut: {
      const int ms = std::bernoulli_distribution(0.5)(rng_) ? 0 : LateMs();
      faults_ << where + QStringLiteral("cut short after %1 ms").arg(ms);
      return {{ms, Delivery::Cut}};
    }
    case Lost: break;
  }
  faults_ << where + QStringLiteral("lost");
  return {};
}
