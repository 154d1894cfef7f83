/*
 * Decodes a 12-byte event-log record and renders an entry's type and value as the panel's own
 * message text. EventText looks the type up in a fixed message table; most types return their
 * entry as it stands, while the types the panel shows as a built display line are padded to 40
 * columns and then finished by Overlay, PutNumber3, PutNumber or the battery and memory builders.
 * Every builder writes into a line that is already full width and never grows it. One shared
 * instance serves all callers, since nothing is stored between calls.
 */
#include "EventLogText.h"

#include "Utilities.h"

namespace {

constexpr int LineWidth = 40;

// A byte holding the character with code base + v, wrapping as a byte does.
AnsiString CharAt(int base, uint8_t v) {
  // The sum is cut to a byte, so base 48 with v 3 gives '3' and base 64 with v 1 gives 'A'; a sum
  // above 255 wraps round instead of overflowing.
  return AnsiString(1, static_cast<char>(static_cast<uint8_t>(base + v)));
}

// Texts of the event types; a type without an entry is unknown. Rows that the
// panel builds as a 40-character line start from their template here and are
// finished in EventText.
const char* const* MessageTable() {
  // Entries never assigned stay null, and EventText reports those types as unknown.
  static const char* table[256] = {};
  // The lambda runs once, on first use, under the language's guarantee for function-local statics,
  // so later calls get the filled table without refilling it.
  static const bool filled = [] {
    table[0] = "[Unused]";
    table[1] = "Low output";
    table[2] = "High output";
    table[4] = "Pre-Alarm";
    table[5] = "Fire Alarm";
    table[6] = "Processor reset";
    table[7] = "Commission mode";
    table[8] = "Panel reset";
    table[9] = "Evacuate";
    table[10] = "Silence Alarm";
    table[11] = "Brief interrupt";
    table[12] = "Interrupt";
    table[13] = "Contaminated";
    table[14] = "Alert";
    table[15] = "NO REPLY";
    table[16] = "Warning";
    table[17] = "No Reply from sensor in break Test";
    table[18] = "No data on Port   ";
    table[19] = "Corrupt signal";
    table[20] = "Keypad Enabled by User ";
    table[21] = "WIRING FAULT ON LOOP   (Open circuit?)";
    table[22] = "OPEN  CIRCUIT  ON SOUNDER  ";
    table[23] = "";  // battery status line
    table[24] = "";  // memory status line
    table[25] = "EARTH FAULT TO +VE ON EXTERNAL WIRING";
    table[26] = "REPEATER      DATA LOST";
    table[27] = "Zone Disabled     ";
    table[28] = "NO REPLY FROM 485/232 LINK";
    table[29] = "CORRUPTIONS ON 485/232 LINK";
    table[30] = "PANEL LEFT IN COMMISSION MODE";
    table[33] = "WALK TEST";
    table[34] = "Part Disabled     ";
    table[35] = "Input Disabled";
    table[36] = "Relays Disabled";
    table[37] = "Sounders Disabled";
    table[39] = "Repeater Evac";
    table[40] = "Device Added";
    table[41] = "Type Changed";
    table[42] = "Supply Fault";
    table[43] = "Internal Fault";
    table[44] = "Internal Fault";
    table[45] = "Sounder   Open";
    table[46] = "Sounder   Short";
    table[47] = "Head Removed";
    table[48] = "Line S/C";
    table[49] = "Double Address";
    table[54] = "Input O/C";
    table[55] = "Input S/C";
    table[56] = "Power Supply";
    table[57] = "Line   Fault";
    table[58] = "Line O/C";
    table[59] = "Warning";
    table[60] = "Group disabled";
    table[61] = "Group enabled";
    table[62] = "Invalid LIB";
    table[65] = "Security alert";
    table[72] = "FAILED TO OPEN";
    table[73] = "FAILED TO CLOSE";
    table[74] = "Isync error";
    table[75] = "EEPROM write error";
    table[76] = "Output Delays Disabled";
    table[77] = "";  // battery status line
    table[78] = "Insufficient Memory";
    table[79] = "Warning clear";
    table[80] = "Relays Enabled";
    table[81] = "Sounders Enabled";
    table[82] = "Delays Enabled";
    table[83] = "Evacuate Disabled at this panel";
    table[84] = "Evacuate Enabled  at this panel";
    table[99] = "PANEL SOFTWARE DEBUG INFO";
    return true;
  }();
  (void)filled;
  return table;
}

}  // namespace

std::optional<TLogEntryRecord> TLogEntryRecord::Decode(const AnsiString& data) {
  // Only the first twelve bytes are copied into Bytes, and the fields are read from that copy.
  if (data.size() < LogEntryRecordSize) return std::nullopt;
  TLogEntryRecord r;
  for (int i = 0; i < LogEntryRecordSize; ++i) r.Bytes[i] = static_cast<uint8_t>(data[i]);
  const auto& b = r.Bytes;
  r.EntryNo = BytesToWord(b[0], b[1]);
  r.Panel = b[2];
  r.Loop = b[3];
  r.Address = b[4];
  r.Sub = b[5];
  r.Value = b[6];
  r.Type = b[7];
  r.Minutes = BytesToWord(b[8], b[9]);
  r.DayMonth = BytesToWord(b[10], b[11]);
  return r;
}

AnsiString LogEntryRequestData(uint16_t entryNo) {
  AnsiString data;
  data += static_cast<char>(HiByte(entryNo));
  data += static_cast<char>(LoByte(static_cast<uint8_t>(entryNo & 0xFF)));
  return data;
}

void TEventLogText::Overlay(const AnsiString& text, AnsiString& line, uint16_t position) const {
  // Positions are 1-based, so 0 writes nothing; text that runs past the end is cut off there.
  if (position < 1) return;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype at = position - 1 + i;
    if (at >= line.size()) break;
    line[at] = text[i];
  }
}

void TEventLogText::PutNumber3(uint16_t value, uint16_t position, AnsiString& line) const {
  // All three columns must fit in the line, or nothing is written. For example, 7 gives "  7", 40
  // gives " 40", 105 gives "105", and 1234 gives "234" because each place is taken modulo 10.
  if (position < 1 || position + 2 > line.size()) return;
  const uint16_t hundreds = value / 100 % 10;
  const uint16_t tens = value / 10 % 10;
  const bool hasHundreds = value >= 100;
  line[position - 1] = hasHundreds ? static_cast<char>('0' + hundreds) : ' ';
  line[position] = (value >= 10 || hasHundreds) ? static_cast<char>('0' + tens) : ' ';
  line[position + 1] = static_cast<char>('0' + value % 10);
}

void TEventLogText::PutNumber(uint8_t digits, uint16_t value, uint16_t position,
                              AnsiString& line) const {
  // The divisor starts at 10^(digits-1); for 3 digits that is 100, then 10, then 1. With 1234 and
  // 3 digits the places are 12, 3 and 4.
  if (digits == 0 || digits > 5) digits = 1;
  uint32_t divisor = 1;
  for (int i = 1; i < digits; ++i) divisor *= 10;
  for (int i = 0; i < digits; ++i, divisor /= 10) {
    // The first place takes the whole quotient, so a value too large for the
    // digits shows a character past '9' there, as the panel does.
    const uint32_t digit = i == 0 ? value / divisor : value / divisor % 10;
    uint32_t at = position + i;
    // Each column is clamped on its own, so every place that falls past column 40 overwrites that
    // same last column.
    if (at == 0 || at > LineWidth) at = LineWidth;
    if (at > static_cast<uint32_t>(line.size())) continue;  // never write past the line
    line[at - 1] = static_cast<char>(static_cast<uint8_t>('0' + digit));
  }
}

AnsiString TEventLogText::MemoryStatusText(uint16_t value) const {
  AnsiString line = "*Program  ok  .   Config RAM  ok       *";
  // Bit 4 marks the program check as failed at column 10 and bit 2 the config check at column 30.
  // Any value still left puts UNLOCKED at column 30, over a FAIL already there: 7 gives FAIL, then
  // UNLOCKED.
  if (value >= 4) {
    Overlay("FAIL ", line, 10);
    value -= 4;
  }
  if (value >= 2) {
    Overlay("FAIL ", line, 30);
    value -= 2;
  }
  if (value != 0) Overlay("UNLOCKED", line, 30);
  return line;
}

AnsiString TEventLogText::BatteryStatusText(uint8_t value) const {
  AnsiString line = SpaceString(LineWidth);
  // If bit 1 is set, only "Fail" is shown. Otherwise "Battery Charging" is written and replaced by
  // "Battery Missing " when bit 2 is clear. Bit 4 then overwrites column 14 either way. For
  // example, 0 shows Missing and 2 shows Charging.
  if (value & 0x01) {
    Overlay("Fail", line, 6);
  } else {
    Overlay("Battery Charging", line, 14);
    if (!(value & 0x02)) Overlay("Battery Missing ", line, 14);
  }
  if (value & 0x04) Overlay("Battery Low / Charger Fail", line, 14);
  return line;
}

AnsiString TEventLogText::EventText(uint8_t type, uint8_t value) const {
  const char* text = MessageTable()[type];
  // Types 23, 24 and 77 have table entries, so they pass this test and get their text from the
  // builders below.
  if (!text) return "[Unknown event: " + AnsiString::number(type) + "]";

  // Rows built as a display line: the template padded to 40, then the value.
  auto line = [&] { return PadRight(text, ' ', LineWidth); };
  uint8_t v = value;
  switch (type) {
    case 18: {
      AnsiString l = line();
      Overlay(CharAt(64, v), l, 18);  // port 1 is "A"
      return l;
    }
    case 20: {
      AnsiString l = line();
      PutNumber3(v, 23, l);
      return l;
    }
    case 21: {
      AnsiString l = line();
      Overlay(CharAt(48, v), l, 21);
      return l;
    }
    case 22: {
      AnsiString l = line();
      // Exactly 64 is not treated as a short: 66 gives "SHORT" and 'B' at column 26, but 64 gives
      // the character just before 'A'.
      if (v > 64) {  // the panel marks a short circuit by adding 64
        Overlay("SHORT", l, 1);
        v = static_cast<uint8_t>(v - 64);
      }
      Overlay(CharAt(64, v), l, 26);
      return l;
    }
    case 23:
    case 77:
      return BatteryStatusText(v);
    case 24:
      return MemoryStatusText(v);
    case 25: {
      AnsiString l = line();
      // Column 16 holds the '+' of "+VE", so a zero value turns it into "-VE".
      if (v == 0) Overlay("-", l, 16);  // negative earth fault
      return l;
    }
    case 26: {
      AnsiString l = line();
      Overlay(CharAt(48, v), l, 10);
      return l;
    }
    case 27:
    case 34: {
      AnsiString l = line();
      PutNumber(3, v, 16, l);
      return l;
    }
    case 45: {
      AnsiString l = line();
      if (v != 0) Overlay(CharAt(48, v), l, 9);
      return l;
    }
    case 46: {
      AnsiString l = line();
      Overlay(CharAt(48, v), l, 9);
      return l;
    }
    case 57: {
      AnsiString l = line();
      Overlay(CharAt(48, v), l, 6);
      return l;
    }
    default:
      // Types without a built line return their table text unpadded, so their length is not fixed
      // at 40.
      return text;
  }
}

const TEventLogText& EventLogTexts() {
  static const TEventLogText instance;
  return instance;
}

bool IsFaultEvent(uint8_t type) {
  struct Range {
    uint8_t first, last;
  };
  // Both ends of each range count, so {42, 58} includes 42 and 58 themselves.
  static constexpr Range faults[] = {{15, 15}, {17, 19}, {21, 26}, {28, 29}, {40, 40},
                                     {42, 58}, {62, 62}, {72, 75}, {77, 78}};
  for (const Range& r : faults)
    if (type >= r.first && type <= r.last) return true;
  return false;
}
