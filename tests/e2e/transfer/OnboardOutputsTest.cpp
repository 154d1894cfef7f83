// A panel of more onboard outputs than the configuration (a 5-loop panel, "RRSSSS",
// against a 2-loop configuration, "RRSS"): the send clears the panel's whole output
// table and writes the onboard outputs the configuration lacks as not fitted, so the
// question before it names them as well as the loops it will not write, and a No
// leaves the panel as it was. A receive says which onboard outputs it left out.
#include "TransferFixture.h"
#include "TransferRecords.h"

namespace {

// The question before a send of the 2-loop configuration to the 5-loop panel.
const char* const kQuestion =
    "The panel has 5 loops, but the configuration has only 2.\n\n"
    "Loops 3 to 5 of the panel will not be written, and the output settings of the devices on them will be removed "
    "from the panel.\n\n"
    "Onboard outputs 5 and 6 of the panel, which the configuration does not have, will be written as not fitted, "
    "and their settings will be removed from the panel.\n\n"
    "Do you still wish to continue ?";
const char* const kLoopsNotReceived =
    "The panel has 5 loops, but the configuration has only 2.\n\nLoops 3 to 5 of the panel were not received.";
const char* const kOnboardNotReceived =
    "The configuration has only 4 onboard outputs.\n\nOnboard outputs 5 and 6 of the panel were not received.";

class OnboardOutputs : public TransferTest {
 protected:
  // A Nittan panel of `caps` whose onboard outputs 5 and 6 (when it has them) are
  // programmed: patterns 6 and 7, silenceable and pulsing but not evacuating (flags
  // 8B), events 45/55 and 46/56; written by a whole send.
  void FillPanel(const TPanelCapabilities& caps) {
    TLYPanel& p = NewPanel(caps, LoopProtocols::Nittan);
    PlaceDevice(*p.Loops.Item(1), 1, 6, 4, 1, 0);
    for (int o = 5; o <= p.OnboardOutputs.Count(); ++o) {
      TOutputPoint& out = *p.OnboardOutputs.Item(quint8(o));
      out.Pattern = quint8(o + 1);
      out.Evac = false;
      out.Silence = out.Pulse = true;
      out.PrimaryEvent = quint16(40 + o);
      out.PulseEvent = quint16(50 + o);
    }
    panel.SetSoftware(834);
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
  }
  // The 2-loop configuration against the panel as filled.
  TLYPanel& TwoLoopConfiguration() {
    const quint8 loops = panel.Loops;
    TLYPanel& p = NewPanel(PanelTypes::TwoLoop, LoopProtocols::Nittan);
    PlaceDevice(*p.Loops.Item(1), 1, 6, 4, 1, 0)->Description = "Two-loop";
    panel.Loops = loops;
    return p;
  }
  std::optional<TOutputRecord> Onboard(int n) const {
    QByteArray r = panel.Outputs.value(n);
    if (r.isEmpty()) return std::nullopt;
    r[0] = 'd';
    return TOutputRecord::Decode(r);
  }
};

TEST_F(OnboardOutputs, NoAtTheQuestionThatNamesThemLeavesThePanelAsItWas) {
  FillPanel(PanelTypes::FiveLoop);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Onboard(5)->Flags, 0x8B);
  TwoLoopConfiguration();
  const auto points = panel.Points;
  const auto outputs = panel.Outputs;
  const QByteArray patterns = panel.PatternTable, name = panel.Name;
  panel.ClearRecords();
  MessageScript::Current().Expect(kOverwritePanel, mrYes).Expect(QString::fromLatin1(kQuestion), mrNo);
  Upload();
  EXPECT_TRUE(robot.refused);
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C", "66d"}));
  EXPECT_EQ(panel.Points, points);
  EXPECT_EQ(panel.Outputs, outputs);
  EXPECT_EQ(panel.PatternTable, patterns);
  EXPECT_EQ(panel.Name, name);
  for (int n : {5, 6}) {
    EXPECT_EQ(Onboard(n)->Pattern, n + 1);
    EXPECT_EQ(Onboard(n)->Flags, 0x8B);
    EXPECT_EQ(Onboard(n)->PrimaryEvent, 40 + n);
    EXPECT_EQ(Onboard(n)->PulseEvent, 50 + n);
  }
}

// Yes: what the question said is done; the onboard outputs 5 and 6 go as not fitted.
TEST_F(OnboardOutputs, YesAtTheQuestionWritesThemAsNotFitted) {
  FillPanel(PanelTypes::FiveLoop);
  if (HasFatalFailure()) return;
  TwoLoopConfiguration();
  MessageScript::Current().Expect(kOverwritePanel, mrYes).Expect(QString::fromLatin1(kQuestion), mrYes);
  Upload();
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  for (int n : {5, 6}) {
    ASSERT_TRUE(Onboard(n));
    EXPECT_TRUE(Onboard(n)->IsNotFitted()) << n;
    EXPECT_EQ(Onboard(n)->Flags, 0x8F);
  }
}

// The receive into the 2-loop configuration names the loops and the onboard outputs it
// left out; the onboard outputs the configuration has are received.
TEST_F(OnboardOutputs, TheReceiveNamesTheOnboardOutputsLeftOut) {
  FillPanel(PanelTypes::FiveLoop);
  if (HasFatalFailure()) return;
  TLYPanel& p = TwoLoopConfiguration();
  p.OnboardOutputs.Item(3)->Pattern = 99;
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QString::fromLatin1(kLoopsNotReceived), mrOk)
      .ExpectExactly(QString::fromLatin1(kOnboardNotReceived), MsgType::Warning, mbOK, mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(p.OnboardOutputs.Count(), 4);
  EXPECT_EQ(p.OnboardOutputs.Item(3)->Pattern, 3);
}

struct QuietCase {
  const char* name;
  TPanelCapabilities panelType, configuration;
};
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
class OnboardOutputsAllReceived : public OnboardOutputs, public ::testing::WithParamInterface<QuietCase> {};

// Nothing is said where nothing was left out: a 2-loop panel holds its outputs 5 and 6
// as not fitted, and a 5-loop configuration takes the 5-loop panel's.
TEST_P(OnboardOutputsAllReceived, NothingIsSaid) {
  const QuietCase& c = GetParam();
  FillPanel(c.panelType);
  if (HasFatalFailure()) return;
  const quint8 loops = panel.Loops;
  TLYPanel& p = NewPanel(c.configuration, LoopProtocols::Nittan);
  panel.Loops = loops;
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  if (p.OnboardOutputs.Count() == 6) {
    EXPECT_EQ(p.OnboardOutputs.Item(5)->Pattern, 6);
    EXPECT_EQ(p.OnboardOutputs.Item(6)->PulseEvent, 56);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, OnboardOutputsAllReceived,
    ::testing::Values(QuietCase{"TwoLoopPanelTwoLoopFile", PanelTypes::TwoLoop, PanelTypes::TwoLoop},
                      QuietCase{"FiveLoopPanelFiveLoopFile", PanelTypes::FiveLoop, PanelTypes::FiveLoop}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
