#include "FaultSchedule.h"

#include <QCryptographicHash>
#include <algorithm>

namespace {
constexpr int kProgramTimeoutMs = 2035;
constexpr int kLatestAnswerMs = 6000;  // on the program's timeout
constexpr int kLastFaultyCopy = 3;

// splitmix64: spreads a key over 64 bits, so neighbouring keys draw unrelated faults.
quint64 Mix(quint64 x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// What names a request: its address, command and data.
QByteArray Identity(const SimulatedPanel::Frame& f) { return QByteArray(1, char(f.to)) + char(f.command) + f.data; }

quint64 KeyOf(quint32 seed, const QByteArray& identity, int occurrence) {
  const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Md5);
  quint64 h = 0;
  for (int i = 0; i < 8; ++i) h = h << 8 | quint8(digest[i]);
  return Mix(Mix(h ^ seed) + quint64(occurrence));
}

bool Coin(std::mt19937_64& rng, double p) { return std::bernoulli_distribution(p)(rng); }
}  // namespace

FaultSchedule::FaultSchedule(quint32 seed, int timeoutMs, double rate, double shortRate)
    : seed_(seed), timeoutMs_(timeoutMs), rate_(rate), shortRate_(shortRate) {}

std::mt19937_64 FaultSchedule::Draws(int copy) const { return std::mt19937_64(Mix(current_.key + quint64(copy))); }

int FaultSchedule::ShortBytes(const SimulatedPanel::Frame& request, std::mt19937_64& rng) const {
  const int bytes = ShortReplyLength ? ShortReplyLength(request) : 0;
  if (bytes <= 0) return 0;
  return Coin(rng, std::min(1.0, shortRate_ * (ShortWeight ? ShortWeight(request) : 1.0))) ? bytes : 0;
}

int FaultSchedule::LateMs(std::mt19937_64& rng) const {
  std::uniform_int_distribution<int> late(timeoutMs_ / 2, kLatestAnswerMs * timeoutMs_ / kProgramTimeoutMs);
  return late(rng);
}

QList<SimulatedPanel::Delivery> FaultSchedule::Deliveries(const SimulatedPanel::Frame& request, int copy) {
  using Delivery = SimulatedPanel::Delivery;
  if (copy == 1) {
    const QByteArray identity = Identity(request);
    const int number = current_.number + 1;
    current_ = {};
    current_.number = number;
    current_.key = KeyOf(seed_, identity, occurrences_[identity]++);
    std::mt19937_64 rng = Draws(0);
    current_.faulty = Coin(rng, std::min(1.0, rate_ * (FaultWeight ? FaultWeight(request) : 1.0)));
    current_.shortBytes = ShortBytes(request, rng);
    current_.namesRecord = OtherRecord && !OtherRecord(request, 0).isEmpty();
    const int cutBytes = CutOnceLength ? CutOnceLength(request, quint32(rng())) : 0;
    if (current_.faulty && cutBytes > 0) {
      current_.cutBytes = cutBytes;
      current_.cutCopy = std::discrete_distribution<int>({0, 3, 1, 1})(rng);
    }
    if (current_.shortBytes) {
      shortRequests_ << request;
      faults_ << QStringLiteral("request %1: every copy answered short (%2 bytes)").arg(number).arg(current_.shortBytes);
    }
  }
  std::mt19937_64 rng = Draws(copy);
  QList<Delivery> deliveries = Faulty(request, copy, rng);
  for (Delivery& d : deliveries) {
    if (d.kind != Delivery::Whole || !d.answersData.isEmpty()) continue;
    // A request answered short is never answered whole.
    if (current_.shortBytes) d = {d.delayMs, Delivery::Short, current_.shortBytes, d.afterRequests, d.ownTime};
  }
  // One answer of the copy chosen is cut to a few bytes; the request's others are whole.
  if (copy == current_.cutCopy)
    for (Delivery& d : deliveries)
      if (d.kind == Delivery::Whole && d.answersData.isEmpty()) {
        d.kind = Delivery::Short;
        d.dataBytes = current_.cutBytes;
        faults_ << QStringLiteral("request %1 copy %2: answer cut to %3 bytes").arg(current_.number).arg(copy).arg(current_.cutBytes);
        break;
      }
  return deliveries;
}

QList<SimulatedPanel::Delivery> FaultSchedule::Faulty(const SimulatedPanel::Frame& request, int copy,
                                                      std::mt19937_64& rng) {
  using Delivery = SimulatedPanel::Delivery;
  if (!current_.faulty || copy > kLastFaultyCopy) return {{0, Delivery::Whole}};
  // The first copy always misbehaves in some way; a resend is answered or not. A panel
  // slow over a request answers each copy late.
  enum Fault { OnTime, Late, Twice, Cut, Lost, OtherRecord, RepeatedLater, Slow };
  double first[] = {0, 30, 10, 10, 20, 8, 8, 10};
  double resend[] = {40, 25, 8, 5, 16, 3, 3, 0};
  double* weights = copy == 1 ? first : resend;
  // Replies that name nothing: no other record's reply, no repeat long after. For the
  // requests made faulty more often (FaultWeight), the answers of several copies coming
  // one after another are the fault that matters most: the link must wait for them all.
  if (!current_.namesRecord) weights[OtherRecord] = weights[RepeatedLater] = 0;
  if (!current_.namesRecord && copy == 1 && FaultWeight && FaultWeight(request) > 1) weights[Slow] = 40;
  const Fault fault = current_.slow ? Slow : Fault(std::discrete_distribution<int>(weights, weights + 8)(rng));
  // The answers of this copy keep their place on the line, or go at their own times.
  const bool ownTime = Coin(rng, 0.5);
  const QString where = QStringLiteral("request %1 copy %2: ").arg(current_.number).arg(copy);
  const QString order = ownTime ? QStringLiteral(", at its own time") : QString();
  switch (fault) {
    case Slow: {
      current_.slow = true;
      const int ms = std::uniform_int_distribution<int>(3 * timeoutMs_ / 2, kLatestAnswerMs * timeoutMs_ / kProgramTimeoutMs)(rng);
      faults_ << where + QStringLiteral("slow: late %1 ms").arg(ms) + order;
      return {{ms, Delivery::Whole, 0, 0, ownTime}};
    }
    case OnTime: return {{0, Delivery::Whole}};
    case Late: {
      const int ms = LateMs(rng);
      faults_ << where + QStringLiteral("late %1 ms").arg(ms) + order;
      return {{ms, Delivery::Whole, 0, 0, ownTime}};
    }
    case Twice: {
      const int ms = Coin(rng, 0.5) ? 0 : LateMs(rng);
      faults_ << where + QStringLiteral("answered twice after %1 ms").arg(ms) + order;
      return {{ms, Delivery::Whole, 0, 0, ownTime}, {ms, Delivery::Whole, 0, 0, ownTime}};
    }
    case Cut: {
      const int ms = Coin(rng, 0.5) ? 0 : LateMs(rng);
      faults_ << where + QStringLiteral("cut short after %1 ms").arg(ms) + order;
      return {{ms, Delivery::Cut, 0, 0, ownTime}};
    }
    case OtherRecord: {
      // Another record's reply while the copy waits, and now and then its own later.
      const QByteArray other = this->OtherRecord(request, quint32(rng()));
      const int ms = std::uniform_int_distribution<int>(0, timeoutMs_ / 3)(rng);
      QList<Delivery> out{{ms, Delivery::Whole, 0, 0, ownTime, other}};
      // A record never answered whole is short whoever asks for it.
      SimulatedPanel::Frame asked = request;
      asked.data = other;
      std::mt19937_64 otherDraws(Mix(KeyOf(seed_, Identity(asked), 0)));
      Coin(otherDraws, std::min(1.0, rate_ * (FaultWeight ? FaultWeight(asked) : 1.0)));
      if (const int shortBytes = ShortBytes(asked, otherDraws)) out[0] = {ms, Delivery::Short, shortBytes, 0, ownTime, other};
      QString text = where + QStringLiteral("answered for %1 after %2 ms").arg(QString::fromLatin1(other.toHex(' '))).arg(ms);
      if (Coin(rng, 0.5)) {
        const int own = std::uniform_int_distribution<int>(ms, kLatestAnswerMs * timeoutMs_ / kProgramTimeoutMs)(rng);
        out.append({own, Delivery::Whole, 0, 0, ownTime});
        text += QStringLiteral(", its own after %1 ms").arg(own);
      }
      faults_ << text + order;
      return out;
    }
    case RepeatedLater: {
      const int ms = Coin(rng, 0.5) ? 0 : LateMs(rng);
      const int again = std::uniform_int_distribution<int>(0, timeoutMs_ / 2)(rng);
      faults_ << where + QStringLiteral("answered after %1 ms and again %2 ms after the next request").arg(ms).arg(again) + order;
      return {{ms, Delivery::Whole, 0, 0, ownTime}, {again, Delivery::Whole, 0, 1, ownTime}};
    }
    case Lost: break;
  }
  faults_ << where + QStringLiteral("lost");
  return {};
}
