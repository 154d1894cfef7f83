// A receive: its requests and progress by panel software, refusals, what the replies
// change, bad replies, a failing handler and a silent panel.
#include "ConfigFile.h"
#include "DeviceCatalogue.h"
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "ReplyClock.h"
#include "TransferFixture.h"
#include "UsedPatterns.h"

namespace {

struct ReceiveCase {
  const char* name;
  int software;
  int lastOutputDriver;  // -1: the panel is not asked
  QStringList requests;
  int progress;
};
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

class ReceiveSequence : public TransferTest, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveSequence, RequestsProgressAndLog) {
  const ReceiveCase& c = GetParam();
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(c.software, 'B');
  panel.LastOutputDriver = c.lastOutputDriver;
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_EQ(panel.RequestSummary(), c.requests);
  EXPECT_EQ(transfer->ProgressBar->maximum(), c.progress);
  EXPECT_EQ(transfer->ProgressBar->value(), c.progress);
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(CurrentPanel->Settings.SoftwareVersion.Number, c.software);
  EXPECT_EQ(CurrentPanel->Settings.SoftwareVersion.Letter, 'B');
  const QString version = QStringLiteral("%1 B").arg(c.software);
  EXPECT_EQ(LogLines(), QStringList({"1 Local connection started",
                                     "40 SOFT:" + version + " PROT:Apollo LOOPS:1 ZONES:200",
                                     "60 Download Complete.", "0 Ended local connection"}));
}

const QStringList kAfterOutputs{"20", "52d*252", "20", "50d*120", "20", "4Cd*200", "20"};

INSTANTIATE_TEST_SUITE_P(
    Software, ReceiveSequence,
    ::testing::Values(
        ReceiveCase{"Software813", 813, -1, QStringList{"2C", "20", "4Ed*400"} + kAfterOutputs + QStringList{"54d*20", "20"},
                    252 + 200 + 20 + 520},
        ReceiveCase{"Software825", 825, -1,
                    QStringList{"2C", "66d", "20", "4Ed*400"} + kAfterOutputs + QStringList{"54d*20", "20"},
                    252 + 200 + 20 + 520},
        ReceiveCase{"Software826LastDriver250", 826, 250,
                    QStringList{"2C", "66d", "20", "4Ed*251"} + kAfterOutputs + QStringList{"54d*20", "20"},
                    252 + 200 + 20 + 520 - 150},
        ReceiveCase{"Software834", 834, 9,
                    QStringList{"2C", "66d", "20", "4Ed*10"} + kAfterOutputs + QStringList{"54d*60", "20"},
                    252 + 200 + 60 + 520 - 391}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering No to either question of a receive changes nothing and logs nothing.
struct ReceiveRefusalCase {
  const char* name;
  quint8 panelProtocol;
  QList<QPair<QString, int>> messages;
};
void PrintTo(const ReceiveRefusalCase& c, std::ostream* os) { *os << c.name; }
class ReceiveRefusal : public TransferTest, public ::testing::WithParamInterface<ReceiveRefusalCase> {};

TEST_P(ReceiveRefusal, NothingIsChangedOrLoggedAfterNo) {
  const ReceiveRefusalCase& c = GetParam();
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  p.Settings.ProjectName = "Mine";
  p.Settings.SoftwareVersion.Number = 700;
  *p.Zones.Item(3) = "Kept";
  panel.Protocol = c.panelProtocol;
  panel.Name = "Theirs";
  const auto before = ClonePanel(p);
  for (const auto& [text, answer] : c.messages) MessageScript::Current().Expect(text, answer);
  mismatch->Add(1, 1);
  Download();
  EXPECT_TRUE(robot.refused);
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C", "66d"}));
  EXPECT_EQ(PanelDiff(*before, p), QStringList());
  EXPECT_EQ(mismatch->Lines().size(), 1);
  EXPECT_EQ(LogLines(), QStringList()) << "a refusal logs nothing";
  EXPECT_FALSE(comms->Port->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ReceiveRefusal,
    ::testing::Values(ReceiveRefusalCase{"NotOverwritten", 0, {{kOverwritePC, mrNo}}},
                      ReceiveRefusalCase{"OtherProtocolNo", 2, {{kOverwritePC, mrYes}, {kReceiveOtherProtocol, mrNo}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A panel of another variant of the same protocol, confirmed: the whole configuration
// is received, devices and their settings included.
TEST_F(TransferTest, ReceiveFromAnotherVariantTakesEverything) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Tovan);
  panel.Variant = LoopProtocols::Brennic.Variant;
  panel.SetSoftware(825);
  TPointRecord theirs;
  theirs.Loop = 1; theirs.Address = 5; theirs.Zone = 12; theirs.BaseType = 8; theirs.RawType = 3;
  theirs.Flags = 1; theirs.PointCount = 1; theirs.Actions[0] = 7; theirs.Event = 0x0203;
  panel.Points[{1, 5}] = theirs.Encode();
  panel.ZoneTexts[12] = QByteArray("Stairs").leftJustified(20, ' ');
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kReceiveOtherProtocol, mrYes);
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_FALSE(transfer->Session()->DevicesOnly);
  const int addresses = p.Loops.Item(1)->Slots.Count() + 126;
  EXPECT_EQ(panel.RequestSummary(),
            QStringList({"2C", "66d", "20", "4Ed*400", "20", QStringLiteral("52d*%1").arg(addresses), "20", "50d*120",
                         "20", "4Cd*200", "20", "54d*20", "20"}));
  const TAddressSlot* s = p.Loops.Item(1)->Item(5);
  EXPECT_EQ(s->BaseType, 8);
  EXPECT_EQ(s->RawType, 3);
  EXPECT_EQ(s->Zone, 12);
  EXPECT_EQ(s->Event, 0x0203);
  ASSERT_EQ(s->InputPoints.Count(), 1);
  EXPECT_EQ(s->InputPoints.Item(1)->Action, 7);
  EXPECT_EQ(*p.Zones.Item(12), "Stairs");
  // The configuration keeps its own protocol and variant.
  EXPECT_EQ(p.Loops.Variant, LoopProtocols::Tovan.Variant);
}

// A panel of another protocol, confirmed: only zones, descriptions and zone texts change.
TEST_F(TransferTest, ReceiveFromAnotherProtocolTakesOnlyZonesAndTexts) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  TAddressSlot* mine = PlaceDevice(*p.Loops.Item(1), 5, 6, 4, 1, 0);
  mine->Event = 9;
  *p.Zones.Item(3) = "Mine";
  panel.Protocol = 2;  // Hochiki
  panel.SetSoftware(813);
  // What the Hochiki panel holds at loop 1 address 5 and in zone 3.
  TPointRecord theirs;
  theirs.Loop = 1; theirs.Address = 5; theirs.Zone = 77; theirs.BaseType = 18; theirs.RawType = 3;
  theirs.Flags = 1; theirs.PointCount = 1; theirs.Description = "Their text";
  panel.Points[{1, 5}] = theirs.Encode();
  panel.ZoneTexts[3] = QByteArray("Theirs").leftJustified(20, ' ');
  const auto before = ClonePanel(p);
  // Pattern 7 is listed in the ringing-pattern editor without settings of its own; the
  // patterns are not read, so the list stays.
  UsedPatterns = {7};
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kReceiveOtherProtocol, mrYes);
  Download();
  EXPECT_EQ(UsedPatterns, TUsedPatterns({7}));
  UsedPatterns.clear();
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C", "20", "52d*252", "20", "4Cd*200", "20"}));
  EXPECT_EQ(transfer->ProgressBar->maximum(), 252 + 200);
  EXPECT_EQ(PanelDiff(*before, p), QStringList({"settings SoftwareVersion.Number: 0 -> 813",
                                                "settings SoftwareVersion.Letter: 0 -> 65",
                                                "loop 1 address 5 Description: '' -> 'Their text'",
                                                "loop 1 address 5 Zone: 1 -> 77", "zone 3 text: 'Mine' -> 'Theirs'"}));
}

// An address the panel reports empty empties the slot; with the text box cleared the
// texts stay.
TEST_F(TransferTest, EmptyAddressEmptiesTheSlotAndTextsCanBeKept) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  TAddressSlot* s = PlaceDevice(*p.Loops.Item(1), 5, 9, 7, 2, 3);
  s->Description = "Old relay";
  *p.Zones.Item(4) = "Old zone";
  panel.ZoneTexts[4] = QByteArray(20, 'x');
  // The engineer clears the box once the panel has answered.
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [this](const SimulatedPanel::Frame& f) {
    if (f.command == 0x66) transfer->cbxText->setChecked(false);
  });
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Download();
  EXPECT_EQ(s->BaseType, 0);
  EXPECT_EQ(s->DBRef, 0u);
  EXPECT_EQ(s->InputPoints.Count(), 0);
  EXPECT_EQ(s->OutputPoints.Count(), 0);
  EXPECT_EQ(s->Description, "Old relay");
  EXPECT_EQ(*p.Zones.Item(4), "Old zone");
}

// Panel software below 834 reports a call point's "Zone Fire" as the action the receive
// takes as "Confirmed Fire": the end of the receive names those call points, and only those.
struct CallPointCase {
  const char* name;
  int software;
  const char* told;  // empty: nothing is said
};
void PrintTo(const CallPointCase& c, std::ostream* os) { *os << c.name; }
class CallPointAction : public TransferTest, public ::testing::WithParamInterface<CallPointCase> {};

TEST_P(CallPointAction, TakenAsConfirmedFireIsNamed) {
  const CallPointCase& c = GetParam();
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(c.software);
  const std::pair<int, quint8> callPoints[] = {{4, 2}, {7, 3}, {9, 2}};  // address, action reported
  for (const auto& [address, action] : callPoints) {
    TPointRecord r;
    r.Loop = 1; r.Address = quint8(address); r.BaseType = 8; r.RawType = 5; r.Flags = 1; r.PointCount = 1;
    r.Actions[0] = action;
    panel.Points[{1, address}] = r.Encode();
  }
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  if (*c.told) MessageScript::Current().Expect(QString::fromLatin1(c.told), mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  const quint8 zoneFire = c.software < 834 ? 9 : 2;
  EXPECT_EQ(p.Loops.Item(1)->Item(4)->InputPoints.Item(1)->Action, zoneFire);
  EXPECT_EQ(p.Loops.Item(1)->Item(7)->InputPoints.Item(1)->Action, 3);
  EXPECT_EQ(p.Loops.Item(1)->Item(9)->InputPoints.Item(1)->Action, zoneFire);
}

INSTANTIATE_TEST_SUITE_P(
    Software, CallPointAction,
    ::testing::Values(CallPointCase{"Software833", 833,
                                    "The panel's software (below 834) reports a call point's input action "
                                    "\"Zone Fire\" as the one for \"Confirmed Fire\", so these call points were "
                                    "received with \"Confirmed Fire\":\n\nloop 1, address 4\nloop 1, address 9\n"},
                      CallPointCase{"Software834", 834, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the panel reports and the configuration cannot hold is made consistent before
// it reaches the configuration, and the end of the receive names each change.
TEST_F(TransferTest, ReceivedValuesMadeConsistentAreNamed) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(834);
  struct Reported {
    int address;
    quint8 base, raw, zone, action;
  };
  // An optical sensor with "Security", one with "Confirmed Fire", a heat sensor with
  // "<no action>", one with "Zone Fire".
  for (const Reported& d :
       {Reported{2, 6, 4, 3, 5}, Reported{3, 6, 4, 3, 9}, Reported{5, 7, 5, 4, 0}, Reported{6, 7, 5, 4, 2}}) {
    TPointRecord r;
    r.Loop = 1; r.Address = quint8(d.address); r.BaseType = d.base; r.RawType = d.raw; r.Flags = 1;
    r.PointCount = 1; r.Zone = d.zone;
    r.Actions[0] = d.action;
    panel.Points[{1, d.address}] = r.Encode();
  }
  const QString told = QStringLiteral(
      "These settings received from the panel were changed to values the configuration accepts:\n\n"
      "loop 1, address 2, input 1: action \"Security\" became \"Zone Fire\"\n"
      "loop 1, address 5, input 1: action \"<no action>\" became \"Zone Fire\"\n");
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(told, mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(p.Loops.Item(1)->Item(2)->InputPoints.Item(1)->Action, 2);
  EXPECT_EQ(p.Loops.Item(1)->Item(3)->InputPoints.Item(1)->Action, 9);
  EXPECT_EQ(p.Loops.Item(1)->Item(5)->InputPoints.Item(1)->Action, 2);
  EXPECT_EQ(p.Loops.Item(1)->Item(6)->InputPoints.Item(1)->Action, 2);
}

// Replies whose numbers are out of range are ignored entry by entry; the receive ends.
TEST_F(TransferTest, OutOfRangeReplyFieldsAreIgnored) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(834);
  QSet<int> namedAnother;  // addresses whose first answer named another record
  panel.SetHandler(0x52, [&](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
    QByteArray r = panel.ReadPoint(quint8(f.data[1]), quint8(f.data[2]));
    const int address = quint8(f.data[1]) == 1 ? quint8(f.data[2]) : 0;
    // Records for no address of the receive, in answer to the first copy: not the
    // record asked, so the resend brings it.
    const bool first = (address == 10 || address == 11) && !namedAnother.contains(address);
    if (first) namedAnother.insert(address);
    if (address == 10 && first) r[2] = char(200);  // an address the loop does not have
    if (address == 11 && first) r[1] = 0;          // no loop
    if (address == 12) { r[5] = 6; r[4] = 0; r[8] = 2; }  // a sensor in zone 0
    if (address == 13) { r[5] = 3; r[7] = 0x09; r[3] = char(255); }  // expanded, 255 points
    return r;
  });
  panel.SetHandler(0x4E, [](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
    const int n = quint8(f.data[1]) | (quint8(f.data[2]) << 8);
    if (n == 0) return QByteArray("d\xFF\xFF", 3);  // an impossible last output driver
    QByteArray r(13, '\0');
    r[1] = char(n & 0xFF);
    r[2] = char(n >> 8);
    r[4] = char(n == 1 ? 9 : 1);     // loop 9
    r[5] = char(n == 2 ? 200 : 1);   // address 200
    r[6] = char(n == 3 ? 0 : 2);
    r[7] = char(n <= 3 ? 0xC1 : 0x81);
    r[3] = char(250);                // pattern 250
    return r;
  });
  panel.SetHandler(0x50, [](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
    QByteArray r = QByteArray("d") + f.data.mid(1, 2) + char(3);
    r += QByteArray("\x00\x01\x05\x00\x00", 5);  // pattern 0
    r += QByteArray("\x02\x00\xC9\x00\x00", 5);  // zones 0 and 201
    r += QByteArray("\x02\x01\x05\x09\x00", 5);  // mode 9
    return r;
  });
  panel.SetHandler(0x4C, [](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
    return QByteArray("d") + char(quint8(f.data[1]) == 1 ? 0 : 250) + QByteArray(20, 'z');
  });
  const auto before = ClonePanel(p);
  // No zone text came for any zone of the receive, and the engineer hears of it.
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QStringLiteral("Some of the panel's replies could not be read, and the receive went on without them. "
                             "These were not received:\n\n200 zone texts, zones 1 to 200\n\n"
                             "The configuration received is not complete: receive it again "
                             "before it is saved or sent to a panel."),
              mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Incomplete");
  EXPECT_EQ(namedAnother.size(), 2);
  // The records for no address changed nothing; the devices are a sensor at address 12
  // (zone 0 read as 1) and an expanded device at 13 (its 255 points read as one input).
  EXPECT_EQ(PanelDiff(*before, p),
            QStringList({"settings SoftwareVersion.Number: 0 -> 834", "settings SoftwareVersion.Letter: 0 -> 65",
                         "loop 1 address 12 DBRef base type: 0 -> 6", "loop 1 address 12 BaseType: 0 -> 6",
                         "loop 1 address 12 input count: 0 -> 1", "loop 1 address 13 DBRef base type: 0 -> 3",
                         "loop 1 address 13 BaseType: 0 -> 3", "loop 1 address 13 Expanded: 0 -> 1",
                         "loop 1 address 13 input count: 0 -> 1"}));
  EXPECT_EQ(p.Loops.Item(1)->Item(12)->Zone, 1);
  EXPECT_EQ(p.Loops.Item(1)->Item(13)->InputPoints.Count(), 1);
  for (int n = 1; n <= p.RingingPatterns.Count(); ++n) EXPECT_EQ(p.RingingPatterns.Item(n)->Count(), 0) << n;
}

// An error inside a reply handler stops the transfer with a message and leaves Close;
// the port is closed and a receive leaves the model as it was.
TEST_F(TransferTest, HandlerErrorStopsTheTransferAndAllowsClose) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(813);
  TPointRecord io;
  // An I/O unit whose point count does not tell its inputs: the catalogue is read for them.
  io.Loop = 1; io.Address = 7; io.BaseType = 3; io.RawType = 12; io.Flags = 1; io.PointCount = 0;
  panel.Points[{1, 7}] = io.Encode();
  transfer->DeviceInputCount = [](quint32) -> int { throw std::runtime_error("The device catalogue cannot be read."); };
  const auto before = ClonePanel(p);
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QString::fromLatin1(TransferStoppedText) + "The device catalogue cannot be read.\n\n" + kPartlyReceived,
              mrOk);
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_EQ(transfer->lblProgress->text(), "Transfer stopped");
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(PanelDiff(*before, p), QStringList());
  EXPECT_EQ(panel.CountRequests(0x52, 'd'), 126 + 7);  // nothing after the failing reply
}

struct SilentCase {
  const char* name;
  quint8 direction;
  quint8 command;  // the request after which the panel falls silent
  int after;       // requests of that command answered first
  const char* told;  // what the end says
};
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }
class SilentPanel : public TransferTest, public ::testing::WithParamInterface<SilentCase> {};

// The panel falls silent mid-transfer: resends until the 20th timeout asks the engineer;
// Abort ends the dialog, closes the port and leaves a received model as it was.
TEST_P(SilentPanel, AbortAtThePromptEndsTheDialog) {
  const SilentCase& c = GetParam();
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(1), 3, 6, 4, 1, 0)->Description = "Before";
  panel.SetSoftware(834);
  TPointRecord theirs;
  theirs.Loop = 1; theirs.Address = 3; theirs.BaseType = 8; theirs.RawType = 2; theirs.Flags = 1;
  theirs.PointCount = 1; theirs.Description = "After"; theirs.Zone = 5;
  panel.Points[{1, 3}] = theirs.Encode();
  // The replies keep their time until the panel falls silent; then the timeout is short.
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);
  int seen = 0;
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [&](const SimulatedPanel::Frame& f) {
    if (f.command != c.command || ++seen != c.after + 1) return;
    panel.SetFailure(SimulatedPanel::Failure::Silent);
    comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  });
  const auto before = ClonePanel(p);
  MessageScript::Current()
      .Expect(c.direction == TTransferSession::TO_PC ? kOverwritePC : kOverwritePanel, mrYes)
      .Expect("Panel not responding.", mrAbort)
      .Expect(QString::fromLatin1(c.told), mrOk);
  const int result = c.direction == TTransferSession::TO_PC ? Download() : (Upload(), transfer->result());
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(transfer->isVisible());
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(seen, c.after + 20);  // the silent request went out 20 times
  if (c.direction == TTransferSession::TO_PC) {
    EXPECT_EQ(PanelDiff(*before, p), QStringList());
  }
  EXPECT_FALSE(LogLines().join(' ').contains("Complete"));
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, SilentPanel,
    ::testing::Values(SilentCase{"ReceiveDuringPointRecords", TTransferSession::TO_PC, 0x52, 140,
                                 "The configuration was only partly received, and the configuration on the PC "
                                 "has been left as it was."},
                      SilentCase{"SendDuringPointRecords", TTransferSession::TO_PANEL, 0x52, 40,
                                 "The configuration was only partly sent: it stopped while the devices were being "
                                 "written.\n\nThe panel now holds the new general settings and the new devices up to "
                                 "peripheral loop address 40. The panel still holds its old devices after peripheral "
                                 "loop address 40, output settings, ringing patterns, zone texts and event logic."
                                 "\n\nSend the configuration again once the panel answers."}),
    [](const auto& info) { return std::string(info.param.name); });

// A silent panel before the start: the prompt comes while searching; Abort ends.
TEST_F(TransferTest, SilentPanelWhileSearching) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  MessageScript::Current().Expect("Panel not responding.", mrRetry).Expect("Panel not responding.", mrAbort);
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_EQ(panel.ReceivedCount(0x2C), 40);
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(transfer->lblCentre->text(), "Searching for Panel...");
}

}  // namespace

namespace {

// A point-record reply may give a device more inputs than a configuration file can
// hold (a record is at most 254 bytes: 53 inputs with a full description). The receive
// keeps the device with 53 inputs and says so, so that what was received can be saved.
struct InputCountCase {
  const char* name;
  int pointCount;  // offset 3 of the panel's record
  int inputs;      // the device's inputs after the receive
  bool told;       // the engineer is told
};
void PrintTo(const InputCountCase& c, std::ostream* os) { *os << c.name; }

class ReceivedInputCount : public TransferTest, public ::testing::WithParamInterface<InputCountCase> {};

TEST_P(ReceivedInputCount, IsLimitedToWhatAFileHolds) {
  const InputCountCase& c = GetParam();
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  QByteArray record(49, '\0');
  record[0] = 'U';
  record[1] = 1;
  record[2] = 5;
  record[3] = char(c.pointCount);
  record[4] = 1;   // zone
  record[5] = 8;   // manual call point
  record[6] = 1;
  record[7] = 0x01;
  record.replace(29, 20, QByteArray("Call point 5 stair B").leftJustified(20, ' '));
  panel.Points[{1, 5}] = record;
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  if (c.told)
    MessageScript::Current().Expect(
        QStringLiteral("The panel reported more inputs than a configuration file can hold for:\n\n"
                       "the device at loop 1, address 5 (%1 inputs)\n\n"
                       "Each was received with 53 inputs, the most a configuration file can hold.")
            .arg(c.pointCount),
        mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  const TAddressSlot* s = CurrentPanel->Loops.Item(1)->Item(5);
  EXPECT_EQ(s->BaseType, 8);
  EXPECT_EQ(s->InputPoints.Count(), c.inputs);
  const TWrittenFile file = WriteConfigBytes(*CurrentPanel, TFileProtocol{0, 0, "Apollo"});
  EXPECT_EQ(file.Error, QString());
  // And the file reads back with the same device.
  const TListDeviceCatalogue catalogue({{s->DBRef, 0, {}}});
  const TReadFile back = ReadConfigBytes(file.Bytes, &catalogue, 1);
  ASSERT_EQ(back.Error, QString());
  EXPECT_EQ(back.Model.Panel->Loops.Item(1)->Item(5)->InputPoints.Count(), c.inputs);
}
INSTANTIATE_TEST_SUITE_P(Receive, ReceivedInputCount,
                         ::testing::Values(InputCountCase{"Eight", 8, 8, false},
                                           InputCountCase{"AsManyAsAFileHolds", 53, 53, false},
                                           InputCountCase{"OneTooMany", 54, 53, true},
                                           InputCountCase{"Count0x80", 0x80, 53, true},
                                           InputCountCase{"Count255", 255, 53, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A point-record reply that names another address than the one asked for (a panel
// answering late, or a line that mixed two replies) is not written anywhere: the
// address already read keeps what the panel said for it, and the address asked for is
// read from the answer to its resend.
TEST_F(TransferTest, PointRecordForAnotherAddressIsNotTaken) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  bool namedAnother = false;
  panel.SetHandler(0x52, [&](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
    const int loop = quint8(f.data[1]), address = quint8(f.data[2]);
    if (loop != 1 || address != 5 || namedAnother) return panel.ReadPoint(loop, address);
    namedAnother = true;
    // Asked for address 5, the panel sends a manual call point at address 3.
    QByteArray r(49, '\0');
    r[0] = 'd';
    r[1] = 1;
    r[2] = 3;
    r[3] = 1;
    r[4] = 1;
    r[5] = 8;
    r[6] = 1;
    r[7] = 0x01;
    return r;
  });
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_TRUE(namedAnother);
  EXPECT_EQ(p.Loops.Item(1)->Item(3)->BaseType, 0);
  EXPECT_EQ(p.Loops.Item(1)->Item(3)->InputPoints.Count(), 0);
}

}  // namespace
