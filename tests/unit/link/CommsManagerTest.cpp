// The link manager against a port in memory, where the test decides when the output
// drains, what arrives and when the device fails.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QCoreApplication>
#include <QTest>
#include <stdexcept>

#include "FakeComPort.h"
#include "HexBytes.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "Tovancommsmanager.h"
#include "WaitFor.h"

namespace {

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr.SetComPort(&port);
    mgr.SetRxRetries(0);
    mgr.SetRxTimeout(110);
    packet.SetID(0x2C);
    packet.BeforeTx = [this](QObject*) { ++beforeTx; packet.SetTo(address); };
    packet.AfterTx = [this](QObject*) { ++afterTx; };
    packet.OnRxReply = [this](QObject*, TTovanPacketFrame reply) { replies.append(reply); };
    mgr.OnRxTimeout = [this](QObject*, bool& retransmit) {
      ++timeouts;
      retransmit = retransmitOnTimeout;
    };
  }
  static void Settle() { QCoreApplication::processEvents(); }
  // The panel's reply to command 0x2C from `address`.
  QByteArray Reply(const char* data = "0102") const {
    TTovanPacketFrame r;
    r.SetType(pkt_SLAVE);
    r.SetTo(0);
    r.SetFrom(address);
    r.SetCommandID(0x2D);
    r.SetData(Hex(data));
    return r.Encode();
  }

  // A request of another command and a broadcast go on the line at once, whatever the
  // link holds back for requests of this kind; `written` frames went before them.
  void ExpectAnotherKindAndABroadcastGoAtOnce(int written) {
    TTovanPacket other;
    other.SetID(0x30);
    other.SetTo(address);
    mgr.Transmit(&other);
    EXPECT_FALSE(mgr.Holding());
    EXPECT_EQ(port.Written.size(), written + 1);
    TTovanPacket broadcast;
    broadcast.SetType(pkt_BROADCAST);
    broadcast.SetID(0x2C);
    mgr.Transmit(&broadcast);
    EXPECT_FALSE(mgr.Holding());
    EXPECT_EQ(port.Written.size(), written + 2);
  }

  FakeComPort port;
  TTovanCommsMgr mgr;
  TTovanPacket packet;
  quint8 address = 1;
  int beforeTx = 0, afterTx = 0, timeouts = 0;
  bool retransmitOnTimeout = false;
  QList<TTovanPacketFrame> replies;
};

struct TimeoutRounding {
  int set;
  int reads;
};

void PrintTo(const TimeoutRounding& c, std::ostream* os) { *os << c.set << " ms"; }

class RxTimeoutRounding : public ::testing::TestWithParam<TimeoutRounding> {};

TEST_P(RxTimeoutRounding, RoundsToTimerTicks) {
  TTovanCommsMgr mgr;
  mgr.SetRxTimeout(GetParam().set);
  EXPECT_EQ(mgr.RxTimeout(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Link, RxTimeoutRounding,
                         ::testing::Values(TimeoutRounding{-5, 110}, TimeoutRounding{0, 110},
                                           TimeoutRounding{100, 110}, TimeoutRounding{109, 110},
                                           TimeoutRounding{110, 110}, TimeoutRounding{136, 110},
                                           TimeoutRounding{137, 165}, TimeoutRounding{495, 495},
                                           TimeoutRounding{2035, 2035}, TimeoutRounding{2062, 2090}),
                         [](const auto& info) {
                           return "Set" + std::to_string(info.param.set < 0 ? 0 : info.param.set) +
                                  (info.param.set < 0 ? "Negative" : "");
                         });

TEST(ManagerDefaults, AsConstructed) {
  TTovanCommsMgr mgr;
  EXPECT_EQ(mgr.ComPort(), nullptr);
  EXPECT_TRUE(mgr.Enabled());
  EXPECT_FALSE(mgr.Busy());
  EXPECT_EQ(mgr.RxRetries(), TTovanCommsMgr::DEFAULT_RETRIES);
  EXPECT_EQ(mgr.RxTimeout(), TTovanCommsMgr::DEFAULT_TIMEOUT);
  EXPECT_FALSE(mgr.Capture()->Enabled());
  EXPECT_EQ(mgr.Capture()->PacketSize(), 8192);
  EXPECT_EQ(mgr.Capture()->EndString(), Hex("FD"));
  // Without a port nothing is sent and BeforeTx is not raised.
  TTovanPacket p;
  bool raised = false;
  p.BeforeTx = [&](QObject*) { raised = true; };
  mgr.Transmit(&p);
  EXPECT_FALSE(raised);
  EXPECT_FALSE(mgr.Busy());
}

TEST_F(Manager, SendsTheFilledRequestAndMatchesItsReply) {
  address = 7;
  mgr.Transmit(&packet);
  EXPECT_EQ(beforeTx, 1);
  ASSERT_EQ(port.Written.size(), 1);
  EXPECT_EQ(port.Written[0], Hex("F107002C0033FD"));
  EXPECT_TRUE(mgr.Busy());
  EXPECT_FALSE(mgr.ReplyTimer()->isActive());  // the timeout starts once the frame has left
  port.Drain();
  EXPECT_EQ(afterTx, 1);
  EXPECT_TRUE(mgr.ReplyTimer()->isActive());
  EXPECT_EQ(mgr.Capture()->StartString(), Hex("FA00072D"));
  port.Deliver(Reply());
  Settle();
  ASSERT_EQ(replies.size(), 1);
  EXPECT_EQ(replies[0].Data(), Hex("0102"));
  EXPECT_FALSE(mgr.Busy());
  EXPECT_FALSE(mgr.ReplyTimer()->isActive());
}

TEST_F(Manager, DisabledManagerRaisesNoBeforeTxAndWritesNothing) {
  mgr.SetEnabled(false);
  mgr.Transmit(&packet);
  EXPECT_EQ(beforeTx, 0);
  EXPECT_TRUE(port.Written.isEmpty());
  EXPECT_EQ(port.Opens, 0);
}

// An engineer aborts while the frame is still in the output buffer: the late
// "drained" must not arm the capture, start the timer, repeat a broadcast or open
// the closed port again.
TEST_F(Manager, LateDrainAfterDisableDoesNothing) {
  for (TTovanPacketFrameType type : {pkt_MASTER, pkt_BROADCAST}) {
    SCOPED_TRACE(type);
    packet.SetType(type);
    mgr.SetEnabled(true);
    mgr.Transmit(&packet);
    const int opens = port.Opens;
    const qsizetype written = port.Written.size();
    mgr.SetEnabled(false);
    port.Close();
    port.Drain();
    Settle();
    EXPECT_FALSE(mgr.Busy());
    EXPECT_FALSE(mgr.ReplyTimer()->isActive());
    EXPECT_FALSE(mgr.Capture()->Enabled());
    EXPECT_EQ(port.Opens, opens);
    EXPECT_EQ(port.Written.size(), written);
    EXPECT_EQ(afterTx, 0);
  }
}

TEST_F(Manager, DisablingWhileAwaitingAReplyStopsTheTimerAndTheCapture) {
  mgr.Transmit(&packet);
  port.Drain();
  mgr.SetEnabled(false);
  EXPECT_FALSE(mgr.ReplyTimer()->isActive());
  port.Deliver(Reply());
  QTest::qWait(mgr.RxTimeout() + 50);
  EXPECT_TRUE(replies.isEmpty());
  EXPECT_EQ(timeouts, 0);
  EXPECT_EQ(port.Written.size(), 1);
}

// A write that fails never drains; the failure counts as a timeout, so Busy ends.
TEST_F(Manager, PortFailureIsTreatedAsATimeout) {
  struct Case {
    const char* name;
    std::function<void(FakeComPort&)> before;  // set up the failure before Transmit
    std::function<void(FakeComPort&)> after;   // or raise it after Transmit
  };
  const Case cases[] = {
      {"OpenFails", [](FakeComPort& p) { p.FailOpen = true; }, nullptr},
      {"WriteRefused", [](FakeComPort& p) { p.FailWrite = true; }, nullptr},
      {"DeviceErrorWhileDraining", nullptr, [](FakeComPort& p) { p.RaiseError("gone"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeComPort failing;
    mgr.SetComPort(&failing);
    QStringList errors;
    mgr.OnPortError = [&](QObject*, const QString& text) { errors << text; };
    timeouts = 0;
    if (c.before) c.before(failing);
    mgr.Transmit(&packet);
    if (c.after) c.after(failing);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(mgr.Busy());
    EXPECT_TRUE(mgr.ReplyTimer()->isActive());
    EXPECT_TRUE(WaitForState([&] { return timeouts == 1; }));
    EXPECT_FALSE(mgr.Busy());
    failing.Drain();  // a stray drain afterwards changes nothing
    EXPECT_FALSE(mgr.Busy());
    EXPECT_FALSE(mgr.ReplyTimer()->isActive());
  }
}

// The port is destroyed while a reply is awaited: the exchange ends at the timeout
// without a resend, and Busy does not stay set.
TEST_F(Manager, PortGoneWhileAwaitingAReplyEndsTheExchange) {
  auto* gone = new FakeComPort;
  mgr.SetComPort(gone);
  mgr.Transmit(&packet);
  gone->Drain();
  ASSERT_TRUE(mgr.ReplyTimer()->isActive());
  delete gone;
  EXPECT_EQ(mgr.ComPort(), nullptr);
  EXPECT_TRUE(WaitForState([&] { return !mgr.Busy(); }));
  EXPECT_FALSE(mgr.ReplyTimer()->isActive());
  EXPECT_EQ(timeouts, 0);
  mgr.Transmit(&packet);  // without a port nothing is sent
  EXPECT_EQ(beforeTx, 1);
  EXPECT_FALSE(mgr.Busy());
}

// A fast panel answers before the output-drained notification has armed the capture.
TEST_F(Manager, ReplyBeforeTheCaptureIsArmedIsKept) {
  mgr.Transmit(&packet);
  port.Deliver(Hex("0011") + Reply());
  port.Drain();
  Settle();
  ASSERT_EQ(replies.size(), 1);
  EXPECT_FALSE(mgr.Busy());
}

TEST_F(Manager, InputBeforeTheRequestIsNotTakenForItsReply) {
  port.Deliver(Reply());  // a stale reply of an earlier exchange
  mgr.Transmit(&packet);
  port.Drain();
  Settle();
  EXPECT_TRUE(replies.isEmpty());
  EXPECT_TRUE(mgr.Busy());
}

TEST_F(Manager, ResendsTheSameBytesAfterTheFormsPacketChanged) {
  mgr.SetRxRetries(1);
  mgr.Transmit(&packet);
  packet.SetData(Hex("55"));  // the form prepares its next request meanwhile
  port.Drain();
  ASSERT_TRUE(WaitForState([&] { return port.Written.size() == 2; }));
  EXPECT_EQ(port.Written[1], port.Written[0]);
  port.Drain();
  ASSERT_TRUE(WaitForState([&] { return timeouts == 1; }));
  EXPECT_EQ(port.Written.size(), 2);
}

TEST_F(Manager, RetransmitFromTheTimeoutHandlerStartsAFreshRetryCount) {
  port.AutoDrain = true;
  mgr.SetRxRetries(1);
  // The first time the engineer retries, the second time gives up.
  mgr.OnRxTimeout = [this](QObject* sender, bool& retransmit) {
    EXPECT_EQ(sender, &mgr);
    EXPECT_TRUE(mgr.Busy());  // the lost request holds the link until the handler decides
    retransmit = ++timeouts == 1;
  };
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return timeouts == 2; }));
  // 1 send + 1 silent resend, retry, 1 send + 1 silent resend, give up.
  EXPECT_EQ(port.Written.size(), 4);
  QTest::qWait(mgr.RxTimeout() + 50);
  EXPECT_EQ(port.Written.size(), 4);
  EXPECT_FALSE(mgr.Busy());
}

TEST_F(Manager, IgnoreReplySuppressesTheRequestsHandler) {
  int packets = 0;
  mgr.OnRxPacket = [&](QObject*, TTovanPacketFrame, bool& ignore) { ++packets; ignore = true; };
  mgr.Transmit(&packet);
  port.Drain();
  port.Deliver(Reply());
  Settle();
  EXPECT_EQ(packets, 1);
  EXPECT_TRUE(replies.isEmpty());
  EXPECT_FALSE(mgr.Busy());
}

TEST_F(Manager, BareFrameHasNoPacketEvents) {
  TTovanPacketFrame frame;
  frame.SetCommandID(0x2C);
  int packets = 0;
  mgr.OnRxPacket = [&](QObject*, TTovanPacketFrame, bool&) { ++packets; };
  mgr.Transmit(frame);
  EXPECT_EQ(beforeTx, 0);
  port.Drain();
  EXPECT_EQ(afterTx, 0);
  port.Deliver(Reply());
  Settle();
  EXPECT_EQ(packets, 1);
  EXPECT_TRUE(replies.isEmpty());
}

TEST_F(Manager, BroadcastAndSlaveFramesEndWhenDrained) {
  struct Case {
    TTovanPacketFrameType type;
    int writes;
  };
  for (Case c : {Case{pkt_BROADCAST, 2}, Case{pkt_SLAVE, 1}}) {
    SCOPED_TRACE(c.type);
    port.Written.clear();
    afterTx = 0;
    int completes = 0;
    mgr.OnTxComplete = [&](QObject* sender) { ++completes; EXPECT_EQ(sender, &port); };
    packet.SetType(c.type);
    mgr.Transmit(&packet);
    for (int i = 0; i < c.writes; ++i) port.Drain();
    ASSERT_EQ(port.Written.size(), c.writes);
    EXPECT_EQ(port.Written.back(), port.Written.front());
    EXPECT_EQ(afterTx, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(mgr.Busy());
    EXPECT_FALSE(mgr.Capture()->Enabled());
    EXPECT_FALSE(mgr.ReplyTimer()->isActive());
  }
}

TEST_F(Manager, AnErrorInAReplyHandlerIsShownAndEndsOnlyThatHandler) {
  packet.OnRxReply = [](QObject*, TTovanPacketFrame) { throw std::runtime_error("Record out of range"); };
  MessageScript::Current().ExpectExactly("Record out of range", MsgType::Error, mbOK, mrOk);
  mgr.Transmit(&packet);
  port.Drain();
  port.Deliver(Reply());
  Settle();
  EXPECT_FALSE(mgr.Busy());
  EXPECT_TRUE(mgr.Enabled());
}

TEST_F(Manager, AnErrorInAReplyHandlerGoesToItsReceiverAsAValue) {
  packet.OnRxReply = [](QObject*, TTovanPacketFrame) { throw std::runtime_error("Record out of range"); };
  QStringList errors;
  mgr.OnHandlerError = [&](QObject* sender, const QString& text) {
    EXPECT_EQ(sender, &mgr);
    errors << text;
  };
  // No message box: an unannounced one would fail the test.
  mgr.Transmit(&packet);
  port.Drain();
  port.Deliver(Reply());
  Settle();
  EXPECT_EQ(errors, QStringList{"Record out of range"});
  EXPECT_FALSE(mgr.Busy());
  EXPECT_TRUE(mgr.Enabled());
}

TEST(Packet, AssignToCopiesTheFrameOnly) {
  TTovanPacket source, dest;
  source.SetTo(9);
  source.SetID(0x40);
  source.SetData("AB");
  source.SetType(pkt_BROADCAST);
  source.Description = "Display text";
  bool called = false;
  source.BeforeTx = [&](QObject*) { called = true; };
  source.AssignTo(&dest);
  EXPECT_EQ(dest.Encode(), source.Encode());
  EXPECT_EQ(dest.Type(), pkt_BROADCAST);
  EXPECT_TRUE(dest.Description.isEmpty());
  EXPECT_FALSE(dest.BeforeTx);
  QObject other;
  source.AssignTo(&other);  // no packet: nothing happens
  source.AssignTo(nullptr);
}
}  // namespace

namespace {
// The resend comes no earlier than the reply timeout after the frame has drained: a
// timer allowed to fire early would resend while the panel's reply is on its way.
TEST_F(Manager, TheTimeoutNeverFiresBeforeItsPeriod) {
  EXPECT_EQ(mgr.ReplyTimer()->timerType(), Qt::PreciseTimer);
  mgr.SetRxTimeout(165);
  QElapsedTimer clock;
  mgr.OnRxTimeout = [&](QObject*, bool& retransmit) {
    ++timeouts;
    EXPECT_GE(clock.elapsed(), 165) << "timeout " << timeouts;
    retransmit = timeouts < 5;
  };
  mgr.OnTxComplete = [&](QObject*) { clock.restart(); };  // each resend's frame has drained
  port.AutoDrain = true;
  clock.start();
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return timeouts == 5; }));
}

// A panel that answers a request after the timeout answers its resend too. The first
// answer is taken; the second is never taken for the next request's reply.
class SecondAnswer : public Manager {
 protected:
  void SetUp() override {
    Manager::SetUp();
    retransmitOnTimeout = true;
    // Read requests "d", n whose replies name their record at the same offset.
    packet.SetID(0x2C);
    packet.BeforeTx = [this](QObject*) {
      ++beforeTx;
      packet.SetTo(address);
      packet.SetData(QByteArray("d") + char(record));
    };
  }
  // The reply naming a record, with a body.
  QByteArray Named(int n, const char* body = "0102") const {
    TTovanPacketFrame r;
    r.SetType(pkt_SLAVE);
    r.SetTo(0);
    r.SetFrom(address);
    r.SetCommandID(0x2D);
    r.SetData(QByteArray("d") + char(n) + Hex(body));
    return r.Encode();
  }
  // Request `record`, let it time out and be resent, then answer it (late, the first copy).
  void AnswerAfterResend() {
    const int written = port.Written.size();
    mgr.Transmit(&packet);
    port.Drain();
    ASSERT_TRUE(WaitForState([&] { return port.Written.size() == written + 2; }));
    port.Drain();
    const int before = replies.size();
    port.Deliver(Named(record));
    ASSERT_TRUE(WaitForState([&] { return replies.size() == before + 1; }));
  }
  // Request `record`, let it go on the line `copies` times (the test ends each wait as
  // the timeout would), then answer its first copy; `lastCopy` runs from just before the
  // last copy left. No reply times out by itself, however slow the machine.
  void AnswerAfterCopies(int copies, QElapsedTimer& lastCopy) {
    mgr.SetRxTimeout(Patient(60000));
    const int written = port.Written.size();
    mgr.Transmit(&packet);
    for (int c = 1; c < copies; ++c) {
      port.Drain();
      ASSERT_TRUE(EndReplyWait(mgr));
      ASSERT_EQ(port.Written.size(), written + c + 1);
    }
    lastCopy.start();
    port.Drain();
    const int before = replies.size();
    port.Deliver(Named(record));
    ASSERT_TRUE(WaitForState([&] { return replies.size() == before + 1; }));
  }
  // Delivers an answer the manager is to drop, and waits until it has read it.
  void DeliverDropped(const QByteArray& reply) {
    port.Deliver(reply);
    ASSERT_TRUE(WaitForState([&] { return port.InBuffer().isEmpty() && mgr.Capture()->Enabled(); }));
    Settle();
  }
  // Record 4 answered at once, then record 5 asked for.
  void AskAfterAnAnsweredRequest() {
    mgr.Transmit(&packet);
    port.Drain();
    port.Deliver(Named(4));
    ASSERT_TRUE(WaitForState([&] { return replies.size() == 1; }));
    record = 5;
    mgr.Transmit(&packet);
  }
  // Record 4 answered after its resend, then record 5 asked for.
  void AskAfterAResentRequest() {
    AnswerAfterResend();
    // From here on no reply may time out, however slow the machine.
    mgr.SetRxTimeout(Patient(60000));
    record = 5;
    mgr.Transmit(&packet);
  }
  int record = 4;
};

TEST_F(SecondAnswer, ANamelessRequestDropsTheResendsAnswerAndWaitsOutItsWindow) {
  QElapsedTimer lastCopy;
  AnswerAfterCopies(2, lastCopy);
  record = 5;
  mgr.Transmit(&packet);
  // Held back: the resend's answer would carry the start string of this reply.
  EXPECT_EQ(port.Written.size(), 2);
  EXPECT_TRUE(mgr.Holding());
  EXPECT_TRUE(mgr.Busy());
  DeliverDropped(Named(4));
  // Every copy is answered, yet the request waits until the last copy's window is over.
  EXPECT_TRUE(mgr.Holding());
  EXPECT_EQ(port.Written.size(), 2);
  EXPECT_EQ(replies.size(), 1);
  ASSERT_TRUE(EndHoldWait(mgr));
  ASSERT_EQ(port.Written.size(), 3);
  EXPECT_FALSE(mgr.Holding());
  EXPECT_EQ(port.Written[2], [&] { TTovanPacketFrame f = packet.GetPacket(); return f.Encode(); }());
  port.Drain();
  port.Deliver(Named(5, "0303"));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data(), QByteArray("d") + char(5) + Hex("0303"));
  EXPECT_FALSE(mgr.Busy());
}

// The line repeats the answer taken, later and not back to back, after the next request's
// hold has begun: byte for byte the answer still owed to the resend. Counted as that
// answer, it would let the request go and take the resend's answer for its own.
TEST_F(SecondAnswer, ARepeatOfTheAnswerTakenDoesNotStandForTheResendsAnswer) {
  QElapsedTimer lastCopy;
  AnswerAfterCopies(2, lastCopy);
  record = 5;
  mgr.Transmit(&packet);
  ASSERT_TRUE(mgr.Holding());
  DeliverDropped(Named(4));  // the line's repeat of the answer taken
  EXPECT_TRUE(mgr.Holding());
  EXPECT_EQ(port.Written.size(), 2) << "the repeat was counted as the resend's answer";
  DeliverDropped(Named(4));  // the resend's answer
  EXPECT_TRUE(mgr.Holding());
  ASSERT_TRUE(EndHoldWait(mgr));  // the last copy's three reply periods are over
  ASSERT_EQ(port.Written.size(), 3);
  port.Drain();
  port.Deliver(Named(5, "0505"));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data(), QByteArray("d") + char(5) + Hex("0505"));
}

TEST_F(SecondAnswer, WithoutTheResendsAnswerTheNextRequestGoesOnceItCanNoLongerCome) {
  AskAfterAResentRequest();
  EXPECT_TRUE(mgr.Holding());
  ASSERT_TRUE(WaitForState([&] { return port.Written.size() == 3; }));
  EXPECT_FALSE(mgr.Holding());
  port.Drain();
  port.Deliver(Named(5));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(timeouts, 1);
}

TEST_F(SecondAnswer, AnAnswerWithoutAResendHoldsOnlyTheQuietTime) {
  AskAfterAnAnsweredRequest();
  EXPECT_TRUE(mgr.Holding());
  EXPECT_LE(mgr.HoldTimer()->remainingTime(), TTovanCommsMgr::QUIET_AFTER_ANSWER);
  ASSERT_TRUE(WaitForState([&] { return port.Written.size() == 2; }));
  EXPECT_FALSE(mgr.Holding());
}

TEST_F(SecondAnswer, ARequestOfAnotherKindAndABroadcastGoAtOnce) {
  AnswerAfterResend();
  ExpectAnotherKindAndABroadcastGoAtOnce(2);
  ASSERT_EQ(port.Written.size(), 4);
  port.Drain();
  EXPECT_EQ(port.Written.size(), 5);  // a broadcast goes on the line twice
  port.Drain();
  EXPECT_FALSE(mgr.Busy());
}

TEST_F(SecondAnswer, DisablingWhileHoldingEndsTheExchange) {
  AskAfterAResentRequest();
  ASSERT_TRUE(mgr.Holding());
  mgr.SetEnabled(false);
  EXPECT_FALSE(mgr.Holding());
  EXPECT_FALSE(mgr.Busy());
  EXPECT_FALSE(mgr.Capture()->Enabled());
  port.Deliver(Named(4));
  Settle();
  EXPECT_EQ(port.Written.size(), 2);
  EXPECT_EQ(replies.size(), 1);
  // Enabled again, a new exchange starts afresh: nothing held.
  mgr.SetEnabled(true);
  mgr.Transmit(&packet);
  EXPECT_FALSE(mgr.Holding());
  EXPECT_EQ(port.Written.size(), 3);
}

// Replies that name their record: the next request goes at once, and a reply naming
// the record answered before is dropped while the wait goes on.
TEST_F(SecondAnswer, AReplyNamingTheRecordAnsweredBeforeIsDropped) {
  packet.RecordKey = TRecordKey{1, 1, 1};
  AskAfterAResentRequest();
  EXPECT_FALSE(mgr.Holding());
  ASSERT_EQ(port.Written.size(), 3);
  port.Drain();
  port.Deliver(Named(4));
  Settle();
  Settle();
  EXPECT_EQ(replies.size(), 1);
  EXPECT_TRUE(mgr.Busy());
  EXPECT_TRUE(mgr.ReplyTimer()->isActive());  // neither a reply nor a timeout
  EXPECT_TRUE(mgr.Capture()->Enabled());
  // The same body as record 4's: a record like its neighbour is still its own.
  port.Deliver(Named(5));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data(), QByteArray("d") + char(5) + Hex("0102"));
  EXPECT_EQ(timeouts, 1);
}

TEST_F(SecondAnswer, WithoutAResendAReplyNamingTheRecordBeforeIsDeliveredAsItCame) {
  packet.RecordKey = TRecordKey{1, 1, 1};
  AskAfterAnAnsweredRequest();
  port.Drain();
  port.Deliver(Named(4));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data()[1], char(4));
}

// A request whose form takes only the record asked: a reply for any other record, after
// a resend or not, is neither its answer nor a timeout; the right one that follows is.
TEST_F(SecondAnswer, AReplyTheFormSaysIsNotTheAnswerIsDroppedAndTheWaitGoesOn) {
  packet.RecordKey = TRecordKey{1, 1, 1};
  packet.AnswerOnlyTheRecordAsked();
  AskAfterAnAnsweredRequest();
  mgr.SetRxTimeout(Patient(60000));
  port.Drain();
  // The record answered before, and one not yet asked for.
  port.Deliver(Named(4) + Named(9));
  Settle();
  Settle();
  EXPECT_EQ(replies.size(), 1);
  EXPECT_TRUE(mgr.Busy());
  EXPECT_TRUE(mgr.ReplyTimer()->isActive());
  EXPECT_TRUE(mgr.Capture()->Enabled());
  port.Deliver(Named(5));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data()[1], char(5));
  EXPECT_EQ(timeouts, 0);
  EXPECT_EQ(port.Written.size(), 2);  // nothing was asked for again
}

TEST_F(SecondAnswer, AReplyNamingAnotherRecordIsDeliveredAsItCame) {
  packet.RecordKey = TRecordKey{1, 1, 1};
  AskAfterAResentRequest();
  port.Drain();
  port.Deliver(Named(9));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data()[1], char(9));
  // The same record asked for twice in a row is answered, not dropped.
  mgr.Transmit(&packet);
  port.Drain();
  port.Deliver(Named(5));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 3; }));
}

// A panel may answer every copy of a resent request, each up to three reply periods
// after that copy went out, in order behind one another; none of those answers may be
// taken for a later request's reply.
class EveryCopy : public SecondAnswer, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCopy, ANamelessRequestDropsEveryCopysAnswerAndWaitsOutTheWindow) {
  const int copies = GetParam();
  QElapsedTimer lastCopy;
  AnswerAfterCopies(copies, lastCopy);
  record = 5;
  mgr.Transmit(&packet);
  for (int extra = 1; extra < copies; ++extra) {
    DeliverDropped(Named(4));
    EXPECT_TRUE(mgr.Holding()) << "after " << extra << " of the owed answers";
    EXPECT_EQ(port.Written.size(), copies) << "the next request went before the last copy's window was over";
  }
  ASSERT_TRUE(EndHoldWait(mgr));
  ASSERT_EQ(port.Written.size(), copies + 1);
  EXPECT_FALSE(mgr.Holding());
  EXPECT_EQ(replies.size(), 1);
  port.Drain();
  port.Deliver(Named(5, "0505"));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data(), QByteArray("d") + char(5) + Hex("0505"));
}

// Unanswered copies are waited for until the last copy's three reply periods are over,
// and no longer: the last copy's answer may come that late.
TEST_P(EveryCopy, TheHoldLastsThreeReplyPeriodsPastTheLastCopy) {
  QElapsedTimer lastCopy;
  AnswerAfterCopies(GetParam(), lastCopy);
  const int timeout = mgr.RxTimeout();
  record = 5;
  mgr.Transmit(&packet);
  ASSERT_TRUE(mgr.Holding());
  const int remaining = mgr.HoldTimer()->remainingTime();
  const qint64 since = lastCopy.elapsed();
  EXPECT_GE(remaining, 3 * timeout - since - 1) << "the hold ends before the last copy's answer can have come";
  EXPECT_LE(remaining, 3 * timeout + TTovanCommsMgr::TIMER_TICK + 1) << "the hold outlasts the last copy's answer";
}

INSTANTIATE_TEST_SUITE_P(Copies, EveryCopy, ::testing::Values(2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Copies"; });

// Replies that name their record: while the copies of a resent request may still be
// answered, a reply naming its record is dropped, also two requests later and however
// often the line repeats it.
TEST_F(SecondAnswer, RepliesNamingAResentRecordAreDroppedWhileItsCopiesMayBeAnswered) {
  packet.RecordKey = TRecordKey{1, 1, 1};
  QElapsedTimer lastCopy;
  AnswerAfterCopies(3, lastCopy);
  record = 5;
  mgr.Transmit(&packet);
  EXPECT_FALSE(mgr.Holding());
  port.Drain();
  DeliverDropped(Named(4));
  port.Deliver(Named(5));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  record = 6;
  mgr.Transmit(&packet);
  port.Drain();
  DeliverDropped(Named(4));
  EXPECT_EQ(replies.size(), 2);
  port.Deliver(Named(6, "0606"));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 3; }));
  EXPECT_EQ(replies[2].Data(), QByteArray("d") + char(6) + Hex("0606"));
  record = 7;
  mgr.Transmit(&packet);
  port.Drain();
  DeliverDropped(Named(4));
  DeliverDropped(Named(4));
  port.Deliver(Named(7, "0707"));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 4; }));
  EXPECT_EQ(replies[3].Data(), QByteArray("d") + char(7) + Hex("0707"));
}

// A request given up after its copies went unanswered owes the answers of all of them.
TEST_F(SecondAnswer, ARequestGivenUpOwesAnAnswerForEachCopy) {
  int timeoutsToResend = 1;
  mgr.OnRxTimeout = [&](QObject*, bool& retransmit) {
    ++timeouts;
    retransmit = timeoutsToResend-- > 0;
  };
  mgr.SetRxTimeout(Patient(60000));
  mgr.Transmit(&packet);
  port.Drain();
  ASSERT_TRUE(EndReplyWait(mgr));
  ASSERT_EQ(port.Written.size(), 2);
  port.Drain();
  ASSERT_TRUE(EndReplyWait(mgr));
  ASSERT_EQ(timeouts, 2);
  ASSERT_FALSE(mgr.Busy());
  record = 5;
  mgr.Transmit(&packet);
  EXPECT_TRUE(mgr.Holding());
  DeliverDropped(Named(4));
  DeliverDropped(Named(4));
  EXPECT_TRUE(mgr.Holding());
  EXPECT_EQ(port.Written.size(), 2);
  ASSERT_TRUE(EndHoldWait(mgr));
  EXPECT_EQ(port.Written.size(), 3);
  EXPECT_TRUE(replies.isEmpty());
}

// A line may bring a reply twice, back to back, without any resend. A request whose
// reply names nothing and would carry the same start string waits the quiet time after
// the answer before it: a second copy of that answer coming in it is dropped, and the
// request then gets its own answer.
class RepeatedReply : public Manager {
 protected:
  void SetUp() override {
    Manager::SetUp();
    mgr.SetRxTimeout(Patient(60000));
    mgr.Transmit(&packet);
    port.Drain();
    port.Deliver(Reply("0101"));
    ASSERT_TRUE(WaitForState([&] { return replies.size() == 1; }));
  }
};

TEST_F(RepeatedReply, ASecondCopyInTheQuietTimeIsDropped) {
  mgr.Transmit(&packet);
  EXPECT_TRUE(mgr.Holding());
  EXPECT_EQ(port.Written.size(), 1);
  EXPECT_LE(mgr.HoldTimer()->remainingTime(), TTovanCommsMgr::QUIET_AFTER_ANSWER);
  port.Deliver(Reply("0101"));  // the line's second copy
  ASSERT_TRUE(WaitForState([&] { return port.Written.size() == 2; }));
  EXPECT_EQ(replies.size(), 1);
  port.Drain();
  port.Deliver(Reply("0202"));
  ASSERT_TRUE(WaitForState([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].Data(), Hex("0202"));
  EXPECT_EQ(timeouts, 0);
}

// A request whose reply names its record, one of another command and a broadcast go at once.
TEST_F(RepeatedReply, RequestsThatCannotTakeTheCopyGoAtOnce) {
  TTovanPacket named;
  named.SetID(0x2C);
  named.SetTo(address);
  named.SetData(QByteArray("d") + char(2));
  named.RecordKey = TRecordKey{1, 1, 1};
  mgr.Transmit(&named);
  EXPECT_FALSE(mgr.Holding());
  EXPECT_EQ(port.Written.size(), 2);
  ExpectAnotherKindAndABroadcastGoAtOnce(2);
}

}  // namespace
