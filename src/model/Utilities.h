#pragma once
// Byte, text, path and field helpers that nearly every unit calls: splitting and
// joining bytes for packets and file sections, fixed-width texts, the time-of-day
// text of the event log, the fields of a device-type reference, and paths beside
// the executable. None of them keeps state, and none changes its arguments.
#include <QString>
#include <cstdint>
#include <functional>

#include "AnsiString.h"

// ---- Bytes --------------------------------------------------------------------

// Bits 8 to 15 of the value; higher bits are ignored.
uint8_t HiByte(uint32_t value);
// The low 8 bits of the value (a wider argument is cut by the conversion).
uint8_t LoByte(uint8_t value);
// A big-endian 16-bit number read from two bytes: high * 256 + low.
uint16_t BytesToWord(uint8_t high, uint8_t low);
// True when low <= value <= high, both ends included.
bool IsInRange(float value, float low, float high);
// Bit number `bit` of the value (bit 0 the least significant): 0 or 1.
// A bit number above 31 gives 0.
int TestBit(int32_t value, uint8_t bit);

// ---- Fixed-width texts --------------------------------------------------------

// `count` copies of ch; any byte, NUL included, stays in the (counted) string.
AnsiString RepeatChar(char ch, uint8_t count);
// `count` blanks.
AnsiString SpaceString(uint8_t count);
// The text followed by copies of ch up to `width`; a longer text is never cut.
AnsiString PadRight(const AnsiString& text, char ch, uint8_t width);
// The text right-aligned in `width` characters with leading blanks; a longer
// text is never cut.
AnsiString PadLeft(const AnsiString& text, uint8_t width);

// ---- Time of day --------------------------------------------------------------

// The separator between hours and minutes of the user's locale (its short time
// format), ':' when the format names none.
char TimeSeparator();
// Hours and minutes of a count of minutes, each at least two digits:
// 65 -> "01:05", 1439 -> "23:59", 6000 -> "100:00". The hours have no upper bound.
AnsiString MinutesToTimeText(uint32_t minutes);
AnsiString MinutesToTimeText(uint32_t minutes, char separator);

// ---- Device-type reference ----------------------------------------------------

// The fields of a DBRef, numbered as the file reader and the editors select them.
// Bits 22 to 25, 30 and 31 belong to no field.
enum class DBRefField : int {
  BaseType = 1,       // bits 14 to 18, 0 to 31
  RawType = 2,        // bits 6 to 13, 0 to 255
  Protocol = 3,       // bits 26 to 29, 0 to 15
  Specification = 4,  // bits 0 to 5, 0 to 63
  Family = 5,         // bits 19 to 21, 0 to 7
};
// The one place a DBRef is taken apart: the field shifted down to bit 0.
// 0 (no device) and 0x3FFFFFFF (second address of an expanded device) are plain
// values here. A selector outside the enumeration gives 0.
uint32_t GetDBRefField(uint32_t dbref, DBRefField field);

// ---- Paths --------------------------------------------------------------------
// Paths are QString, as every file name the program opens, so a folder name
// outside Latin-1 survives. The system calls the separator a backslash; on this
// system it is '/' (PathSeparator).

inline constexpr char PathSeparator = '/';

// The path with one separator appended, unless it is empty or its last character
// already is the separator.
QString AddTrailingBackslash(const QString& path);
// The non-empty parts in order, each after the first preceded by a separator
// unless the text so far already ends in one; parts are appended unchanged.
QString JoinPath(const QString& part1, const QString& part2,
                 const QString& part3 = QString(), const QString& part4 = QString());
// The program's folder (ProgramFolder) followed by the relative path; ".." parts
// are kept, not resolved.
QString PathFromExeFolder(const QString& relativePath);

// ---- Printer ------------------------------------------------------------------

// The name of the printer that printing would use, empty when the system has no
// printer. The model is widget-free, so the name comes through a hook that the
// user interface installs at start-up; without one the result is empty.
using PrinterNameHook = std::function<QString()>;
QString GetCurrentPrinterName();
// Installs the hook; an empty function restores the default (no printer).
void SetPrinterNameHook(PrinterNameHook hook);

// ---- System version -----------------------------------------------------------

// The code the original program derived from the Windows version (1 Windows 95 ...
// 13 Windows 7 and later, 0 unknown); the battery-calculator export runs from 4 on.
uint8_t WindowsVersionCodeOf(uint32_t platform, uint32_t major, uint32_t minor,
                             uint32_t build);
// What this system counts as: Linux is a current system, so it gives
// LinuxVersionCode (13, the code of Windows 7 and later), always.
inline constexpr uint8_t LinuxVersionCode = 13;
uint8_t WindowsVersionCode();
