// The panel's event messages: every event type's text, the lines the panel
// builds from a template and a value, the status lines, the number writers, the
// faults set and the log entry record.
#include <gtest/gtest.h>

#include <set>

#include "EventLogText.h"

namespace {

// Builds an expected panel line by appending spaces up to 40 characters, so each template case
// also checks the trailing blanks the panel pads with.
AnsiString Pad40(const AnsiString& s) { return s + AnsiString(40 - s.size(), ' '); }
// Supplies the leading blanks of lines whose text starts part-way along, such as the battery
// lines, and blank 40-column lines for the number writers to write into.
AnsiString Blanks(int n) { return AnsiString(n, ' '); }

// One row per plain-text type: the name labels the generated test, type is the event byte and text
// is the exact message expected for it.
struct TextCase {
  const char* name;
  uint8_t type;
  const char* text;
};
// Lets gtest name a failing parameter by its case name instead of printing the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Every type whose message is a bare text, exactly as the panel shows it.
const TextCase kPlainTexts[] = {
    {"Unused", 0, "[Unused]"},
    {"LowOutput", 1, "Low output"},
    {"HighOutput", 2, "High output"},
    {"PreAlarm", 4, "Pre-Alarm"},
    {"FireAlarm", 5, "Fire Alarm"},
    {"ProcessorReset", 6, "Processor reset"},
    {"CommissionMode", 7, "Commission mode"},
    {"PanelReset", 8, "Panel reset"},
    {"Evacuate", 9, "Evacuate"},
    {"SilenceAlarm", 10, "Silence Alarm"},
    {"BriefInterrupt", 11, "Brief interrupt"},
    {"Interrupt", 12, "Interrupt"},
    {"Contaminated", 13, "Contaminated"},
    {"Alert", 14, "Alert"},
    {"NoReply", 15, "NO REPLY"},
    {"Warning", 16, "Warning"},
    {"NoReplyBreakTest", 17, "No Reply from sensor in break Test"},
    {"CorruptSignal", 19, "Corrupt signal"},
    {"NoReplyLink", 28, "NO REPLY FROM 485/232 LINK"},
    {"CorruptionsLink", 29, "CORRUPTIONS ON 485/232 LINK"},
    {"LeftInCommission", 30, "PANEL LEFT IN COMMISSION MODE"},
    {"WalkTest", 33, "WALK TEST"},
    {"InputDisabled", 35, "Input Disabled"},
    {"RelaysDisabled", 36, "Relays Disabled"},
    {"SoundersDisabled", 37, "Sounders Disabled"},
    {"RepeaterEvac", 39, "Repeater Evac"},
    {"DeviceAdded", 40, "Device Added"},
    {"TypeChanged", 41, "Type Changed"},
    {"SupplyFault", 42, "Supply Fault"},
    {"InternalFault43", 43, "Internal Fault"},
    {"InternalFault44", 44, "Internal Fault"},
    {"HeadRemoved", 47, "Head Removed"},
    {"LineShort", 48, "Line S/C"},
    {"DoubleAddress", 49, "Double Address"},
    {"InputOpen", 54, "Input O/C"},
    {"InputShort", 55, "Input S/C"},
    {"PowerSupply", 56, "Power Supply"},
    {"LineOpen", 58, "Line O/C"},
    {"Warning59", 59, "Warning"},
    {"GroupDisabled", 60, "Group disabled"},
    {"GroupEnabled", 61, "Group enabled"},
    {"InvalidLib", 62, "Invalid LIB"},
    {"SecurityAlert", 65, "Security alert"},
    {"FailedToOpen", 72, "FAILED TO OPEN"},
    {"FailedToClose", 73, "FAILED TO CLOSE"},
    {"IsyncError", 74, "Isync error"},
    {"EepromWriteError", 75, "EEPROM write error"},
    {"OutputDelaysDisabled", 76, "Output Delays Disabled"},
    {"InsufficientMemory", 78, "Insufficient Memory"},
    {"WarningClear", 79, "Warning clear"},
    {"RelaysEnabled", 80, "Relays Enabled"},
    {"SoundersEnabled", 81, "Sounders Enabled"},
    {"DelaysEnabled", 82, "Delays Enabled"},
    {"EvacuateDisabled", 83, "Evacuate Disabled at this panel"},
    {"EvacuateEnabledTwoBlanks", 84, "Evacuate Enabled  at this panel"},
    {"DebugInfo", 99, "PANEL SOFTWARE DEBUG INFO"},
};

// Types the panel shows as a 40-character line built from a template.
const std::set<int> kLineTypes = {18, 20, 21, 22, 23, 24, 25, 26, 27, 34, 45, 46, 57, 77};

class PlainEventText : public ::testing::TestWithParam<TextCase> {};

// The value byte is irrelevant for these types, so the values cover both ends of the byte range
// and two points between them, and all must give the same text.
TEST_P(PlainEventText, IsTheBareTextWhateverTheValue) {
  const TextCase& c = GetParam();
  for (int value : {0, 1, 66, 255})
    EXPECT_EQ(EventLogTexts().EventText(c.type, static_cast<uint8_t>(value)), AnsiString(c.text))
        << "value " << value;
}
// The case names become test-name suffixes, so every name in kPlainTexts must be unique and a
// valid identifier.
INSTANTIATE_TEST_SUITE_P(EventLogText, PlainEventText, ::testing::ValuesIn(kPlainTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that the plain texts, the line types and the unknown types together cover all 256 type
// bytes with no overlap.
TEST(EventLogText, EveryTypeIsATextALineOrUnknown) {
  std::set<int> plain;
  for (const TextCase& c : kPlainTexts) plain.insert(c.type);
  // The types without a text of their own.
  std::set<int> unknown = {3, 31, 32, 38, 50, 51, 52, 53, 63, 64};
  // The unknown list is built from explicit gaps plus these ranges, so adding a text for any type
  // in them also means taking it out here.
  for (int t = 66; t <= 71; ++t) unknown.insert(t);
  for (int t = 85; t <= 98; ++t) unknown.insert(t);
  for (int t = 100; t <= 255; ++t) unknown.insert(t);

  for (int type = 0; type < 256; ++type) {
    const AnsiString text = EventLogTexts().EventText(static_cast<uint8_t>(type), 1);
    // A type listed in two sets or in none gives a count other than 1 and stops the loop, which
    // keeps the three lists a strict partition of 0 to 255.
    const int kinds = plain.count(type) + kLineTypes.count(type) + unknown.count(type);
    ASSERT_EQ(kinds, 1) << "type " << type << " belongs to exactly one kind";
    if (kLineTypes.count(type)) {
      // Only the length is checked here; the content of each line type is pinned by the EventLine
      // cases.
      EXPECT_EQ(text.size(), 40) << "type " << type;
    } else if (unknown.count(type)) {
      // The unknown form embeds the type in decimal, for example type 31 gives "[Unknown event:
      // 31]", whatever the value byte.
      EXPECT_EQ(text, "[Unknown event: " + AnsiString::number(type) + "]");
    }
  }
  // Value 0 does not change the unknown text either; the loop above only used value 1.
  EXPECT_EQ(EventLogTexts().EventText(3, 0), "[Unknown event: 3]");
  EXPECT_EQ(EventLogTexts().EventText(200, 0), "[Unknown event: 200]");
}

struct LineCase {
  const char* name;
  uint8_t type;
  uint8_t value;
  AnsiString line;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Traced cases: value 5 with type 20 is right-aligned as "  5", while 123 fills all three columns
// and touches "User". Loop 10 shows ':', the character after '9'. Types 22 and 24 depend on the
// value (66 reads as short, 64 as open; 3 shows UNLOCKED over FAIL). Type 77 value 5 shows both
// the Fail and the Low text.
const LineCase kLines[] = {
    {"PortA", 18, 1, Pad40("No data on Port  A")},
    {"PortB", 18, 2, Pad40("No data on Port  B")},
    {"KeypadUserOneDigit", 20, 5, Pad40("Keypad Enabled by User  5")},
    {"KeypadUserTwoDigits", 20, 42, Pad40("Keypad Enabled by User 42")},
    {"KeypadUserThreeDigits", 20, 123, Pad40("Keypad Enabled by User123")},
    {"KeypadUserZero", 20, 0, Pad40("Keypad Enabled by User  0")},
    {"WiringLoop2", 21, 2, Pad40("WIRING FAULT ON LOOP2  (Open circuit?)")},
    {"WiringLoop10IsColon", 21, 10, Pad40("WIRING FAULT ON LOOP:  (Open circuit?)")},
    {"SounderOpenA", 22, 1, Pad40("OPEN  CIRCUIT  ON SOUNDERA")},
    {"SounderShortB", 22, 66, Pad40("SHORT CIRCUIT  ON SOUNDERB")},
    {"Sounder64IsNotAShort", 22, 64, Pad40("OPEN  CIRCUIT  ON SOUNDER\x80")},
    {"EarthNegative", 25, 0, Pad40("EARTH FAULT TO -VE ON EXTERNAL WIRING")},
    {"EarthPositive", 25, 7, Pad40("EARTH FAULT TO +VE ON EXTERNAL WIRING")},
    {"Repeater3", 26, 3, Pad40("REPEATER 3    DATA LOST")},
    {"ZoneDisabled5", 27, 5, Pad40("Zone Disabled  005")},
    {"ZoneDisabled200", 27, 200, Pad40("Zone Disabled  200")},
    {"PartDisabled5", 34, 5, Pad40("Part Disabled  005")},
    {"SounderOpenNoCircuit", 45, 0, Pad40("Sounder   Open")},
    {"SounderOpen2", 45, 2, Pad40("Sounder 2 Open")},
    {"SounderShort0", 46, 0, Pad40("Sounder 0 Short")},
    {"SounderShort4", 46, 4, Pad40("Sounder 4 Short")},
    {"Line3Fault", 57, 3, Pad40("Line 3 Fault")},
    {"BatteryMissing", 23, 0, Pad40(Blanks(13) + "Battery Missing")},
    {"BatteryCharging", 23, 2, Pad40(Blanks(13) + "Battery Charging")},
    {"BatteryFail", 23, 1, Pad40(Blanks(5) + "Fail")},
    {"BatteryLow", 77, 4, Pad40(Blanks(13) + "Battery Low / Charger Fail")},
    {"BatteryFailAndLow", 77, 5,
     Pad40(Blanks(5) + "Fail" + Blanks(4) + "Battery Low / Charger Fail")},
    {"MemoryOk", 24, 0, "*Program  ok  .   Config RAM  ok       *"},
    {"MemoryUnlocked", 24, 1, "*Program  ok  .   Config RAM UNLOCKED  *"},
    {"MemoryConfigFail", 24, 2, "*Program  ok  .   Config RAM FAIL      *"},
    {"MemoryUnlockedOverConfigFail", 24, 3, "*Program  ok  .   Config RAM UNLOCKED  *"},
    {"MemoryProgramFail", 24, 4, "*Program FAIL .   Config RAM  ok       *"},
    {"MemoryAllBits", 24, 7, "*Program FAIL .   Config RAM UNLOCKED  *"},
    {"MemoryValue8", 24, 8, "*Program FAIL .   Config RAM UNLOCKED  *"},
};

class EventLine : public ::testing::TestWithParam<LineCase> {};

// Both checks are kept so that a length mismatch is reported on its own, apart from a content
// difference.
TEST_P(EventLine, IsTheTemplateWithTheValueInPlace) {
  const LineCase& c = GetParam();
  const AnsiString text = EventLogTexts().EventText(c.type, c.value);
  // Every template line must be exactly 40 characters, including the memory lines, which fill all
  // 40 without any padding.
  EXPECT_EQ(text.size(), 40);
  EXPECT_EQ(text, c.line);
}
INSTANTIATE_TEST_SUITE_P(EventLogText, EventLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The fault set is spelled out independently of the text sets. Type 50, for example, has only the
// unknown text but still counts as a fault.
TEST(EventLogText, FaultsSetIsExactlyThePanelsFaults) {
  std::set<int> faults = {15, 28, 29, 40, 62, 77, 78};
  for (int t = 17; t <= 19; ++t) faults.insert(t);
  for (int t = 21; t <= 26; ++t) faults.insert(t);
  for (int t = 42; t <= 58; ++t) faults.insert(t);
  for (int t = 72; t <= 75; ++t) faults.insert(t);
  // Every one of the 256 types is compared, so both a missing fault and an extra fault are caught.
  for (int type = 0; type < 256; ++type)
    EXPECT_EQ(IsFaultEvent(static_cast<uint8_t>(type)), faults.count(type) == 1) << type;
  EXPECT_TRUE(IsFaultEvent(50));
  EXPECT_FALSE(IsFaultEvent(FireAlarmEvent));
}

// PutNumber3 writes three right-aligned digits starting at the 1-based column given, with blanks
// in place of leading zeros. For example, 5 at column 2 turns "x...y" into "x  5y".
TEST(EventLogText, NumberWriters) {
  const TEventLogText& t = EventLogTexts();
  struct Case {
    uint16_t value;
    const char* text;
  };
  for (Case c : {Case{5, "  5"}, {42, " 42"}, {105, "105"}, {0, "  0"}, {100, "100"}, {7, "  7"}}) {
    AnsiString line = "x...y";
    t.PutNumber3(c.value, 2, line);
    EXPECT_EQ(line, "x" + AnsiString(c.text) + "y") << c.value;
  }

  // Digits running past column 40 all land on column 40; the last one stays.
  AnsiString line = Blanks(40);
  // Three digits of 7 from column 39 are '0', '0', '7'. The third would fall on column 41, so it
  // is written over column 40, giving "07" at columns 39 and 40.
  t.PutNumber(3, 7, 39, line);
  EXPECT_EQ(line, Blanks(38) + "07");
  // 0 and 6 digits count as one.
  for (uint8_t digits : {0, 6}) {
    AnsiString l = Blanks(40);
    // Value 4 written with the digit count treated as one lands on column 1, leaving the other 39
    // columns blank.
    t.PutNumber(digits, 4, 1, l);
    EXPECT_EQ(l, "4" + Blanks(39)) << int(digits);
  }
  // Position 0 writes to column 40.
  AnsiString l0 = Blanks(40);
  t.PutNumber(1, 9, 0, l0);
  EXPECT_EQ(l0, Blanks(39) + "9");
  // A value too large for its digits shows a character past '9' first.
  AnsiString big = Blanks(40);
  // The tens digit of 123 is 12, and the character 12 past '0' is '<'. The units digit is '3', so
  // the line starts "<3".
  t.PutNumber(2, 123, 1, big);
  EXPECT_EQ(big.left(2), AnsiString("<3"));
  // A line shorter than column 40 is never written past its end.
  AnsiString shortLine = "ab";
  // The writer targets column 39 of a 2-character line; nothing is appended, and the existing
  // characters are untouched.
  t.PutNumber(3, 7, 39, shortLine);
  EXPECT_EQ(shortLine, "ab");
}

// Overlay writes text at a 1-based position and clips at the line's end. "XYZ" at 5 on "abcdef"
// keeps only "XY", and a position past the end writes nothing.
TEST(EventLogText, OverlayNeverGrowsTheLine) {
  const TEventLogText& t = EventLogTexts();
  AnsiString line = "abcdef";
  t.Overlay("XYZ", line, 5);
  EXPECT_EQ(line, "abcdXY");
  t.Overlay("", line, 1);
  EXPECT_EQ(line, "abcdXY");
  t.Overlay("Q", line, 7);
  EXPECT_EQ(line, "abcdXY");
  t.Overlay("Q", line, 1);
  EXPECT_EQ(line, "QbcdXY");
}

// Fields are read big-endian in order. 01F4 gives entry 500, 7E gives address 126, 2A gives value
// 42, 0582 gives 1410 minutes, and 09CC gives 2508, which splits into day 25 and month 8. The
// reply is 14 bytes long, so FFEE lies beyond the twelve that are read.
TEST(LogEntryRecord, DecodesTwelveBytesBigEndianAndRefusesShorter) {
  const AnsiString reply = QByteArray::fromHex("01F4" "02" "06" "7E" "03" "2A" "05" "0582" "09CC" "FFEE");
  const auto r = TLogEntryRecord::Decode(reply);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->EntryNo, 500);
  EXPECT_EQ(r->Panel, 2);
  EXPECT_EQ(r->Loop, 6);
  EXPECT_EQ(r->Address, 126);
  EXPECT_EQ(r->Sub, 3);
  EXPECT_EQ(r->Value, 42);
  EXPECT_EQ(r->Type, 5);
  EXPECT_EQ(r->Minutes, 1410);
  EXPECT_EQ(r->DayMonth, 2508);
  EXPECT_EQ(r->Day(), 25);
  EXPECT_EQ(r->Month(), 8);

  // Eleven bytes are one short of a record, so Decode returns an empty result instead of partial
  // fields.
  EXPECT_FALSE(TLogEntryRecord::Decode(reply.left(11)));
  EXPECT_FALSE(TLogEntryRecord::Decode(AnsiString()));
  // Bytes past the twelfth are not read.
  const auto longer = TLogEntryRecord::Decode(reply + "junk");
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->DayMonth, 2508);

  // The request carries the entry number as two big-endian bytes; for example, 999 becomes 03 E7.
  EXPECT_EQ(LogEntryRequestData(1), QByteArray::fromHex("0001"));
  EXPECT_EQ(LogEntryRequestData(999), QByteArray::fromHex("03E7"));
}

}  // namespace
