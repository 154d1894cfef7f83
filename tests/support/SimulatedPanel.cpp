/*
 * Stands in for a panel on a pseudo-terminal: OnReadable drains the master end into Feed, which
 * cuts the stream into frames, and Handle records each one and answers well-formed requests to
 * this address. A reply comes from the virtual Answer, is cut by ShortReply, framed by FrameReply
 * and written by SendReply and WriteRaw. A Plan schedules timed deliveries through lineQueue_;
 * otherwise the Failure mode decides whether a reply is dropped, held, repeated, split, delayed or
 * corrupted.
 */
#include "SimulatedPanel.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

namespace {
// Checksum as the panel firmware computes it: a 16-bit running sum of the header and data.
quint16 Sum16(quint8 to, quint8 from, quint8 command, const QByteArray& data) {
  // The sum wraps at 16 bits: to 1, from 2, command 44 and data FF 02 give 304, sent as 0x01 then
  // 0x30.
  quint16 sum = quint16(to + from + command);
  for (auto b : data) sum = quint16(sum + quint8(b));
  return sum;
}

void PutEscaped(QByteArray& out, quint8 b) {
  // Bytes at or above ESCAPE go as ESCAPE and the value minus 0xF0, which DecodeFrame adds back.
  if (b < SimulatedPanel::ESCAPE) {
    out.append(char(b));
  } else {
    out.append(char(SimulatedPanel::ESCAPE));
    out.append(char(b - 0xF0));
  }
}
}  // namespace

SimulatedPanel::SimulatedPanel(quint8 address, QObject* parent)
    : QObject(parent), address_(address) {
  // The piece timer paces split replies; the precise line timer releases planned answers, whose
  // due times count from lineClock_.
  pieceTimer_.setSingleShot(true);
  connect(&pieceTimer_, &QTimer::timeout, this, &SimulatedPanel::WriteNextPiece);
  lineTimer_.setSingleShot(true);
  lineTimer_.setTimerType(Qt::PreciseTimer);
  connect(&lineTimer_, &QTimer::timeout, this, &SimulatedPanel::WriteDueAnswers);
  lineClock_.start();
}

SimulatedPanel::~SimulatedPanel() {
  delete notifier_;
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

bool SimulatedPanel::Start() {
  char name[256] = {};
  // The master end is the panel's side; the slave's path is kept in deviceName_.
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed: " << strerror(errno);
    return false;
  }
  deviceName_ = QString::fromLocal8Bit(name);
  termios tio{};
  ::tcgetattr(slave_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_, TCSANOW, &tio);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read);
  connect(notifier_, &QSocketNotifier::activated, this, &SimulatedPanel::OnReadable);
  return true;
}

void SimulatedPanel::Unplug() {
  // Ends are marked -1 so the destructor does not close them again; later writes fail the test
  // unless Output is set.
  delete notifier_;
  notifier_ = nullptr;
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

int SimulatedPanel::ReceivedCount(quint8 command) const {
  int n = 0;
  for (const Frame& f : received_) n += f.command == command ? 1 : 0;
  return n;
}

void SimulatedPanel::ClearRecords() {
  received_.clear();
  raw_.clear();
  sent_.clear();
}

QByteArray SimulatedPanel::EncodeFrame(quint8 start, quint8 to, quint8 from, quint8 command,
                                       const QByteArray& data) {
  QByteArray out;
  // The header is never escaped; the checksum covers the unescaped data and is escaped like it.
  out.append(char(start)).append(char(to)).append(char(from)).append(char(command));
  for (auto b : data) PutEscaped(out, quint8(b));
  const quint16 sum = Sum16(to, from, command, data);
  PutEscaped(out, quint8(sum >> 8));
  PutEscaped(out, quint8(sum));
  out.append(char(END));
  return out;
}

SimulatedPanel::Frame SimulatedPanel::DecodeFrame(const QByteArray& wire) {
  Frame f;
  f.wire = wire;
  // Seven bytes is the least a frame can have: start, three header bytes, two checksum bytes and
  // the end byte.
  if (wire.size() < 7) {
    f.checksumOk = false;
    return f;
  }
  f.start = quint8(wire[0]);
  f.to = quint8(wire[1]);
  f.from = quint8(wire[2]);
  f.command = quint8(wire[3]);
  QByteArray body;
  bool valid = true;
  // The last byte is taken as the end byte unexamined; an escape followed only by it, or by 0x10
  // or more, spoils the frame.
  for (qsizetype i = 4; i < wire.size() - 1; ++i) {
    quint8 b = quint8(wire[i]);
    if (b == ESCAPE) {
      if (i + 1 >= wire.size() - 1 || quint8(wire[i + 1]) >= 0x10) valid = false;
      else b = quint8(0xF0 + quint8(wire[++i]));
    }
    body.append(char(b));
  }
  if (!valid || body.size() < 2) {
    f.checksumOk = false;
    return f;
  }
  f.data = body.left(body.size() - 2);
  const quint16 got = quint16((quint8(body[body.size() - 2]) << 8) | quint8(body.back()));
  f.checksumOk = got == Sum16(f.to, f.from, f.command, f.data);
  return f;
}

void SimulatedPanel::OnReadable() {
  char buf[4096];
  QByteArray bytes;
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, n);
  }
  Feed(bytes);
}

void SimulatedPanel::Feed(const QByteArray& bytes) {
  raw_.append(bytes);
  pending_.append(bytes);
  // Split the stream into frames: from a start byte to the next end byte.
  for (;;) {
    qsizetype start = 0;
    while (start < pending_.size()) {
      const quint8 b = quint8(pending_[start]);
      if (b == REQUEST_SOP || b == BROADCAST_SOP || b == REPLY_SOP) break;
      ++start;
    }
    // Bytes before the first start byte are dropped as noise; a frame without its end byte waits
    // in pending_ for the next read.
    pending_.remove(0, start);
    // The header is never escaped, so the end byte is searched after it.
    const qsizetype end = pending_.size() > 4 ? pending_.indexOf(char(END), 4) : -1;
    if (end < 0) return;
    const QByteArray wire = pending_.left(end + 1);
    pending_.remove(0, end + 1);
    Handle(DecodeFrame(wire));
  }
}

void SimulatedPanel::Handle(const Frame& frame) {
  // Every frame is recorded and signalled first, so subclasses see broadcasts too; a Plan
  // overrides any Failure mode.
  received_.append(frame);
  emit FrameReceived(frame);
  if (frame.start != REQUEST_SOP || frame.to != address_ || !frame.checksumOk) return;
  if (Plan) {
    AnswerByPlan(frame);
    return;
  }
  if (failure_ == Failure::Silent) {
    emit Unanswered(frame);
    return;
  }
  // A request differing from the last one seen is ignored once; its identical resend is answered.
  if (failure_ == Failure::DropFirstAttempt && frame.wire != lastRequestWire_) {
    lastRequestWire_ = frame.wire;
    emit Unanswered(frame);
    return;
  }
  lastRequestWire_ = frame.wire;
  SendSecondAnswer();  // before anything said to a later request
  // A Twice repeat and late answers now due go out before this request's own answer.
  SendRepeat();
  SendLateAnswersDue();
  if (AnswerLate(frame) || AnswerAfterResend(frame)) return;
  Reply(frame);
}

bool SimulatedPanel::AnswersOnceAtOnce() const {
  return failure_ == Failure::None && !Plan && !AnswerToCome() && !held_ && lateOwed_.isEmpty() && !repeat_ &&
         pieces_.isEmpty() && waitingAnswers_.isEmpty();
}

bool SimulatedPanel::AnswerLate(const Frame& frame) {
  // The first copy is held unanswered; its identical resend brings the held answer, and under
  // LateThenResend the resend's own answer follows after SecondAnswerMs or at the next request.
  // lateDone_ keeps a request from being held twice.
  if (failure_ != Failure::LateThenResend && failure_ != Failure::LateOnly) return false;
  if (held_ && frame.wire == held_->wire) {
    // The resend is on the line: the first copy's answer comes now, late.
    const Frame first = *held_;
    held_.reset();
    lateDone_.insert(frame.wire);
    ++lateAnswers_;
    Reply(first);
    if (failure_ == Failure::LateThenResend) {
      secondAnswer_ = frame;
      const int late = lateAnswers_;
      QTimer::singleShot(SecondAnswerMs, this, [this, late] {
        if (late == lateAnswers_) SendSecondAnswer();
      });
    }
    return true;
  }
  held_.reset();  // the program gave that request up
  if (lateDone_.contains(frame.wire) || (LateRequest && !LateRequest(frame))) return false;
  held_ = frame;
  emit Unanswered(frame);  // for now: its answer comes once the resend has
  return true;
}

bool SimulatedPanel::AnswerAfterResend(const Frame& frame) {
  // With LateAfterRequests 2, request A is held, B counts it down to 1, and C sends A's answer
  // before C's own, since SendLateAnswersDue runs first.
  if (failure_ != Failure::LateAfterResend || lateDone_.contains(frame.wire) || (LateRequest && !LateRequest(frame)))
    return false;
  lateDone_.insert(frame.wire);
  lateOwed_.append({LateAfterRequests, frame});
  emit Unanswered(frame);  // for now: its answer comes later
  return true;
}

void SimulatedPanel::SendLateAnswersDue() {
  for (qsizetype i = 0; i < lateOwed_.size();) {
    if (--lateOwed_[i].requestsToCome > 0) {
      ++i;
      continue;
    }
    const Frame late = lateOwed_.takeAt(i).request;
    ++lateAnswers_;
    Reply(late);
  }
}

void SimulatedPanel::SendRepeat() {
  if (!repeat_) return;
  const QByteArray wire = *repeat_;
  repeat_.reset();
  ++repeats_;
  SendReply(wire);
}

void SimulatedPanel::SendSecondAnswer() {
  if (!secondAnswer_) return;
  const Frame resend = *secondAnswer_;
  secondAnswer_.reset();
  Reply(resend);
}

void SimulatedPanel::AnswerByPlan(const Frame& frame) {
  // A new request is copy 1 and each back-to-back identical resend one more; only first copies
  // count down waiting answers.
  planCopy_ = frame.wire == planWire_ ? planCopy_ + 1 : 1;
  planWire_ = frame.wire;
  if (planCopy_ > 1) ++resentCopies_;
  else CountRequestForWaitingAnswers();
  const QList<Delivery> deliveries = Plan(frame, planCopy_);
  // The panel serves the copy when it comes, whether or not its answer reaches the line.
  const std::optional<QByteArray> data = ReplyData(frame);
  if (!data || deliveries.isEmpty()) {
    emit Unanswered(frame);
    return;
  }
  // Each reply is framed once, as the panel would send it.
  QMap<QByteArray, QByteArray> whole;  // by the data asked
  QMap<QPair<QByteArray, int>, QByteArray> cutShort;
  const qint64 now = lineClock_.elapsed();
  for (const Delivery& d : deliveries) {
    // A delivery may carry the answer to other data, and is skipped if that data has no answer.
    const QByteArray asked = d.answersData.isEmpty() ? frame.data : d.answersData;
    std::optional<QByteArray> replyData = data;
    if (asked != frame.data) {
      Frame other = frame;
      other.data = asked;
      replyData = ReplyData(other);
      if (!replyData) continue;
    }
    QByteArray bytes;
    if (d.kind == Delivery::Short) {
      const auto key = qMakePair(asked, d.dataBytes);
      // Short frames cut data with a valid checksum; Cut sends half the framed bytes, so a 20-byte
      // frame gives 10 without end byte. Caching keeps sent_ to one entry per distinct frame.
      if (!cutShort.contains(key)) cutShort[key] = FrameReply(frame, replyData->left(d.dataBytes));
      bytes = cutShort[key];
    } else {
      if (!whole.contains(asked)) whole[asked] = FrameReply(frame, *replyData);
      bytes = d.kind == Delivery::Cut ? whole[asked].left(whole[asked].size() / 2) : whole[asked];
    }
    // These wait for that many new requests; their delay counts from the last one.
    if (d.afterRequests > 0)
      waitingAnswers_.append({d.afterRequests, d.delayMs, d.ownTime, bytes});
    else
      QueueAnswer(now + d.delayMs, d.ownTime, bytes);
  }
}

void SimulatedPanel::QueueAnswer(qint64 due, bool ownTime, const QByteArray& bytes) {
  qint64 at = due;
  // Unless ownTime, an answer cannot overtake: with answers due at 100 and 300, one due at 150
  // goes at 300, after the other.
  if (!ownTime)
    for (const QueuedAnswer& q : lineQueue_) at = std::max(at, q.due);
  // After every answer due no later: answers due at the same time keep their order.
  const auto it = std::upper_bound(lineQueue_.begin(), lineQueue_.end(), at,
                                   [](qint64 t, const QueuedAnswer& q) { return t < q.due; });
  lineQueue_.insert(it, {at, bytes});
  const qint64 now = lineClock_.elapsed();
  lineTimer_.start(int(std::max<qint64>(0, lineQueue_.first().due - now)));
}

void SimulatedPanel::CountRequestForWaitingAnswers() {
  const qint64 now = lineClock_.elapsed();
  for (qsizetype i = 0; i < waitingAnswers_.size();) {
    if (--waitingAnswers_[i].requestsToCome > 0) {
      ++i;
      continue;
    }
    const WaitingAnswer w = waitingAnswers_.takeAt(i);
    QueueAnswer(now + w.delayMs, w.ownTime, w.bytes);
  }
}

void SimulatedPanel::WriteDueAnswers() {
  const qint64 now = lineClock_.elapsed();
  while (!lineQueue_.isEmpty() && lineQueue_.first().due <= now) {
    ++plannedAnswers_;
    WriteRaw(lineQueue_.takeFirst().bytes);
  }
  if (!lineQueue_.isEmpty()) lineTimer_.start(int(std::max<qint64>(0, lineQueue_.first().due - now)));
}

void SimulatedPanel::Reply(const Frame& frame) {
  const std::optional<QByteArray> wire = BuildReply(frame);
  if (!wire) {
    emit Unanswered(frame);
    return;
  }
  SendReply(*wire);
  // Under Twice the wire is sent again at the next request, for requests RepeatRequest accepts, or
  // for all when it is unset.
  if (failure_ == Failure::Twice && (!RepeatRequest || RepeatRequest(frame))) repeat_ = *wire;
}

std::optional<QByteArray> SimulatedPanel::BuildReply(const Frame& frame) {
  const std::optional<QByteArray> data = ReplyData(frame);
  if (!data) return std::nullopt;
  return FrameReply(frame, *data);
}

std::optional<QByteArray> SimulatedPanel::ReplyData(const Frame& frame) {
  std::optional<QByteArray> data = Answer(frame);
  if (!data) return std::nullopt;
  if (const auto cut = ShortReply.constFind(frame.command); cut != ShortReply.constEnd()) data->truncate(*cut);
  return data;
}

QByteArray SimulatedPanel::FrameReply(const Frame& frame, const QByteArray& data) {
  quint8 from = address_;
  // The reply goes to the request's sender with the command plus one; WrongSender and WrongCommand
  // alter these.
  quint8 command = quint8(frame.command + 1);
  if (failure_ == Failure::WrongSender) from = quint8(address_ + 1);
  if (failure_ == Failure::WrongCommand) command = quint8(frame.command + 2);
  QByteArray wire = EncodeFrame(REPLY_SOP, frame.from, from, command, data);
  sent_.append(wire);
  if (failure_ == Failure::BadChecksum) {
    // The checksum's low byte sits just before the end byte (unless it was escaped).
    wire[wire.size() - 2] = char(quint8(wire[wire.size() - 2]) ^ 0x01);
  }
  return wire;
}

std::optional<QByteArray> SimulatedPanel::Answer(const Frame& request) {
  const auto it = handlers_.constFind(request.command);
  if (it == handlers_.constEnd()) return std::nullopt;
  return (*it)(request);
}

void SimulatedPanel::SendReply(const QByteArray& wire) {
  switch (failure_) {
    case Failure::GarbagePrefix:
      // Noise, a lone end byte and a false start byte before the real reply.
      WriteRaw(QByteArray::fromHex("0055FD13FA") + wire);
      break;
    case Failure::SplitReply:
      // A timer of its own per piece would not do: a zero-time one is a posted event,
      // which an event loop that comes back late may run after the timers of later
      // pieces, and the panel would send its bytes out of order.
      for (qsizetype at = 0; at < wire.size(); at += SplitPieceSize) pieces_.append(wire.mid(at, SplitPieceSize));
      // Starting only when idle queues a later reply's pieces behind those still to go.
      if (!pieceTimer_.isActive()) pieceTimer_.start(0);
      break;
    case Failure::Delay:
      QTimer::singleShot(ReplyDelayMs, this, [this, wire] { WriteRaw(wire); });
      break;
    default:
      WriteRaw(wire);
  }
}

void SimulatedPanel::WriteNextPiece() {
  if (pieces_.isEmpty()) return;
  WriteRaw(pieces_.takeFirst());
  if (!pieces_.isEmpty()) pieceTimer_.start(SplitGapMs);
}

void SimulatedPanel::WriteRaw(const QByteArray& bytes) {
  if (Output) {
    Output(bytes);
    return;
  }
  if (master_ < 0) {
    ADD_FAILURE() << "simulated panel has neither a line nor an output";
    return;
  }
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
    // Partial writes resume where they stopped and EINTR retries; any other failure fails the
    // test.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ADD_FAILURE() << "simulated panel cannot write: " << strerror(errno);
      return;
    }
    done += n;
  }
}
