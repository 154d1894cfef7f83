// The link manager and the real serial port on one side of a pseudo-terminal, the
// simulated panel on the other.
#include "WaitFor.h"
#include <gtest/gtest.h>

#include <QTest>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>
#include <optional>

#include "ReplyClock.h"
#include "SerialComPort.h"
#include "SimulatedPanel.h"
#include "Tovancommsmanager.h"

namespace {
using Failure = SimulatedPanel::Failure;
constexpr quint8 kInfo = 0x2C;  // panel-information request
const QByteArray kInfoData = QByteArray::fromHex("00000000000014");
const QByteArray kReplyData = QByteArray::fromHex("2E03F00FFD0401");  // with bytes to stuff

class Link : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    port.SetDeviceName(panel.DeviceName());
    mgr.SetComPort(&port);
    mgr.SetRxRetries(0);
    mgr.SetRxTimeout(kReplyInTimeMs);
    panel.SetHandler(kInfo, [](const SimulatedPanel::Frame&) { return kReplyData; });
    packet.SetID(kInfo);
    packet.BeforeTx = [this](QObject*) { ++beforeTx; packet.SetTo(1); packet.SetData(kInfoData); };
    packet.AfterTx = [this](QObject*) { ++afterTx; };
    packet.OnRxReply = [this](QObject*, TTovanPacketFrame r) { replies.append(r); };
    mgr.OnRxTimeout = [this](QObject*, bool&) { ++timeouts; };
  }
  // Waits until the exchange has ended one way or the other.
  bool WaitForEnd(int ms = 3000) {
    return WaitFor([&] { return !replies.isEmpty() || timeouts > 0; }, ms);
  }

  SimulatedPanel panel;
  TSerialComPort port;
  TTovanCommsMgr mgr;
  TTovanPacket packet;
  QList<TTovanPacketFrame> replies;
  int beforeTx = 0, afterTx = 0, timeouts = 0;
};

struct ExchangeCase {
  const char* name;
  Failure failure;
  bool answered;      // the reply reaches OnRxReply
  int transmissions;  // with RxRetries 1
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

const ExchangeCase kCases[] = {
    {"Clean", Failure::None, true, 1},
    {"GarbageBeforeReply", Failure::GarbagePrefix, true, 1},
    {"ReplyInPieces", Failure::SplitReply, true, 1},
    {"LateButInTime", Failure::Delay, true, 1},
    {"FirstAttemptLost", Failure::DropFirstAttempt, true, 2},
    {"OtherSender", Failure::WrongSender, false, 2},
    {"OtherCommand", Failure::WrongCommand, false, 2},
    {"BadChecksum", Failure::BadChecksum, false, 2},
    {"Silent", Failure::Silent, false, 2},
};

class LinkExchange : public Link, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(LinkExchange, MatchesTheReplyOrTimesOutAndResendsIdenticalBytes) {
  const ExchangeCase& c = GetParam();
  panel.SetFailure(c.failure);
  panel.ReplyDelayMs = 40;
  mgr.SetRxRetries(1);
  // A reply that is taken has all the time it needs, and a first attempt the panel
  // drops is timed out by the test at once; a request never answered so that the reply
  // could be taken is timed out by the manager's own short timeout.
  std::optional<UnansweredRequestClock> clock;
  if (c.answered) clock.emplace(panel, mgr);
  else mgr.SetRxTimeout(kTimeoutUnderTestMs);
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForEnd());
  ASSERT_EQ(panel.ReceivedCount(kInfo), c.transmissions);
  for (const auto& f : panel.Received()) {
    EXPECT_EQ(f.wire, panel.Received().front().wire);
    EXPECT_TRUE(f.checksumOk);
    EXPECT_EQ(f.data, kInfoData);
  }
  EXPECT_EQ(afterTx, c.transmissions);
  if (c.answered) {
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].Data(), kReplyData);
    EXPECT_EQ(replies[0].From(), 1);
    EXPECT_EQ(replies[0].To(), 0);
    EXPECT_EQ(replies[0].CommandID(), kInfo + 1);
    EXPECT_EQ(timeouts, 0);
  } else {
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_EQ(timeouts, 1);
  }
  EXPECT_FALSE(mgr.Busy());
}

INSTANTIATE_TEST_SUITE_P(Link, LinkExchange, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The simulated panel's line itself: a reply in pieces goes on it in order also when
// the request reaches the panel from a socket notifier that the busy machine then keeps
// off the processor until every piece is due, and the event loop turns to its timers
// before its posted events. Bytes out of order would be a garbled reply, which the link
// rightly refuses, where a reply in pieces was meant.
TEST(SimulatedPanelLine, ReplyInPiecesKeepsItsOrderWhenTheEventLoopComesLate) {
  SimulatedPanel panel;
  panel.SetHandler(kInfo, [](const SimulatedPanel::Frame&) { return kReplyData; });
  panel.SetFailure(Failure::SplitReply);
  panel.SplitGapMs = 1;
  QByteArray line;
  panel.Output = [&](const QByteArray& bytes) { line += bytes; };
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  QSocketNotifier request(pair[0], QSocketNotifier::Read);
  QObject::connect(&request, &QSocketNotifier::activated, [&] {
    request.setEnabled(false);
    panel.Feed(SimulatedPanel::EncodeFrame(SimulatedPanel::REQUEST_SOP, 1, 0, kInfo, kInfoData));
    QThread::msleep(20);  // kept off the processor until every piece is due
  });
  ASSERT_EQ(::write(pair[1], "x", 1), 1);
  QTimer due;  // a timer due in the same turn of the event loop as the request
  due.setSingleShot(true);
  due.start(0);
  const bool written = WaitForState([&] { return !panel.Sent().isEmpty() && line.size() >= panel.Sent().front().size(); });
  ::close(pair[0]);
  ::close(pair[1]);
  ASSERT_TRUE(written);
  EXPECT_EQ(QString::fromLatin1(line.toHex(' ')), QString::fromLatin1(panel.Sent().front().toHex(' ')));
}

TEST_F(Link, SilentPanelGetsSixTransmissionsWithDefaultRetries) {
  panel.SetFailure(Failure::Silent);
  mgr.SetRxRetries(TTovanCommsMgr::DEFAULT_RETRIES);
  mgr.SetRxTimeout(kTimeoutUnderTestMs);
  mgr.OnRxTimeout = [this](QObject*, bool&) {
    ++timeouts;
    EXPECT_EQ(panel.ReceivedCount(kInfo), 6);  // all six went out before the event
  };
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return timeouts == 1; }));
  EXPECT_EQ(panel.ReceivedCount(kInfo), 6);
  QTest::qWait(150);
  EXPECT_EQ(panel.ReceivedCount(kInfo), 6);
}

TEST_F(Link, BroadcastIsWrittenTwiceAndArmsNoCapture) {
  packet.SetType(pkt_BROADCAST);
  int completes = 0;
  mgr.OnTxComplete = [&](QObject*) { ++completes; };
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return panel.ReceivedCount() == 2 && afterTx == 1; }));
  EXPECT_EQ(panel.Received()[0].start, SimulatedPanel::BROADCAST_SOP);
  EXPECT_EQ(panel.Received()[0].wire, panel.Received()[1].wire);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(mgr.Busy());
  EXPECT_FALSE(mgr.Capture()->Enabled());
  EXPECT_FALSE(mgr.ReplyTimer()->isActive());
  QTest::qWait(50);
  EXPECT_EQ(panel.ReceivedCount(), 2);
  EXPECT_TRUE(panel.Sent().isEmpty());  // the panel answers no broadcast
}

TEST_F(Link, DisabledManagerSendsNothing) {
  mgr.SetEnabled(false);
  mgr.Transmit(&packet);
  QTest::qWait(50);
  EXPECT_EQ(beforeTx, 0);
  EXPECT_FALSE(mgr.Busy());
  EXPECT_TRUE(panel.RawReceived().isEmpty());
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(Link, IgnoreReplySuppressesTheReplyEvent) {
  int seen = 0;
  mgr.OnRxPacket = [&](QObject* sender, TTovanPacketFrame r, bool& ignore) {
    EXPECT_EQ(sender, mgr.Capture());
    EXPECT_EQ(r.Data(), kReplyData);
    ++seen;
    ignore = true;
  };
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return seen == 1; }));
  QTest::qWait(20);
  EXPECT_TRUE(replies.isEmpty());
  EXPECT_FALSE(mgr.Busy());
}

TEST_F(Link, ReplyAfterDisablingIsNotDelivered) {
  panel.SetFailure(Failure::Delay);
  panel.ReplyDelayMs = 60;
  mgr.SetRxTimeout(kTimeoutUnderTestMs);
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, &mgr, [&] { mgr.SetEnabled(false); });
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return panel.Sent().size() == 1; }));
  // The late reply has reached the program's port.
  ASSERT_TRUE(WaitFor([&] { return !port.InBuffer().isEmpty(); }));
  QTest::qWait(mgr.RxTimeout() + 50);
  EXPECT_TRUE(replies.isEmpty());
  EXPECT_EQ(timeouts, 0);
  EXPECT_EQ(panel.ReceivedCount(), 1);
}

TEST_F(Link, ChainOfRequestsEachSentFromTheLastReply) {
  const int kCount = 25;
  int sent = 0;
  packet.BeforeTx = [&](QObject*) { packet.SetData(QByteArray(1, char(sent++))); };
  packet.OnRxReply = [&](QObject*, TTovanPacketFrame r) {
    replies.append(r);
    if (sent < kCount) mgr.Transmit(&packet);
  };
  panel.SetHandler(kInfo, [](const SimulatedPanel::Frame& req) { return req.data + req.data; });
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForState([&] { return replies.size() == kCount; }));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(replies[i].Data(), QByteArray(2, char(i)));
  EXPECT_EQ(panel.ReceivedCount(kInfo), kCount);
}

// A port that cannot be opened (no such device, or one in use) takes the path of a
// silent panel: silent resends, then OnRxTimeout; Busy does not stay set and the
// engineer hears of the port's error.
TEST_F(Link, UnopenablePortEndsInATimeoutWithTheDevicesError) {
  port.SetDeviceName(panel.DeviceName() + "-gone");
  mgr.SetRxRetries(2);
  mgr.SetRxTimeout(kTimeoutUnderTestMs);
  QStringList errors;
  mgr.OnPortError = [&](QObject* sender, const QString& text) {
    EXPECT_EQ(sender, &mgr);
    errors << text;
  };
  mgr.Transmit(&packet);
  EXPECT_EQ(beforeTx, 1);
  EXPECT_TRUE(mgr.Busy());
  ASSERT_TRUE(WaitForState([&] { return timeouts == 1; }));
  EXPECT_FALSE(mgr.Busy());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(afterTx, 0);
  ASSERT_EQ(errors.size(), 3);  // the first send and both resends
  EXPECT_TRUE(errors[0].contains(panel.DeviceName() + "-gone")) << errors[0].toStdString();
  QTest::qWait(150);
  EXPECT_EQ(timeouts, 1);  // nothing more once the handler gave up
  EXPECT_TRUE(panel.RawReceived().isEmpty());
}

TEST_F(Link, ClosedPortReopensOnTheNextRequest) {
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForEnd());
  port.Close();
  replies.clear();
  mgr.Transmit(&packet);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(replies.size(), 1);
  EXPECT_TRUE(port.IsOpen());
}
}  // namespace
