// The dial-up dialog against the simulated modem over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "Dialup.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "SimModem.h"
#include "SimulatedPanel.h"
#include "TTovanPacket.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {
class DialupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    comms.Port->SetDeviceName(sim.DevicePath());
    comms.Modem->PauseMs = 30;
    // The simulated modem answers at once: its answers have all the time a busy machine
    // needs. A test of a timeout shortens it against a modem that says nothing.
    comms.Modem->CommandTimeout = kReplyInTimeMs;
    comms.Modem->DialTimeout = kReplyInTimeMs;
    sim.guardTimeMs = 50;
    // A pseudo-terminal has no carrier line: the modem's side channel drives it.
    sim.OnCarrier = [this](bool on) { comms.Port->ForceCarrierDetect(on); };
    auto d = std::make_unique<TfrmDialup>(&comms);
    dialup = d.get();
    comms.SetDialup(std::move(d));
    // Records every change of state and status text while the dialog runs.
    QObject::connect(dialup, &TfrmDialup::RunStateChanged, [this](int s) { states << s; });
    QObject::connect(dialup, &TfrmDialup::StatusChanged, [this](const QString& t) { texts << t; });
  }
  // Presses Cancel once `when` holds.
  void CancelWhen(std::function<bool()> when) {
    auto* t = new QTimer(dialup);
    QObject::connect(t, &QTimer::timeout, [this, t, when] {
      if (!dialup->isVisible() || !when()) return;
      t->stop();
      dialup->butCancel->click();
    });
    t->start(1);
  }

  // The records outlive the dialog, which still reports while it hangs up at the end.
  QStringList texts;
  QList<int> states;
  TempProgramFolder folder;
  SimModem sim;
  TComms comms;
  TfrmDialup* dialup = nullptr;
};

TEST_F(DialupTest, GoodCall) {
  TTable log(TableSchemas::ALog());
  log.CreateTable();
  log.Open();
  comms.SetLogTable(&log);
  EXPECT_TRUE(comms.RemoteConnect("Head Office", "0123456"));
  EXPECT_EQ(QStringList({"ATZ", "ATM0E1Q0X1V1", "ATDT0123456"}), sim.commands);
  EXPECT_TRUE(comms.IsModemConnected());
  EXPECT_EQ(TfrmDialup::dsConnected, dialup->State());
  EXPECT_EQ(QList<int>({1, 2, 3, 4}), states);
  EXPECT_EQ(QStringList({"Attempting to initialise modem", "Dialing 0123456",
                         "Connection Established"}),
            texts);
  EXPECT_EQ("Head Office", comms.RemoteSite);
  EXPECT_EQ("0123456", comms.RemoteNumber);
  ASSERT_EQ(1, log.RecordCount());
  log.First();
  EXPECT_EQ(2, log.FieldByName("Activity").AsInteger());
  EXPECT_EQ("Connected to Head Office on 0123456", log.FieldByName("Description").AsString());
  // The port stays open while the call is up: closing it would drop DTR.
  EXPECT_TRUE(comms.ClosePort());
  EXPECT_TRUE(comms.Port->IsOpen());
  EXPECT_TRUE(sim.Carrier());
}

struct FailedDial {
  const char* name;
  SimModem::DialResult result;
  const char* text;
};

class DialupFailureTest : public DialupTest, public ::testing::WithParamInterface<FailedDial> {};

TEST_P(DialupFailureTest, FailureIsShownUntilCancel) {
  sim.dialResult = GetParam().result;
  // Nothing at all comes back: the dial timeout under test ends it.
  if (GetParam().result == SimModem::DialResult::NoAnswer) comms.Modem->DialTimeout = 500;
  const QString text = GetParam().text;
  CancelWhen([&] { return dialup->State() == TfrmDialup::dsIdle && dialup->lblCenter->text() == text; });
  EXPECT_FALSE(comms.RemoteConnect("Site", "555"));
  EXPECT_TRUE(texts.contains(text)) << texts.join(" | ").toStdString();
  EXPECT_FALSE(comms.IsModemConnected());
  EXPECT_TRUE(comms.RemoteSite.isEmpty());
  EXPECT_FALSE(sim.Carrier());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DialupFailureTest,
    ::testing::Values(FailedDial{"Busy", SimModem::DialResult::Busy, "Line Busy"},
                      FailedDial{"NoCarrier", SimModem::DialResult::NoCarrier, "No Carrier"},
                      FailedDial{"NoDialtone", SimModem::DialResult::NoDialtone, "No Dial Tone"},
                      FailedDial{"Voice", SimModem::DialResult::Voice, "No modem.  This is a voice line"},
                      FailedDial{"Error", SimModem::DialResult::Error, "Modem Error"},
                      FailedDial{"NoAnswer", SimModem::DialResult::NoAnswer, "No Answer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialupTest, RefusedConfigurationStopsBeforeDialling) {
  sim.refuseInit = true;
  CancelWhen([&] { return dialup->lblCenter->text() == "Modem Error"; });
  EXPECT_FALSE(dialup->Dial("555"));
  EXPECT_EQ(0, sim.CountCommands("ATDT"));
}

TEST_F(DialupTest, SilentModemIsReportedAndCancelReturns) {
  comms.Modem->CommandTimeout = 300;
  sim.silent = true;
  CancelWhen([&] { return dialup->State() == TfrmDialup::dsDialRequested; });
  EXPECT_FALSE(dialup->Dial("555"));
  // The reset went out; nothing after it.
  EXPECT_EQ(QByteArray("ATZ\r"), sim.allReceived);
  EXPECT_EQ(TfrmDialup::dsIdle, dialup->State());
}

TEST_F(DialupTest, CancelDuringResetStopsBeforeConfiguration) {
  comms.Modem->CommandTimeout = 200;
  sim.silent = true;  // the reset stays unanswered until its timeout
  CancelWhen([&] { return dialup->State() == TfrmDialup::dsDialRequested; });
  EXPECT_FALSE(dialup->Dial("555"));
  EXPECT_TRUE(texts.contains("Cancelling - Please Wait"));
  EXPECT_FALSE(sim.allReceived.contains("ATM0"));
  EXPECT_FALSE(sim.allReceived.contains("ATDT"));
}

TEST_F(DialupTest, CancelDuringDialCancelsTheDial) {
  sim.dialResult = SimModem::DialResult::NoAnswer;  // rings until the dial is cancelled
  CancelWhen([&] { return sim.Dialling(); });
  EXPECT_FALSE(dialup->Dial("555"));
  EXPECT_FALSE(sim.Dialling());
  EXPECT_FALSE(sim.Carrier());
  EXPECT_TRUE(sim.allReceived.endsWith("ATDT555\r\r"));
  EXPECT_EQ(TfrmDialup::dsIdle, dialup->State());
}

TEST_F(DialupTest, ConnectionAfterCancelIsHungUp) {
  sim.dialDelayMs = kReplyInTimeMs;
  sim.deafWhileDialling = true;  // the far end answers in spite of the cancel
  // The run after Cancel ends on the modem's command timeouts.
  comms.Modem->CommandTimeout = 300;
  comms.Modem->DialTimeout = 500;
  CancelWhen([&] { return sim.Dialling(); });
  // Once Cancel has been pressed, the far end answers.
  QTimer farEnd;
  QObject::connect(&farEnd, &QTimer::timeout, [&] {
    if (texts.contains("Cancelling - Please Wait")) sim.EndDialNow();
  });
  farEnd.start(1);
  EXPECT_FALSE(dialup->Dial("555"));
  ASSERT_TRUE(WaitFor([&] { return sim.CountCommands("ATH0") == 1; }));
  EXPECT_TRUE(WaitFor([&] { return dialup->State() == TfrmDialup::dsIdle; }));
  EXPECT_FALSE(sim.Carrier());
  EXPECT_FALSE(comms.IsModemConnected());
}

TEST_F(DialupTest, HangUpSendsEscapePauseAndAth0) {
  ASSERT_TRUE(dialup->Dial("555"));
  texts.clear();
  comms.HangUp();
  EXPECT_TRUE(texts.contains("Hanging up Modem"));
  EXPECT_EQ(1, sim.escapes);
  EXPECT_EQ(1, sim.CountCommands("ATH0"));
  EXPECT_TRUE(sim.allReceived.endsWith("+++ATH0\r"));
  EXPECT_FALSE(sim.Carrier());
  EXPECT_EQ(TfrmDialup::dsIdle, dialup->State());
  EXPECT_FALSE(comms.Port->IsOpen());
}

TEST_F(DialupTest, ModemThatWillNotHangUpIsCutOff) {
  ASSERT_TRUE(dialup->Dial("555"));
  comms.Modem->CommandTimeout = 300;
  sim.silent = true;
  MessageScript::Current().ExpectExactly(
      "The modem did not hang up the line.\n\nThe communications port has been closed to drop the line.",
      MsgType::Warning, mbOK, mrOk);
  comms.HangUp();
  EXPECT_EQ(TfrmDialup::dsIdle, dialup->State());
  EXPECT_FALSE(comms.Port->IsOpen());
  EXPECT_EQ(TfrmDialup::MAX_HANGUP_ATTEMPTS, sim.allReceived.count("+++ATH0\r"));
}

TEST_F(DialupTest, HangUpWithoutCarrierShowsNothing) {
  comms.HangUp();
  EXPECT_TRUE(texts.isEmpty());
  EXPECT_EQ(TfrmDialup::dsIdle, dialup->State());
  EXPECT_TRUE(sim.allReceived.isEmpty());
  EXPECT_FALSE(comms.Port->IsOpen());
}

TEST_F(DialupTest, NumberMustBeDigitsOnly) {
  for (const AnsiString& bad : {AnsiString(""), AnsiString("12 34"), AnsiString("123;H0"),
                               AnsiString("+44123"), AnsiString("12\r")}) {
    MessageScript::Current().ExpectExactly(
        "Unable to connect.\n\nThis site does not have a valid phone number.", MsgType::Error, mbOK, mrOk);
    EXPECT_FALSE(dialup->Dial(bad));
  }
  EXPECT_TRUE(sim.allReceived.isEmpty());
}

// A panel exchange over a dialled line: the simulated panel sits behind the modem.
class DialledExchangeTest : public DialupTest {
 protected:
  static constexpr quint8 kInfo = 0x2C;
  void SetUp() override {
    DialupTest::SetUp();
    sim.AttachPanel(panel);
    comms.NetAddress = 7;
    comms.Mgr->SetRxTimeout(kReplyInTimeMs);
    panel.SetHandler(kInfo, [](const SimulatedPanel::Frame&) {
      return std::optional<QByteArray>(QByteArray::fromHex("0203F5"));
    });
    packet.SetID(kInfo);
    packet.BeforeTx = [this](QObject*) { packet.SetTo(comms.NetAddress); };
    packet.OnRxReply = [this](QObject*, TTovanPacketFrame reply) { replies << reply; };
  }
  SimulatedPanel panel{7};
  TTovanPacket packet;
  QDialog owner;
  QList<TTovanPacketFrame> replies;
  int aborts = 0;
};

TEST_F(DialledExchangeTest, DialExchangeAFrameAndHangUp) {
  ASSERT_TRUE(comms.RemoteConnect("Head Office", "0123456"));
  ASSERT_TRUE(sim.InDataMode());
  // The modem's commands and answers never reached the panel.
  EXPECT_TRUE(panel.RawReceived().isEmpty());

  ASSERT_TRUE(comms.StartExchange(&owner, [this] { ++aborts; }));
  comms.Mgr->Transmit(&packet);
  ASSERT_TRUE(WaitFor([&] { return !replies.isEmpty(); }));
  ASSERT_EQ(1, panel.ReceivedCount());
  const SimulatedPanel::Frame& request = panel.Received().first();
  EXPECT_EQ(SimulatedPanel::REQUEST_SOP, request.start);
  EXPECT_EQ(7, request.to);
  EXPECT_EQ(kInfo, request.command);
  EXPECT_TRUE(request.checksumOk);
  // The reply came back through the modem, escaped byte and all.
  EXPECT_EQ(kInfo + 1, replies.first().CommandID());
  EXPECT_EQ(7, replies.first().From());
  EXPECT_EQ(QByteArray::fromHex("0203F5"), replies.first().Data());
  EXPECT_EQ(0, comms.TimeoutCount);
  EXPECT_EQ(0, aborts);
  EXPECT_TRUE(comms.Mgr->Enabled());  // a reply over the call's own carrier is no stray

  // Ending the exchange keeps the call: closing the port would drop DTR.
  comms.EndExchange(&owner);
  EXPECT_TRUE(comms.Port->IsOpen());
  EXPECT_TRUE(sim.Carrier());
  EXPECT_TRUE(comms.IsModemConnected());

  comms.HangUp();
  EXPECT_FALSE(sim.Carrier());
  EXPECT_FALSE(sim.InDataMode());
  EXPECT_EQ(1, sim.CountCommands("ATH0"));
  EXPECT_FALSE(comms.IsModemConnected());
  EXPECT_FALSE(comms.Port->IsOpen());
  // The escape and the hang-up command were the modem's, not the panel's.
  EXPECT_EQ(request.wire, panel.RawReceived());
}

TEST_F(DialledExchangeTest, LostLineIsRedialledAndTheRequestResent) {
  ASSERT_TRUE(comms.RemoteConnect("Head Office", "0123456"));
  ASSERT_TRUE(comms.StartExchange(&owner, [this] { ++aborts; }));
  // The far end hangs up; the request goes out on the dead line and times out.
  sim.DropLine();
  ASSERT_FALSE(comms.Port->CarrierDetect());
  MessageScript::Current().ExpectExactly(QString::fromLatin1(kRemoteConnectionLost),
                                         MsgType::Confirmation, mbYesNo, mrYes);
  comms.Mgr->Transmit(&packet);
  // Nothing can answer on the dead line: the test ends the wait for the reply.
  ASSERT_TRUE(WaitFor([&] { return comms.Mgr->ReplyTimer()->isActive(); }));
  ASSERT_TRUE(EndReplyWait(*comms.Mgr));
  ASSERT_TRUE(WaitFor([&] { return !replies.isEmpty(); }, 5000));
  EXPECT_EQ(2, sim.CountCommands("ATDT0123456"));
  EXPECT_EQ(1, panel.ReceivedCount(kInfo));  // the first went nowhere, the resend arrived
  EXPECT_EQ(0, aborts);
  EXPECT_TRUE(comms.IsModemConnected());
  comms.EndExchange(&owner);
  comms.HangUp();
  EXPECT_FALSE(sim.Carrier());
}

TEST_F(DialupTest, FreeingTheDialogWhileConnectedHangsUp) {
  ASSERT_TRUE(dialup->Dial("555"));
  comms.SetDialup(nullptr);
  EXPECT_EQ(1, sim.CountCommands("ATH0"));
  EXPECT_FALSE(sim.Carrier());
}
}  // namespace
