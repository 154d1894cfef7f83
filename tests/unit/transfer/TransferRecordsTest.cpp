// The other records of a transfer, and the session's queues, counts and paging.
#include <gtest/gtest.h>

#include "MessageScript.h"
#include "TransferRecords.h"
#include "TransferSession.h"
#include "classTPanel.h"

namespace {

TEST(TransferRecords, PhaseTextBlock) {
  const AnsiString forty = PhaseTexts::UpDevices;
  // PhaseTexts::UpDevices is 40 characters, so it is sent whole, with no padding and nothing cut.
  ASSERT_EQ(forty.size(), 40);
  // A phase block is 8 zero bytes and then the text, padded with spaces or cut to 40 characters:
  // "Short" (5) gets 35 spaces, and a 44-character text still makes 48 bytes.
  EXPECT_EQ(PhaseTextBlock(forty), AnsiString(8, '\0') + forty);
  EXPECT_EQ(PhaseTextBlock("Short"), AnsiString(8, '\0') + "Short" + AnsiString(35, ' '));
  EXPECT_EQ(PhaseTextBlock(forty + "tail").size(), 48);
  // Every phase text of both directions is exactly 40 characters, so each one fills its block
  // without padding or cutting.
  for (const char* t : {PhaseTexts::UpGeneral, PhaseTexts::UpOutputs, PhaseTexts::UpPatterns,
                        PhaseTexts::UpZones, PhaseTexts::UpLogic, PhaseTexts::UpDone,
                        PhaseTexts::DownOutputs, PhaseTexts::DownDevices, PhaseTexts::DownPatterns,
                        PhaseTexts::DownZones, PhaseTexts::DownLogic, PhaseTexts::DownDone})
    EXPECT_EQ(AnsiString(t).size(), 40) << t;
}

TEST(TransferRecords, NameAndService) {
  // The record is 'U', then the name cut to 20 characters, then the service padded with spaces to
  // 20, which makes 41 bytes. Here "Riverside Hospital Wing" loses "ing", and "0800 123" gets 12
  // spaces.
  const AnsiString d = EncodeNameService("Riverside Hospital Wing", "0800 123");
  ASSERT_EQ(d.size(), 41);
  EXPECT_EQ(d, "URiverside Hospital W0800 123            ");
  // Decoding trims the service's padding spaces, so "0800 123" comes back without them.
  const auto back = DecodeNameService(d);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name, "Riverside Hospital W");
  EXPECT_EQ(back->Service, "0800 123");
  // At 40 bytes the record is one byte short, and the decoder rejects it.
  EXPECT_FALSE(DecodeNameService(d.left(40)));
}

TEST(TransferRecords, OutputRecord) {
  TOutputRecord r;
  r.Record = 0x0102; r.Pattern = 7; r.Loop = 2; r.Address = 9; r.Output = 3; r.Flags = 0xC5;
  r.Attribute = 0xF1; r.PrimaryEvent = 0x0320; r.PulseEvent = 5;
  const AnsiString d = r.Encode();
  // The layout is 'U', the record number low byte first, then pattern, loop, address, output,
  // flags and attribute, then the primary event low byte first (0x0320 as 20 03), then the pulse
  // event 5 and a zero byte, 13 bytes in all.
  EXPECT_EQ(d, AnsiString("U\x02\x01\x07\x02\x09\x03\xC5\xF1\x20\x03\x05\x00", 13));
  const auto back = TOutputRecord::Decode(d);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Record, 0x0102);
  EXPECT_EQ(back->PrimaryEvent, 0x0320);
  EXPECT_EQ(back->Attribute, 0xF1);
  // Twelve bytes is one short of a whole output record, so decoding fails.
  EXPECT_FALSE(TOutputRecord::Decode(d.left(12)));
  // A word read is 'd' followed by the word low byte first: 300 is 0x012C, sent as 2C 01.
  EXPECT_EQ(WordReadRequest(300), AnsiString("d\x2C\x01", 3));
  // The last output driver is the word at bytes 1 and 2, low byte first (FA 00 gives 250). A reply
  // of 2 bytes lacks the high byte and gives nothing.
  EXPECT_EQ(*DecodeLastOutputDriver(AnsiString("\x00\xFA\x00", 3)), 250);
  EXPECT_FALSE(DecodeLastOutputDriver(AnsiString("\x00\xFA", 2)));
}

TEST(TransferRecords, PatternRecord) {
  const QList<TPatternEntry> entries{{3, 1, 200, 1, 0}, {3, 5, 9, 0, 12}};
  const AnsiString d = EncodePatternRecord(11, entries);
  // The header is 'U', the index low byte first (11 as 0B 00) and the entry count (2). Then come
  // five bytes per entry in field order, so {3,1,200,1,0} is 03 01 C8 01 00, 14 bytes for two
  // entries.
  EXPECT_EQ(d, AnsiString("U\x0B\x00\x02\x03\x01\xC8\x01\x00\x03\x05\x09\x00\x0C", 14));
  const auto back = DecodePatternRecord(d);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Index, 11);
  EXPECT_EQ(back->Entries, entries);
  // A count above the entries present reads only those present.
  AnsiString lying = d;
  // Byte 3 is the entry count. It now claims 5 entries when only 2 are present.
  lying[3] = 5;
  EXPECT_EQ(DecodePatternRecord(lying)->Entries.size(), 2);
  // Eight bytes hold the 4-byte header but not one whole entry, so decoding fails.
  EXPECT_FALSE(DecodePatternRecord(d.left(8)));
}

TEST(TransferRecords, ZoneRecord) {
  // Clearing the zone texts is 'C' and a single zero byte.
  EXPECT_EQ(ZoneClearRequest(), AnsiString("C\0", 2));
  const AnsiString d = EncodeZoneRecord(200, "Boiler room");
  // The zone record is 'U', the zone number as one byte (200 as C8), then the text padded with
  // spaces to 20. That is 22 bytes, and decoding trims the padding back off.
  EXPECT_EQ(d, AnsiString("U\xC8") + "Boiler room         ");
  const auto back = DecodeZoneRecord(d);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Zone, 200);
  EXPECT_EQ(back->Text, "Boiler room");
  // At 21 bytes the zone record is one byte short and is refused.
  EXPECT_FALSE(DecodeZoneRecord(d.left(21)));
}

TEST(TransferRecords, LogicWriteAndReadLayoutsDiffer) {
  TLogicSequence s(10);
  s.Logic = 2; s.TimeDelay = 0x0102; s.EffectEvent = 0x0304;
  s.SetCause(1, 0x0506);
  s.SetCause(10, 0x0708);
  const AnsiString w = EncodeLogicRecord(7, s);
  // The write is 'U', the index, Logic, a zero byte, the delay and effect low byte first, and then
  // 10 causes of two bytes each: 8 + 20 = 28 bytes.
  ASSERT_EQ(w.size(), 28);
  // The bytes 0x0102 are written as 02 01 and 0x0304 as 04 03. Cause 1 follows them as 06 05.
  EXPECT_EQ(w.left(10), AnsiString("U\x07\x02\x00\x02\x01\x04\x03\x06\x05", 10));
  // The read reply: offset 1 Logic, 3..4 delay, 5..6 effect, cause i at 5 + 2i.
  AnsiString r(27, '\0');
  // Cause 1 sits at offset 7 and cause 10 at offset 25. The delay bytes 10 02 read as 0x0210.
  r[1] = 1; r[3] = 0x10; r[4] = 0x02; r[5] = 0x20; r[7] = 0x30; r[25] = 0x40;
  TLogicSequence got(10);
  ASSERT_TRUE(DecodeLogicRecord(r, got));
  EXPECT_EQ(got.Logic, 1);
  EXPECT_EQ(got.TimeDelay, 0x0210);
  EXPECT_EQ(got.EffectEvent, 0x20);
  EXPECT_EQ(got.GetCause(1), 0x30);
  EXPECT_EQ(got.GetCause(10), 0x40);
  // A Logic byte of 3 is not kept: the sequence reads back with Logic 0.
  r[1] = 3;
  DecodeLogicRecord(r, got);
  EXPECT_EQ(got.Logic, 0);
  // The read reply is 27 bytes, so 26 are rejected.
  EXPECT_FALSE(DecodeLogicRecord(r.left(26), got));
}

// ---- Session -----------------------------------------------------------------------

class Session : public ::testing::Test {
 protected:
  // A two-loop Apollo panel is used; each test gets a fresh session on it with no other context.
  TLYPanel panel{PanelTypes::TwoLoop, LoopProtocols::Apollo};
  TTransferSession session{panel};
};

// 30 queued outputs, 25 zonal settings, 2 loops of 126, 3 zone texts, software 814 and
// 5 used logic sequences: 31 + 252 + 126 + 3 + 1 + 1 + 3 + 7 replies.
TEST_F(Session, SendProgressMaximum) {
  session.ResetForm(TTransferSession::TO_PANEL);
  session.SoftwareNumber = 814;
  session.LoopsInUse = 2;
  session.ZonesInUse = 200;
  for (int i = 0; i < 30; ++i) session.OutputQueue.push_back({0, 0, 1});
  for (int i = 0; i < 25; ++i) session.PatternQueue.push_back({1, 1});
  for (int z : {1, 100, 200}) *panel.Zones.Item(z) = "Zone";
  for (int s : {1, 2, 3, 19, 20}) panel.EventLogic.Item(s)->EffectEvent = 5;
  panel.EventLogic.Item(21)->EffectEvent = 5;  // beyond the 20 of software 814
  session.SetProgressMax();
  // Software 814 with these queues and settings gives the 424 replies listed above.
  EXPECT_EQ(session.ProgressMax, 424);
  session.SoftwareNumber = 834;
  session.SetProgressMax();
  // Moving to software 834 adds exactly one reply to the same configuration.
  EXPECT_EQ(session.ProgressMax, 425);
  session.SoftwareNumber = 813;
  session.SetProgressMax();
  // At 813 the logic part counts 20 replies instead of 7, even though only 5 sequences are used.
  EXPECT_EQ(session.ProgressMax, 424 - 7 + 20);
}

// Each SetRange adds settings to its pattern, 2 to pattern 2 and 3 to pattern 5. The queue runs
// from the highest pattern down, and within a pattern from its last setting to its first.
TEST_F(Session, PatternQueueGoesHighestPatternAndLastSettingFirst) {
  panel.RingingPatterns.Item(2)->SetRange(1, 10, 0, 0);   // settings 1..2
  panel.RingingPatterns.Item(5)->SetRange(20, 30, 2, 0);  // settings 1..3
  session.FillPatternQueue();
  std::vector<std::pair<int, int>> got;
  for (const auto& id : session.PatternQueue) got.emplace_back(id.Pattern, id.Setting);
  const std::vector<std::pair<int, int>> expected{{5, 3}, {5, 2}, {5, 1}, {2, 2}, {2, 1}};
  EXPECT_EQ(got, expected);
}

TEST_F(Session, OutputQueueSixOnboardThenLoopsThenPeripherals) {
  session.LoopsInUse = 1;
  panel.Loops.Item(1)->Item(4)->Set(1, 1, 9, 0, 2, false, false);
  panel.Loops.Item(2)->Item(4)->Set(1, 1, 9, 0, 2, false, false);  // loop 2 is not in use
  panel.PeripheralLoop.Item(3)->Set(1, 0, 12, 0, 1, false, false);
  // False here means no device was left out. In the ApolloAncillarySoundersLeftOutBelow826 test,
  // true goes with a device left out.
  EXPECT_FALSE(session.FillOutputQueue());
  // The six onboard outputs come first, then loop 1 address 4 with its two outputs, then the
  // peripheral device. Loop 2 is skipped because only one loop is in use.
  ASSERT_EQ(session.OutputQueue.size(), 9u);
  EXPECT_EQ(session.OutputQueue[5].Output, 6);
  EXPECT_EQ(session.OutputQueue[6].Loop, 1);
  EXPECT_EQ(session.OutputQueue[7].Output, 2);
  // The peripheral loop's device is queued under loop number 6.
  EXPECT_EQ(session.OutputQueue[8].Loop, 6);
  EXPECT_EQ(session.OutputQueue[8].Address, 3);
}

// Below 826 an Apollo device with an ancillary base sounder (not a sounder base) adds no
// output and is reported, also without outputs of its own; from 826 it is sent.
TEST_F(Session, ApolloAncillarySoundersLeftOutBelow826) {
  session.LoopsInUse = 1;
  panel.Loops.Item(1)->Item(2)->Set(1, 1, 6, 1, 1, false, true);
  panel.Loops.Item(1)->Item(3)->Set(1, 1, 2, 0, 1, false, true);  // a sounder base goes
  session.SoftwareNumber = 825;
  // At 825 the queue holds the six onboard outputs and only the sounder base at address 3, which
  // makes 7, and the address-2 device is reported.
  EXPECT_TRUE(session.FillOutputQueue());
  EXPECT_EQ(session.OutputQueue.size(), 7u);
  panel.Loops.Item(1)->Item(2)->OutputPoints.Reset(0);
  // With its outputs removed, the address-2 device is still reported.
  EXPECT_TRUE(session.FillOutputQueue());
  session.SoftwareNumber = 826;
  panel.Loops.Item(1)->Item(2)->OutputPoints.Reset(1);
  EXPECT_FALSE(session.FillOutputQueue());
  // From 826 the address-2 device is sent as well, 6 + 1 + 1 outputs, and nothing is reported.
  EXPECT_EQ(session.OutputQueue.size(), 8u);
}

TEST_F(Session, PatternRecordsOfTenEntriesWithRunningIndexes) {
  session.ResetForm(TTransferSession::TO_PANEL);
  for (int p = 1; p <= 25; ++p) panel.RingingPatterns.Item(p)->SetRange(1, 200, 0, 0);
  session.FillPatternQueue();
  ASSERT_EQ(session.PatternQueue.size(), 25u);
  // The first pattern write of a send is a bare "C", before any record.
  EXPECT_EQ(session.RequestData(TTransferRequest::SetPattern), "C");
  // The 25 settings go ten per record. Each record's index is one more than the entries already
  // sent, so the indexes are 1, 11 and 21.
  for (auto [index, count] : {std::pair{1, 10}, {11, 10}, {21, 5}}) {
    const auto r = DecodePatternRecord(session.RequestData(TTransferRequest::SetPattern));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Index, index);
    EXPECT_EQ(r->Entries.size(), count);
  }
  EXPECT_TRUE(session.PatternQueue.empty());
}

struct PagingCase {
  const char* name;
  int entries;      // entries in the reply, -1 for a reply of 8 bytes
  int nextIndex;    // after a request for index 11
};
class ReceivePaging : public Session, public ::testing::WithParamInterface<PagingCase> {};

// The index asked next is the one asked plus the entries received, but at least one more: 3
// entries give 14, 10 give 21, and a short reply, no entries or one entry all give 12.
TEST_P(ReceivePaging, NextIndexFollowsTheEntriesReceived) {
  session.ResetForm(TTransferSession::TO_PC);
  session.PatternCounter = 10;
  session.Advance(TTransferRequest::GetPattern);
  ASSERT_EQ(session.RequestData(TTransferRequest::GetPattern), WordReadRequest(11));
  // Asking again (a resend) reads the same index.
  ASSERT_EQ(session.RequestData(TTransferRequest::GetPattern), WordReadRequest(11));
  QList<TPatternEntry> entries;
  for (int i = 0; i < GetParam().entries; ++i) entries.append({1, quint8(i + 1), quint8(i + 1), 0, 0});
  AnsiString reply = EncodePatternRecord(11, entries);
  if (GetParam().entries < 0) reply = AnsiString(8, '\0');
  else if (GetParam().entries == 0) reply += AnsiString(5, '\0');  // long enough, no entries
  const TTransferStep step = session.HandleReply(TTransferRequest::GetPattern, reply);
  EXPECT_EQ(step.What, TTransferStep::Send);
  EXPECT_EQ(session.RequestData(TTransferRequest::GetPattern), WordReadRequest(quint16(GetParam().nextIndex)));
}
INSTANTIATE_TEST_SUITE_P(Pages, ReceivePaging,
                         ::testing::Values(PagingCase{"ThreeEntries", 3, 14}, PagingCase{"ShortReply", -1, 12},
                                           PagingCase{"NoEntries", 0, 12}, PagingCase{"OneEntry", 1, 12},
                                           PagingCase{"TenEntries", 10, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

// From index 1196, ten entries would pass 1200. The session therefore ends pattern paging and
// starts the zone phase.
TEST_F(Session, PatternPagingStopsAt1200) {
  session.ResetForm(TTransferSession::TO_PC);
  session.PatternCounter = 1195;
  session.Advance(TTransferRequest::GetPattern);  // 1196
  QList<TPatternEntry> ten;
  for (int i = 0; i < 10; ++i) ten.append({1, 1, 1, 0, 0});
  const TTransferStep step = session.HandleReply(TTransferRequest::GetPattern, EncodePatternRecord(1196, ten));
  EXPECT_EQ(step.What, TTransferStep::Phase);
  EXPECT_EQ(step.Request, TTransferRequest::GetZone);
}

TEST_F(Session, OutputRecordsPlaceAndSizeDeviceOutputs) {
  session.ResetForm(TTransferSession::TO_PC);
  TAddressSlot* slot = panel.Loops.Item(2)->Item(7);
  auto record = [](quint8 loop, quint8 address, quint8 output, quint8 flags, quint16 number = 1) {
    TOutputRecord r;
    r.Record = number; r.Loop = loop; r.Address = address; r.Output = output; r.Flags = flags;
    r.Pattern = 7; r.PrimaryEvent = 44;
    return r;
  };
  // The record's output number sets how many outputs the slot has: output 3 makes three, with the
  // event on the third. The pattern referenced is flagged in PatternFlags.
  session.ReadOutputRecord(record(2, 7, 3, 0xC1));
  ASSERT_EQ(slot->OutputPoints.Count(), 3);
  EXPECT_EQ(slot->OutputPoints.Item(3)->PrimaryEvent, 44);
  EXPECT_EQ(session.PatternFlags[7], 1);
  // A later record with output 1 shrinks the same slot back to one output.
  session.ReadOutputRecord(record(2, 7, 1, 0xC1));
  EXPECT_EQ(slot->OutputPoints.Count(), 1);
  // Onboard: placed by the record number, whatever the output byte says.
  session.ReadOutputRecord(record(0, 0, 9, 0x81, 2));
  EXPECT_EQ(panel.OnboardOutputs.Item(2)->PrimaryEvent, 44);
  // Out of range: loop 3 of a 2-loop panel, address 0, onboard record 5 of 4, not fitted.
  session.ReadOutputRecord(record(3, 7, 1, 0xC1));
  session.ReadOutputRecord(record(1, 0, 1, 0xC1));
  session.ReadOutputRecord(record(0, 0, 5, 0x81, 5));
  // Flags 0x40 lacks the 0x80 bit that the accepted records (0xC1, 0x81) carry, so address 5 of
  // loop 1 gets no outputs.
  session.ReadOutputRecord(record(1, 5, 1, 0x40));
  EXPECT_EQ(panel.Loops.Item(1)->Item(5)->OutputPoints.Count(), 0);
  // A pattern referenced but never received covers all zones, OFF, no delay.
  session.FillFlaggedPatterns();
  ASSERT_EQ(panel.RingingPatterns.Item(7)->Count(), 1);
  EXPECT_EQ(*panel.RingingPatterns.Item(7)->Get(0), TZonalSetting(1, 200, 1, 0));
}

TEST_F(Session, LastOutputDriverOutOfRangeIsIgnored) {
  session.ResetForm(TTransferSession::TO_PC);
  session.ProgressMax = 1000;
  session.HandleReply(TTransferRequest::GetLastOutputDriver, AnsiString("\x00\xFA\x00", 3));
  EXPECT_EQ(session.LastOutput, 250);
  // Once the last driver, 250, is known, the progress maximum drops from 1000 to 850.
  EXPECT_EQ(session.ProgressMax, 850);
  session.LastOutput = 400;
  // FF FF reads as 65535. It is out of range, so the 400 set before it stays.
  session.HandleReply(TTransferRequest::GetLastOutputDriver, AnsiString("\x00\xFF\xFF", 3));
  EXPECT_EQ(session.LastOutput, 400);
}

}  // namespace

namespace {

// Every reply is checked against its request before a decoder reads it.
struct ReplyCheckCase {
  const char* name;
  TTransferRequest request;
  AnsiString requestData;
  AnsiString replyData;
  TReplyOutcome outcome;
};
void PrintTo(const ReplyCheckCase& c, std::ostream* os) { *os << c.name; }

// The reply is TPointRecord::SIZE bytes of zeros, except for 'd', the loop and the address.
// CheckReply compares the loop and address with the request.
AnsiString PointReply(quint8 loop, quint8 address) {
  AnsiString r(TPointRecord::SIZE, '\0');
  r[0] = 'd';
  r[1] = char(loop);
  r[2] = char(address);
  return r;
}

class ReplyCheck : public ::testing::TestWithParam<ReplyCheckCase> {};

// A point record must echo the loop and address asked for, or it is OtherRecord. Any other reply
// must reach its record's length: 13 for an output, 22 for a zone text, 27 for logic, 41 for name
// and service, 17 for panel information. An empty reply to a write passes.
TEST_P(ReplyCheck, AgainstItsRequest) {
  const ReplyCheckCase& c = GetParam();
  EXPECT_EQ(CheckReply(c.request, c.requestData, c.replyData), c.outcome);
}
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCheck,
    ::testing::Values(
        ReplyCheckCase{"PointRecordOfTheAddressAsked", TTransferRequest::GetAddress, PointReadRequest(1, 5),
                       PointReply(1, 5), TReplyOutcome::Ok},
        ReplyCheckCase{"PointRecordOfAnotherAddress", TTransferRequest::GetAddress, PointReadRequest(1, 5),
                       PointReply(1, 6), TReplyOutcome::OtherRecord},
        ReplyCheckCase{"PointRecordOfAnotherLoop", TTransferRequest::GetAddress, PointReadRequest(6, 5),
                       PointReply(1, 5), TReplyOutcome::OtherRecord},
        ReplyCheckCase{"PointRecordOneByteShort", TTransferRequest::GetAddress, PointReadRequest(1, 5),
                       PointReply(1, 5).left(48), TReplyOutcome::TooShort},
        ReplyCheckCase{"OutputRecordWhole", TTransferRequest::GetOutput, WordReadRequest(3), AnsiString(13, 'x'),
                       TReplyOutcome::Ok},
        ReplyCheckCase{"OutputRecordShort", TTransferRequest::GetOutput, WordReadRequest(3), AnsiString(12, 'x'),
                       TReplyOutcome::TooShort},
        ReplyCheckCase{"LastOutputDriverWhole", TTransferRequest::GetLastOutputDriver, WordReadRequest(0),
                       AnsiString("d\x90\x01", 3), TReplyOutcome::Ok},
        ReplyCheckCase{"ZoneTextShort", TTransferRequest::GetZone, ByteReadRequest(4), AnsiString(21, 'x'),
                       TReplyOutcome::TooShort},
        ReplyCheckCase{"PatternWithoutAnEntry", TTransferRequest::GetPattern, WordReadRequest(1), AnsiString(8, 'x'),
                       TReplyOutcome::TooShort},
        ReplyCheckCase{"LogicShort", TTransferRequest::GetLogic, ByteReadRequest(1), AnsiString(26, 'x'),
                       TReplyOutcome::TooShort},
        ReplyCheckCase{"NameServiceShort", TTransferRequest::GetNameService, AnsiString("d"), AnsiString(40, 'x'),
                       TReplyOutcome::TooShort},
        ReplyCheckCase{"InformationShort", TTransferRequest::GetInfo, PanelInfoRequestData(), AnsiString(16, 'x'),
                       TReplyOutcome::TooShort},
        ReplyCheckCase{"EmptyWriteReply", TTransferRequest::SetAddress, AnsiString("U"), AnsiString(),
                       TReplyOutcome::Ok}),
    [](const auto& info) { return std::string(info.param.name); });

// Each transfer request maps to a fixed command number, which is sent in the request frame.
TEST(ReplyCheckTable, EveryRequestHasItsCommand) {
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::GetInfo), 44);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::GetNameService), 102);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::SetLCD), 32);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::GetAddress), 82);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::GetLastOutputDriver), 78);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::SetPattern), 80);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::GetZone), 76);
  EXPECT_EQ(TransferRequestCommand(TTransferRequest::SetLogic), 84);
}

}  // namespace

namespace {

TEST_F(Session, LimitedDevicesAreListedUpToTenThenCounted) {
  EXPECT_EQ(session.LimitedDevicesText(), QString());
  // The peripheral loop is named as such in the text, and loop devices by their loop number.
  session.LimitedDevices.push_back({PointCommand::PERIPHERAL_LOOP, 4, 60});
  for (int a = 1; a <= 11; ++a) session.LimitedDevices.push_back({2, quint8(a), 128});
  const QString text = session.LimitedDevicesText();
  EXPECT_TRUE(text.startsWith("The panel reported more inputs than a configuration file can hold for:\n\n"
                              "the device at peripheral loop, address 4 (60 inputs)\n"
                              "the device at loop 2, address 1 (128 inputs)\n"))
      << text.toStdString();
  // Only the first ten devices are listed. The eleventh entry, address 10, is left for the count
  // at the end.
  EXPECT_FALSE(text.contains("address 10 "));
  // Twelve limited devices leave two beyond the ten listed, so the text says "and 2 more devices".
  EXPECT_TRUE(text.endsWith("the device at loop 2, address 9 (128 inputs)\nand 2 more devices\n\n"
                            "Each was received with 53 inputs, the most a configuration file can hold."))
      << text.toStdString();
  // ResetForm empties the limited-device list, so the text is empty again.
  session.ResetForm(TTransferSession::TO_PC);
  EXPECT_EQ(session.LimitedDevicesText(), QString());
}

}  // namespace
