// Sending a configuration into the simulated panel.
#include <QProgressBar>

#include "TransferFixture.h"

namespace {

// A small 1-loop Apollo configuration: three loop devices, a peripheral module,
// 9 queued outputs, 4 zonal settings, 3 zone texts, used logic sequences 2, 15 and 40.
void FillSmallConfig(TLYPanel& p) {
  TLoop& loop = *p.Loops.Item(1);
  PlaceDevice(loop, 1, 6, 4, 1, 0);
  PlaceDevice(loop, 2, 9, 7, 0, 1);
  PlaceDevice(loop, 3, 2, 8, 0, 1);
  PlaceDevice(p.PeripheralLoop, 1, 12, 0, 1, 1);
  p.RingingPatterns.Item(1)->SetRange(1, 200, 0, 0);
  p.RingingPatterns.Item(3)->SetRange(5, 9, 2, 30);
  for (int z : {1, 7, 200}) *p.Zones.Item(z) = "Zone " + AnsiString::number(z);
  for (int s : {2, 15, 40}) p.EventLogic.Item(s)->EffectEvent = quint16(s);
}

struct SequenceCase {
  const char* name;
  int software;
  QStringList requests;
  int progress;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class SendSequence : public TransferTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SendSequence, RequestsFrameByFrame) {
  const SequenceCase& c = GetParam();
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  FillSmallConfig(p);
  p.Settings.ProjectName = "Hospital";
  p.Settings.ServicePhoneNo = "0800 1";
  panel.SetSoftware(c.software, 'A');
  MessageScript::Current().Expect(kOverwritePanel, mrYes);

  EXPECT_FALSE(Upload());
  EXPECT_EQ(panel.RequestSummary(), c.requests);
  EXPECT_EQ(transfer->ProgressBar->maximum(), c.progress);
  EXPECT_EQ(transfer->ProgressBar->value(), c.progress);
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  EXPECT_EQ(p.Settings.SoftwareVersion.Number, c.software);
  EXPECT_EQ(p.Settings.SoftwareVersion.Letter, 'A');
  EXPECT_FALSE(comms->Port->IsOpen());
  // Every phase text reached the panel's display, in order.
  QStringList display;
  for (const QByteArray& t : panel.Display) display << QString::fromLatin1(t);
  QStringList expected;
  if (c.software >= 814) expected << PhaseTexts::UpGeneral;
  expected << PhaseTexts::UpDevices << PhaseTexts::UpOutputs << PhaseTexts::UpPatterns << PhaseTexts::UpZones
           << PhaseTexts::UpLogic << PhaseTexts::UpDone;
  EXPECT_EQ(display, expected);
  const QString version = QStringLiteral("%1 A").arg(c.software);
  EXPECT_EQ(LogLines(), QStringList({"1 Local connection started",
                                     "10 SOFT:" + version + " PROT:Apollo LOOPS:1 ZONES:200",
                                     "30 Upload Complete.", "0 Ended local connection"}));
  if (c.software >= 814) {
    EXPECT_EQ(panel.Name, "Hospital            ");
    EXPECT_EQ(panel.Service, "0800 1              ");
  }
}

const QStringList kDevicesToZones{"20", "52U*252", "20", "4EC", "4EU*9", "20", "50C", "50U", "20", "4CC", "4CU*3", "20"};

INSTANTIATE_TEST_SUITE_P(
    Software, SendSequence,
    ::testing::Values(
        SequenceCase{"Software813", 813, QStringList{"2C"} + kDevicesToZones + QStringList{"54U*20", "20"},
                     10 + 252 + 1 + 1 + 1 + 3 + 20},
        SequenceCase{"Software814", 814,
                     QStringList{"2C", "66d", "20", "66U"} + kDevicesToZones + QStringList{"54C", "54U*2", "20"},
                     10 + 252 + 1 + 1 + 1 + 3 + 2 + 2},
        SequenceCase{"Software834", 834,
                     QStringList{"2C", "66d", "20", "66U"} + kDevicesToZones + QStringList{"54C", "54U*3", "20"},
                     10 + 252 + 1 + 1 + 1 + 3 + 2 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog keeps its last session for its results, but not the configuration it sent:
// after a New or an Open has freed that configuration, a step of the ended transfer
// stops with an error instead of reading it.
TEST_F(TransferTest, TheEndedSendLetsGoOfTheConfiguration) {
  FillSmallConfig(NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo));
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  EXPECT_FALSE(Upload());
  NewPanel(PanelTypes::FiveLoop, LoopProtocols::Hochiki);  // frees the configuration sent
  TTransferSession& ended = *transfer->Session();
  EXPECT_EQ(ended.LoopsInUse, 1) << "the results stay";
  EXPECT_THROW(ended.SetProgressMax(), std::logic_error);
  EXPECT_THROW((void)ended.RequestData(TTransferRequest::SetAddress), std::logic_error);
}

}  // namespace
