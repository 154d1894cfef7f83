#pragma once
// The panel's event log hands out one entry at a time as a 12-byte record; this
// unit decodes that record and turns an entry's event type and value into the
// text the panel itself shows on a 40-character display line. The event-log
// window and the live display's list of recent events both use it.
#include <array>
#include <cstdint>
#include <optional>

#include "AnsiString.h"

// Command of the log entry request ("8"); the panel answers with 0x39.
inline constexpr uint8_t LogEntryCommand = 0x38;
// A log entry reply carries at least this many bytes; the rest is not read.
inline constexpr int LogEntryRecordSize = 12;

// One entry of the panel's event log. Both 16-bit numbers travel big-endian.
struct TLogEntryRecord {
  uint16_t EntryNo = 0;   // bytes 1-2
  uint8_t Panel = 0;      // byte 3: the panel that recorded the event
  uint8_t Loop = 0;       // byte 4: 0 no device, 1-5 device loops, 6 peripheral loop
  uint8_t Address = 0;    // byte 5
  uint8_t Sub = 0;        // byte 6
  uint8_t Value = 0;      // byte 7: zone, loop, port, circuit, user or status bits
  uint8_t Type = 0;       // byte 8: event type
  uint16_t Minutes = 0;   // bytes 9-10: minutes since midnight
  uint16_t DayMonth = 0;  // bytes 11-12: day * 100 + month, no year
  std::array<uint8_t, LogEntryRecordSize> Bytes{};  // the record as it came

  uint16_t Day() const { return DayMonth / 100; }
  uint16_t Month() const { return DayMonth % 100; }

  // The record of a log entry reply; none when the reply holds fewer than 12
  // bytes. Bytes beyond the twelfth are ignored.
  static std::optional<TLogEntryRecord> Decode(const AnsiString& data);
};

// Data of the log entry request: the entry number, high byte first.
AnsiString LogEntryRequestData(uint16_t entryNo);

// The panel's event messages. The texts never change, so one shared instance
// (EventLogTexts()) serves every caller.
class TEventLogText {
 public:
  // Copies text into line so that its first character lands at the 1-based
  // position; what would fall past the end is dropped and the line never grows.
  void Overlay(const AnsiString& text, AnsiString& line, uint16_t position) const;
  // 0..999 as three characters at position..position+2: hundreds (blank below
  // 100), tens (blank below 10 unless a hundreds digit stands), units.
  void PutNumber3(uint16_t value, uint16_t position, AnsiString& line) const;
  // The value with exactly `digits` digits (0 or more than 5 count as 1), leading
  // zeros included. A position of 0 or past column 40 writes to column 40, as the
  // panel's display does, so overflowing digits pile up there.
  void PutNumber(uint8_t digits, uint16_t value, uint16_t position, AnsiString& line) const;
  // 40-character line of the memory check (event type 24).
  AnsiString MemoryStatusText(uint16_t value) const;
  // 40-character line of the battery and charger state (event types 23 and 77).
  AnsiString BatteryStatusText(uint8_t value) const;
  // The message of an event type with its value byte.
  AnsiString EventText(uint8_t type, uint8_t value) const;
};

const TEventLogText& EventLogTexts();

// True when the event type belongs to the faults the event log marks and filters.
bool IsFaultEvent(uint8_t type);
// The one event type that counts as a fire.
inline constexpr uint8_t FireAlarmEvent = 5;
