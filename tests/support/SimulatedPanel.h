#pragma once
// A simulated panel on the master side of a pseudo-terminal. The program's code opens
// the slave device (DeviceName()) through its real serial port class; the panel runs
// in the test's event loop.
//
// It has its own small frame encoder and decoder, written apart from the program's,
// so a fault in the program's codec cannot hide on both sides. It records every frame
// it received and answers requests addressed to it through a reply hook: a handler
// per command (SetHandler), or a subclass overriding Answer() to serve a panel memory.
// Broadcasts and frames for other addresses are recorded and never answered.
//
//   SimulatedPanel panel;                       // address 1
//   ASSERT_TRUE(panel.Start());
//   port.SetDeviceName(panel.DeviceName());
//   panel.SetHandler(0x2C, [](const SimulatedPanel::Frame& req) {
//     return std::optional<QByteArray>(QByteArray::fromHex("0203"));  // the reply's Data
//   });
//   panel.SetFailure(SimulatedPanel::Failure::GarbagePrefix);
//
// Behind a simulated modem the panel needs no line of its own: the modem hands it the
// bytes of its data mode (Feed) and takes its answers (Output); see SimModem::AttachPanel.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QSocketNotifier;

class SimulatedPanel : public QObject {
  Q_OBJECT
 public:
  static constexpr quint8 REQUEST_SOP = 0xF1;
  static constexpr quint8 REPLY_SOP = 0xFA;
  static constexpr quint8 BROADCAST_SOP = 0xFC;
  static constexpr quint8 ESCAPE = 0xF0;
  static constexpr quint8 END = 0xFD;

  // One frame as the panel sees it.
  struct Frame {
    quint8 start = REQUEST_SOP;
    quint8 to = 0;
    quint8 from = 0;
    quint8 command = 0;
    QByteArray data;
    bool checksumOk = true;  // the received checksum matched
    QByteArray wire;         // the bytes as they came off the line
  };

  // How the panel misbehaves when it answers.
  enum class Failure {
    None,             // answers correctly at once
    Silent,           // reads requests, never answers
    BadChecksum,      // answers with the checksum's low byte off by one
    GarbagePrefix,    // sends stray bytes (with a false start byte) before the reply
    SplitReply,       // sends the reply in pieces of SplitPieceSize bytes, SplitGapMs apart
    Delay,            // answers after ReplyDelayMs
    WrongSender,      // answers from address + 1
    WrongCommand,     // answers with command + 2 instead of command + 1
    DropFirstAttempt, // ignores a request the first time it comes, answers its resend
    // A request that LateRequest picks is answered late: only once its resend has come
    // (whatever the program's timeout, the answer comes after the resend went on the
    // line). The resend is answered too, as a panel on a slow line does, a while later:
    // when the next request comes, or SecondAnswerMs after the late answer, whichever
    // is first. Each request is late once; a request that is not its resend drops the
    // late answer.
    LateThenResend,
    LateOnly,         // the same, but the resend goes unanswered
    // A request that LateRequest picks has its first copy answered late: just before the
    // panel answers the LateAfterRequests-th request that comes after it (the program's
    // resend is the first, and is answered at once). So with 2 or more the late answer
    // comes after the resend's, while a later request waits for its own. Each request is
    // late once.
    LateAfterResend,
    // Every reply to a request that RepeatRequest picks (none set: every one) comes
    // twice, as from a line that repeats a frame: the copy goes just before the panel
    // answers the next request, so it reaches the program while that request waits.
    Twice,
  };

  // One answer to one copy of a request, as the line brings it to the program.
  struct Delivery {
    enum Kind { Whole, Cut, Short };
    int delayMs = 0;    // after the copy came (or after the request afterRequests names)
    Kind kind = Whole;  // Cut: only the reply's first half, without its end byte
    // Short: a well-framed reply carrying only the first dataBytes bytes of its data.
    int dataBytes = 0;
    // The answer waits until this many more requests have come (resends not counted),
    // and goes delayMs after the last of them: the line brings it while a later request
    // waits for its own.
    int afterRequests = 0;
    // Goes on the line at its own time, ahead of answers queued before it that are due
    // later (the line is not first in, first out); otherwise it queues behind them.
    bool ownTime = false;
    // The reply the panel gives to a request with this data instead (another record
    // than the one asked); empty: the request's own.
    QByteArray answersData{};
  };
  // The answers to one copy of a request (copy 1 the first time the request comes,
  // 2 its resend, and so on, counted while the same bytes come again): none (lost),
  // one, or more (answered twice).
  using CopyPlan = std::function<QList<Delivery>(const Frame& request, int copy)>;

  // Returns the reply's Data, or nothing to stay silent for this request.
  using Handler = std::function<std::optional<QByteArray>(const Frame& request)>;

  explicit SimulatedPanel(quint8 address = 1, QObject* parent = nullptr);
  ~SimulatedPanel() override;

  // Opens the pseudo-terminal; false (with a test failure message) when it cannot.
  bool Start();
  // The slave device for the program's port, e.g. "/dev/pts/7".
  QString DeviceName() const { return deviceName_; }
  // The cable is pulled: the panel's side of the pseudo-terminal closes, and the
  // program's side sees a hung-up device (reads end, ioctls fail) as after a USB
  // adapter has been removed.
  void Unplug();

  quint8 Address() const { return address_; }
  void SetAddress(quint8 address) { address_ = address; }
  void SetFailure(Failure failure) {
    failure_ = failure;
    held_.reset();
    secondAnswer_.reset();
    repeat_.reset();
    lateOwed_.clear();
    lateDone_.clear();
  }
  Failure CurrentFailure() const { return failure_; }
  void SetHandler(quint8 command, Handler handler) { handlers_[command] = std::move(handler); }
  void ClearHandlers() { handlers_.clear(); }
  // The requests that LateThenResend and LateOnly answer late (none set: every one).
  std::function<bool(const Frame& request)> LateRequest;
  // Requests answered late so far.
  int LateAnswers() const { return lateAnswers_; }
  // Misbehaviour by command: the reply to it carries only the first n bytes of its data
  // (command -> n), a well-framed answer too short to read.
  QMap<quint8, int> ShortReply;

  // When set, the plan answers every request addressed to the panel, each copy after
  // its own delay, in place of the failure mode's timing (the mode still shapes each
  // reply's bytes). Every copy is served from the panel's memory when it comes. The
  // answers queue on the line in order behind one another: none overtakes one planned
  // before it, however short its own delay, unless the plan gives it its own time.
  CopyPlan Plan;
  // Copies of requests that came again (resends) and answers the plan put on the line.
  int ResentCopies() const { return resentCopies_; }
  int PlannedAnswers() const { return plannedAnswers_; }
  // Answers the plan has queued that are not on the line yet, timed or waiting for
  // later requests.
  int QueuedAnswers() const { return int(lineQueue_.size() + waitingAnswers_.size()); }
  // Answers still waiting for later requests that will not come: they never go.
  void DropWaitingAnswers() { waitingAnswers_.clear(); }
  // The requests that Twice answers twice (none set: every one).
  std::function<bool(const Frame& request)> RepeatRequest;
  // Replies Twice has sent again so far.
  int Repeats() const { return repeats_; }

  int ReplyDelayMs = 50;
  int LateAfterRequests = 2;
  int SecondAnswerMs = 100;
  // An answer to a resent request (or one the plan queued) is still to go on the line.
  bool AnswerToCome() const { return secondAnswer_.has_value() || !lineQueue_.isEmpty(); }
  // The panel answers each request once and at once (no failure mode, no plan), and
  // nothing it owes is still to go on the line: after its last answer the line stays
  // quiet until the next request.
  bool AnswersOnceAtOnce() const;
  int SplitPieceSize = 3;
  int SplitGapMs = 5;

  // Every frame received, in order (requests, broadcasts, frames for others, bad ones).
  const QList<Frame>& Received() const { return received_; }
  int ReceivedCount() const { return received_.size(); }
  int ReceivedCount(quint8 command) const;
  // Every byte read from the line, frames or not.
  const QByteArray& RawReceived() const { return raw_; }
  // Every reply frame sent (as built, before a failure mode alters it).
  const QList<QByteArray>& Sent() const { return sent_; }
  void ClearRecords();

  // Writes bytes to the line as they are (to Output when it is set).
  void WriteRaw(const QByteArray& bytes);

  // Bytes that reach the panel by another way than its own line (a modem's data mode):
  // handled exactly as bytes read from the line.
  void Feed(const QByteArray& bytes);
  // Where the panel's bytes go instead of its own line, when set.
  std::function<void(const QByteArray&)> Output;

  // The panel's own codec.
  static QByteArray EncodeFrame(quint8 start, quint8 to, quint8 from, quint8 command,
                                const QByteArray& data);
  // Decodes one frame from its start byte to its end byte inclusive.
  static Frame DecodeFrame(const QByteArray& wire);

 signals:
  void FrameReceived(const SimulatedPanel::Frame& frame);
  // A well-formed request addressed to this panel got no answer at all (silent, a first
  // attempt dropped, or nothing to say to it): no reply to it will ever come.
  void Unanswered(const SimulatedPanel::Frame& request);

 protected:
  // The reply hook: the Data of the answer to a request addressed to this panel, or
  // nothing to stay silent. By default the command's handler; silent without one.
  virtual std::optional<QByteArray> Answer(const Frame& request);

 private:
  void OnReadable();
  void Handle(const Frame& frame);
  // Answers a request (the failure mode shapes the answer).
  void Reply(const Frame& frame);
  // The reply's bytes as the failure mode shapes them; nothing to stay silent.
  std::optional<QByteArray> BuildReply(const Frame& frame);
  // The reply's Data (ShortReply applied); nothing to stay silent.
  std::optional<QByteArray> ReplyData(const Frame& frame);
  // Frames the reply's Data as the failure mode shapes it.
  QByteArray FrameReply(const Frame& frame, const QByteArray& data);
  // Plan: queues the answers to this copy on the line.
  void AnswerByPlan(const Frame& frame);
  void WriteDueAnswers();
  // LateThenResend and LateOnly; true when the request is dealt with.
  bool AnswerLate(const Frame& frame);
  void SendSecondAnswer();
  // LateAfterResend; true when the request is dealt with.
  bool AnswerAfterResend(const Frame& frame);
  // Twice: the copy of the last reply goes on the line.
  void SendRepeat();
  // LateAfterResend: a request has come; the late answers now due go on the line.
  void SendLateAnswersDue();
  void SendReply(const QByteArray& wire);
  // Writes the oldest piece of a reply in pieces and times the next one.
  void WriteNextPiece();

  quint8 address_;
  Failure failure_ = Failure::None;
  QMap<quint8, Handler> handlers_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the master never sees a hang-up between our opens
  QString deviceName_;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray pending_;  // bytes of a frame not yet complete
  QByteArray raw_;
  QList<Frame> received_;
  QList<QByteArray> sent_;
  QByteArray lastRequestWire_;  // for DropFirstAttempt
  std::optional<Frame> held_;   // a request answered late, until its resend comes
  std::optional<Frame> secondAnswer_;  // a resend of it still to be answered
  QSet<QByteArray> lateDone_;   // requests already answered late
  int lateAnswers_ = 0;
  std::optional<QByteArray> repeat_;  // Twice: the reply to send again
  struct LateOwed {
    int requestsToCome = 0;
    Frame request;
  };
  QList<LateOwed> lateOwed_;  // LateAfterResend: first copies still to answer
  int repeats_ = 0;
  // Pieces of replies still to go on the line, oldest first. One timer writes them, one
  // at a time, so they keep their order however late the event loop turns to it.
  QList<QByteArray> pieces_;
  QTimer pieceTimer_;
  // Plan: the copy number of the request that came last, and answers still to go on
  // the line, oldest first, each with the time it is due (lineClock_ ms).
  QByteArray planWire_;
  int planCopy_ = 0;
  int resentCopies_ = 0;
  int plannedAnswers_ = 0;
  struct QueuedAnswer {
    qint64 due = 0;
    QByteArray bytes;
  };
  QList<QueuedAnswer> lineQueue_;  // by due time
  struct WaitingAnswer {
    int requestsToCome = 0;
    int delayMs = 0;
    bool ownTime = false;
    QByteArray bytes;
  };
  QList<WaitingAnswer> waitingAnswers_;
  // Puts an answer on the queue, due at `due` or, unless it has its own time, behind
  // every answer queued so far.
  void QueueAnswer(qint64 due, bool ownTime, const QByteArray& bytes);
  // A new request has come: answers waiting for it are timed.
  void CountRequestForWaitingAnswers();
  QTimer lineTimer_;
  QElapsedTimer lineClock_;
};
