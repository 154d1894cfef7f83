// A panel with more or fewer loops than the configuration: a transfer moves the loops
// both have. The receive says which loops it did not read or left as they were; a send
// that would clear the output records of loops it does not write asks first, and a No
// leaves the panel as it was.
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "TransferFixture.h"

namespace {

// On every loop of the configuration: a sensor at address 1 and a sounder with one
// output at address 3, each described by its loop.
void PlaceLoopDevices(TLYPanel& p) {
  for (int l = 1; l <= p.Loops.Count(); ++l) {
    TLoop& loop = *p.Loops.Item(l);
    PlaceDevice(loop, 1, 6, 4, 1, 0)->Description = "Sensor " + AnsiString::number(l);
    TAddressSlot* sounder = PlaceDevice(loop, 3, 2, 8, 0, 1);
    sounder->Description = "Sounder " + AnsiString::number(l);
    sounder->OutputPoints.Item(1)->Pattern = quint8(l);
  }
}

// The loop byte of the output records a panel holds, one per record.
QList<int> OutputLoops(const SimulatedConfigPanel& panel) {
  QList<int> loops;
  for (const QByteArray& record : panel.Outputs) loops << quint8(record.at(4));
  return loops;
}

// Every line of a difference that concerns one of the loops from `first` on.
QStringList LoopLinesFrom(const QStringList& diff, int first) {
  QStringList lines;
  for (const QString& line : diff)
    for (int l = first; l <= 5; ++l)
      if (line.startsWith(QStringLiteral("loop %1 ").arg(l))) lines << line;
  return lines;
}

// What a send can change in a panel, to compare before and after.
struct PanelMemory {
  QByteArray name, service, patterns;
  QMap<SimulatedConfigPanel::Key, QByteArray> points;
  QMap<int, QByteArray> outputs, zones, logic;
  explicit PanelMemory(const SimulatedConfigPanel& p)
      : name(p.Name), service(p.Service), patterns(p.PatternTable), points(p.Points), outputs(p.Outputs),
        zones(p.ZoneTexts), logic(p.Logic) {}
  bool operator==(const PanelMemory&) const = default;
};

class LoopCount : public TransferTest {
 protected:
  // A 5-loop panel that holds devices with outputs on all its loops, written by a send
  // of a 5-loop configuration.
  void FillFiveLoopPanel() {
    TLYPanel& five = NewPanel(PanelTypes::FiveLoop, LoopProtocols::Apollo);
    panel.SetSoftware(834);
    PlaceLoopDevices(five);
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
    ASSERT_EQ(OutputLoops(panel).count(3), 1);
    ASSERT_EQ(OutputLoops(panel).count(5), 1);
  }
  // The configuration of `caps` with its devices, against a panel of `panelLoops`.
  TLYPanel& Configuration(const TPanelCapabilities& caps, quint8 panelLoops) {
    TLYPanel& p = NewPanel(caps, LoopProtocols::Apollo);
    PlaceLoopDevices(p);
    panel.Loops = panelLoops;
    panel.SetSoftware(834);
    panel.ClearRecords();
    return p;
  }
};

// ---- Receive ----------------------------------------------------------------------------

struct ReceiveLoopsCase {
  const char* name;
  quint8 panelLoops;
  TPanelCapabilities configuration;
  const char* told;  // empty: nothing is said
};
void PrintTo(const ReceiveLoopsCase& c, std::ostream* os) { *os << c.name; }

class ReceiveLoops : public LoopCount, public ::testing::WithParamInterface<ReceiveLoopsCase> {};

// The loops both have are read; the others of the panel are never asked for, the others
// of the configuration keep every field (nothing makes them consistent behind the
// message's back), and the end of the receive says which.
TEST_P(ReceiveLoops, TheLoopsLeftOutAreNamed) {
  const ReceiveLoopsCase& c = GetParam();
  TLYPanel& p = Configuration(c.configuration, c.panelLoops);
  // The panel holds a described sensor at address 5 of each of its loops.
  for (int l = 1; l <= c.panelLoops; ++l) {
    TPointRecord r;
    r.Loop = quint8(l); r.Address = 5; r.BaseType = 6; r.RawType = 4; r.Flags = 1; r.PointCount = 1;
    r.Actions[0] = 2;
    r.Description = "Panel " + AnsiString::number(l);
    panel.Points[{l, 5}] = r.Encode();
  }
  // The loops the panel lacks hold what an older file may hold and the normalising step
  // makes valid elsewhere: a zone of 0, an action the loop editor does not offer a
  // sensor, a band out of range, an output level of 0.
  for (int l = c.panelLoops + 1; l <= p.Loops.Count(); ++l) {
    TAddressSlot& sensor = *p.Loops.Item(l)->Item(1);
    sensor.Zone = 0;
    sensor.InputPoints.Item(1)->Action = 5;
    sensor.InputPoints.Item(1)->HasSensBand = true;
    sensor.InputPoints.Item(1)->SensBand = 9;
    p.Loops.Item(l)->Item(3)->OutputPoints.Item(1)->Level = 0;
  }
  const auto before = ClonePanel(p);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  if (*c.told) MessageScript::Current().Expect(QString::fromLatin1(c.told), mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  const int both = std::min<int>(c.panelLoops, p.Loops.Count());
  EXPECT_EQ(panel.CountRequests(0x52, 'd'), 126 + both * 126);
  for (int l = 1; l <= both; ++l) EXPECT_EQ(p.Loops.Item(l)->Item(5)->Description, "Panel " + AnsiString::number(l));
  EXPECT_EQ(LoopLinesFrom(PanelDiff(*before, p), both + 1), QStringList());
  EXPECT_EQ(LogLines().last(), "0 Ended local connection");
  EXPECT_TRUE(LogLines().contains("60 Download Complete."));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ReceiveLoops,
    ::testing::Values(
        ReceiveLoopsCase{"FiveLoopPanelTwoLoopFile", 5, PanelTypes::TwoLoop,
                         "The panel has 5 loops, but the configuration has only 2.\n\n"
                         "Loops 3 to 5 of the panel were not received."},
        ReceiveLoopsCase{"FiveLoopPanelOneLoopFile", 5, PanelTypes::OneLoop,
                         "The panel has 5 loops, but the configuration has only 1.\n\n"
                         "Loops 2 to 5 of the panel were not received."},
        ReceiveLoopsCase{"ThreeLoopPanelTwoLoopFile", 3, PanelTypes::TwoLoop,
                         "The panel has 3 loops, but the configuration has only 2.\n\n"
                         "Loop 3 of the panel was not received."},
        ReceiveLoopsCase{"OneLoopPanelTwoLoopFile", 1, PanelTypes::TwoLoop,
                         "The panel has 1 loop, but the configuration has 2.\n\n"
                         "Loop 2 of the configuration was left as it was."},
        ReceiveLoopsCase{"TwoLoopPanelFiveLoopFile", 2, PanelTypes::FiveLoop,
                         "The panel has 2 loops, but the configuration has 5.\n\n"
                         "Loops 3 to 5 of the configuration were left as they were."},
        ReceiveLoopsCase{"SameLoops", 2, PanelTypes::TwoLoop, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Send -------------------------------------------------------------------------------

struct SendLoopsCase {
  const char* name;
  quint8 panelLoops;  // the panel's memory holds five loops whatever it reports
  TPanelCapabilities configuration;
  const char* question;
};
void PrintTo(const SendLoopsCase& c, std::ostream* os) { *os << c.name; }

class SendToMoreLoops : public LoopCount, public ::testing::WithParamInterface<SendLoopsCase> {};

const SendLoopsCase kSendToMoreLoops[] = {
    {"FiveLoopPanelTwoLoopFile", 5, PanelTypes::TwoLoop,
     "The panel has 5 loops, but the configuration has only 2.\n\n"
     "Loops 3 to 5 of the panel will not be written, and the output settings of the devices on them will be "
     "removed from the panel.\n\n"
     "Onboard outputs 5 and 6 of the panel, which the configuration does not have, will be written as not "
     "fitted, and their settings will be removed from the panel.\n\n"
     "Do you still wish to continue ?"},
    {"FiveLoopPanelOneLoopFile", 5, PanelTypes::OneLoop,
     "The panel has 5 loops, but the configuration has only 1.\n\n"
     "Loops 2 to 5 of the panel will not be written, and the output settings of the devices on them will be "
     "removed from the panel.\n\n"
     "Onboard outputs 5 and 6 of the panel, which the configuration does not have, will be written as not "
     "fitted, and their settings will be removed from the panel.\n\n"
     "Do you still wish to continue ?"},
    {"ThreeLoopPanelTwoLoopFile", 3, PanelTypes::TwoLoop,
     "The panel has 3 loops, but the configuration has only 2.\n\n"
     "Loop 3 of the panel will not be written, and the output settings of the devices on it will be "
     "removed from the panel.\n\n"
     "Onboard outputs 5 and 6 of the panel, which the configuration does not have, will be written as not "
     "fitted, and their settings will be removed from the panel.\n\n"
     "Do you still wish to continue ?"},
};

// No to the question: nothing but the panel's information and name were asked for,
// every record of the panel is as it was, and nothing is logged.
TEST_P(SendToMoreLoops, DecliningLeavesThePanelAsItWas) {
  FillFiveLoopPanel();
  if (HasFatalFailure()) return;
  const QStringList logBefore = LogLines();
  TLYPanel& p = Configuration(GetParam().configuration, GetParam().panelLoops);
  // What the normalising step of a send would change: the configuration keeps it.
  p.Loops.Item(1)->Item(1)->Zone = 0;
  p.Loops.Item(1)->Item(1)->InputPoints.Item(1)->Action = 5;
  p.OnboardOutputs.Item(1)->Level = 0;
  const auto configuration = ClonePanel(p);
  const PanelMemory before(panel);
  MessageScript::Current().Expect(kOverwritePanel, mrYes).Expect(QString::fromLatin1(GetParam().question), mrNo);
  EXPECT_FALSE(Upload());
  EXPECT_TRUE(robot.refused);
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C", "66d"}));
  EXPECT_EQ(PanelDiff(*configuration, p), QStringList());
  EXPECT_TRUE(PanelMemory(panel) == before);
  EXPECT_EQ(LogLines(), logBefore);
  EXPECT_FALSE(comms->Port->IsOpen());
}

// Yes: the send runs as it always did. The loops the configuration has are written and
// the output records of the panel's other loops are gone, while their points stay.
TEST_P(SendToMoreLoops, AcceptingSendsAsBefore) {
  FillFiveLoopPanel();
  if (HasFatalFailure()) return;
  TLYPanel& p = Configuration(GetParam().configuration, GetParam().panelLoops);
  const QByteArray untouched = panel.Points.value({5, 3});
  MessageScript::Current().Expect(kOverwritePanel, mrYes).Expect(QString::fromLatin1(GetParam().question), mrYes);
  Upload();
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  EXPECT_EQ(panel.CountRequests(0x52, 'U'), 126 + p.Loops.Count() * 126);
  const QList<int> loops = OutputLoops(panel);
  for (int l = 1; l <= 5; ++l) EXPECT_EQ(loops.count(l), l <= p.Loops.Count() ? 1 : 0) << "loop " << l;
  EXPECT_EQ(panel.Points.value({5, 3}), untouched);
  EXPECT_EQ(LogLines().mid(LogLines().size() - 2), QStringList({"30 Upload Complete.", "0 Ended local connection"}));
}

INSTANTIATE_TEST_SUITE_P(Panels, SendToMoreLoops, ::testing::ValuesIn(kSendToMoreLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel of fewer loops than the configuration loses nothing by a send: nothing is
// asked, and the end of the send says which loops of the configuration were not sent.
TEST_F(LoopCount, SendToAPanelOfFewerLoopsNamesTheLoopsNotSent) {
  Configuration(PanelTypes::TwoLoop, 1);
  MessageScript::Current()
      .Expect(kOverwritePanel, mrYes)
      .Expect("The panel has 1 loop, but the configuration has 2.\n\nLoop 2 of the configuration was not sent.", mrOk);
  Upload();
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  EXPECT_EQ(panel.CountRequests(0x52, 'U'), 126 + 126);
  EXPECT_FALSE(panel.Points.contains({2, 3}));
  EXPECT_EQ(OutputLoops(panel).count(2), 0);
  EXPECT_EQ(OutputLoops(panel).count(1), 1);
}

// A 5-loop panel received into a 2-loop file and sent back: the receive says what it
// left out, the send asks before it removes anything, and the engineer's No keeps the
// panel as the receive found it.
TEST_F(LoopCount, RoundTripOfATwoLoopFileThroughAFiveLoopPanel) {
  FillFiveLoopPanel();
  if (HasFatalFailure()) return;
  TLYPanel& p = NewPanel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  panel.Loops = 5;
  const PanelMemory before(panel);
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect("The panel has 5 loops, but the configuration has only 2.\n\nLoops 3 to 5 of the panel were not "
              "received.",
              mrOk)
      .Expect("The configuration has only 4 onboard outputs.\n\nOnboard outputs 5 and 6 of the panel were not "
              "received.",
              mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(p.Loops.Item(2)->Item(3)->Description, "Sounder 2");
  MessageScript::Current()
      .Expect(kOverwritePanel, mrYes)
      .Expect(QString::fromLatin1(kSendToMoreLoops[0].question), mrNo);
  Upload();
  EXPECT_TRUE(PanelMemory(panel) == before);
}

}  // namespace
