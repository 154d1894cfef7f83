// A send that stops part-way, the panel given up on at "Panel not responding." (at once
// or after a Retry): before the dialog ends, the engineer is told that the panel is
// partly written, what of the new configuration it now holds, what it cleared and what
// of its own it still holds. A receive stopped the same way leaves the configuration on
// the PC as it was, and says so.
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "ReplyClock.h"
#include "TransferFixture.h"

namespace {

constexpr int kPromptPeriod = 2;  // a resend, then the question

class PartlySent : public TransferTest {
 protected:
  // A 1-loop configuration with something in every part a send writes: a described
  // sensor at every address, two sounders with an output each, a ringing pattern of
  // 21 settings, three zone texts and three logic sequences in use.
  TLYPanel& Configuration(const char* tag) {
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    p.Settings.ProjectName = tag;
    TLoop& loop = *p.Loops.Item(1);
    for (int a = 1; a <= loop.Slots.Count(); ++a)
      PlaceDevice(loop, a, 6, 4, 1, 0)->Description = AnsiString(tag) + " " + AnsiString::number(a);
    for (int a : {3, 4}) PlaceDevice(loop, a, 2, 8, 0, 1)->Description = AnsiString(tag) + " sounder";
    PlaceDevice(p.PeripheralLoop, 5, 11, 0, 1, 0)->Description = AnsiString(tag) + " module";
    TRingingPattern& pattern = *p.RingingPatterns.Item(1);
    pattern.SetRange(1, 200, 1, 0);
    for (int z = 2; z <= 20; z += 2) pattern.SetRange(quint16(z), quint16(z), 0, 0);
    for (int z : {3, 5, 9}) *p.Zones.Item(z) = AnsiString(tag) + " zone";
    for (int s : {2, 4, 7}) p.EventLogic.Item(s)->EffectEvent = quint16(s + (tag[0] == 'N' ? 100 : 0));
    return p;
  }
  // The panel holds the old configuration, written by a whole send.
  void FillPanel(int software) {
    Configuration("Old");
    panel.SetSoftware(software);
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
  }
  // From the nth request of `command` whose data begins with `first`, the panel says
  // nothing more.
  void FallSilentAt(quint8 command, char first, int nth) {
    QObject::connect(&panel, &SimulatedPanel::FrameReceived, [this, command, first, nth](const SimulatedPanel::Frame& f) {
      if (f.command != command || f.data.isEmpty() || f.data[0] != first || ++seen_ != nth) return;
      panel.SetFailure(SimulatedPanel::Failure::Silent);
    });
  }
  int seen_ = 0;
};

struct StopCase {
  const char* name;
  int software;
  quint8 command;
  char first;   // the request's first data byte
  int nth;      // the request of that kind the panel does not answer
  int retries;  // Retry answers before Abort
  const char* told;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

#define PARTLY "The configuration was only partly sent: it stopped "
#define AGAIN "\n\nSend the configuration again once the panel answers."

const StopCase kStops[] = {
    {"GeneralSettings", 834, 0x66, 'U', 1, 0,
     PARTLY "while the general settings were being written.\n\nThe panel still holds its old general settings, "
            "devices, output settings, ringing patterns, zone texts and event logic." AGAIN},
    {"DevicesPhaseText", 834, 0x20, '\0', 2, 0,
     PARTLY "before the devices were written.\n\nThe panel now holds the new general settings. The panel still "
            "holds its old devices, output settings, ringing patterns, zone texts and event logic." AGAIN},
    {"PeripheralLoop", 834, 0x52, 'U', 6, 0,
     PARTLY "while the devices were being written.\n\nThe panel now holds the new general settings and the new "
            "devices up to peripheral loop address 5. The panel still holds its old devices after peripheral loop "
            "address 5, output settings, ringing patterns, zone texts and event logic." AGAIN},
    {"Devices", 834, 0x52, 'U', 200, 0,
     PARTLY "while the devices were being written.\n\nThe panel now holds the new general settings and the new "
            "devices up to loop 1 address 73. The panel still holds its old devices after loop 1 address 73, "
            "output settings, ringing patterns, zone texts and event logic." AGAIN},
    {"DevicesAfterARetry", 834, 0x52, 'U', 200, 1,
     PARTLY "while the devices were being written.\n\nThe panel now holds the new general settings and the new "
            "devices up to loop 1 address 73. The panel still holds its old devices after loop 1 address 73, "
            "output settings, ringing patterns, zone texts and event logic." AGAIN},
    {"OutputsClear", 834, 0x4E, 'C', 1, 0,
     PARTLY "while the output settings were being written.\n\nThe panel now holds the new general settings and "
            "the new devices. The panel's output settings may have been cleared. The panel still holds its old "
            "ringing patterns, zone texts and event logic." AGAIN},
    {"Outputs", 834, 0x4E, 'U', 4, 0,
     PARTLY "while the output settings were being written.\n\nThe panel now holds the new general settings, the "
            "new devices and the first 3 of 8 new output records. The panel's other output settings were "
            "cleared. The panel still holds its old ringing patterns, zone texts and event logic." AGAIN},
    {"PatternsPhaseText", 834, 0x20, '\0', 4, 0,
     PARTLY "before the ringing patterns were written.\n\nThe panel now holds the new general settings, the new "
            "devices and the new output settings. The panel still holds its old ringing patterns, zone texts and "
            "event logic." AGAIN},
    {"Patterns", 834, 0x50, 'U', 2, 0,
     PARTLY "while the ringing patterns were being written.\n\nThe panel now holds the new general settings, the "
            "new devices, the new output settings and the first 10 of 21 new ringing-pattern settings. The panel's "
            "other ringing-pattern settings were cleared. The panel still holds its old zone texts and event "
            "logic." AGAIN},
    {"Zones", 834, 0x4C, 'U', 2, 0,
     PARTLY "while the zone texts were being written.\n\nThe panel now holds the new general settings, the new "
            "devices, the new output settings, the new ringing patterns and the new zone texts up to zone 3. The "
            "panel's other zone texts were cleared. The panel still holds its old event logic." AGAIN},
    {"Logic", 834, 0x54, 'U', 2, 0,
     PARTLY "while the event logic was being written.\n\nThe panel now holds the new general settings, the new "
            "devices, the new output settings, the new ringing patterns, the new zone texts and the new event "
            "logic up to sequence 2. The panel's other logic sequences were cleared." AGAIN},
    {"LogicBelow814", 813, 0x54, 'U', 2, 0,
     PARTLY "while the event logic was being written.\n\nThe panel now holds the new devices, the new output "
            "settings, the new ringing patterns, the new zone texts and the new event logic up to sequence 1. The "
            "panel still holds its old logic sequences after sequence 1." AGAIN},
    {"CompletionText", 834, 0x20, '\0', 7, 0,
     "Every part of the configuration was written into the panel, but the send stopped before the panel "
     "confirmed its end."},
};

class SendStopped : public PartlySent, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SendStopped, SaysWhatThePanelNowHolds) {
  const StopCase& c = GetParam();
  FillPanel(c.software);
  if (HasFatalFailure()) return;
  TLYPanel& p = Configuration("New");
  int settings = 0;
  for (int n = 1; n <= p.RingingPatterns.Count(); ++n) settings += p.RingingPatterns.Item(n)->Count();
  ASSERT_EQ(settings, 21);
  const QStringList logBefore = LogLines();
  comms->PromptPeriod = kPromptPeriod;
  const UnansweredRequestClock clock(panel, *comms->Mgr);
  FallSilentAt(c.command, c.first, c.nth);
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  for (int r = 0; r < c.retries; ++r) MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrRetry);
  MessageScript::Current()
      .Expect(QString::fromLatin1(kPanelNotResponding), mrAbort)
      .ExpectExactly(QString::fromLatin1(c.told), MsgType::Warning, mbOK, mrOk);
  Upload();
  EXPECT_FALSE(transfer->isVisible());
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(seen_, c.nth + (c.retries + 1) * kPromptPeriod - 1) << "the silent request went out that often";
  EXPECT_FALSE(LogLines().mid(logBefore.size()).contains("30 Upload Complete."));
}

INSTANTIATE_TEST_SUITE_P(Phases, SendStopped, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel that stops answering at the 200th point write holds the new configuration up
// to loop 1 address 73 and its old one after it, as the note says: the new general
// settings and devices, the old output records, patterns, zone texts and logic.
TEST_F(PartlySent, ThePanelHoldsWhatTheNoteSays) {
  FillPanel(834);
  if (HasFatalFailure()) return;
  const auto oldOutputs = panel.Outputs;
  const auto oldZones = panel.ZoneTexts;
  const auto oldLogic = panel.Logic;
  const QByteArray oldPatterns = panel.PatternTable;
  Configuration("New");
  comms->PromptPeriod = kPromptPeriod;
  const UnansweredRequestClock clock(panel, *comms->Mgr);
  FallSilentAt(0x52, 'U', 200);
  MessageScript::Current()
      .Expect(kOverwritePanel, mrYes)
      .Expect(QString::fromLatin1(kPanelNotResponding), mrAbort)
      .ExpectContaining("up to loop 1 address 73.", mrOk);
  Upload();
  const auto description = [this](int loop, int address) {
    return panel.Points.value({loop, address}).mid(29, 20).trimmed();
  };
  EXPECT_EQ(panel.Name.trimmed(), "New");
  EXPECT_EQ(description(6, 5), "New module");
  EXPECT_EQ(description(1, 73), "New 73");
  EXPECT_EQ(description(1, 75), "Old 75");
  EXPECT_EQ(description(1, 126), "Old 126");
  EXPECT_EQ(panel.Outputs, oldOutputs);
  EXPECT_EQ(panel.PatternTable, oldPatterns);
  EXPECT_EQ(panel.ZoneTexts, oldZones);
  EXPECT_EQ(panel.Logic, oldLogic);
}

// A send given up on before it started (while the panel's information is asked for)
// has written nothing, and nothing more is said.
TEST_F(PartlySent, NothingIsSaidBeforeTheStart) {
  Configuration("New");
  panel.SetSoftware(834);
  comms->PromptPeriod = kPromptPeriod;
  const UnansweredRequestClock clock(panel, *comms->Mgr);
  FallSilentAt(0x66, 'd', 1);
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  Upload();
  EXPECT_FALSE(transfer->isVisible());
  EXPECT_EQ(panel.CountRequests(0x52, 'U'), 0);
}

// A receive given up on part-way says that the configuration on the PC was left as it
// was, and it was: not even made consistent (a loop output's level 0 stays 0).
TEST_F(PartlySent, AStoppedReceiveLeavesTheConfigurationAsItWas) {
  FillPanel(834);
  if (HasFatalFailure()) return;
  TLYPanel& p = Configuration("Mine");
  p.Loops.Item(1)->Item(3)->OutputPoints.Item(1)->Level = 0;
  p.Loops.Item(1)->Item(7)->Zone = 0;
  const auto before = ClonePanel(p);
  comms->PromptPeriod = kPromptPeriod;
  const UnansweredRequestClock clock(panel, *comms->Mgr);
  FallSilentAt(0x52, 'd', 200);
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QString::fromLatin1(kPanelNotResponding), mrRetry)
      .Expect(QString::fromLatin1(kPanelNotResponding), mrAbort)
      .ExpectExactly(kPartlyReceived, MsgType::Warning, mbOK, mrOk);
  Download();
  EXPECT_FALSE(transfer->isVisible());
  EXPECT_EQ(PanelDiff(*before, *CurrentPanel), QStringList());
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(3)->OutputPoints.Item(1)->Level, 0);
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(7)->Zone, 0);
}

}  // namespace
