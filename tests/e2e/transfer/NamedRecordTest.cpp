// Replies that name their record during a receive: a reply is stored only as the record
// it names, one for a record already received or not asked is dropped while the wait
// for the right one goes on, and a record that did not come is told with every address
// its loss changed.
#include "NotReceivedText.h"
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "ReplyClock.h"
#include "TransferFixture.h"
#include "WaitFor.h"

namespace {

using Frame = SimulatedPanel::Frame;

// A point record as the panel reads it: a device of one input at the address.
QByteArray DeviceRecord(int loop, int address, int base, int raw, int zone) {
  QByteArray r(49, '\0');
  r[0] = 'd';
  r[1] = char(loop);
  r[2] = char(address);
  r[3] = 1;
  r[4] = char(zone);
  r[5] = char(base);
  r[6] = char(raw);
  r[7] = 0x01;
  r.replace(29, 20, QByteArray(20, ' '));
  return r;
}

bool AsksPoint(const Frame& f, int loop, int address) {
  return f.command == 0x52 && f.data.size() == 3 && f.data[0] == 'd' && quint8(f.data[1]) == loop &&
         quint8(f.data[2]) == address;
}

// The receive into a new configuration, with the warnings the case expects.
class NamedRecordReceive : public TransferTest {
 protected:
  std::unique_ptr<TLYPanel> ReadNew(const QString& warning = QString()) {
    NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    return ReceiveAndTake(warning);
  }
};

// Asked for address 5, the panel first sends the record of address 3, already received,
// then the one asked: the first is dropped and the receive goes on in step.
TEST_F(NamedRecordReceive, ARecordAlreadyReceivedIsDroppedAndTheOneAskedTaken) {
  panel.SetSoftware(834);
  panel.SetHandler(0x52, [this](const Frame& f) -> std::optional<QByteArray> {
    const int loop = quint8(f.data[1]), address = quint8(f.data[2]);
    if (loop == 1 && address == 3) return DeviceRecord(1, 3, 8, 1, 3);
    if (loop != 1 || address != 5) return panel.ReadPoint(loop, address);
    panel.WriteRaw(SimulatedPanel::EncodeFrame(SimulatedPanel::REPLY_SOP, f.from, panel.Address(), 0x53,
                                               DeviceRecord(1, 3, 8, 1, 3)));
    return DeviceRecord(1, 5, 6, 4, 5);
  });
  const std::unique_ptr<TLYPanel> p = ReadNew();
  EXPECT_EQ(p->Loops.Item(1)->Item(3)->BaseType, 8);
  EXPECT_EQ(p->Loops.Item(1)->Item(3)->Zone, 3);
  EXPECT_EQ(p->Loops.Item(1)->Item(5)->BaseType, 6);
  EXPECT_EQ(p->Loops.Item(1)->Item(5)->Zone, 5);
  EXPECT_EQ(p->Loops.Item(1)->Item(6)->BaseType, 0);
  EXPECT_EQ(panel.CountRequests(0x52, 'd'), 126 + 126);  // nothing was asked for again
}

// A panel that only ever sends another address's record for the one asked is a panel
// that does not answer: asked again, then "Panel not responding.", and the configuration
// stays as it was.
TEST_F(NamedRecordReceive, ANeverAnsweredRecordEndsInPanelNotResponding) {
  constexpr int kPromptPeriod = 2;
  TLYPanel& model = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  model.Loops.Item(1)->Item(3)->Zone = 7;
  const auto before = ClonePanel(model);
  panel.SetSoftware(834);
  comms->PromptPeriod = kPromptPeriod;
  const UnansweredRequestClock clock(panel, *comms->Mgr);
  panel.SetHandler(0x52, [this](const Frame& f) -> std::optional<QByteArray> {
    if (!AsksPoint(f, 1, 5)) return panel.ReadPoint(quint8(f.data[1]), quint8(f.data[2]));
    // The record of address 3, and nothing for address 5: its wait ends now.
    QTimer::singleShot(0, &panel, [this, f] { emit panel.Unanswered(f); });
    return DeviceRecord(1, 3, 8, 1, 3);
  });
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  Download();
  EXPECT_FALSE(transfer->isVisible());
  int asked = 0;
  for (const Frame& f : panel.Received()) asked += AsksPoint(f, 1, 5) ? 1 : 0;
  EXPECT_EQ(asked, kPromptPeriod);
  EXPECT_EQ(PanelDiff(*before, *CurrentPanel), QStringList());
}

// Zone texts: a reply naming another zone not yet received is stored under its zone
// while the wait for the zone asked goes on; one naming a zone already received is
// dropped; a zone whose text never came whole is told, and only such a zone.
TEST_F(NamedRecordReceive, AZoneTextIsStoredUnderTheZoneItNames) {
  panel.SetSoftware(834);
  panel.Zones = 10;
  const auto zoneRecord = [](int z, const char* text) {
    return QByteArray("d") + char(z) + QByteArray(text).leftJustified(20, ' ');
  };
  const auto sendFirst = [this](const Frame& f, const QByteArray& data) {
    panel.WriteRaw(SimulatedPanel::EncodeFrame(SimulatedPanel::REPLY_SOP, f.from, panel.Address(), 0x4D, data));
  };
  panel.SetHandler(0x4C, [&](const Frame& f) -> std::optional<QByteArray> {
    const int zone = quint8(f.data[1]);
    const QByteArray own = zoneRecord(zone, QByteArray("Zone ").append(QByteArray::number(zone)));
    switch (zone) {
      case 3: return own.left(10);                          // cut short
      case 8: sendFirst(f, zoneRecord(7, "Stale seven")); break;  // zone 7's again
      case 9: sendFirst(f, zoneRecord(10, "Early ten")); break;   // zone 10's before its turn
      case 10: return own.left(10);                         // cut short, but zone 10 came
      default: break;
    }
    return own;
  });
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  *CurrentPanel->Zones.Item(3) = "Held three";
  *CurrentPanel->Zones.Item(10) = "Held ten";
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QString::fromLatin1(kNotReceivedHead) + "1 zone text, zone 3\n" + kNotReceivedTail, mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Incomplete");
  for (int z = 1; z <= 9; ++z)
    EXPECT_EQ(*CurrentPanel->Zones.Item(z), z == 3 ? AnsiString("Held three") : "Zone " + AnsiString::number(z)) << z;
  EXPECT_EQ(*CurrentPanel->Zones.Item(10), "Early ten");
  EXPECT_EQ(panel.CountRequests(0x4C, 'd'), 10);  // nothing was asked for again
}

// A device over loop 1 addresses 10 to 12 (a zone monitor expanded over three
// addresses) between two sensors. Its taken addresses carry their types and actions
// from its own address's record: when a record of it does not come, every address after
// it loses its reading too, and each is told.
struct ExpandedCutCase {
  const char* name;
  int cut;                   // the address whose record is cut short
  QList<int> notReceived;    // the addresses the engineer is told of
};
void PrintTo(const ExpandedCutCase& c, std::ostream* os) { *os << c.name; }

class ExpandedDeviceCut : public NamedRecordReceive, public ::testing::WithParamInterface<ExpandedCutCase> {
 protected:
  void SetUp() override {
    NamedRecordReceive::SetUp();
    panel.SetSoftware(834);
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    TLoop& loop = *p.Loops.Item(1);
    for (int a : {9, 13}) {
      TAddressSlot* s = PlaceDevice(loop, a, 6, 4, 1, 0, PackDBRef(0, 1, 0, 4, 6));
      s->InputPoints.Item(1)->Action = 3;
      s->Description = "Sensor " + AnsiString::number(a);
    }
    TAddressSlot* own = PlaceDevice(loop, 10, 3, 40, 1, 0, PackDBRef(0, 1, 0, 40, 3));
    own->Expanded = true;
    own->InputPoints.Item(1)->Action = 11;
    own->Description = "Monitor";
    for (int a : {11, 12}) {
      TAddressSlot* t = loop.Item(a);
      t->Set(TDevice::EXPANDED_SLOT, 40, 3, 1, 0, true, false);
      t->InputPoints.Item(1)->Action = quint8(a + 1);
      t->Description = "Monitor input " + AnsiString::number(a);
      t->Zone = 9;
    }
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
    FreeCurrentPanel();
  }
};

TEST_P(ExpandedDeviceCut, EveryAddressTheLossChangedIsToldAndKeepsWhatTheConfigurationHeld) {
  const ExpandedCutCase& c = GetParam();
  const std::unique_ptr<TLYPanel> sound = ReadNew();
  ASSERT_EQ(sound->Loops.Item(1)->Item(12)->InputPoints.Item(1)->Action, 13);

  QObject::connect(&panel, &SimulatedPanel::FrameReceived, &panel, [&](const Frame& f) {
    if (AsksPoint(f, 1, c.cut))
      panel.ShortReply[0x52] = 30;
    else
      panel.ShortReply.remove(0x52);
  });
  QString told = QString::fromLatin1(kNotReceivedHead) +
                 QStringLiteral("%1 device record%2, at:\n").arg(c.notReceived.size()).arg(c.notReceived.size() == 1 ? "" : "s");
  for (int a : c.notReceived) told += QStringLiteral("loop 1, address %1\n").arg(a);
  const std::unique_ptr<TLYPanel> cut = ReadNew(told + kNotReceivedTail);

  // The sound receive, but where the engineer was told nothing came, the new
  // configuration's own (empty) addresses.
  const std::unique_ptr<TLYPanel> expected = ClonePanel(*sound);
  TLYPanel fresh(PanelTypes::OneLoop, LoopProtocols::Apollo);
  for (int a : c.notReceived) *expected->Loops.Item(1)->Item(a) = *fresh.Loops.Item(1)->Item(a);
  EXPECT_EQ(PanelDiff(*expected, *cut), QStringList());
}

const ExpandedCutCase kExpandedCuts[] = {
    {"OwnAddress", 10, {10, 11, 12}},
    {"FirstTakenAddress", 11, {11, 12}},
    {"LastTakenAddress", 12, {12}},
    {"DeviceBefore", 9, {9}},
    {"DeviceAfter", 13, {13}},
};
INSTANTIATE_TEST_SUITE_P(Receives, ExpandedDeviceCut, ::testing::ValuesIn(kExpandedCuts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
