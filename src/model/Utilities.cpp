/*
 * Small helpers: byte and bit extraction, padding of fixed-width AnsiString texts, time-of-day
 * text with the locale's separator, decoding of fields packed into a device-type reference, path
 * joining with PathSeparator, a replaceable printer-name hook, and a mapping from platform version
 * numbers to one code. The path and time helpers build on AddTrailingBackslash and TimeSeparator.
 * Apart from the printer hook, no state is kept.
 */
#include "Utilities.h"

#include <QLocale>

#include "ProgramFolder.h"

// ---- Bytes --------------------------------------------------------------------

uint8_t HiByte(uint32_t value) { return static_cast<uint8_t>((value >> 8) & 0xFF); }

// The parameter is already 8 bits wide, so a wider argument loses its high bits at the call and
// the low byte comes back.
uint8_t LoByte(uint8_t value) { return value; }

// For example, 0x12 and 0x34 give 0x1234.
uint16_t BytesToWord(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>(high * 256 + low);
}

bool IsInRange(float value, float low, float high) { return low <= value && value <= high; }

// The value is cast to unsigned before shifting, so bit 31 of a negative value reads as 1. For
// example, 10 (binary 1010) gives 1 for bit 3 and 0 for bit 2.
int TestBit(int32_t value, uint8_t bit) {
  if (bit > 31) return 0;  // a shift by 32 or more is undefined
  return static_cast<int>((static_cast<uint32_t>(value) >> bit) & 1u);
}

// ---- Fixed-width texts --------------------------------------------------------

AnsiString RepeatChar(char ch, uint8_t count) { return AnsiString(count, ch); }

AnsiString SpaceString(uint8_t count) { return RepeatChar(' ', count); }

// A text already at or over the width is returned whole, never cut.
AnsiString PadRight(const AnsiString& text, char ch, uint8_t width) {
  if (text.size() >= width) return text;
  return text + RepeatChar(ch, static_cast<uint8_t>(width - text.size()));
}

AnsiString PadLeft(const AnsiString& text, uint8_t width) {
  if (text.size() >= width) return text;
  return SpaceString(static_cast<uint8_t>(width - text.size())) + text;
}

// ---- Time of day --------------------------------------------------------------

char TimeSeparator() {
  // The short time format ("HH:mm", "h.mm AP", ...): the first character after
  // the hour letters is the separator.
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  // With "HH:mm" the search finds the first 'H', skips both hour letters and returns ':'. With
  // "h.mm AP" it returns '.'. A letter, digit, quote or non-Latin-1 character there falls back to
  // ':'.
  qsizetype i = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
  if (i < 0) return ':';
  while (i < format.size() && format[i].toLower() == QLatin1Char('h')) ++i;
  if (i >= format.size()) return ':';
  const QChar sep = format[i];
  if (sep.isLetterOrNumber() || sep == QLatin1Char('\'') || sep.unicode() > 0xFF) return ':';
  return static_cast<char>(sep.toLatin1());
}

AnsiString MinutesToTimeText(uint32_t minutes) {
  return MinutesToTimeText(minutes, TimeSeparator());
}

AnsiString MinutesToTimeText(uint32_t minutes, char separator) {
  // Both parts at least two digits with leading zeros, as "%.2d" gives.
  AnsiString text = AnsiString::number(minutes / 60).rightJustified(2, '0');
  text += separator;
  text += AnsiString::number(minutes % 60).rightJustified(2, '0');
  return text;
}

// ---- Device-type reference ----------------------------------------------------

uint32_t GetDBRefField(uint32_t dbref, DBRefField field) {
  struct Layout {
    int shift;
    uint32_t mask;
  };
  Layout layout{};
  // Each field is a shift followed by a mask. For example, Protocol takes bits 26 to 29 ((dbref >>
  // 26) & 0x0F) and Specification takes bits 0 to 5. An unlisted field gives 0.
  switch (field) {
    case DBRefField::BaseType: layout = {14, 0x1F}; break;
    case DBRefField::RawType: layout = {6, 0xFF}; break;
    case DBRefField::Protocol: layout = {26, 0x0F}; break;
    case DBRefField::Specification: layout = {0, 0x3F}; break;
    case DBRefField::Family: layout = {19, 0x07}; break;
    default: return 0;
  }
  return (dbref >> layout.shift) & layout.mask;
}

// ---- Paths --------------------------------------------------------------------

QString AddTrailingBackslash(const QString& path) {
  // An empty path stays empty, so JoinPath does not start its result with a separator.
  if (path.isEmpty() || path.endsWith(QLatin1Char(PathSeparator))) return path;
  return path + QLatin1Char(PathSeparator);
}

QString JoinPath(const QString& part1, const QString& part2, const QString& part3,
                 const QString& part4) {
  QString result;
  // Empty parts are skipped, so JoinPath("a", "", "b") gives "a", one separator, then "b", with no
  // doubled separator.
  for (const QString* part : {&part1, &part2, &part3, &part4}) {
    if (part->isEmpty()) continue;
    result = AddTrailingBackslash(result) + *part;
  }
  return result;
}

QString PathFromExeFolder(const QString& relativePath) {
  return JoinPath(AddTrailingBackslash(ProgramFolder::Path()), relativePath);
}

// ---- Printer ------------------------------------------------------------------

namespace {
// A function-local static exists from its first use, so setting or reading the hook never depends
// on the order in which globals are initialized.
PrinterNameHook& printerNameHook() {
  static PrinterNameHook hook;
  return hook;
}
}  // namespace

QString GetCurrentPrinterName() {
  const PrinterNameHook& hook = printerNameHook();
  // Without a hook, the result is an empty string.
  return hook ? hook() : QString();
}

void SetPrinterNameHook(PrinterNameHook hook) { printerNameHook() = std::move(hook); }

// ---- System version -----------------------------------------------------------

uint8_t WindowsVersionCodeOf(uint32_t platform, uint32_t major, uint32_t minor,
                             uint32_t build) {
  // The code depends on platform, then major and minor, then build. For example, platform 2 with
  // 5.1 gives 11, and any NT major above 6 gives 13; platform 1 with 4.10 and a build of 3000 or
  // more gives 0.
  switch (platform) {
    case 1:  // Windows 9x
      if (major != 4) return 0;
      if (minor == 0) return build <= 950 ? 1 : build <= 1080 ? 2 : 3;
      if (minor <= 9) return 4;
      if (minor == 10) return build <= 2182 ? 5 : build <= 2999 ? 6 : 0;
      if (minor < 90) return 0;
      return 7;
    case 2:  // Windows NT
      if (major < 3) return 0;
      if (major == 3) return 8;
      if (major == 4) return 9;
      if (major == 5) return minor == 0 ? 10 : 11;
      if (major == 6) return minor == 0 ? 12 : 13;
      return 13;
    case 3:  // Windows CE
      if (major == 1) return 14;
      if (major == 2) return minor == 0 ? 15 : minor == 1 ? 16 : 0;
      if (major == 3) return 17;
      return 0;
    default:
      return 0;
  }
}

// This does not go through WindowsVersionCodeOf; it returns the constant LinuxVersionCode.
uint8_t WindowsVersionCode() { return LinuxVersionCode; }
