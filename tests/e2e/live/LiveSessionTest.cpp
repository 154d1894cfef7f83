// The live display's poll without its window, against the simulated live panel.
#include "LiveFixture.h"

#include "WaitFor.h"

namespace {
using P = SimulatedLivePanel;
constexpr quint8 kInfo = P::cmdInfo, kLCD = P::cmdDisplay, kState = P::cmdDeviceState,
                 kName = P::cmdNameService, kKey = P::cmdKey, kLog = P::cmdLogEntry;

struct OpeningCase {
  const char* name;
  QByteArray version;
  quint8 protocol;
  quint8 loops;
  bool peripheralDevice;
  QList<quint8> frames;     // the first frames of an opening
  QList<QByteArray> stateRequests;  // the data of the presence run's requests
  quint8 statePeriod;
  bool longPrompt;
};
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

const OpeningCase kOpenings[] = {
    {"OldSoftwareNoName", "780 A", 5, 2, false, {kInfo, kState, kState, kState, kLCD},
     {QByteArray::fromHex("06017e05"), QByteArray::fromHex("0101c805"), QByteArray::fromHex("0201c805")}, 5, false},
    {"From814NameFirst", "814 A", 5, 1, false, {kInfo, kName, kState, kState, kLCD},
     {QByteArray::fromHex("06017e05"), QByteArray::fromHex("0101c805")}, 5, false},
    {"HochikiSlowerStates", "834 A", 2, 1, true, {kInfo, kName, kState, kState, kLCD},
     {QByteArray::fromHex("06017e05"), QByteArray::fromHex("01017f05")}, 12, true},
    {"LoopCountOverFiveClamped", "834 A", 5, 9, false,
     {kInfo, kName, kState, kState, kState, kState, kState, kState, kLCD},
     {QByteArray::fromHex("06017e05"), QByteArray::fromHex("0101c805"), QByteArray::fromHex("0201c805"),
      QByteArray::fromHex("0301c805"), QByteArray::fromHex("0401c805"), QByteArray::fromHex("0501c805")}, 5, false},
};

class Opening : public LiveSessionTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(Opening, SendsInformationNameAndPresenceRunThenPolls) {
  const OpeningCase& c = GetParam();
  panel.Version = c.version;
  panel.Protocol = c.protocol;
  panel.Loops = c.loops;
  if (c.peripheralDevice) panel.SetDevice(0, 3);
  Open();
  ASSERT_TRUE(DisplayPolls(3));
  EXPECT_EQ(Commands(panel).mid(0, c.frames.size()), c.frames);
  QList<QByteArray> states;
  for (const auto& f : panel.Received())
    if (f.command == kState) states << f.data;
  EXPECT_EQ(states, c.stateRequests);
  EXPECT_EQ(session->StatePeriod, c.statePeriod);
  EXPECT_EQ(longPrompt, c.longPrompt);
  EXPECT_LE(session->LoopCount, 5);
  EXPECT_EQ(session->SoftVersionText, c.version);
  // A quiet panel gets no more device-state requests after the presence run.
  ASSERT_TRUE(DisplayPolls(c.statePeriod + 2));
  EXPECT_EQ(panel.ReceivedCount(kState), c.stateRequests.size());
  EXPECT_EQ(LogLines().mid(0, 2),
            (QStringList{"1 Local connection started",
                         QStringLiteral("70 SOFT:%1 PROT:%2 LOOPS:%3 ZONES:200")
                             .arg(QString::fromLatin1(c.version), c.protocol == 2 ? "Hochiki" : "Tovan")
                             .arg(c.loops)}));
}
INSTANTIATE_TEST_SUITE_P(Live, Opening, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

// An information reply of 16 bytes is no answer: the link manager resends the request
// at each timeout, and the display does not start on it.
TEST_F(LiveSessionTest, ShortInformationReplyIsResentAsIfNoneCame) {
  panel.ShortReply[kInfo] = 16;
  mgr.SetRxTimeout(kTimeoutUnderTestMs);  // no reply that could be taken comes
  mgr.SetRxRetries(2);
  int timeouts = 0;
  mgr.OnRxTimeout = [&](QObject*, bool&) { ++timeouts; };
  Open();
  ASSERT_TRUE(WaitForState([&] { return timeouts == 1; }));
  EXPECT_EQ(Commands(panel), (QList<quint8>{kInfo, kInfo, kInfo}));
  EXPECT_FALSE(session->TreeBuilt);
  EXPECT_EQ(session->SoftVersionText, "Not Available");
}

TEST_F(LiveSessionTest, DisplayLinesAndLightsFollowThePanel) {
  panel.Line1 = "FIRE ZONE 3";
  panel.Status = 0x01 | 0x04 | 0x10 | 0x20 | 0x80;  // ack, disablement, fault, bit 5, delay
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  ASSERT_TRUE(WaitForState([&] { return !line1.text.isEmpty(); }));
  EXPECT_EQ(line1.text, QByteArray("FIRE ZONE 3").leftJustified(40, ' '));
  EXPECT_EQ(line2.text.size(), 40);
  EXPECT_EQ(front.StatusBits, panel.Status);
  const bool expected[8] = {true, false, true, false, true, false, false, true};
  for (int bit = 0; bit < 8; ++bit)
    if (bit != 5) {
      EXPECT_EQ(lights[bit].lit, expected[bit]) << "bit " << bit;
    }
  // A short display reply leaves lines and lights alone and the poll goes on.
  panel.ShortReply[kLCD] = 88;
  panel.Status = 0;
  const int polls = panel.ReceivedCount(kLCD);
  ASSERT_TRUE(DisplayPolls(2));
  EXPECT_GT(panel.ReceivedCount(kLCD), polls);
  EXPECT_TRUE(lights[0].lit);
}

TEST_F(LiveSessionTest, FireLightFlashesAndStopsWhenFireClears) {
  session->FireFlashTimer.setInterval(20);
  panel.Status = 0x08;
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  ASSERT_TRUE(WaitForState([&] { return lights[3].changes >= 3; }));
  panel.Status = 0;
  ASSERT_TRUE(WaitForState([&] { return !session->FireFlashTimer.isActive(); }));
  EXPECT_FALSE(lights[3].lit);
}

// Device images from the state bits: fire wins over fault and disabled; a clear
// indicator puts its devices back to normal.
TEST_F(LiveSessionTest, TreeImagesFollowStateBitsAndFireIsNeverOverwritten) {
  panel.Loops = 1;
  for (int a : {1, 2, 3, 8}) panel.SetDevice(1, a);
  panel.SetDevice(0, 5);
  panel.SetState(P::Fire, 1, 2);
  panel.SetState(P::Fault, 1, 2);
  panel.SetState(P::Fault, 1, 3);
  panel.SetState(P::Disabled, 1, 8);
  panel.SetState(P::Disabled, 1, 2);
  panel.Status = 0x08 | 0x10 | 0x04;
  Open();
  ASSERT_TRUE(WaitForState([&] { return session->Nodes[1][8] == TLiveSession::imgDisabled; }));
  EXPECT_EQ(session->Nodes[1][1], TLiveSession::imgNormal);
  EXPECT_EQ(session->Nodes[1][2], TLiveSession::imgFire);
  EXPECT_EQ(session->Nodes[1][3], TLiveSession::imgFault);
  EXPECT_EQ(session->Nodes[0][5], TLiveSession::imgNormal);
  EXPECT_EQ(session->Nodes[1][4], TLiveSession::NO_NODE);
  EXPECT_EQ(session->LastDeviceNumber(1), 8);
  // The state requests ask up to the group's last device.
  bool sawFireRun = false;
  for (const auto& f : panel.Received())
    if (f.command == kState && f.data == QByteArray::fromHex("01010801")) sawFireRun = true;
  EXPECT_TRUE(sawFireRun);
  // The indicators clear: every device returns to normal.
  panel.Status = 0;
  ASSERT_TRUE(WaitForState([&] { return session->Nodes[1][2] == TLiveSession::imgNormal; }));
  for (int a : {1, 3, 8}) EXPECT_EQ(session->Nodes[1][a], TLiveSession::imgNormal) << a;
}

TEST_F(LiveSessionTest, PackedBitsBeyondAddress200AreIgnored) {
  session->Open(Local());  // not opened on the wire: single steps only
  session->TreeBuilt = true;
  session->LoopCount = 1;
  session->StateGroup = 1;
  session->StatePhase = 0;
  session->ApplyStatusLeds(0);
  // 30 bytes of all-ones cover addresses 1 to 210.
  QByteArray reply(6, '\0');
  reply += QByteArray(30, char(0x7F));
  session->DevStatePacket->OnRxReply(nullptr, [&] {
    TTovanPacketFrame f;
    f.SetData(reply);
    return f;
  }());
  EXPECT_EQ(session->LastDeviceNumber(1), 200);
  EXPECT_EQ(session->Nodes[1][200], TLiveSession::imgNormal);
  // A fault reply that covers only addresses 1 to 7 leaves the others as they are.
  session->StateGroup = 1;
  session->StatePhase = 2;
  TTovanPacketFrame fault;
  fault.SetData(QByteArray(6, '\0') + QByteArray(1, char(0x01)));
  session->DevStatePacket->OnRxReply(nullptr, fault);
  EXPECT_EQ(session->Nodes[1][1], TLiveSession::imgFault);
  EXPECT_EQ(session->Nodes[1][2], TLiveSession::imgNormal);
  EXPECT_EQ(session->Nodes[1][150], TLiveSession::imgNormal);
}

TEST_F(LiveSessionTest, KeysGoOutInOrderOnePerTick) {
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  front.QueueKey(3);
  front.ReleaseKey(FaciaKey::Enter);
  front.FlipShift();
  front.ReleaseKey(7);  // shifted
  ASSERT_TRUE(WaitForState([&] { return panel.KeysReceived.size() == 3; }));
  EXPECT_EQ(panel.KeysReceived, (QList<quint8>{3, 15, 85}));
  // One key per tick: a display or key request between them, never two at once.
  EXPECT_FALSE(front.HasQueuedCommand());
}

TEST_F(LiveSessionTest, AKeyDoesNotWaitOutThePollPeriod) {
  // A period no test outlasts: a key that waited for it would come after the next poll.
  session->UpdateTimer.setInterval(600000);
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  ASSERT_TRUE(WaitForState([&] { return session->UpdateTimer.isActive(); }));
  const int pollsBefore = panel.ReceivedCount(kLCD);
  front.ReleaseKey(4);
  front.ReleaseKey(6);  // waits for the first one's answer, then goes at once too
  ASSERT_TRUE(WaitForState([&] { return panel.KeysReceived.size() == 2; }));
  EXPECT_EQ(panel.ReceivedCount(kLCD), pollsBefore) << "the keys waited for the next poll";
  EXPECT_EQ(panel.KeysReceived, (QList<quint8>{4, 6}));
  // Then the display is polled again after the period, not at once.
  const int polls = panel.ReceivedCount(kLCD);
  QTest::qWait(200);
  EXPECT_EQ(panel.ReceivedCount(kLCD), polls);
}

TEST_F(LiveSessionTest, ControlKeysBroadcastTheirCodesAndAreLogged) {
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  EXPECT_EQ(front.ControlKey(FaciaKey::Mute), 0);
  EXPECT_EQ(front.ControlKey(FaciaKey::Accept), 0);
  EXPECT_EQ(front.ControlKey(FaciaKey::Reset), 0);
  EXPECT_EQ(front.ControlKey(FaciaKey::Silence), 0);  // not silenced: silence
  ASSERT_TRUE(WaitForState([&] { return panel.ControlsReceived.size() == 4; }));
  panel.Status = 0x02;  // silenced
  ASSERT_TRUE(DisplayPolls(2));
  EXPECT_EQ(front.ControlKey(FaciaKey::Silence), 0);  // silenced: resound
  ASSERT_TRUE(WaitForState([&] { return panel.ControlsReceived.size() == 5; }));
  EXPECT_EQ(panel.ControlsReceived, (QList<quint8>{2, 2, 6, 5, 9}));
  ASSERT_TRUE(DisplayPolls(1));
  const QStringList log = LogLines().mid(2);
  EXPECT_EQ(log, (QStringList{"48 Mute/Accept performed", "48 Mute/Accept performed", "47 Reset performed",
                              "50 Silence performed", "51 Resound performed"}));
}

TEST_F(LiveSessionTest, EnableAndDisableFromTheTreeAreBroadcastLoggedAndFollowedByAStateRun) {
  panel.Loops = 1;
  panel.SetDevice(1, 4);
  panel.SetDevice(0, 9);
  panel.SetDevice(1, 5);
  panel.SetState(P::Disabled, 1, 5);
  panel.Status = 0x04;  // a disablement is already indicated
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  panel.ClearRecords();
  session->ToggleDevice(1, 4);
  ASSERT_TRUE(WaitForState([&] { return session->Nodes[1][4] == TLiveSession::imgDisabled; }));
  // The broadcast, then at once a device-state tick (the panel now shows a disablement).
  const QList<quint8> frames = Commands(panel);
  const int ed = frames.indexOf(quint8(0x07));
  ASSERT_GE(ed, 0);
  EXPECT_EQ(frames.value(ed + 1), kState);
  ASSERT_FALSE(panel.EnableDisableReceived.isEmpty());
  EXPECT_EQ(panel.EnableDisableReceived[0].what, 'd');
  EXPECT_EQ(panel.EnableDisableReceived[0].loop, 1);
  EXPECT_EQ(panel.EnableDisableReceived[0].address, 4);
  for (const auto& f : panel.Received())
    if (f.command == 0x07) {
      EXPECT_EQ(f.data, QByteArray::fromHex("0000000000000000") + "d" + QByteArray::fromHex("0401010101" "0400"));
    }
  // Enabling again: a disabled device gets "e"; the peripheral loop is 6 on the wire.
  session->ToggleDevice(1, 4);
  session->ToggleDevice(0, 9);
  ASSERT_TRUE(WaitForState([&] { return panel.EnableDisableReceived.size() == 3; }));
  EXPECT_EQ(panel.EnableDisableReceived[1].what, 'e');
  EXPECT_EQ(panel.EnableDisableReceived[2].loop, 6);
  ASSERT_TRUE(DisplayPolls(1));
  EXPECT_EQ(LogLines().mid(2), (QStringList{"52 Disabling Loop: 1 Address: 4", "53 Enabling Loop: 1 Address: 4",
                                            "52 Disabling Loop: 6 Address: 9"}));
}

// ---- Recent events --------------------------------------------------------------------

class RecentEvents : public LiveSessionTest {
 protected:
  void OpenOnPage() {
    Open();
    ASSERT_TRUE(DisplayPolls(1));
    session->SetRecentEventsPageActive(true);
  }
  bool Fetched(int requests) {
    return WaitForState([&] { return panel.ReceivedCount(kLog) >= requests; }) && DisplayPolls(1);
  }
};

TEST_F(RecentEvents, TenNewestNewestFirstThenOneRequestWhileNothingChanged) {
  for (quint16 n = 1; n <= 30; ++n) panel.AddLogEntry(n, 5, quint8(n), n % 2 ? 6 : 0, 7, 1, 615, 512);
  session->EventText = [](quint8 type, quint8 value) { return "T" + AnsiString::number(type) + "V" + AnsiString::number(value); };
  OpenOnPage();
  ASSERT_TRUE(Fetched(10));
  session->StatePeriod = 250;  // no device-state tick queues another fetch meanwhile
  ASSERT_EQ(session->RecentEvents.size(), 10);
  EXPECT_EQ(session->RecentEvents[0].EventNo, 30);
  EXPECT_EQ(session->RecentEvents[9].EventNo, 21);
  const TRecentEvent& r = session->RecentEvents[1];  // entry 29: loop 6
  EXPECT_EQ(r.Date, "05/12");
  EXPECT_EQ(r.Time, "10:15");
  EXPECT_EQ(r.Description, "T5V29");
  EXPECT_EQ(r.LoopText(), "PER");
  EXPECT_EQ(r.AddressText(), "7");
  const TRecentEvent& r0 = session->RecentEvents[0];  // entry 30: no device
  EXPECT_EQ(r0.LoopText(), "");
  EXPECT_EQ(r0.SubText(), "");
  // The next fetch on an unchanged log costs one request and keeps the rows.
  const int before = panel.ReceivedCount(kLog);
  session->SetRecentEventsPageActive(true);
  ASSERT_TRUE(Fetched(before + 1));
  ASSERT_TRUE(DisplayPolls(2));
  EXPECT_EQ(panel.ReceivedCount(kLog), before + 1);
  EXPECT_EQ(session->RecentEvents.size(), 10);
}

TEST_F(RecentEvents, FetchWrapsPastTheFirstEntryToTheEndOfTheLog) {
  for (quint16 n : {997, 998, 999, 1, 2, 3}) panel.AddLogEntry(n, 8, 0);
  OpenOnPage();
  ASSERT_TRUE(Fetched(7));
  QList<quint16> asked;
  for (const auto& f : panel.Received())
    if (f.command == kLog) asked << quint16((quint8(f.data[0]) << 8) | quint8(f.data[1]));
  // After entry 1 comes 999, not a second request for the newest.
  EXPECT_EQ(asked.mid(0, 7), (QList<quint16>{0, 2, 1, 999, 998, 997, 996}));
  QList<quint16> rows;
  for (const auto& r : session->RecentEvents) rows << r.EventNo;
  EXPECT_EQ(rows.mid(0, 6), (QList<quint16>{3, 2, 1, 999, 998, 997}));
}

TEST_F(RecentEvents, ShortReplyAddsNoRowAndKeepsTheList) {
  panel.AddLogEntry(5, 8, 0);
  OpenOnPage();
  ASSERT_TRUE(Fetched(2));
  const int rows = session->RecentEvents.size();
  ASSERT_GT(rows, 0);
  panel.AddLogEntry(6, 8, 0);
  panel.ShortReply[kLog] = 11;
  session->SetRecentEventsPageActive(true);
  const int before = panel.ReceivedCount(kLog);
  ASSERT_TRUE(Fetched(before + 1));
  EXPECT_EQ(session->RecentEvents.size(), rows);
  EXPECT_EQ(session->RecentEvents[0].EventNo, 5);
}

TEST_F(RecentEvents, OlderSoftwareNeverFetches) {
  panel.Version = "813 A";
  panel.AddLogEntry(5, 8, 0);
  OpenOnPage();
  ASSERT_TRUE(DisplayPolls(session->StatePeriod + 2));
  EXPECT_FALSE(session->RecentEventsAvailable);
  EXPECT_EQ(panel.ReceivedCount(kLog), 0);
}

// ---- Closing and inspection's pause ---------------------------------------------------

TEST_F(LiveSessionTest, ClosingStopsThePollAndLogsTheEnd) {
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  session->Close();
  const int frames = panel.ReceivedCount();
  QTest::qWait(60);
  EXPECT_EQ(panel.ReceivedCount(), frames);
  EXPECT_FALSE(mgr.Enabled());
  EXPECT_EQ(LogLines().mid(2), (QStringList{"90 Finished inspecting panel", "0 Ended local connection"}));
}

TEST_F(LiveSessionTest, ResumeWaitsUntilTheLinkIsFree) {
  Open();
  ASSERT_TRUE(DisplayPolls(1));
  session->SuspendPoll();
  ASSERT_TRUE(WaitForState([&] { return !mgr.Busy(); }));
  QTest::qWait(30);
  // Another request chain holds the link: the display does not poll meanwhile.
  panel.SilentFor.insert(P::cmdPoint);
  TTovanPacket other;
  other.SetID(P::cmdPoint);
  other.SetTo(1);
  mgr.Transmit(&other);
  ASSERT_TRUE(mgr.Busy());
  const int polls = panel.ReceivedCount(kLCD);
  session->ResumePoll();
  QTest::qWait(100);
  EXPECT_EQ(panel.ReceivedCount(kLCD), polls);
  // The outstanding request times out: the display polls again.
  ASSERT_TRUE(WaitFor([&] { return mgr.ReplyTimer()->isActive(); }));
  ASSERT_TRUE(EndReplyWait(mgr));
  ASSERT_TRUE(DisplayPolls(1));
}

TEST_F(LiveSessionTest, RemoteLinkSetsTheFrontsFlagsAndLogsNoLocalConnection) {
  TLiveConnection c = Local();
  c.Modem = true;
  c.InspectOnly = true;
  c.RemoteEvacuation = false;
  Open(c);
  ASSERT_TRUE(DisplayPolls(1));
  EXPECT_TRUE(front.RemoteConnection);
  EXPECT_FALSE(front.RemoteEvacuation);
  EXPECT_TRUE(LogLines().value(0).startsWith("70 SOFT:"));
}
}  // namespace
