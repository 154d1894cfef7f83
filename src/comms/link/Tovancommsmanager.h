#pragma once
// The link manager: sends one packet at a time on a port, waits until the port's
// output has drained, then captures the reply that matches the request (a slave
// frame from the addressed panel to the tool, carrying the request's command plus
// one) and times out with resends.
//
// One request is outstanding at a time: a form hands a packet to Transmit, and each
// reply handler (or a form's timer after a reply) sends the next one.
//
// A panel that answers a request after the timeout has the request more than once and
// may answer every copy, each up to three reply periods after that copy went out, and a
// line may bring those answers in order behind one another. The first answer is taken;
// no answer to another copy may be taken for a later request's reply (consecutive
// requests of one kind share their reply's start string). A reply that names its record
// (TTovanPacket::RecordKey) and names the record of an earlier resent request, while
// that request's copies may still be answered, is dropped, and the wait goes on. For
// replies that name nothing, the next request whose reply has that start string is
// held back until the last copy's three reply periods have passed; what comes in the
// meantime is dropped. The answers that come are not counted to end the hold sooner: a
// line that repeats the answer already taken brings the very bytes of another copy's
// answer, so a count would end the hold with a copy's answer still to come. An answer
// later than that is not waited for. A request answered at its first copy owes nothing.
//
// A line may also repeat a reply back to back without any resend. A request whose
// reply names no record waits a short quiet time after the answer before it when its
// reply would have the same start string: a second copy of that answer that comes in
// that time is seen and dropped. (A reply that names its record is told apart by the
// record it names.) A repeat that comes later than that cannot be told from the next request's
// answer by any link, and is taken for it.
//
// The form that sent a request may also tell that a reply is not its answer
// (TTovanPacket::IsAnswer: a reply for a record already received, or for another
// record than the one asked): it is dropped the same way, and the wait goes on.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "ComPort.h"
#include "PacketCapture.h"
#include "TTovanPacket.h"

class TTovanCommsMgr : public QObject {
  Q_OBJECT
 public:
  static constexpr int DEFAULT_TIMEOUT = 495;  // ms
  static constexpr quint16 DEFAULT_RETRIES = 5;
  static constexpr int MIN_TIMEOUT = 110;  // ms
  static constexpr int TIMER_TICK = 55;    // ms: the timeout is a whole number of ticks
  // The quiet time after an answer before a request that cannot tell a second copy of
  // it from its own reply. A copy whose first byte comes in it is seen: dropped when
  // whole, thrown away with its start string by the request's write when it is still
  // coming in. One that begins later is taken for the next request's reply.
  static constexpr int QUIET_AFTER_ANSWER = 6;  // ms

  using TRxPacketEvent =
      std::function<void(QObject* Sender, TTovanPacketFrame RxPacket, bool& ignore_reply)>;
  using TRxTimeoutEvent = std::function<void(QObject* Sender, bool& retransmit)>;
  using TPortErrorEvent = std::function<void(QObject* Sender, const QString& text)>;

  explicit TTovanCommsMgr(QObject* owner = nullptr);
  ~TTovanCommsMgr() override;

  // The port used (borrowed); none at construction.
  TComPort* ComPort() const { return port_; }
  void SetComPort(TComPort* port);

  // Sends are ignored while disabled. Disabling stops the reply timer and the capture
  // and ends the exchange: a frame still draining, a late timer or a late reply do
  // nothing more, and the port is not touched.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Silent resends after a timeout before OnRxTimeout is raised.
  quint16 RxRetries() const { return rxRetries_; }
  void SetRxRetries(quint16 retries) { rxRetries_ = retries; }
  // The quiet time after an answer, in ms (QUIET_AFTER_ANSWER unless changed).
  void SetQuietAfterAnswer(int ms) { quietAfterAnswer_ = ms; }

  // The reply timeout in ms: at least 110, otherwise rounded to the nearest multiple
  // of 55 (137 -> 165, 136 -> 110, 2035 stays).
  int RxTimeout() const { return GetTimeoutPeriod(); }
  void SetRxTimeout(int ms) { SetTimeoutPeriod(ms); }
  int GetTimeoutPeriod() const { return timer_.interval(); }
  void SetTimeoutPeriod(int ms);

  // A frame has been written (or is held back, see above) and its exchange has not
  // ended; a request whose reply timed out stays busy until OnRxTimeout has decided
  // between resending and giving up.
  bool Busy() const { return busy_; }
  // A request waits for the answers still owed to copies of an earlier one of its kind,
  // or for the quiet time after the answer before it.
  bool Holding() const { return holding_; }

  // Sends the packet's request: raises its BeforeTx, then sends a private copy of
  // its frame with its AfterTx and OnRxReply. Does nothing while disabled or
  // without a port.
  void Transmit(TTovanPacket* packet);
  // The same for a bare frame: no BeforeTx, and no AfterTx or OnRxReply.
  void Transmit(const TTovanPacketFrame& frame);

  TNotifyEvent OnTxComplete;     // Sender: the port
  TRxPacketEvent OnRxPacket;     // Sender: the reply capture
  TRxTimeoutEvent OnRxTimeout;   // Sender: the manager
  // The port failed to take or send a frame; the exchange carries on as if no reply
  // had come (the reply timer runs, then resends or OnRxTimeout). Sender: the manager.
  TPortErrorEvent OnPortError;
  // A handler (a reply, timeout or output event of the form) threw: that handler ended
  // and the manager's state stays as it was. The error is handed here as a value, for
  // the dialog that owns the exchange to show; without a receiver it goes to the
  // program's error display. Sender: the manager.
  TPortErrorEvent OnHandlerError;

  // For tests: the reply capture, the reply timer and the timer of a request held back.
  // A test may fire a timer's timeout to end a wait as its period running out would.
  TPacketCapture* Capture() { return &capture_; }
  QTimer* ReplyTimer() { return &timer_; }
  const QTimer* ReplyTimer() const { return &timer_; }
  QTimer* HoldTimer() { return &holdTimer_; }
  const QTimer* HoldTimer() const { return &holdTimer_; }

 signals:
  // A request has just been held back (Holding()), its hold timer running.
  void HoldBegun();

 private:
  // The answers an earlier request still owes: one per copy sent, less the one taken.
  struct TOwedAnswers {
    AnsiString Start;   // their start string
    TRecordKey Key;
    AnsiString Record;  // the record the request named (empty: it names nothing)
    qint64 Until = 0;   // clock_ ms after which none is waited for
  };
  // The request in flight is replaced: what it still owes is remembered.
  void NoteOwedAnswers();
  void ForgetPastAnswers();
  bool Holds(const TOwedAnswers& owed) const;
  // Sends the request just handed over, or holds it back.
  void SendOrHold();
  void EndHold();
  void SendHeld();
  // The request cannot tell a second copy of the answer before it from its own reply.
  bool NeedsQuietTime() const;
  bool IsOwedAnswer(const TTovanPacketFrame& reply);
  AnsiString ReplyStart() const;
  qint64 AnswerDeadline(qint64 sent) const;
  void StartReplyTimer();
  void Send();
  void OutputDrained();
  void ReplyDelivered(const QByteArray& bytes);
  void ReplyTimerExpired();
  void PortFailed(const QString& text);
  template <class F> void Guarded(F&& step);

  QPointer<TComPort> port_;
  QMetaObject::Connection drainedConnection_;
  QMetaObject::Connection errorConnection_;
  bool enabled_ = true;
  quint16 rxRetries_ = DEFAULT_RETRIES;
  int retryCount_ = 0;         // timeouts of the current request
  bool busy_ = false;
  bool secondSend_ = false;    // the repeat of a broadcast is under way
  bool awaitingDrain_ = false; // a frame of ours is in the output buffer
  quint32 sendNumber_ = 0;     // counts sends, so a handler's own Transmit is noticed
  TTovanPacket current_;       // private copy of the request in flight
  TPacketCapture capture_;
  QTimer timer_;
  // Answers owed by copies.
  int copies_ = 0;               // times the current request went on the line
  bool answered_ = false;        // the current request's reply was taken
  qint64 lastCopyUntil_ = -1;    // clock_ ms until which the last copy may be answered
  std::vector<TOwedAnswers> owed_;
  AnsiString lastAnswerStart_;   // the start string of the last answer taken
  int quietAfterAnswer_ = QUIET_AFTER_ANSWER;
  qint64 quietUntil_ = -1;       // clock_ ms until which a copy of it may follow
  bool holding_ = false;
  QTimer holdTimer_;
  QElapsedTimer clock_;
};
