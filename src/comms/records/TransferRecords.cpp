/*
 * Builds and parses the byte records the transfer exchanges with the panel: name and service, read
 * requests, last output driver, output, pattern, zone and logic records. Writes begin with the
 * WRITE_RECORD byte, and two-byte numbers travel low byte first through AppendWord and WordAt.
 * Each decoder checks the reply's length first and returns nothing, or false, when it is too
 * short. Texts are padded to fixed widths going out and stripped of trailing blanks coming in,
 * through the helpers PointRecord.h declares.
 */
#include "TransferRecords.h"

#include "PointRecord.h"
#include "classTPanel.h"

namespace {
void AppendWord(AnsiString& d, quint16 v) { d.append(char(v & 0xFF)).append(char(v >> 8)); }
// Reads d[i] and d[i + 1], so the caller must keep i + 1 inside the data; bytes 0x34, 0x12 give
// 0x1234.
quint16 WordAt(const AnsiString& d, int i) { return quint16(quint8(d[i]) | (quint8(d[i + 1]) << 8)); }
}  // namespace

AnsiString PhaseTextBlock(const AnsiString& text) {
  // Eight zero bytes come before the padded text.
  return AnsiString(8, '\0') + FixedText(text, PHASE_TEXT_WIDTH);
}

AnsiString EncodeNameService(const AnsiString& name, const AnsiString& service) {
  return AnsiString(1, WRITE_RECORD) + FixedText(name, NAME_WIDTH) + FixedText(service, NAME_WIDTH);
}

std::optional<TNameService> DecodeNameService(const AnsiString& data) {
  // The name is read from offset 1 and the service from offset 21, so the reply must be longer
  // than 40 bytes.
  if (data.size() <= 40) return std::nullopt;
  return TNameService{TrimTrailingBlanks(data.mid(1, NAME_WIDTH)),
                      TrimTrailingBlanks(data.mid(21, NAME_WIDTH))};
}

// The read requests go out by the thousand in a receive: each is made in one piece.
AnsiString WordReadRequest(quint16 number) {
  // Number 300 goes out as READ_REQUEST, 0x2C, 0x01.
  const char d[] = {READ_REQUEST, char(number & 0xFF), char(number >> 8)};
  return AnsiString(d, sizeof d);
}

AnsiString ByteReadRequest(quint8 number) {
  const char d[] = {READ_REQUEST, char(number)};
  return AnsiString(d, sizeof d);
}

std::optional<quint16> DecodeLastOutputDriver(const AnsiString& data) {
  // The driver number is the word at offsets 1 and 2, so at least three bytes are needed.
  if (data.size() <= 2) return std::nullopt;
  return WordAt(data, 1);
}

TOutputRecord TOutputRecord::NotFitted(quint16 record, quint8 output) {
  TOutputRecord r;
  r.Record = record;
  r.Output = output;
  r.Flags = OutputFlags::NotFitted;
  return r;
}

AnsiString TOutputRecord::Encode() const {
  AnsiString d(1, WRITE_RECORD);
  AppendWord(d, Record);
  // These bytes fill offsets 3 to 8 in the order Decode reads them back.
  for (quint8 b : {Pattern, Loop, Address, Output, Flags, Attribute}) d.append(char(b));
  AppendWord(d, PrimaryEvent);
  AppendWord(d, PulseEvent);
  return d;
}

std::optional<TOutputRecord> TOutputRecord::Decode(const AnsiString& data) {
  if (data.size() < SIZE) return std::nullopt;
  TOutputRecord r;
  r.Record = WordAt(data, 1);
  r.Pattern = quint8(data[3]);
  r.Loop = quint8(data[4]);
  r.Address = quint8(data[5]);
  r.Output = quint8(data[6]);
  r.Flags = quint8(data[7]);
  r.Attribute = quint8(data[8]);
  r.PrimaryEvent = WordAt(data, 9);
  r.PulseEvent = WordAt(data, 11);
  return r;
}

AnsiString EncodePatternRecord(quint16 index, const QList<TPatternEntry>& entries) {
  AnsiString d(1, WRITE_RECORD);
  AppendWord(d, index);
  // One count byte comes before the entries, each written as five bytes.
  d.append(char(entries.size()));
  for (const TPatternEntry& e : entries)
    for (quint8 b : {e.Pattern, e.StartZone, e.EndZone, e.Mode, e.DelayTens}) d.append(char(b));
  return d;
}

std::optional<TPatternRecord> DecodePatternRecord(const AnsiString& data) {
  if (data.size() <= 8) return std::nullopt;
  TPatternRecord r;
  r.Index = WordAt(data, 1);
  r.Count = quint8(data[3]);
  for (int i = 0; i < r.Count; ++i) {
    // Entries start at offset 4, just after the count byte, so entry 0 is at 4.
    const int at = 4 + i * PATTERN_ENTRY_SIZE;
    if (at + PATTERN_ENTRY_SIZE > data.size()) break;  // only the entries present
    r.Entries.append({quint8(data[at]), quint8(data[at + 1]), quint8(data[at + 2]),
                      quint8(data[at + 3]), quint8(data[at + 4])});
  }
  return r;
}

// The request is the CLEAR_TABLE byte followed by a zero byte.
AnsiString ZoneClearRequest() { return AnsiString(1, CLEAR_TABLE) + '\0'; }

AnsiString EncodeZoneRecord(quint8 zone, const AnsiString& text) {
  return AnsiString(1, WRITE_RECORD) + char(zone) + FixedText(text, NAME_WIDTH);
}

std::optional<TZoneRecord> DecodeZoneRecord(const AnsiString& data) {
  if (data.size() <= 21) return std::nullopt;
  return TZoneRecord{quint8(data[1]), TrimTrailingBlanks(data.mid(2, NAME_WIDTH))};
}

AnsiString EncodeLogicRecord(quint8 sequence, const TLogicSequence& logic) {
  AnsiString d(1, WRITE_RECORD);
  d.append(char(sequence)).append(char(logic.Logic)).append('\0');
  AppendWord(d, logic.TimeDelay);
  AppendWord(d, logic.EffectEvent);
  for (int i = 1; i <= logic.CauseCount; ++i) AppendWord(d, logic.GetCause(i));
  return d;
}

bool DecodeLogicRecord(const AnsiString& data, TLogicSequence& logic) {
  if (data.size() < LOGIC_READ_MIN_LENGTH) return false;
  const quint8 kind = quint8(data[1]);
  // A logic kind above 2 is read as 0.
  logic.Logic = kind > 2 ? 0 : kind;
  logic.TimeDelay = WordAt(data, 3);
  logic.EffectEvent = WordAt(data, 5);
  // The reply holds the delay at offsets 3 and 4 and the effect at 5 and 6, and cause i at 5 + 2i,
  // so cause 1 is at 7 and cause 2 at 9.
  for (int i = 1; i <= logic.CauseCount; ++i) {
    const int at = 5 + 2 * i;
    if (at + 1 >= data.size()) break;  // causes the reply does not carry keep their value
    logic.SetCause(i, WordAt(data, at));
  }
  return true;
}
