// Every panel dialog against a panel that misbehaves in each way the simulated panel
// knows: the dialog ends in bounded time, with the link manager disabled and the port
// closed. A panel whose good reply still comes (after stray bytes, in pieces, late or
// on the resend) misbehaves for its first requests from the moment the operation starts
// and then behaves (a whole transfer with a timeout on every request would take
// minutes); the operation completes.
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "EventLog.h"
#include "Inspectform.h"
#include "Ipdisplay.h"
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "ReplyClock.h"
#include "SimulatedLivePanel.h"
#include "SimulatedLogPanel.h"
#include "TextCapture.h"
#include "TransferFixture.h"
#include "WaitFor.h"

namespace {

using Failure = SimulatedPanel::Failure;
using Page = TfrmTextCapture::Page;

enum class Dialog { Send, Receive, Live, Inspect, EventLog, TextCapture };

struct DialogCase {
  const char* name;
  Dialog dialog;
};
struct FailureCase {
  const char* name;
  Failure failure;
  bool completes;  // a good reply comes in the end
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const DialogCase kDialogs[] = {{"Send", Dialog::Send},         {"Receive", Dialog::Receive},
                               {"Live", Dialog::Live},         {"Inspect", Dialog::Inspect},
                               {"EventLog", Dialog::EventLog}, {"TextCapture", Dialog::TextCapture}};
const FailureCase kFailures[] = {
    {"Silent", Failure::Silent, false},           {"BadChecksum", Failure::BadChecksum, false},
    {"GarbagePrefix", Failure::GarbagePrefix, true}, {"SplitReply", Failure::SplitReply, true},
    {"Delay", Failure::Delay, true},             {"WrongSender", Failure::WrongSender, false},
    {"WrongCommand", Failure::WrongCommand, false}, {"DropFirstAttempt", Failure::DropFirstAttempt, true},
    {"LateThenResend", Failure::LateThenResend, true}, {"LateOnly", Failure::LateOnly, true},
};

// The hang guard of each case: far more than any case takes to end, also on a machine
// loaded several times over, where a reply in many pieces waits for the processor at
// every piece (the build's patience stretches it); the dialog's own timeouts end a case
// long before.
constexpr int kBoundMs = 30000;
constexpr int kMisbehavingRequests = 8;  // requests a recovering panel spoils

class UnreliablePanel : public TransferTest,
                        public ::testing::WithParamInterface<std::tuple<DialogCase, FailureCase>> {
 protected:
  void SetUp() override {
    const auto& [d, f] = GetParam();
    which = d.dialog;
    failure = f;
    switch (which) {
      case Dialog::Send:
      case Dialog::Receive: sim = &panel; break;
      case Dialog::Live:
      case Dialog::Inspect: sim = &live; break;
      case Dialog::EventLog: sim = &log; break;
      case Dialog::TextCapture: sim = &text; ServeText(); break;
    }
    ASSERT_TRUE(sim->Start());
    auto serial = std::make_unique<TSerialComPort>();
    serial->SetDeviceName(sim->DeviceName());
    StartOn(std::move(serial));
    // Until the panel misbehaves, and all along when its good reply comes in the end,
    // the replies have all the time a busy machine needs; a request it leaves
    // unanswered (a first attempt dropped) has its wait ended by the test at once.
    comms->Mgr->SetRxTimeout(kReplyInTimeMs);
    if (f.completes) clock = std::make_unique<UnansweredRequestClock>(*sim, *comms->Mgr);
    comms->Mgr->SetRxRetries(0);
    comms->PromptPeriod = 2;  // a resend, then the question
    // Pieces and a delay far inside the reply timeout.
    sim->SplitGapMs = 1;
    sim->ReplyDelayMs = 60;
    MessageScript::Current().AlwaysAnswer(QString::fromLatin1(kPanelNotResponding), mrAbort);
    QObject::connect(sim, &SimulatedPanel::FrameReceived, [this](const SimulatedPanel::Frame&) {
      // Pulled outside the panel's own handling of the frame.
      if (pullLeft > 0 && --pullLeft == 0) QTimer::singleShot(0, sim, [this] { sim->Unplug(); });
      if (spoilLeft > 0 && --spoilLeft == 0) {
        sim->SetFailure(Failure::None);
        recoveredAt = sim->ReceivedCount();
      }
    });
  }
  // The panel starts to misbehave; one that recovers does so after a few requests.
  // A panel that never answers so that the reply can be taken is timed out by the
  // manager's own short timeout: nothing it sends can race that.
  void Misbehave() {
    if (pullAfter > 0) {
      // The cable is pulled once the panel has had a few more requests; the timeout
      // stays long, so a lost connection cannot pass for a silent panel.
      pullLeft = pullAfter;
      return;
    }
    sim->SetFailure(failure.failure);
    spoilLeft = failure.completes ? kMisbehavingRequests : 0;
    if (!failure.completes) comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  }
  void TearDown() override {
    display.reset();
    capture.reset();
    window.reset();
    clock.reset();
    TransferTest::TearDown();
  }

  // A family-600 panel with two zones and one loop for the text retrieval.
  void ServeText() {
    text.SetHandler(44, [](const SimulatedPanel::Frame&) -> std::optional<QByteArray> {
      QByteArray info(17, '\0');
      info[3] = 2;
      info[4] = 2;
      info[7] = char(LoopProtocols::Apollo.Protocol);
      return info;
    });
    text.SetHandler(76, [](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
      return QByteArray("d") + f.data.at(1) + QByteArray("Zone text").leftJustified(20, ' ');
    });
    text.SetHandler(82, [](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
      // The point record names the loop and address it was asked for.
      QByteArray r(29, '\0');
      r[1] = f.data.at(1);
      r[2] = f.data.at(2);
      return r + QByteArray("Device").leftJustified(20, ' ');
    });
  }

  // Runs the case's dialog; true when its operation completed.
  bool Run() {
    switch (which) {
      case Dialog::Send: return RunTransfer(false);
      case Dialog::Receive: return RunTransfer(true);
      case Dialog::Live: return RunLive();
      case Dialog::Inspect: return RunInspect();
      case Dialog::EventLog: return RunEventLog();
      case Dialog::TextCapture: return RunTextCapture();
    }
    return false;
  }

  bool RunTransfer(bool receive) {
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    PlaceDevice(*p.Loops.Item(1), 3, 6, 4, 1, 0);
    panel.SetSoftware(834);
    Misbehave();
    MessageScript::Current().AlwaysAnswer(
        QString::fromLatin1(receive ? TransferTexts::OverwritePC : TransferTexts::OverwritePanel), mrYes);
    const auto before = ClonePanel(p);
    if (receive)
      Download();
    else
      Upload();
    EXPECT_FALSE(transfer->isVisible());
    const bool completed = transfer->lblProgress->text() == (receive ? "Download Complete" : "Upload Complete");
    // A receive that did not complete leaves the configuration as it was.
    if (receive && !completed) {
      EXPECT_EQ(PanelDiff(*before, p), QStringList());
    }
    return completed;
  }

  void MakeDisplay() {
    display = std::make_unique<TfrmPanel>(nullptr, &front, comms.get());
    display->setModal(true);
    TLiveSession* s = display->Session();
    s->UpdateTimer.setInterval(5);
    s->FireFlashTimer.setInterval(20);
    s->LinkWaitTimer.setInterval(5);
    display->Inspector->Session.InspectTimer.setInterval(5);
    display->Inspector->Session.UpdateTimer.setInterval(5);
  }
  // The panel has recovered and answered a few more requests.
  bool Recovered() const { return recoveredAt >= 0 && sim->ReceivedCount() >= recoveredAt + 3; }
  bool DisplayWorks() { return display->ShownLook() && !display->lblPleaseWait->isVisible() && Recovered(); }

  bool RunLive() {
    MakeDisplay();
    Misbehave();
    display->show();
    const bool worked = WaitFor([&] { return !display->isVisible() || DisplayWorks(); }, kBoundMs);
    EXPECT_TRUE(worked) << "the display neither worked nor ended";
    const bool completed = worked && display->isVisible();
    if (display->isVisible()) display->butClose->click();
    EXPECT_TRUE(WaitFor([&] { return !display->isVisible(); }, kBoundMs));
    return completed;
  }

  bool RunInspect() {
    live.Loops = 1;
    live.SetDevice(1, 3);
    live.AnalogueValues = {21, 22, 23};
    MakeDisplay();
    display->show();
    if (!WaitFor([&] { return display->DeviceNode(1, 3) != nullptr; }, kBoundMs)) {
      ADD_FAILURE() << "the display did not list the device";
      return false;
    }
    display->trvDevices->setCurrentItem(display->DeviceNode(1, 3));
    Misbehave();
    bool completed = false;
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      TfrmInspect* in = display->Inspector;
      if (in->isVisible() && !in->lblAV->text().isEmpty() && Recovered()) {
        completed = true;
        in->butClose->click();
      }
    });
    robot.start(3);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "the inspection did not end";
      display->Inspector->done(0);
    });
    guard.start(Patient(kBoundMs));
    display->InspectSelected();
    robot.stop();
    EXPECT_FALSE(display->Inspector->isVisible());
    if (display->isVisible()) display->butClose->click();
    EXPECT_TRUE(WaitFor([&] { return !display->isVisible(); }, kBoundMs));
    return completed;
  }

  bool RunEventLog() {
    log.SetSoftware(799);  // 500 entries
    Misbehave();
    window = std::make_unique<TfrmEventLog>();
    window->show();
    const bool ended = WaitFor(
        [&] { return !window->isVisible() || (window->Session() && window->Session()->Complete()); }, kBoundMs);
    EXPECT_TRUE(ended) << "the download neither completed nor ended";
    const bool completed = ended && window->isVisible() && window->Log().RecordCount() == 500;
    WaitFor([&] { return !comms->Mgr->Busy(); }, 500);
    if (window->isVisible()) window->butClose->click();
    EXPECT_FALSE(window->isVisible());
    return completed;
  }

  bool RunTextCapture() {
    TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
    capture = std::make_unique<TfrmTextCapture>(model);
    capture->show();
    capture->butNext->click();
    EXPECT_EQ(capture->CurrentPage(), Page::wzdChooseTask);
    Misbehave();
    capture->butNext->click();
    const bool ended =
        WaitFor([&] { return !capture->isVisible() || capture->CurrentPage() == Page::wzdComplete; }, kBoundMs);
    EXPECT_TRUE(ended) << "the retrieval neither completed nor ended";
    const bool completed = ended && capture->isVisible() && capture->CurrentPage() == Page::wzdComplete;
    if (completed) {
      capture->butNext->click();  // Finish
      EXPECT_EQ(*model.Zones.Item(2), "Zone text");
      EXPECT_EQ(model.Loops.Item(1)->Item(126)->Description, "Device");
    }
    EXPECT_FALSE(capture->isVisible());
    capture.reset();
    return completed;
  }

  Dialog which = Dialog::Send;
  int spoilLeft = 0;
  int pullAfter = 0;  // > 0: the cable is pulled after this many requests of the operation
  int pullLeft = 0;
  int recoveredAt = -1;  // frames received when the panel recovered
  FailureCase failure{};
  SimulatedPanel* sim = nullptr;
  std::unique_ptr<UnansweredRequestClock> clock;
  SimulatedLivePanel live;
  SimulatedLogPanel log;
  SimulatedPanel text;
  TIPanel front;
  std::unique_ptr<TfrmPanel> display;
  std::unique_ptr<TfrmEventLog> window;
  std::unique_ptr<TfrmTextCapture> capture;
};

TEST_P(UnreliablePanel, DialogEndsItsExchangeAndCompletesWhenTheReplyComes) {
  const bool completed = Run();
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(completed, failure.completes);
  const int asked = MessageScript::Current().Count(QString::fromLatin1(kPanelNotResponding));
  if (failure.completes) {
    EXPECT_EQ(spoilLeft, 0) << "the dialog never met the misbehaviour";
    EXPECT_EQ(asked, 0);
  } else {
    EXPECT_GE(asked, 1);
  }
}

// The cable pulled in the middle of each dialog's exchange: one message says that the
// connection to the panel was lost, what that left undone, and the system's own words
// last; the dialog ends at once, with the link manager disabled and the port closed.
class PulledCable : public UnreliablePanel {};

TEST_P(PulledCable, IsToldAsALostConnection) {
  const QString lost = QString::fromLatin1(kConnectionLost);
  pullAfter = 10;
  MessageScript::Current().ExpectContaining(lost, mrOk);
  EXPECT_FALSE(Run());
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(pullLeft, 0) << "the dialog ended before the cable was pulled";
  const QStringList told = MessageScript::Current().Seen().filter(lost);
  ASSERT_EQ(told.size(), 1);
  QString consequence, again;
  if (which == Dialog::Send) {
    // What was written before the cable went, and the devices after it still old.
    consequence = "The configuration was only partly sent: it stopped while the devices were being written.\n\n"
                  "The panel now holds the new general settings and the new devices up to peripheral loop address ";
    again = ". The panel still holds its old devices after peripheral loop address ";
  }
  if (which == Dialog::Receive)
    consequence = "The configuration was only partly received, and the configuration on the PC has been left as "
                  "it was.\n\n";
  const QString start = lost + "\n\n" + consequence;
  EXPECT_TRUE(told[0].startsWith(start)) << told[0].toStdString();
  EXPECT_TRUE(told[0].contains(again)) << told[0].toStdString();
  const QString reported = (which == Dialog::Send ? "Send the configuration again once the panel is connected.\n\n"
                                                  : QString()) +
                           "The system reported: ";
  EXPECT_TRUE(told[0].contains(reported)) << told[0].toStdString();
  EXPECT_GT(told[0].size(), told[0].indexOf(reported) + reported.size()) << "the system's reason is missing";
  EXPECT_EQ(MessageScript::Current().Count(QString::fromLatin1(kPanelNotResponding)), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PulledCable,
                         ::testing::Combine(::testing::ValuesIn(kDialogs),
                                            ::testing::Values(FailureCase{"Unplugged", Failure::None, false})),
                         [](const auto& info) { return std::string(std::get<0>(info.param).name); });

INSTANTIATE_TEST_SUITE_P(Dialogs, UnreliablePanel,
                         ::testing::Combine(::testing::ValuesIn(kDialogs), ::testing::ValuesIn(kFailures)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
