#include "Tovancommsmanager.h"

#include <algorithm>
#include <exception>

#include "Messages.h"

TTovanCommsMgr::TTovanCommsMgr(QObject* owner) : QObject(owner) {
  timer_.setInterval(DEFAULT_TIMEOUT);
  // The panel's side of the link is timed from the request: a coarse timer may fire
  // up to 5% early (1962 ms for 2035) and resend while the reply is still on its way.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Guarded([this] { ReplyTimerExpired(); }); });
  holdTimer_.setSingleShot(true);
  holdTimer_.setTimerType(Qt::PreciseTimer);
  connect(&holdTimer_, &QTimer::timeout, this, [this] {
    Guarded([this] {
      // The owed answers are no longer waited for: the request held back goes now.
      if (holding_) SendHeld();
    });
  });
  clock_.start();
  capture_.SetEndString(AnsiString(1, char(TTovanPacketFrame::END_OF_PKT)));
  capture_.SetPacketSize(TPacketCapture::DEFAULT_PACKET_SIZE);
  connect(&capture_, &TPacketCapture::PacketReceived, this,
          [this](const QByteArray& bytes) { Guarded([&] { ReplyDelivered(bytes); }); });
}

TTovanCommsMgr::~TTovanCommsMgr() {
  capture_.SetEnabled(false);
  disconnect(drainedConnection_);
  disconnect(errorConnection_);
}

// An error thrown by a handler of the form ends that handler and is shown; the
// manager's state stays as it was at that moment.
template <class F>
void TTovanCommsMgr::Guarded(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    const QString text = QString::fromLocal8Bit(e.what());
    if (const TPortErrorEvent onError = OnHandlerError)
      onError(this, text);
    else
      MessageDlg(text, MsgType::Error, mbOK);
  }
}

void TTovanCommsMgr::SetComPort(TComPort* port) {
  disconnect(drainedConnection_);
  disconnect(errorConnection_);
  port_ = port;
  owed_.clear();  // answers owed on another line cannot come on this one
  capture_.SetPort(port);
  if (!port) return;
  drainedConnection_ = connect(port, &TComPort::OutputDrained, this,
                               [this] { Guarded([this] { OutputDrained(); }); });
  errorConnection_ = connect(port, &TComPort::PortError, this,
                             [this](const QString& text) { PortFailed(text); });
}

void TTovanCommsMgr::SetEnabled(bool enabled) {
  if (enabled_ && !enabled) {
    timer_.stop();
    EndHold();
    capture_.SetEnabled(false);
    busy_ = false;
    awaitingDrain_ = false;  // a frame still draining ends here
    secondSend_ = false;
    owed_.clear();
    quietUntil_ = -1;
    copies_ = 0;
  }
  enabled_ = enabled;
}

void TTovanCommsMgr::SetTimeoutPeriod(int ms) {
  timer_.setInterval(ms < MIN_TIMEOUT ? MIN_TIMEOUT : ((ms + 28) / TIMER_TICK) * TIMER_TICK);
}

void TTovanCommsMgr::Transmit(TTovanPacket* packet) {
  if (!enabled_ || !port_ || !packet) return;
  port_->FlushOutBuffer();
  EndHold();  // a request held back is replaced by this one
  capture_.SetEnabled(false);
  secondSend_ = false;
  if (const TNotifyEvent before = packet->BeforeTx) before(packet);
  if (!enabled_ || !port_) return;  // the form gave up in BeforeTx
  NoteOwedAnswers();
  // A private copy: later changes to the form's packet do not touch the request in flight.
  current_.AfterTx = packet->AfterTx;
  current_.OnRxReply = packet->OnRxReply;
  current_.MinReplyData = packet->MinReplyData;
  current_.RecordKey = packet->RecordKey;
  current_.IsAnswer = packet->IsAnswer;
  current_.SetPacket(packet->GetPacket());
  SendOrHold();
}

void TTovanCommsMgr::Transmit(const TTovanPacketFrame& frame) {
  if (!enabled_ || !port_) return;
  port_->FlushOutBuffer();
  EndHold();
  capture_.SetEnabled(false);
  secondSend_ = false;
  NoteOwedAnswers();
  current_.AfterTx = nullptr;
  current_.OnRxReply = nullptr;
  current_.MinReplyData = 0;
  current_.RecordKey = {};
  current_.IsAnswer = nullptr;
  current_.SetPacket(frame);
  SendOrHold();
}

AnsiString TTovanCommsMgr::ReplyStart() const {
  const TTovanPacketFrame frame = current_.GetPacket();
  AnsiString start;
  start.append(char(TTovanPacketFrame::SLAVE_SOP))
      .append(char(frame.From()))
      .append(char(frame.To()))
      .append(char(quint8(frame.CommandID() + 1)));
  return start;
}

void TTovanCommsMgr::NoteOwedAnswers() {
  ForgetPastAnswers();
  const int owed = copies_ - (answered_ ? 1 : 0);
  if (current_.GetPacket().GetType() != pkt_MASTER || owed <= 0) return;
  // A copy still draining goes out no earlier than now.
  const qint64 until = awaitingDrain_ || lastCopyUntil_ < 0 ? AnswerDeadline(clock_.elapsed()) : lastCopyUntil_;
  if (until <= clock_.elapsed()) return;
  owed_.push_back({ReplyStart(), current_.RecordKey, current_.RecordKey.OfRequest(current_.Data()), until});
}

void TTovanCommsMgr::ForgetPastAnswers() {
  const qint64 now = clock_.elapsed();
  // Every entry lasts its whole window: however many answers have come, a line that
  // repeats one may have brought some of them, and another copy's may still come.
  std::erase_if(owed_, [now](const TOwedAnswers& o) { return o.Until <= now; });
}

// The current request cannot tell these owed answers from its own reply.
bool TTovanCommsMgr::Holds(const TOwedAnswers& owed) const {
  return current_.GetPacket().GetType() == pkt_MASTER && owed.Start == ReplyStart() &&
         !(current_.RecordKey.Names() && current_.RecordKey == owed.Key);
}

bool TTovanCommsMgr::NeedsQuietTime() const {
  return current_.GetPacket().GetType() == pkt_MASTER && !current_.RecordKey.Names() &&
         quietUntil_ > clock_.elapsed() && lastAnswerStart_ == ReplyStart();
}

void TTovanCommsMgr::SendOrHold() {
  retryCount_ = 0;
  copies_ = 0;
  answered_ = false;
  lastCopyUntil_ = -1;
  // An earlier request owes answers that would carry the start string this request's
  // reply will have. A reply that names its record is told apart when it comes
  // (IsOwedAnswer); for any other the request waits until none can come any more.
  qint64 until = -1;
  ForgetPastAnswers();
  for (const TOwedAnswers& o : owed_)
    if (Holds(o)) until = std::max(until, o.Until);
  if (NeedsQuietTime()) until = std::max(until, quietUntil_);
  if (until < 0) {
    Send();
    return;
  }
  busy_ = true;
  holding_ = true;
  // Whatever came since the answer taken is no answer to this request.
  port_->FlushInBuffer();
  capture_.SetPort(port_);
  capture_.SetStartString(ReplyStart());
  capture_.SetEnabled(true);
  holdTimer_.start(int(std::max<qint64>(0, until - clock_.elapsed())));
  emit HoldBegun();
}

// The wait for owed answers is over: the request held back goes on the line.
void TTovanCommsMgr::SendHeld() {
  EndHold();
  capture_.SetEnabled(false);
  // What did not come by now is not waited for by a later request either.
  std::erase_if(owed_, [this](const TOwedAnswers& o) { return Holds(o); });
  if (!enabled_ || !port_) {
    busy_ = false;
    return;
  }
  // Nor is what came in during the hold and was not read yet (a copy that came as the
  // hold ended): the request is not on the line, so nothing there can be its answer.
  port_->FlushInBuffer();
  Send();
}

void TTovanCommsMgr::EndHold() {
  holdTimer_.stop();
  holding_ = false;
}

bool TTovanCommsMgr::IsOwedAnswer(const TTovanPacketFrame& reply) {
  const TRecordKey& key = current_.RecordKey;
  if (!key.Names()) return false;
  const AnsiString named = key.OfReply(reply.Data());
  // Identical records of two requests are no sign: only the record a reply names is.
  // A reply naming this request's own record is its answer.
  if (named.isEmpty() || named == key.OfRequest(current_.Data())) return false;
  const AnsiString start = ReplyStart();
  ForgetPastAnswers();
  for (const TOwedAnswers& o : owed_)
    if (o.Start == start && o.Key == key && o.Record == named) return true;
  // Without a resent request naming it, such a reply is a panel answering another
  // record than asked, which the exchange reads as it always did.
  return false;
}

// Each copy may be answered up to three reply periods after it went out; the last
// copy's answer is the latest. A tick more covers the reply's own time on the line.
qint64 TTovanCommsMgr::AnswerDeadline(qint64 sent) const {
  return sent + 3 * qint64(GetTimeoutPeriod()) + TIMER_TICK;
}

void TTovanCommsMgr::StartReplyTimer() {
  lastCopyUntil_ = AnswerDeadline(clock_.elapsed());
  timer_.start();
}

// Writes the current frame (a first send, a resend or the repeat of a broadcast).
void TTovanCommsMgr::Send() {
  busy_ = true;
  ++sendNumber_;
  const AnsiString bytes = current_.Encode();  // a resend reuses the cached bytes
  // Nothing received before this write can be taken for its reply.
  port_->FlushInBuffer();
  awaitingDrain_ = true;
  if (!port_->Write(bytes)) {
    PortFailed(port_->ErrorString());
    return;
  }
  // A copy the port took may reach the panel, even if the port fails while it drains.
  if (!secondSend_) ++copies_;
}

// The port's output has drained: the frame is on its way.
void TTovanCommsMgr::OutputDrained() {
  // Not ours, or the exchange ended (disabled, port failure) while the frame drained.
  if (!awaitingDrain_ || !enabled_ || !port_) return;
  awaitingDrain_ = false;
  const TTovanPacketFrame frame = current_.GetPacket();
  const TTovanPacketFrameType type = frame.GetType();
  if (type == pkt_BROADCAST && !secondSend_) {
    // A broadcast goes on the line twice, back to back.
    secondSend_ = true;
    Send();
    return;
  }
  if (type != pkt_MASTER) busy_ = false;  // no reply awaited: the exchange ends here
  const quint32 sent = sendNumber_;
  TComPort* port = port_;
  if (const TNotifyEvent complete = OnTxComplete) complete(port);
  if (const TNotifyEvent after = current_.AfterTx) after(port);
  if (type != pkt_MASTER) return;
  // A handler gave up or sent another request: this request's reply is no longer awaited.
  if (!enabled_ || !port_ || sent != sendNumber_) return;
  capture_.SetPort(port_);
  capture_.SetStartString(ReplyStart());
  // The timeout runs from the moment the request has left the output buffer.
  StartReplyTimer();
  capture_.SetEnabled(true);
}

// The capture delivered the bytes from the reply's start string to its end byte.
void TTovanCommsMgr::ReplyDelivered(const QByteArray& bytes) {
  if (!enabled_) return;
  if (holding_) {
    // An answer owed by a copy of the request answered before, or a second copy of
    // that answer: dropped, and the request waits on until its hold ends.
    capture_.SetEnabled(true);
    return;
  }
  TTovanPacketFrame reply;
  // A garbled reply is dropped; the reply timer runs on and the request is resent.
  if (!reply.Decode(bytes)) return;
  if (IsOwedAnswer(reply)) {
    // Neither this request's reply nor a timeout: the wait goes on.
    capture_.SetEnabled(true);
    return;
  }
  // A reply the request's form says is not its answer: the wait goes on as well.
  if (const TIsAnswerEvent isAnswer = current_.IsAnswer; isAnswer && !isAnswer(current_.Data(), reply.Data())) {
    capture_.SetEnabled(true);
    return;
  }
  // So is a reply too short to be read: as far as the exchange goes, none came.
  if (reply.Data().size() < current_.MinReplyData) return;
  timer_.stop();
  busy_ = false;
  answered_ = true;
  lastAnswerStart_ = ReplyStart();
  quietUntil_ = clock_.elapsed() + quietAfterAnswer_;
  bool ignore_reply = false;
  const TRxReplyEvent onReply = current_.OnRxReply;  // a handler may send the next request
  if (const TRxPacketEvent onPacket = OnRxPacket) onPacket(&capture_, reply, ignore_reply);
  if (!ignore_reply && onReply) onReply(&capture_, reply);
}

void TTovanCommsMgr::ReplyTimerExpired() {
  timer_.stop();
  capture_.SetEnabled(false);
  if (!enabled_ || !port_) {
    busy_ = false;  // the port went away mid-exchange: nothing can be resent
    return;
  }
  ++retryCount_;
  if (retryCount_ <= rxRetries_) {
    Send();  // a silent resend of the same bytes
    return;
  }
  // The link stays busy while the handler decides (it may ask the engineer for a
  // long time): a form's timer that waits for a free link must not put another request
  // on the line, or a Retry would resend that one instead of the request that was lost.
  bool retransmit = false;
  if (const TRxTimeoutEvent onTimeout = OnRxTimeout) onTimeout(this, retransmit);
  if (retransmit && enabled_ && port_) {
    retryCount_ = 0;
    Send();
    return;
  }
  busy_ = false;
}

// A write that fails never drains: the reply timer stands in for the reply that
// cannot come, so the exchange ends in a resend or OnRxTimeout as for a silent panel,
// paced by the timeout rather than in a tight loop, and Busy never sticks.
void TTovanCommsMgr::PortFailed(const QString& text) {
  if (const TPortErrorEvent onError = OnPortError) onError(this, text);
  if (!enabled_ || !awaitingDrain_) return;
  awaitingDrain_ = false;
  capture_.SetEnabled(false);
  StartReplyTimer();
}
