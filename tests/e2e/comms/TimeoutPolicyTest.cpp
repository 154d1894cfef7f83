// What happens when the panel stops answering, against the simulated panel over a
// pseudo-terminal with a short reply timeout; a test where the panel answers some
// requests gives those replies all the time they need, and ends the wait for the others
// itself.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <QTest>

#include "Dialup.h"

#include "MessageScript.h"
#include "ReplyClock.h"
#include "SimulatedPanel.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {
constexpr quint8 kInfo = 0x2C;

// A dial-up stand-in whose line state the test sets.
struct FakeDialup : TDialupHandler {
  bool connected = false;
  bool dialResult = false;
  int dials = 0;
  int hangups = 0;
  std::function<void()> onHangUp;
  bool Dial(const AnsiString&) override { ++dials; connected = dialResult; return dialResult; }
  void HangUp() override { ++hangups; connected = false; if (onHangUp) onHangUp(); }
  bool IsConnected() const override { return connected; }
  bool IsIdle() const override { return !connected; }
};

class TimeoutPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    comms.Port->SetDeviceName(panel.DeviceName());
    comms.Mgr->SetRxTimeout(kTimeoutUnderTestMs);
    auto d = std::make_unique<FakeDialup>();
    dialup = d.get();
    comms.SetDialup(std::move(d));
    packet.SetID(kInfo);
    packet.BeforeTx = [this](QObject*) { packet.SetTo(comms.NetAddress); };
    packet.OnRxReply = [this](QObject*, TTovanPacketFrame) { ++replies; };
    ASSERT_TRUE(comms.StartExchange(&owner, [this] { ++aborts; owner.done(mrAbort); }));
  }
  void TearDown() override { comms.EndExchange(&owner); }

  // Runs until the exchange has ended (given up or answered).
  bool RunUntilEnded(int timeoutMs = 8000) {
    return WaitFor([&] { return !comms.Mgr->Busy() && (aborts > 0 || replies > 0); }, timeoutMs);
  }

  TempProgramFolder folder;
  SimulatedPanel panel;
  TComms comms;
  FakeDialup* dialup = nullptr;
  TTovanPacket packet;
  QDialog owner;
  int replies = 0;
  int aborts = 0;
};

TEST_F(TimeoutPolicyTest, SilentPanelIsAskedAboutAtEveryTwentiethTimeout) {
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  // The question comes once the 20th request has gone unanswered, again after the
  // 40th; Abort ends the owning dialog.
  int sentAtFirst = 0, sentAtSecond = 0;
  MessageScript::Current().ExpectExactly("Panel not responding.", MsgType::Confirmation,
                                         mbAbortRetry, mrRetry);
  MessageScript::Current().ExpectExactly("Panel not responding.", MsgType::Confirmation,
                                         mbAbortRetry, mrAbort);
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [&] {
    if (MessageScript::Current().Seen().size() == 0) sentAtFirst = panel.ReceivedCount();
    if (MessageScript::Current().Seen().size() == 1) sentAtSecond = panel.ReceivedCount();
  });
  owner.show();
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(RunUntilEnded(15000));
  EXPECT_EQ(20, sentAtFirst);
  EXPECT_EQ(40, sentAtSecond);
  EXPECT_EQ(40, panel.ReceivedCount(kInfo));
  EXPECT_EQ(40, comms.TimeoutCount);
  EXPECT_EQ(1, aborts);
  EXPECT_EQ(mrAbort, owner.result());
  EXPECT_FALSE(owner.isVisible());
  EXPECT_FALSE(comms.Mgr->Enabled());
  // Every request went to the configured address.
  for (const auto& f : panel.Received()) EXPECT_EQ(comms.NetAddress, f.to);
}

TEST_F(TimeoutPolicyTest, ReplyResetsTheCount) {
  comms.Mgr->SetRxTimeout(kReplyInTimeMs);
  UnansweredRequestClock clock(panel, *comms.Mgr);
  comms.PromptPeriod = 5;
  // The panel answers every fourth request only: never five timeouts in a row.
  int seen = 0;
  panel.SetHandler(kInfo, [&](const SimulatedPanel::Frame&) -> std::optional<QByteArray> {
    if (++seen % 4 == 0) return QByteArray("\x01", 1);
    return std::nullopt;
  });
  packet.OnRxReply = [&](QObject*, TTovanPacketFrame) {
    if (++replies < 5) comms.Mgr->Transmit(&packet);
  };
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return replies == 5; }, 10000));
  EXPECT_EQ(20, panel.ReceivedCount(kInfo));
  EXPECT_EQ(0, comms.TimeoutCount);
  EXPECT_TRUE(MessageScript::Current().Seen().isEmpty());
  EXPECT_EQ(0, aborts);
}

TEST_F(TimeoutPolicyTest, StrayCarrierOnLocalLinkIsHungUpAndFrameResent) {
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  comms.Port->ForceCarrierDetect(true);
  dialup->onHangUp = [&] { comms.Port->ForceCarrierDetect(false); };
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return panel.ReceivedCount(kInfo) >= 2; }));
  EXPECT_EQ(1, dialup->hangups);
  // The hang-up closed the port; the resend opened it again.
  EXPECT_TRUE(comms.Port->IsOpen());
  EXPECT_EQ(0, aborts);
}

TEST_F(TimeoutPolicyTest, ReplyOverStrayCarrierIsRefusedAndDialogAborted) {
  comms.Mgr->SetRxTimeout(kReplyInTimeMs);
  panel.SetHandler(kInfo, [](const SimulatedPanel::Frame&) { return std::optional<QByteArray>("\x01"); });
  comms.Port->ForceCarrierDetect(true);
  dialup->onHangUp = [&] { comms.Port->ForceCarrierDetect(false); };
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return aborts > 0; }));
  EXPECT_EQ(0, replies);
  EXPECT_EQ(1, dialup->hangups);
  EXPECT_FALSE(comms.Mgr->Enabled());
  EXPECT_FALSE(comms.Port->IsOpen());
}

TEST_F(TimeoutPolicyTest, LostCarrierAsksAtEveryTimeout) {
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  dialup->connected = true;
  comms.RemoteSite = "Site";
  comms.RemoteNumber = "0123";
  comms.Port->ForceCarrierDetect(false);
  const QString question = QString::fromLatin1(kRemoteConnectionLost);
  // No resends on the lost line; Yes redials, and a failed redial gives up.
  MessageScript::Current().ExpectExactly(question, MsgType::Confirmation, mbYesNo, mrNo);
  MessageScript::Current().ExpectExactly(question, MsgType::Confirmation, mbYesNo, mrNo);
  MessageScript::Current().ExpectExactly(question, MsgType::Confirmation, mbYesNo, mrYes);
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(RunUntilEnded());
  EXPECT_EQ(3, panel.ReceivedCount(kInfo));
  EXPECT_EQ(1, dialup->dials);
  EXPECT_EQ(1, aborts);
  EXPECT_FALSE(comms.Mgr->Enabled());
}

TEST_F(TimeoutPolicyTest, SuccessfulRedialResendsTheRequest) {
  comms.Mgr->SetRxTimeout(kReplyInTimeMs);
  UnansweredRequestClock clock(panel, *comms.Mgr);
  int seen = 0;
  panel.SetHandler(kInfo, [&](const SimulatedPanel::Frame&) -> std::optional<QByteArray> {
    if (++seen == 2) return QByteArray("\x01", 1);
    return std::nullopt;
  });
  dialup->connected = true;
  dialup->dialResult = true;
  comms.Port->ForceCarrierDetect(false);
  MessageScript::Current().Expect(QString::fromLatin1(kRemoteConnectionLost), mrYes);
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(RunUntilEnded());
  EXPECT_EQ(1, replies);
  EXPECT_EQ(1, dialup->dials);
  EXPECT_EQ(0, aborts);
}

TEST_F(TimeoutPolicyTest, GivingUpWithoutAnOwnerOnlyDisablesTheManager) {
  comms.ReleaseExchangeOwner(&owner);
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  comms.PromptPeriod = 1;
  MessageScript::Current().Expect("Panel not responding.", mrAbort);
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return !comms.Mgr->Enabled(); }));
  EXPECT_EQ(0, aborts);
}

// A serial lead that holds carrier detect on, with no modem and no call of ours: the
// real hang-up dialog offers Cancel at once, and the exchange ends with one message
// instead of hanging up again at every resend.
class LeadWithCarrier : public TimeoutPolicyTest {
 protected:
  void SetUp() override {
    TimeoutPolicyTest::SetUp();
    auto d = std::make_unique<TfrmDialup>(&comms);
    real = d.get();
    real->WaitLimit = 150;  // the silent "modem" never answers a hang-up command
    comms.SetDialup(std::move(d));
    comms.Port->ForceCarrierDetect(true);
    panel.SetFailure(SimulatedPanel::Failure::Silent);
  }
  TfrmDialup* real = nullptr;
};

TEST_F(LeadWithCarrier, CancelInTheHangUpRunEndsTheExchangeAtOnce) {
  // Only the Cancel can end the hang-up run: the silent "modem" never answers, and
  // neither its command timeout nor the dialog's last guard comes within the test's
  // bound, so a Cancel that waited for the modem would leave the exchange running.
  real->WaitLimit = 600000;
  comms.Modem->CommandTimeout = 600000;
  QString caption, status;
  bool cancelShown = false;
  qsizetype sentAtCancel = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!real->isVisible() || !real->butCancel->isEnabled()) return;
    poll.stop();
    caption = real->windowTitle();
    status = real->lblCenter->text();
    cancelShown = real->butCancel->isVisible();
    sentAtCancel = panel.RawReceived().size();
    real->butCancel->click();
  });
  poll.start(5);
  MessageScript::Current().Expect(StrayCarrierText(panel.DeviceName(), false));
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return aborts > 0; }, 5000));
  EXPECT_EQ(caption, "Ostle 6.23A");
  EXPECT_EQ(status, "Hanging up Modem");
  EXPECT_TRUE(cancelShown);
  EXPECT_EQ(panel.RawReceived().size(), sentAtCancel) << "the hang-up went on after Cancel";
  EXPECT_EQ(1, panel.ReceivedCount(kInfo)) << "no resend after the engineer stopped";
  EXPECT_FALSE(comms.Mgr->Enabled());
  EXPECT_EQ(real->State(), TfrmDialup::dsIdle);
}

TEST_F(LeadWithCarrier, ACarrierThatStaysEndsWithOneMessageNotALoop) {
  MessageScript::Current().Expect(StrayCarrierText(panel.DeviceName(), false));
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return aborts > 0; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(1, aborts);
  EXPECT_EQ(1, panel.ReceivedCount(kInfo));
  EXPECT_FALSE(comms.Mgr->Enabled());
  EXPECT_FALSE(real->isVisible());
}

// A port whose carrier-detect line is held on by the port itself or its lead (an unused
// on-board port of a virtual machine, a lead that ties the line on), with no modem to
// answer a hang-up: the message names the port as the engineer chose it and says
// whether a panel answered there.
struct HeldCarrierCase {
  const char* name;
  bool panelAnswers;
  const char* start;  // how the message begins
};
void PrintTo(const HeldCarrierCase& c, std::ostream* os) { *os << c.name; }

class CarrierHeldByThePort : public LeadWithCarrier, public ::testing::WithParamInterface<HeldCarrierCase> {};

TEST_P(CarrierHeldByThePort, IsSaidWithThePortAndWhatAnswered) {
  const HeldCarrierCase& c = GetParam();
  // The engineer chose COM3, which the ini file maps to the panel's line.
  folder.Write("ostle6.ini", ("[ports]\nCOM3=" + panel.DeviceName() + "\n").toLatin1());
  comms.EndExchange(&owner);
  ASSERT_TRUE(comms.Port->SetComNumber(3));
  comms.Port->ForceCarrierDetect(true);
  ASSERT_TRUE(comms.StartExchange(&owner, [this] { ++aborts; owner.done(mrAbort); }));
  if (c.panelAnswers) {
    panel.SetFailure(SimulatedPanel::Failure::None);
    panel.SetHandler(kInfo, [](const SimulatedPanel::Frame&) { return std::optional<QByteArray>("\x01"); });
  }
  const QString port = QStringLiteral("COM3 (") + panel.DeviceName() + QStringLiteral(")");
  EXPECT_EQ(comms.PortText(), port);
  const QString text = StrayCarrierText(port, c.panelAnswers);
  EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.start).arg(port))) << text.toStdString();
  MessageScript::Current().ExpectExactly(text, MsgType::Error, mbOK, mrOk);
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return aborts > 0; }, 5000));
  EXPECT_EQ(0, replies);
  EXPECT_EQ(1, panel.ReceivedCount(kInfo));
  EXPECT_FALSE(comms.Mgr->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Ports, CarrierHeldByThePort,
    ::testing::Values(HeldCarrierCase{"NothingAnswers", false, "No panel answered on %1.\n\n"},
                      HeldCarrierCase{"APanelAnswers", true, "A panel answered on %1, but "}),
    [](const auto& info) { return std::string(info.param.name); });

// A port without modem lines (a pseudo-terminal, like a plain serial lead without
// carrier detect) never shows a carrier: a silent panel there is a silent panel, asked
// about as such, and no hang-up is tried on it.
TEST_F(TimeoutPolicyTest, APortWithoutModemLinesIsNeverTakenForAStrayCall) {
  auto d = std::make_unique<TfrmDialup>(&comms);
  TfrmDialup* real = d.get();
  real->WaitLimit = 150;
  comms.SetDialup(std::move(d));
  int runSteps = 0;
  QObject::connect(real, &TfrmDialup::RunStateChanged, [&](int) { ++runSteps; });
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  comms.PromptPeriod = 3;
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  EXPECT_FALSE(comms.Port->CarrierDetect());
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(RunUntilEnded());
  EXPECT_EQ(1, aborts);
  EXPECT_EQ(3, panel.ReceivedCount(kInfo));
  EXPECT_EQ(0, runSteps) << "a hang-up run started";
  EXPECT_EQ(real->State(), TfrmDialup::dsIdle);
  EXPECT_FALSE(panel.RawReceived().contains("ATH")) << "a modem command went to the panel's line";
}
}  // namespace

namespace {

// The dialog that owns the exchange asks in its own way: the module hands it the
// questions instead of opening message boxes (an unannounced one fails the test).
struct RecordingPrompts : TNoPrompts {
  QStringList asked;
  bool retry = false;
  bool AskRetry(const QString& text) override { asked << text; return retry; }
  bool ConfirmYesNo(const QString& text) override { asked << text; return false; }
};

TEST_F(TimeoutPolicyTest, TheOwnersPromptsAskAboutASilentPanel) {
  comms.EndExchange(&owner);
  RecordingPrompts prompts;
  ASSERT_TRUE(comms.StartExchange(&owner, [this] { ++aborts; owner.done(mrAbort); }, &prompts));
  comms.PromptPeriod = 3;
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  owner.show();
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(RunUntilEnded());
  EXPECT_EQ(prompts.asked, QStringList{"Panel not responding."});
  EXPECT_EQ(3, panel.ReceivedCount(kInfo));
  EXPECT_EQ(1, aborts);
  // Once the exchange has ended, its prompts are no longer used.
  comms.EndExchange(&owner);
  MessageScript::Current().ExpectExactly("Panel not responding.", MsgType::Confirmation, mbAbortRetry, mrAbort);
  comms.TimeoutCount = 2;
  bool retransmit = true;
  comms.MgrRxTimeout(nullptr, retransmit);
  EXPECT_FALSE(retransmit);
  EXPECT_EQ(prompts.asked.size(), 1);
}

}  // namespace
