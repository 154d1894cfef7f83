// The 49-byte point record: the write rules of a send, the reading of a receive.
#include <gtest/gtest.h>

#include "DeviceCapabilities.h"
#include "DeviceRef.h"
#include "DeviceRules.h"
#include "NearestDeviceType.h"
#include "PointRecord.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

TAddressSlot* Place(TLoop& loop, int address, quint8 base, quint8 raw, quint8 inputs, quint8 outputs,
                    quint32 dbref = 0) {
  TAddressSlot* s = loop.Item(address);
  s->Set(dbref ? dbref : PackDBRef(0, 0, 0, raw, base), raw, base, inputs, outputs, false, false);
  return s;
}

TEST(PointRecordCodec, EncodeDecodeKeepsEveryField) {
  TPointRecord r;
  r.Loop = 3; r.Address = 12; r.PointCount = 2; r.Zone = 7; r.BaseType = 6; r.RawType = 0xF0;
  r.Flags = 0x0B; r.Actions = {1, 2, 3, 4, 5, 6, 7, 8}; r.PreAlarmLevel = 0xFD; r.AlarmLevel = 9;
  r.Event = 0x0321; r.OutputFlags = 0xC7; r.Group = 50; r.SettingA = 0x12; r.SettingB = 0xFF;
  r.Description = "A description longer than twenty";
  const AnsiString d = r.Encode();
  ASSERT_EQ(d.size(), TPointRecord::SIZE);
  EXPECT_EQ(quint8(d[18]), 0x21);  // event low byte first
  EXPECT_EQ(quint8(d[19]), 0x03);
  EXPECT_EQ(d.mid(29), "A description longer");
  const auto back = TPointRecord::Decode(d);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Event, 0x0321);
  EXPECT_EQ(back->Actions, r.Actions);
  EXPECT_EQ(back->SettingB, 0xFF);
  EXPECT_EQ(back->Description, "A description longer");
  EXPECT_FALSE(TPointRecord::Decode(d.left(48)));
  TPointRecord blanks;
  blanks.Description = "Hall  ";
  EXPECT_EQ(TPointRecord::Decode(blanks.Encode())->Description, "Hall");
}

TEST(PointRecordCodec, HochikiVolumeCodes) {
  const quint8 codes[] = {5, 6, 9, 10, 12, 7, 11, 13, 14, 15};
  for (int level = 1; level <= 10; ++level) {
    EXPECT_EQ(HochikiVolumeCode(quint8(level)), codes[level - 1]);
    EXPECT_EQ(HochikiVolumeLevel(codes[level - 1] | 0x30), level);  // only the low four bits
  }
  EXPECT_EQ(HochikiVolumeCode(0), 10);
  EXPECT_EQ(HochikiVolumeCode(11), 10);
  EXPECT_EQ(HochikiVolumeLevel(8), 4);
}

TEST(PointRecordCodec, PackDBRefAndProtocolCodes) {
  EXPECT_EQ(PackDBRef(6, 0, 0, 5, 6), 0x18018140u);
  EXPECT_EQ(PackDBRef(6, 0, 0, 5, 32), 0u);
  EXPECT_EQ(PackDBRef(0, 3, 1, 0x80, 2), (3u << 19) | (2u << 14) | (0x80u << 6) | 1u);
  struct { TLpProtocolDetails row; quint8 code; } cases[] = {
      {LoopProtocols::Apollo, 0}, {LoopProtocols::Hakuto, 1}, {LoopProtocols::Hochiki, 2},
      {LoopProtocols::Nittan, 3}, {LoopProtocols::Kilsen, 1}, {LoopProtocols::Maltrex, 5},
      {LoopProtocols::Tovan, 6}, {LoopProtocols::Kestova, 5}, {LoopProtocols::Brennic, 8},
      {LoopProtocols::Peripheral, 15}};
  for (const auto& c : cases) EXPECT_EQ(DBRefProtocolCode(TLoop(c.row)), c.code) << c.row.Name;
}

// A device read back lands in the range of types that the loop editor offers its loop,
// so that the editor can name it; Kestova shares Maltrex's range.
class ReceivedTypeRange : public ::testing::TestWithParam<TLpProtocolDetails> {};

TEST_P(ReceivedTypeRange, LiesInTheRangeTheLoopEditorOffers) {
  const TLpProtocolDetails& row = GetParam();
  TLoop loop(row);
  TPointRecord r;
  r.Loop = 1; r.Address = 9; r.BaseType = BaseTypes::OPT; r.RawType = 10;
  r.Flags = PointFlags::NotTaken | PointFlags::FamilyXP95;
  r.PointCount = 1;
  TExpandedState expanded;
  ASSERT_TRUE(ReadPointRecord(loop, r, expanded, TPointReadContext{}));
  const TDBRefRange range = GetDBRefRange(row.Protocol, row.Variant);
  EXPECT_TRUE(range.Contains(loop.Item(9)->DBRef))
      << std::hex << loop.Item(9)->DBRef << " outside " << range.Low << ".." << range.High;
}

INSTANTIATE_TEST_SUITE_P(Protocols, ReceivedTypeRange,
                         ::testing::Values(LoopProtocols::Apollo, LoopProtocols::Hochiki, LoopProtocols::Nittan,
                                           LoopProtocols::Maltrex, LoopProtocols::Tovan, LoopProtocols::Kestova,
                                           LoopProtocols::Brennic, LoopProtocols::Peripheral),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PointRecordWrite, PointCountOfExpandedDeviceAtTheLoopEnd) {
  TLoop loop(LoopProtocols::Apollo);
  TAddressSlot* own = Place(loop, 124, 3, 40, 1, 0);
  own->Expanded = true;
  for (int a : {125, 126}) loop.Item(a)->Set(TDevice::EXPANDED_SLOT, 40, 3, 1, 0, true, false);
  EXPECT_EQ(PointCount(loop, 124), 3);
  EXPECT_EQ(PointCount(loop, 125), 1);  // a taken address: its one input
  Place(loop, 10, 9, 20, 0, 3);
  EXPECT_EQ(PointCount(loop, 10), 3);  // the outputs
  Place(loop, 11, 8, 20, 2, 0);
  EXPECT_EQ(PointCount(loop, 11), 2);  // the inputs
}

TEST(PointRecordWrite, FieldsOfAnOrdinaryDevice) {
  TLYPanel panel(PanelTypes::FiveLoop, LoopProtocols::Apollo);
  TLoop& loop = *panel.Loops.Item(2);
  TAddressSlot* s = Place(loop, 5, 2, 0x21, 1, 1);
  s->Zone = 17; s->Event = 300; s->Group = 4; s->Description = "Stairs";
  s->InputPoints.Item(1)->Action = 5;
  s->InputPoints.Item(1)->PreAlarmLevel = 3;
  s->InputPoints.Item(1)->AlarmLevel = 4;
  TOutputPoint* o = s->OutputPoints.Item(1);
  o->Silence = true; o->Evac = false; o->Pulse = true;
  const AnsiString d = BuildPointRecord(loop, 2, 5, {834, 0}).Encode();
  ASSERT_EQ(d.size(), 49);
  const AnsiString head = d.left(8);
  EXPECT_EQ(head, AnsiString("U\x02\x05\x01\x11\x02\x21\x01", 8));
  EXPECT_EQ(quint8(d[8]), 5);
  EXPECT_EQ(quint8(d[16]), 3);
  EXPECT_EQ(quint8(d[17]), 4);
  EXPECT_EQ(quint8(d[18]), 300 & 0xFF);
  EXPECT_EQ(quint8(d[19]), 1);
  EXPECT_EQ(quint8(d[20]), 0x01 | 0x02 | 0x08 | 0xC0);
  EXPECT_EQ(quint8(d[21]), 4);
  EXPECT_EQ(d.mid(22, 5), AnsiString(5, '\0'));
  EXPECT_EQ(quint8(d[27]), 0);
  EXPECT_EQ(quint8(d[28]), 3);  // Apollo: no band is sent as 3
  EXPECT_EQ(d.mid(29), "Stairs              ");
}

// A relay on a protocol-5 loop goes as an I/O unit to software below 818 outside 778..800.
TEST(PointRecordWrite, RelayBaseTypeByPanelSoftware) {
  TLoop loop(LoopProtocols::Maltrex);
  Place(loop, 101, 9, 7, 0, 1);
  struct { quint32 sw; quint8 base; } cases[] = {
      {777, 3}, {778, 9}, {790, 9}, {800, 9}, {801, 3}, {817, 3}, {818, 9}, {834, 9}};
  for (const auto& c : cases) EXPECT_EQ(BuildPointRecord(loop, 1, 101, {c.sw, 5}).BaseType, c.base) << c.sw;
  TLoop apollo(LoopProtocols::Apollo);
  Place(apollo, 1, 9, 7, 0, 1);
  EXPECT_EQ(BuildPointRecord(apollo, 1, 1, {777, 0}).BaseType, 9);
}

TEST(PointRecordWrite, ApolloBaseSounderFlagFrom826) {
  TLoop loop(LoopProtocols::Apollo);
  TAddressSlot* s = Place(loop, 3, 6, 10, 1, 1);
  s->BaseSounder = true;
  EXPECT_EQ(BuildPointRecord(loop, 1, 3, {825, 0}).Flags, PointFlags::NotTaken);
  EXPECT_EQ(BuildPointRecord(loop, 1, 3, {826, 0}).Flags, PointFlags::NotTaken | PointFlags::BaseSounder);
  TLoop maltrex(LoopProtocols::Maltrex);
  Place(maltrex, 3, 6, 10, 1, 0)->BaseSounder = true;
  EXPECT_EQ(BuildPointRecord(maltrex, 1, 3, {700, 5}).Flags, PointFlags::NotTaken | PointFlags::BaseSounder);
}

TEST(PointRecordWrite, HochikiSettingBytesFrom824) {
  TLoop loop(LoopProtocols::Hochiki);
  TAddressSlot* s = Place(loop, 9, 18, 65, 1, 2);
  s->InputPoints.Item(1)->HasSensBand = true;
  s->InputPoints.Item(1)->SensBand = 2;
  s->OutputPoints.Item(2)->Level = 7;  // raw type 65 with two outputs: output 2
  s->OutputPoints.Item(2)->Mode = 3;
  const TPointRecord at823 = BuildPointRecord(loop, 1, 9, {823, 2});
  EXPECT_EQ(at823.SettingA, 0);
  EXPECT_EQ(at823.SettingB, 2);
  const TPointRecord at824 = BuildPointRecord(loop, 1, 9, {824, 2});
  EXPECT_EQ(at824.SettingA, 2);
  EXPECT_EQ(at824.SettingB, 11 | 0x30);
}

TEST(PointRecordWrite, SounderBaseSettingAndSounderWithoutOutputs) {
  TLoop apollo(LoopProtocols::Apollo);
  TAddressSlot* s = Place(apollo, 4, 2, 0x30, 0, 1, PackDBRef(0, 3, 0, 0x30, 2));
  s->OutputPoints.Item(1)->Mode = 9;
  s->OutputPoints.Item(1)->Level = 5;
  EXPECT_EQ(BuildPointRecord(apollo, 1, 4, {834, 0}).SettingB, 9 | (5 << 4));
  // A sounder base left without its output sends the ordinary band byte, not a fault.
  s->OutputPoints.Reset(0);
  EXPECT_EQ(BuildPointRecord(apollo, 1, 4, {834, 0}).SettingB, 3);
  TLoop tovan(LoopProtocols::Tovan);
  TAddressSlot* t = Place(tovan, 104, 2, 0x30, 0, 1, PackDBRef(6, 2, 0, 0x30, 2));
  t->OutputPoints.Item(1)->Mode = 33;
  t->OutputPoints.Item(1)->Level = 2;
  EXPECT_EQ(BuildPointRecord(tovan, 1, 104, {834, 5}).SettingB, 33 | (2 << 6));
  TLoop peripheral(LoopProtocols::Peripheral);
  Place(peripheral, 1, 12, 0, 1, 1)->InputPoints.Item(1)->HasSensBand = true;
  const TPointRecord p = BuildPointRecord(peripheral, 6, 1, {834, 0});
  EXPECT_EQ(p.Loop, 6);
  EXPECT_EQ(p.SettingA + p.SettingB, 0);
}

TEST(PointRecordWrite, ActionBytes) {
  TLoop loop(LoopProtocols::Apollo);
  // An expanded device of 10 addresses ending at the loop's last address: one action
  // per address, eight at most.
  TAddressSlot* own = Place(loop, 117, 3, 40, 1, 0);
  own->Expanded = true;
  own->InputPoints.Item(1)->Action = 11;
  for (int a = 118; a <= 126; ++a) {
    loop.Item(a)->Set(TDevice::EXPANDED_SLOT, 40, 3, 1, 0, true, false);
    loop.Item(a)->InputPoints.Item(1)->Action = quint8(a - 100);
  }
  const TPointRecord r = BuildPointRecord(loop, 1, 117, {834, 0});
  EXPECT_EQ(r.PointCount, 10);
  EXPECT_EQ(r.Flags, PointFlags::NotTaken | PointFlags::Expanded);
  const std::array<quint8, 8> expected{11, 18, 19, 20, 21, 22, 23, 24};
  EXPECT_EQ(r.Actions, expected);
  const TPointRecord taken = BuildPointRecord(loop, 1, 126, {834, 0});
  EXPECT_EQ(taken.Flags, PointFlags::Expanded);
  EXPECT_EQ(taken.BaseType, 0);
  EXPECT_EQ(taken.Actions[0], 26);
  // An expanded device whose outputs outnumber the addresses left stops at the loop's end.
  TLoop end(LoopProtocols::Apollo);
  TAddressSlot* last = Place(end, 126, 3, 40, 1, 4);
  last->Expanded = true;
  EXPECT_EQ(BuildPointRecord(end, 1, 126, {834, 0}).Actions[1], 0);
  // Without inputs: a relay sends its fault warning, anything else 1.
  TAddressSlot* relay = Place(loop, 1, 9, 7, 0, 1);
  EXPECT_EQ(BuildPointRecord(loop, 1, 1, {834, 0}).Actions[0], 0);
  relay->SetFaultWarning();
  EXPECT_EQ(BuildPointRecord(loop, 1, 1, {834, 0}).Actions[0], 1);
  Place(loop, 2, 2, 7, 0, 1);
  EXPECT_EQ(BuildPointRecord(loop, 1, 2, {834, 0}).Actions[0], 1);
  EXPECT_EQ(BuildPointRecord(loop, 1, 50, {834, 0}).Actions[0], 0);  // empty address
}

TEST(PointRecordWrite, Protocol5LevelsAreThresholds) {
  TLoop loop(LoopProtocols::Maltrex);
  TAddressSlot* s = Place(loop, 5, 18, 3, 1, 0);
  s->InputPoints.Item(1)->AlarmLevel = 2;
  s->InputPoints.Item(1)->PreAlarmLevel = 2;
  const TPointRecord r = BuildPointRecord(loop, 1, 5, {834, 5});
  EXPECT_EQ(r.AlarmLevel, LevelToThreshold(1, 18, 2));
  EXPECT_EQ(r.PreAlarmLevel, LevelToThreshold(0, 18, 2));
}

// ---- Reading --------------------------------------------------------------------

class PointRead : public ::testing::Test {
 protected:
  TPointRecord Record(quint8 address, quint8 base, quint8 raw, quint8 flags, quint8 count = 1) {
    TPointRecord r;
    r.Loop = 1; r.Address = address; r.BaseType = base; r.RawType = raw; r.Flags = flags;
    r.PointCount = count; r.Zone = 3;
    return r;
  }
  TPointReadContext context;
  TExpandedState expanded;
};

TEST_F(PointRead, EmptyAddressEmptiesTheSlotButTakesZoneAndText) {
  TLoop loop(LoopProtocols::Apollo);
  TAddressSlot* s = Place(loop, 8, 6, 10, 1, 2);
  s->Description = "old";
  TPointRecord r = Record(8, 0, 0, PointFlags::NotTaken, 0);
  r.Zone = 250;
  r.Description = "Panel text";
  ReadZoneAndText(loop, r, context);
  ASSERT_TRUE(ReadPointRecord(loop, r, expanded, context));
  EXPECT_EQ(s->DBRef, 0u);
  EXPECT_EQ(s->BaseType, 0);
  EXPECT_EQ(s->InputPoints.Count(), 0);
  EXPECT_EQ(s->OutputPoints.Count(), 0);
  EXPECT_EQ(s->Zone, 200);  // clamped to the zone count
  EXPECT_EQ(s->Description, "Panel text");
}

TEST_F(PointRead, AddressOutsideTheLoopChangesNothing) {
  TLoop loop(LoopProtocols::Apollo);
  EXPECT_FALSE(ReadPointRecord(loop, Record(127, 6, 1, 1), expanded, context));
  EXPECT_FALSE(ReadPointRecord(loop, Record(0, 6, 1, 1), expanded, context));
  EXPECT_FALSE(ReadZoneAndText(loop, Record(0, 6, 1, 1), context));
  // A taken address reported at address 1 has no device before it.
  EXPECT_FALSE(ReadPointRecord(loop, Record(1, 0, 0, PointFlags::Expanded), expanded, context));
}

// A protocol-5 I/O unit stays an I/O unit when the panel's software knows relays by
// their own base type; only older software reports a relay as an I/O unit.
struct IoReadCase {
  const char* name;
  quint32 software;
  quint8 base;  // as received
};
class ProtocolFiveIoRead : public PointRead, public ::testing::WithParamInterface<IoReadCase> {};

TEST_P(ProtocolFiveIoRead, IoUnitKeepsItsBaseWhereThePanelKnowsRelays) {
  context.SoftwareNumber = GetParam().software;
  TLoop maltrex(LoopProtocols::Maltrex);
  ReadPointRecord(maltrex, Record(7, 3, 84, PointFlags::NotTaken, 2), expanded, context);
  EXPECT_EQ(maltrex.Item(7)->BaseType, GetParam().base);
  EXPECT_EQ(GetDBRefField(maltrex.Item(7)->DBRef, DBRefField::BaseType), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Software, ProtocolFiveIoRead,
                         ::testing::Values(IoReadCase{"Before777", 777, 9}, IoReadCase{"From778", 778, 3},
                                           IoReadCase{"At800", 800, 3}, IoReadCase{"At817", 817, 9},
                                           IoReadCase{"From818", 818, 3}, IoReadCase{"At834", 834, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Below 818 (outside 778 to 800) a protocol-5 panel reports relays and I/O units alike
// as base type 3, and the receive reads them as relays. Where the catalogue has no relay
// of the raw type but an I/O unit, the device is that I/O unit, with its inputs.
TEST_F(PointRead, OldProtocolFiveIoUnitIsTheCataloguedIoUnitWhereNoRelayHasItsRawType) {
  const quint32 ioUnit = PackDBRef(5, 0, 0, 84, BaseTypes::IO);
  const quint32 relay = PackDBRef(5, 0, 0, 85, BaseTypes::RLY);
  context.SoftwareNumber = 817;
  context.DeviceInputCount = [&](quint32 dbref) { return dbref == ioUnit ? 2 : 0; };
  context.CataloguedType = [&](quint32 dbref, quint8 reportedBase) {
    return NearestCataloguedType(QList<uint32_t>{ioUnit, relay}, dbref, reportedBase);
  };
  TLoop maltrex(LoopProtocols::Maltrex);
  ReadPointRecord(maltrex, Record(7, BaseTypes::IO, 84, PointFlags::NotTaken, 2), expanded, context);
  EXPECT_EQ(maltrex.Item(7)->DBRef, ioUnit);
  EXPECT_EQ(maltrex.Item(7)->BaseType, BaseTypes::IO);
  EXPECT_EQ(maltrex.Item(7)->InputPoints.Count(), 2);  // the catalogue's, as an I/O unit
  ReadPointRecord(maltrex, Record(8, BaseTypes::IO, 85, PointFlags::NotTaken, 1), expanded, context);
  EXPECT_EQ(maltrex.Item(8)->DBRef, relay);
  EXPECT_EQ(maltrex.Item(8)->BaseType, BaseTypes::RLY);
  // Read again into the same slots, each keeps its type.
  ReadPointRecord(maltrex, Record(7, BaseTypes::IO, 84, PointFlags::NotTaken, 2), expanded, context);
  EXPECT_EQ(maltrex.Item(7)->DBRef, ioUnit);
}

// A device whose base and raw type the panel repeats keeps the configuration's type
// only when that type is catalogued: a catalogued twin keeps the specification no panel
// reports, while a reference the catalogue lacks (protocol code 1, which an earlier build
// gave a received Kestova device) or the mark of a taken address left on an address the
// panel now reports as a device of its own is typed from the record.
struct KeptTypeCase {
  const char* name;
  quint32 held;      // the slot's reference before the read
  quint32 expected;  // after it
};
void PrintTo(const KeptTypeCase& c, std::ostream* os) { *os << c.name; }

constexpr quint32 kKestovaOptical = DeviceRef(5, 0, BaseTypes::OPT, 80);
constexpr quint32 kKestovaOpticalTwin = DeviceRef(5, 0, BaseTypes::OPT, 80, 1);

class KeptType : public PointRead, public ::testing::WithParamInterface<KeptTypeCase> {};

TEST_P(KeptType, OnlyACataloguedReferenceIsKept) {
  const KeptTypeCase& c = GetParam();
  const QList<uint32_t> catalogue{kKestovaOptical, kKestovaOpticalTwin};
  context.SoftwareNumber = 834;
  context.CataloguedType = [&](quint32 dbref, quint8 reportedBase) {
    return NearestCataloguedType(catalogue, dbref, reportedBase);
  };
  context.IsCatalogued = [&](quint32 dbref) { return catalogue.contains(dbref); };
  TLoop kestova(LoopProtocols::Kestova);
  TAddressSlot* s = Place(kestova, 9, BaseTypes::OPT, 80, 1, 0, c.held);
  ReadPointRecord(kestova, Record(9, BaseTypes::OPT, 80, PointFlags::NotTaken), expanded, context);
  EXPECT_EQ(s->DBRef, c.expected) << std::hex << s->DBRef;
  EXPECT_EQ(s->BaseType, BaseTypes::OPT);
  EXPECT_EQ(s->RawType, 80);
}

INSTANTIATE_TEST_SUITE_P(
    References, KeptType,
    ::testing::Values(KeptTypeCase{"CataloguedTwinKeepsItsSpecification", kKestovaOpticalTwin, kKestovaOpticalTwin},
                      KeptTypeCase{"CataloguedTypeStays", kKestovaOptical, kKestovaOptical},
                      KeptTypeCase{"EarlierProtocolCodeOneIsTyped", DeviceRef(1, 0, BaseTypes::OPT, 80),
                                   kKestovaOptical},
                      KeptTypeCase{"TakenAddressMarkIsTyped", TDevice::EXPANDED_SLOT, kKestovaOptical}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointRead, ProtocolFiveIoBecomesRelayAndApolloFamilies) {
  TLoop maltrex(LoopProtocols::Maltrex);
  ReadPointRecord(maltrex, Record(120, 3, 9, PointFlags::NotTaken, 1), expanded, context);
  EXPECT_EQ(maltrex.Item(120)->BaseType, 9);
  EXPECT_EQ(maltrex.Item(120)->DBRef, PackDBRef(5, 0, 0, 9, 9));
  TLoop apollo(LoopProtocols::Apollo);
  ReadPointRecord(apollo, Record(1, 6, 4, PointFlags::NotTaken | PointFlags::FamilyDiscovery), expanded, context);
  EXPECT_EQ(GetDBRefField(apollo.Item(1)->DBRef, DBRefField::Family), 3u);
  ReadPointRecord(apollo, Record(2, 6, 4, PointFlags::NotTaken | PointFlags::FamilyXP95), expanded, context);
  EXPECT_EQ(GetDBRefField(apollo.Item(2)->DBRef, DBRefField::Family), 1u);
  context.SoftwareNumber = 826;
  ReadPointRecord(apollo, Record(3, 2, 4, PointFlags::NotTaken | PointFlags::BaseSounder), expanded, context);
  EXPECT_EQ(GetDBRefField(apollo.Item(3)->DBRef, DBRefField::Specification), 1u);
}

TEST_F(PointRead, ManualCallPointActionBySoftware) {
  for (quint32 sw : {833u, 834u}) {
    TLoop loop(LoopProtocols::Apollo);
    TPointRecord r = Record(4, 8, 2, PointFlags::NotTaken, 1);
    r.Actions[0] = 2;
    context.SoftwareNumber = sw;
    ReadPointRecord(loop, r, expanded, context);
    EXPECT_EQ(loop.Item(4)->InputPoints.Item(1)->Action, sw < 834 ? 9 : 2) << sw;
  }
}

TEST_F(PointRead, HochikiMultiSensorBandBySoftware) {
  for (quint32 sw : {823u, 824u}) {
    TLoop loop(LoopProtocols::Hochiki);
    TPointRecord r = Record(6, 18, 3, PointFlags::NotTaken, 1);
    r.SettingA = 4;
    r.SettingB = 1;
    context.ModelSoftwareNumber = sw;
    ReadPointRecord(loop, r, expanded, context);
    EXPECT_TRUE(loop.Item(6)->InputPoints.Item(1)->HasSensBand);
    EXPECT_EQ(loop.Item(6)->InputPoints.Item(1)->SensBand, sw >= 824 ? 4 : 1) << sw;
  }
}

// A Hochiki sounder's volume and frequency travel in setting B from software 824 on;
// before it setting B holds the device setting, which is no volume: the output keeps the
// level and mode it had, and the receive names it.
TEST_F(PointRead, HochikiSounderByteOnlyFromItsSoftware) {
  for (quint32 sw : {823u, 824u}) {
    TLoop loop(LoopProtocols::Hochiki);
    TAddressSlot* s = Place(loop, 6, BaseTypes::SDR, 43, 0, 1);
    TPointRecord r = Record(6, BaseTypes::SDR, 43, PointFlags::NotTaken, 1);
    r.SettingB = quint8(HochikiVolumeCode(9) | 0x20);  // volume 9, frequency 2
    context.ModelSoftwareNumber = sw;
    const TPointReadResult read = ReadPointRecord(loop, r, expanded, context);
    EXPECT_EQ(s->OutputPoints.Item(1)->Level, sw >= 824 ? 9 : 4) << sw;
    EXPECT_EQ(s->OutputPoints.Item(1)->Mode, sw >= 824 ? 2 : 0) << sw;
    EXPECT_EQ(read.DefaultedOutputs, sw >= 824 ? std::vector<quint8>{} : std::vector<quint8>{1}) << sw;
  }
}

// Ten addresses in a row taken by one device: the actions past the eighth read as 0.
TEST_F(PointRead, ExpandedDeviceBeyondEightAddresses) {
  TLoop loop(LoopProtocols::Apollo);
  TPointRecord own = Record(20, 3, 40, PointFlags::NotTaken | PointFlags::Expanded, 10);
  own.Actions = {11, 12, 13, 14, 15, 16, 17, 18};
  ASSERT_TRUE(ReadPointRecord(loop, own, expanded, context));
  EXPECT_TRUE(loop.Item(20)->Expanded);
  EXPECT_EQ(loop.Item(20)->InputPoints.Count(), 1);
  EXPECT_EQ(loop.Item(20)->InputPoints.Item(1)->Action, 11);
  for (int a = 21; a <= 29; ++a) {
    ASSERT_TRUE(ReadPointRecord(loop, Record(quint8(a), 0, 0, PointFlags::Expanded), expanded, context));
    const TAddressSlot* s = loop.Item(a);
    EXPECT_EQ(s->DBRef, TDevice::EXPANDED_SLOT);
    EXPECT_EQ(s->BaseType, 3);
    EXPECT_EQ(s->RawType, 40);
    EXPECT_EQ(s->InputPoints.Item(1)->Action, a - 20 < 8 ? 11 + (a - 20) : 0) << a;
  }
}

TEST_F(PointRead, InputCountRules) {
  TLoop loop(LoopProtocols::Apollo);
  // A device with outputs writes their count as its point count: its inputs are its
  // type's, an I/O unit of two inputs and two outputs keeping both inputs and their actions.
  context.DeviceInputCount = [](quint32) { return 2; };
  TAddressSlot* io = loop.Item(30);
  io->OutputPoints.Reset(2);
  TPointRecord twoInTwoOut = Record(30, 3, 12, PointFlags::NotTaken, 2);
  twoInTwoOut.Actions = {3, 4, 0, 0, 0, 0, 0, 0};
  ReadPointRecord(loop, twoInTwoOut, expanded, context);
  ASSERT_EQ(io->InputPoints.Count(), 2);
  EXPECT_EQ(io->InputPoints.Item(2)->Action, 4);
  io->OutputPoints.Reset(1);
  ReadPointRecord(loop, Record(30, 3, 12, PointFlags::NotTaken, 1), expanded, context);
  EXPECT_EQ(io->InputPoints.Count(), 2);
  // A catalogued type without inputs has none, with outputs or without; without outputs
  // the point count is the input count as written.
  context.DeviceInputCount = [](quint32) { return 0; };
  context.NewInputPoint = [](quint32) { return std::optional<TInputPoint>(TInputPoint{}); };
  TAddressSlot* module = loop.Item(33);
  module->OutputPoints.Reset(4);
  ReadPointRecord(loop, Record(33, 13, 0, PointFlags::NotTaken, 4), expanded, context);
  EXPECT_EQ(module->InputPoints.Count(), 0);
  module->OutputPoints.Reset(0);
  ReadPointRecord(loop, Record(33, 11, 0, PointFlags::NotTaken, 0), expanded, context);
  EXPECT_EQ(module->InputPoints.Count(), 0);
  // A type the catalogue does not list falls back to the point count.
  context.NewInputPoint = nullptr;
  ReadPointRecord(loop, Record(30, 3, 13, PointFlags::NotTaken, 4), expanded, context);
  EXPECT_EQ(io->InputPoints.Count(), 3);
  // Others: the point count less the outputs.
  TAddressSlot* mcp = loop.Item(31);
  ReadPointRecord(loop, Record(31, 8, 12, PointFlags::NotTaken, 4), expanded, context);
  EXPECT_EQ(mcp->InputPoints.Count(), 4);
  // A sensor without a base sounder loses its outputs and has one input.
  TAddressSlot* sensor = loop.Item(32);
  sensor->OutputPoints.Reset(2);
  ReadPointRecord(loop, Record(32, 6, 12, PointFlags::NotTaken, 2), expanded, context);
  EXPECT_EQ(sensor->OutputPoints.Count(), 0);
  EXPECT_EQ(sensor->InputPoints.Count(), 1);
}

}  // namespace

namespace {

// Some output records of the receive did not come: a device has the outputs its point
// count gives it whichever of their records came, each output whose record did not come
// taking what the configuration held for the same device (base and raw type), else
// its defaults; the read says whether any did not come.
struct MissingOutputsCase {
  const char* name;
  quint8 base;
  int points;              // the record's point count
  QList<quint8> came;      // the output numbers whose records came, in order
  bool sameHeld;           // the configuration held the same device (else another)
  int outputs;             // the outputs the device comes back with
  QList<int> fromRecords;  // those that keep what their records gave
  bool named;
};
void PrintTo(const MissingOutputsCase& c, std::ostream* os) { *os << c.name; }

class MissingOutputs : public PointRead, public ::testing::WithParamInterface<MissingOutputsCase> {};

TEST_P(MissingOutputs, TheDeviceKeepsItsOutputs) {
  const MissingOutputsCase& c = GetParam();
  TLoop loop(LoopProtocols::Apollo);
  TAddressSlot* slot = loop.Item(40);
  // As the output records left it: outputs made as long as each record's number.
  slot->OutputPoints.Reset(0);
  for (const quint8 o : c.came) {
    while (slot->OutputPoints.Count() < o) slot->OutputPoints.Add();
    while (slot->OutputPoints.Count() > o) slot->OutputPoints.RemoveLast();
    slot->OutputPoints.Item(o)->PrimaryEvent = quint16(100 + o);
  }
  TDevice held;
  const quint8 other = c.base == BaseTypes::RLY ? BaseTypes::SDR : BaseTypes::RLY;
  held.Set(0, 12, c.sameHeld ? c.base : other, 0, 4, false, false);
  for (int o = 1; o <= 4; ++o) held.OutputPoints.Item(o)->PrimaryEvent = quint16(200 + o);
  context.HeldDevice = &held;
  context.OutputRecordsMissing = true;
  context.OutputsReceived = std::vector<quint8>(c.came.begin(), c.came.end());
  const TPointReadResult read = ReadPointRecord(loop, Record(40, c.base, 12, PointFlags::NotTaken, quint8(c.points)),
                                                expanded, context);
  EXPECT_EQ(read.OutputsNotReceived, c.named);
  ASSERT_EQ(slot->OutputPoints.Count(), c.outputs);
  for (int o = 1; o <= c.outputs; ++o) {
    const int expected = c.fromRecords.contains(o) ? 100 + o : c.sameHeld ? 200 + o : 0;
    EXPECT_EQ(slot->OutputPoints.Item(o)->PrimaryEvent, expected) << "output " << o;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Receive, MissingOutputs,
    ::testing::Values(
        MissingOutputsCase{"EveryRecordCame", BaseTypes::IO, 2, {1, 2}, true, 2, {1, 2}, false},
        MissingOutputsCase{"NoRecordOfASounder", BaseTypes::SDR, 1, {}, false, 1, {}, true},
        MissingOutputsCase{"NoRecordOfASounderHeld", BaseTypes::SDR, 1, {}, true, 1, {}, true},
        MissingOutputsCase{"FirstOfTwoMissing", BaseTypes::IO, 2, {2}, true, 2, {2}, true},
        MissingOutputsCase{"LastOfThreeMissing", BaseTypes::RLY, 3, {1, 2}, true, 3, {1, 2}, true},
        MissingOutputsCase{"MiddleOfThreeMissing", BaseTypes::RLY, 3, {1, 3}, false, 3, {1, 3}, true},
        // A device that has no outputs by its type has none when none came.
        MissingOutputsCase{"ManualCallPoint", BaseTypes::MCP, 1, {}, true, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
