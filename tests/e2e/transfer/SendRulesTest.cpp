// What a send writes into the panel: the records' bytes by panel software, the
// ringing-pattern records, the mismatch report, refusals and the no-devices prompt.
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "TransferFixture.h"

namespace {

// The Apollo base-sounder warning's text, read as Latin-1 like the fixture's own prompt texts, so
// it compares equal to what the message script records.
const QString kApolloSounders = QString::fromLatin1(TransferTexts::ApolloSounders);

// Reads a byte as unsigned, so that a byte such as 0x85 compares as 133 and not as a negative
// char.
quint8 At(const QByteArray& record, int offset) { return quint8(record.at(offset)); }

// From software 824 a Hochiki configuration sends the band in byte A and the sounder
// byte in byte B; before, byte A is 0 and byte B the band.
TEST_F(TransferTest, HochikiSettingBytesAt823And824) {
  // Both sides of the 824 boundary, each on a fresh configuration.
  for (int software : {823, 824}) {
    SCOPED_TRACE(software);
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Hochiki);
    TAddressSlot* mlt = PlaceDevice(*p.Loops.Item(1), 9, 18, 65, 1, 2);
    mlt->InputPoints.Item(1)->HasSensBand = true;
    mlt->InputPoints.Item(1)->SensBand = 2;
    mlt->OutputPoints.Item(2)->Level = 7;
    mlt->OutputPoints.Item(2)->Mode = 1;
    panel.SetSoftware(software);
    // The simulated panel is a fixture member that NewPanel does not clear, so the points are
    // emptied to make the record read below this iteration's.
    panel.Points.clear();
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    const QByteArray r = panel.Points.value({1, 9});
    ASSERT_EQ(r.size(), 49);
    EXPECT_EQ(At(r, 27), software >= 824 ? 2 : 0);
    // At 824 byte B is 11 | 0x10 = 0x1B; at 823 it carries the band 2 that byte A carries from
    // 824.
    EXPECT_EQ(At(r, 28), software >= 824 ? (11 | 0x10) : 2);
  }
}

// Below 826 an Apollo panel cannot take ancillary base sounders: a warning, their
// outputs stay out of the queue and no record carries the base-sounder flag.
TEST_F(TransferTest, ApolloAncillaryBaseSoundersAt825And826) {
  for (int software : {825, 826}) {
    SCOPED_TRACE(software);
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    TAddressSlot* sensor = PlaceDevice(*p.Loops.Item(1), 4, 6, 4, 1, 1);
    sensor->BaseSounder = true;
    sensor->OutputPoints.Item(1)->PrimaryEvent = 77;
    panel.SetSoftware(software);
    panel.Points.clear();
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    // Only below 826 does the warning come; Yes lets the send go on without the sounders.
    if (software < 826) MessageScript::Current().Expect(kApolloSounders, mrYes);
    Upload();
    // Byte 7 reads 0x01 without the base-sounder flag and 0x03 with it.
    EXPECT_EQ(At(panel.Points.value({1, 4}), 7), software < 826 ? 0x01 : 0x03);
    // Six records for the onboard outputs come in every case; from 826 the base sounder's output
    // adds the seventh.
    EXPECT_EQ(panel.Outputs.size(), software < 826 ? 6 : 7);
    if (software >= 826) {
      // Record 7 names its device: loop 1 in byte 4, address 4 in byte 5, and its primary event 77
      // in byte 9.
      const QByteArray o = panel.Outputs.value(7);
      EXPECT_EQ(At(o, 4), 1);
      EXPECT_EQ(At(o, 5), 4);
      EXPECT_EQ(At(o, 9), 77);
    }
  }
}

// Declining the sounder warning refuses the whole send.
TEST_F(TransferTest, ApolloSoundersDeclinedSendsNothing) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  TAddressSlot* sensor = PlaceDevice(*p.Loops.Item(1), 4, 6, 4, 1, 1);
  sensor->BaseSounder = true;
  // What the normalising step of a send would change: the configuration keeps it.
  sensor->Zone = 0;
  sensor->InputPoints.Item(1)->Action = 3;
  const auto before = ClonePanel(p);
  panel.SetSoftware(825);
  // The prompts are expected in this order: overwrite first, then the sounder warning answered No.
  MessageScript::Current().Expect(kOverwritePanel, mrYes).Expect(kApolloSounders, mrNo);
  Upload();
  EXPECT_TRUE(robot.refused);
  EXPECT_EQ(PanelDiff(*before, p), QStringList());
  // At 825 the 66d request goes out before the refusal, so the panel saw it as well as the
  // information request.
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C", "66d"}));
  // The configuration's software number stays 0, because only a completed send stores the panel's
  // version.
  EXPECT_EQ(p.Settings.SoftwareVersion.Number, 0);
  EXPECT_EQ(LogLines(), QStringList()) << "a refusal logs nothing";
}

// A relay on a protocol-5 loop goes as base type 3 to software below 818 outside 778..800.
TEST_F(TransferTest, RelayOnProtocol5LoopBySoftware) {
  // 777 and 817 check the lower edge of each range, 800 and 818 the upper edge: 3 outside 778..800
  // below 818, 9 otherwise.
  for (auto [software, base] : {std::pair{777, 3}, {778, 9}, {790, 9}, {800, 9}, {817, 3}, {818, 9}}) {
    SCOPED_TRACE(software);
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Maltrex);
    PlaceDevice(*p.Loops.Item(1), 101, 9, 7, 0, 1);
    panel.SetSoftware(software);
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    // Byte 5 of the point record is the base type.
    EXPECT_EQ(At(panel.Points.value({1, 101}), 5), base);
  }
}

// A panel type of four onboard outputs still sends six records; 5 and 6 as not fitted.
TEST_F(TransferTest, OnboardOutputsBeyondTheModelGoAsNotFitted) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(1), 1, 6, 4, 1, 0);
  TOutputPoint* relay = p.OnboardOutputs.Item(1);
  // The event 0x0102 goes low byte first, as 02 01 in bytes 9 and 10 of record 1.
  relay->PrimaryEvent = 0x0102;
  relay->Silence = false;
  relay->Pulse = false;
  relay->Evac = true;
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Upload();
  ASSERT_EQ(panel.Outputs.size(), 6);
  const QByteArray first = panel.Outputs.value(1);
  // Byte 7 is 0x85 for this relay with Evac set and Silence and Pulse cleared; the hex dump makes
  // a failure readable.
  EXPECT_EQ(first, QByteArray("U\x01\x00\x01\x00\x00\x01", 7) + char(0x85) + QByteArray("\x00\x02\x01\x00\x00", 5))
      << first.toHex(' ').toStdString();
  // Records 5 and 6 repeat their number in bytes 1 and 6, carry 0x8F in byte 7 and are zero
  // elsewhere, thirteen bytes like record 1.
  for (int n : {5, 6})
    EXPECT_EQ(panel.Outputs.value(n), QByteArray("U") + char(n) + QByteArray(4, '\0') + char(n) + char(0x8F) +
                                           QByteArray(5, '\0'));
}

TEST_F(TransferTest, TwentyFiveZonalSettingsGoAsClearAndThreeRecords) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(1), 1, 6, 4, 1, 0);
  // Pattern n gets a delay of n * 10, which goes as n in tens; for pattern 25 that is 250, sent as
  // 0x19.
  for (int n = 1; n <= 25; ++n) p.RingingPatterns.Item(n)->SetRange(1, 200, 0, quint16(n * 10));
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Upload();
  QList<QPair<int, int>> records;  // index, entries
  for (const auto& f : panel.Received())
    if (f.command == 0x50 && f.data.startsWith('U'))
      records.append({quint8(f.data[1]) | (quint8(f.data[2]) << 8), quint8(f.data[3])});
  EXPECT_EQ(panel.CountRequests(0x50, 'C'), 1);
  // The 25 entries go as ten per record at most: 1..10, 11..20 and 21..25.
  EXPECT_EQ(records, (QList<QPair<int, int>>{{1, 10}, {11, 10}, {21, 5}}));
  // Highest pattern first; each entry: pattern, start, end, mode, delay in tens.
  EXPECT_EQ(panel.PatternTable.left(5), QByteArray("\x19\x01\xC8\x00\x19", 5));
  EXPECT_EQ(panel.PatternTable.mid(24 * 5, 5), QByteArray("\x01\x01\xC8\x00\x01", 5));
}

TEST_F(TransferTest, MismatchReportListsTheLastSendOnly) {
  TLYPanel& p = NewPanel(PanelTypes::FiveLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(3), 12, 6, 4, 1, 0);
  PlaceDevice(p.PeripheralLoop, 5, 12, 0, 1, 0);
  // Keys are loop and address; loop 6 is the peripheral loop, as the report's first line shows.
  panel.Mismatch[{3, 12}] = 2;
  panel.Mismatch[{6, 5}] = 7;
  panel.Mismatch[{1, 1}] = 1;  // status 1 is no mismatch
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  // Upload returns true when the send found a mismatch to report.
  ASSERT_TRUE(Upload());
  const QStringList lines{"Mismatch on Peripheral Loop at address 5.", "Mismatch on Loop 3 at address 12."};
  EXPECT_EQ(mismatch->Lines(), lines);
  // The main window shows the report when the send says so.
  mismatch->show();
  EXPECT_TRUE(mismatch->isVisible());
  EXPECT_EQ(mismatch->windowTitle(), "Panel Mismatch Report");
  mismatch->butClose->click();
  EXPECT_FALSE(mismatch->isVisible());
  EXPECT_EQ(mismatch->Lines(), lines);  // hiding keeps the lines

  panel.Mismatch.clear();
  panel.ClearRecords();
  // A fresh robot with default answers, so nothing from the first run steers the second.
  robot = {};
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  // A send with no mismatch returns false and empties the earlier report.
  EXPECT_FALSE(Upload());
  EXPECT_TRUE(mismatch->Lines().isEmpty());
}

// An empty reply to a point-record write carries no status: no mismatch, no stop.
TEST_F(TransferTest, EmptyWriteReplyIsNoMismatch) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(1), 1, 6, 4, 1, 0);
  // Every 0x52 write now gets an empty reply.
  panel.SetHandler(0x52, [](const SimulatedPanel::Frame&) { return std::optional<QByteArray>(QByteArray()); });
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  EXPECT_FALSE(Upload());
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  // All 252 point writes still go out, as many as in a full send.
  EXPECT_EQ(panel.CountRequests(0x52, 'U'), 252);
}

struct RefusalCase {
  const char* name;
  TLpProtocolDetails model;
  quint8 panelProtocol, panelVariant;
  bool devices;
  QList<QPair<QString, int>> messages;
  // The robot's default answer is Yes; -1 leaves it unset, and the test then expects the prompt
  // not to appear.
  int noDevicesAnswer;  // -1: the prompt does not come
  bool sent;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SendRefusal : public TransferTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SendRefusal, NothingIsSentLoggedOrStoredAfterNo) {
  const RefusalCase& c = GetParam();
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, c.model);
  if (c.devices) PlaceDevice(*p.Loops.Item(1), 101, 9, 7, 0, 1);
  // 700 tells the two outcomes apart: a completed send stores 813, and a refusal keeps 700.
  p.Settings.SoftwareVersion.Number = 700;
  // What the normalising step of a send changes: kept by a refusal, named by a send.
  p.Loops.Item(1)->Item(50)->Zone = 0;
  p.OnboardOutputs.Item(1)->Level = 0;
  const auto before = ClonePanel(p);
  panel.SetSoftware(813);
  panel.Protocol = c.panelProtocol;
  panel.Variant = c.panelVariant;
  // The case's prompts are expected in order, each with its scripted answer.
  for (const auto& [text, answer] : c.messages) MessageScript::Current().Expect(text, answer);
  if (c.sent)
    MessageScript::Current().Expect(
        "Before the send, these settings of the configuration were changed to values the panel accepts, and were "
        "sent so:\n\nloop 1, address 50: zone 0 became zone 1\nonboard output 1: level 0 became 4\n");
  if (c.noDevicesAnswer >= 0) robot.noDevicesAnswer = c.noDevicesAnswer;
  EXPECT_FALSE(Upload());
  // The no-devices prompt is shown exactly once when the case answers it, and never otherwise.
  EXPECT_EQ(robot.noDevicesShown, c.noDevicesAnswer >= 0 ? 1 : 0);
  if (c.sent) {
    EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
    EXPECT_EQ(p.Settings.SoftwareVersion.Number, 813);
    EXPECT_EQ(p.Loops.Item(1)->Item(50)->Zone, 1);
    EXPECT_EQ(p.OnboardOutputs.Item(1)->Level, 4);
    return;
  }
  EXPECT_TRUE(robot.refused);
  EXPECT_EQ(PanelDiff(*before, p), QStringList()) << "a refused send changes nothing";
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C"}));  // only the information request
  EXPECT_EQ(p.Settings.SoftwareVersion.Number, 700);
  EXPECT_EQ(LogLines(), QStringList()) << "a refusal logs nothing";
  // A refusal leaves the port closed.
  EXPECT_FALSE(comms->Port->IsOpen());
}

const QString kSendOtherProtocol = QString::fromLatin1(TransferTexts::OtherProtocol);
const QString kOtherVariant = QString::fromLatin1(TransferTexts::OtherVariant);

// Panel protocol 5 with variant 1 matches the Tovan configuration; variant 3 brings the
// other-variant prompt, and protocol 2 a notice with only OK, which stops the send. An empty
// configuration reaches the no-devices prompt even after the variant is accepted: Cancel refuses,
// Yes sends.
INSTANTIATE_TEST_SUITE_P(
    Checks, SendRefusal,
    ::testing::Values(
        RefusalCase{"NotOverwritten", LoopProtocols::Tovan, 5, 1, true, {{kOverwritePanel, mrNo}}, -1, false},
        RefusalCase{"HochikiPanelApolloConfiguration", LoopProtocols::Apollo, 2, 0, true,
                    {{kOverwritePanel, mrYes}, {kSendOtherProtocol, mrOk}}, -1, false},
        RefusalCase{"BrennicPanelTovanConfigurationNo", LoopProtocols::Tovan, 5, 3, true,
                    {{kOverwritePanel, mrYes}, {kOtherVariant, mrNo}}, -1, false},
        RefusalCase{"BrennicPanelTovanConfigurationYes", LoopProtocols::Tovan, 5, 3, true,
                    {{kOverwritePanel, mrYes}, {kOtherVariant, mrYes}}, -1, true},
        RefusalCase{"OtherVariantEmptyConfigurationNo", LoopProtocols::Tovan, 5, 3, false,
                    {{kOverwritePanel, mrYes}, {kOtherVariant, mrYes}}, mrCancel, false},
        RefusalCase{"EmptyConfigurationNo", LoopProtocols::Tovan, 5, 1, false, {{kOverwritePanel, mrYes}}, mrCancel,
                    false},
        RefusalCase{"EmptyConfigurationYes", LoopProtocols::Tovan, 5, 1, false, {{kOverwritePanel, mrYes}}, mrYes,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// While the transfer runs no button closes the dialog and a close request is refused.
TEST_F(TransferTest, CloseIsRefusedWhileTheTransferRuns) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(1), 1, 6, 4, 1, 0);
  int tries = 0;
  bool stayedOpen = true;
  // On each of the first three 0x52 frames, the handler tries to close the dialog both ways while
  // the transfer is still running.
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [&](const SimulatedPanel::Frame& f) {
    if (f.command != 0x52 || tries >= 3) return;
    ++tries;
    transfer->close();
    transfer->reject();
    // Each try must leave the dialog visible and Abort disabled.
    stayedOpen = stayedOpen && transfer->isVisible() && !transfer->butAbort->isEnabled();
  });
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Upload();
  EXPECT_EQ(tries, 3);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  // The dialog still ends as Accepted, so neither close nor reject took effect mid-transfer.
  EXPECT_EQ(transfer->result(), QDialog::Accepted);
}

}  // namespace
