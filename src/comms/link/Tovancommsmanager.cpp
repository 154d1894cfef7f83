#include "Tovancommsmanager.h"

#include <exception>

#include "Messages.h"

TTovanCommsMgr::TTovanCommsMgr(QObject* owner) : QObject(owner) {
  timer_.setInterval(DEFAULT_TIMEOUT);
  // The panel's side of the link is timed from the request: a coarse timer may fire
  // up to 5% early (1962 ms for 2035) and resend while the reply is still on its way.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Guarded([this] { ReplyTimerExpired(); }); });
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
    capture_.SetEnabled(false);
    busy_ = false;
    awaitingDrain_ = false;  // a frame still draining ends here
    secondSend_ = false;
  }
  enabled_ = enabled;
}

void TTovanCommsMgr::SetTimeoutPeriod(int ms) {
  timer_.setInterval(ms < MIN_TIMEOUT ? MIN_TIMEOUT : ((ms + 28) / TIMER_TICK) * TIMER_TICK);
}

void TTovanCommsMgr::Transmit(TTovanPacket* packet) {
  if (!enabled_ || !port_ || !packet) return;
  port_->FlushOutBuffer();
  capture_.SetEnabled(false);
  secondSend_ = false;
  if (const TNotifyEvent before = packet->BeforeTx) before(packet);
  if (!enabled_ || !port_) return;  // the form gave up in BeforeTx
  // A private copy: later changes to the form's packet do not touch the request in flight.
  current_.AfterTx = packet->AfterTx;
  current_.OnRxReply = packet->OnRxReply;
  current_.MinReplyData = packet->MinReplyData;
  current_.SetPacket(packet->GetPacket());
  retryCount_ = 0;
  Send();
}

void TTovanCommsMgr::Transmit(const TTovanPacketFrame& frame) {
  if (!enabled_ || !port_) return;
  port_->FlushOutBuffer();
  capture_.SetEnabled(false);
  secondSend_ = false;
  current_.AfterTx = nullptr;
  current_.OnRxReply = nullptr;
  current_.MinReplyData = 0;
  current_.SetPacket(frame);
  retryCount_ = 0;
  Send();
}

// Writes the current frame (a first send, a resend or the repeat of a broadcast).
void TTovanCommsMgr::Send() {
  busy_ = true;
  ++sendNumber_;
  const AnsiString bytes = current_.Encode();  // a resend reuses the cached bytes
  // Nothing received before this write can be taken for its reply.
  port_->FlushInBuffer();
  awaitingDrain_ = true;
  if (!port_->Write(bytes)) PortFailed(port_->ErrorString());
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
  AnsiString start;
  start.append(char(TTovanPacketFrame::SLAVE_SOP))
      .append(char(frame.From()))
      .append(char(frame.To()))
      .append(char(quint8(frame.CommandID() + 1)));
  capture_.SetPort(port_);
  capture_.SetStartString(start);
  // The timeout runs from the moment the request has left the output buffer.
  timer_.start();
  capture_.SetEnabled(true);
}

// The capture delivered the bytes from the reply's start string to its end byte.
void TTovanCommsMgr::ReplyDelivered(const QByteArray& bytes) {
  if (!enabled_) return;
  TTovanPacketFrame reply;
  // A garbled reply is dropped; the reply timer runs on and the request is resent.
  if (!reply.Decode(bytes)) return;
  // So is a reply too short to be read: as far as the exchange goes, none came.
  if (reply.Data().size() < current_.MinReplyData) return;
  timer_.stop();
  busy_ = false;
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
  timer_.start();
}
