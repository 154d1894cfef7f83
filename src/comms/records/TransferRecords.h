#pragma once
// The records of a configuration transfer besides the point record: panel name and
// service number (command 102), outputs (78), ringing-pattern settings (80), zone
// texts (76), event logic (84) and the phase text for the panel's display (32).
//
// Requests that share a command are told apart by the first data byte: "d" reads,
// "U" writes one record, "C" clears the panel's table before a write. Numbers of two
// bytes travel low byte first.
#include <QList>
#include <QtGlobal>
#include <optional>

#include "AnsiString.h"

class TLogicSequence;

namespace TransferCommand {
inline constexpr quint8 SetLCD = 32;       // ' '
inline constexpr quint8 Zone = 76;         // 'L'
inline constexpr quint8 Output = 78;       // 'N'
inline constexpr quint8 Pattern = 80;      // 'P'
inline constexpr quint8 Point = 82;        // 'R'
inline constexpr quint8 Logic = 84;        // 'T'
inline constexpr quint8 NameService = 102; // 'f'
}  // namespace TransferCommand

inline constexpr char READ_REQUEST = 'd';
inline constexpr char WRITE_RECORD = 'U';
inline constexpr char CLEAR_TABLE = 'C';

// ---- Phase text ----------------------------------------------------------------
inline constexpr int PHASE_TEXT_WIDTH = 40;
// Eight bytes 0x00, then the text padded with blanks to 40 and cut to 40.
AnsiString PhaseTextBlock(const AnsiString& text);

// ---- Panel name and service number ---------------------------------------------
inline constexpr int NAME_WIDTH = 20;
struct TNameService {
  AnsiString Name;
  AnsiString Service;
};
// "U", the name and the service number, each padded and cut to 20.
AnsiString EncodeNameService(const AnsiString& name, const AnsiString& service);
// A reply longer than 40 bytes: offsets 1 to 20 and 21 to 40 without trailing blanks.
std::optional<TNameService> DecodeNameService(const AnsiString& data);

// ---- Reads by number -------------------------------------------------------------
// "d" and a 16-bit number (outputs, pattern index; 0 asks for the last output driver).
AnsiString WordReadRequest(quint16 number);
// "d" and one byte (zone, logic sequence).
AnsiString ByteReadRequest(quint8 number);
// The last output driver: a reply longer than 2 bytes, offsets 1 to 2.
std::optional<quint16> DecodeLastOutputDriver(const AnsiString& data);

// ---- Outputs ---------------------------------------------------------------------
namespace OutputFlags {
inline constexpr quint8 Fitted = 0x01;
inline constexpr quint8 Silence = 0x02;
inline constexpr quint8 Evac = 0x04;
inline constexpr quint8 Pulse = 0x08;
inline constexpr quint8 Peripheral = 0x20;  // a device of the peripheral loop
inline constexpr quint8 LoopDevice = 0x40;  // a device of loops 1 to 5
inline constexpr quint8 Always = 0x80;
inline constexpr quint8 NotFitted = 0x8F;   // an onboard output the panel type lacks
}  // namespace OutputFlags

struct TOutputRecord {
  static constexpr int SIZE = 13;
  quint16 Record = 0;  // offsets 1 to 2
  quint8 Pattern = 0;
  quint8 Loop = 0;     // 0 onboard, 1 to 5, 6 the peripheral loop
  quint8 Address = 0;
  quint8 Output = 0;
  quint8 Flags = 0;
  quint8 Attribute = 0;
  quint16 PrimaryEvent = 0;
  quint16 PulseEvent = 0;

  AnsiString Encode() const;  // "U" and the 12 bytes
  // A reply longer than 12 bytes.
  static std::optional<TOutputRecord> Decode(const AnsiString& data);
  // An onboard output the panel type lacks, as a send writes it: pattern 0, flags
  // NotFitted, attribute and events 0. (A fitted sounder has the same flags, but a
  // ringing pattern from 1.)
  static TOutputRecord NotFitted(quint16 record, quint8 output);
  bool IsNotFitted() const {
    return Pattern == 0 && Flags == OutputFlags::NotFitted && Attribute == 0 && PrimaryEvent == 0 && PulseEvent == 0;
  }
};

// ---- Ringing patterns --------------------------------------------------------------
inline constexpr int PATTERN_ENTRIES_PER_RECORD = 10;
inline constexpr int PATTERN_ENTRY_SIZE = 5;
struct TPatternEntry {
  quint8 Pattern = 0;
  quint8 StartZone = 0;
  quint8 EndZone = 0;
  quint8 Mode = 0;
  quint8 DelayTens = 0;  // the delay in tens of seconds
  bool operator==(const TPatternEntry&) const = default;
};
// "U", the index of the first entry, the entry count and the entries.
AnsiString EncodePatternRecord(quint16 index, const QList<TPatternEntry>& entries);
struct TPatternRecord {
  quint16 Index = 0;
  quint8 Count = 0;               // as the panel says (offset 3)
  QList<TPatternEntry> Entries;   // only those present
};
// A reply longer than 8 bytes.
std::optional<TPatternRecord> DecodePatternRecord(const AnsiString& data);

// ---- Zones -------------------------------------------------------------------------
// "C" and 0x00.
AnsiString ZoneClearRequest();
// "U", the zone (one byte) and its text cut and padded to 20.
AnsiString EncodeZoneRecord(quint8 zone, const AnsiString& text);
struct TZoneRecord {
  quint8 Zone = 0;
  AnsiString Text;
};
// A reply longer than 21 bytes: offset 1 the zone, 2 to 21 the text.
std::optional<TZoneRecord> DecodeZoneRecord(const AnsiString& data);

// ---- Event logic -------------------------------------------------------------------
// The write: "U", sequence, Logic, 0x00, TimeDelay, EffectEvent, the causes.
AnsiString EncodeLogicRecord(quint8 sequence, const TLogicSequence& logic);
// The read reply (one byte further on than the write): offset 1 Logic, 3 to 4 the
// delay, 5 to 6 the effect, cause i at 5 + 2i. Used when longer than 26 bytes; a
// Logic above 2 reads as 0. False, changing nothing, for a shorter reply.
bool DecodeLogicRecord(const AnsiString& data, TLogicSequence& logic);
inline constexpr int LOGIC_READ_MIN_LENGTH = 27;
