#pragma once
// The text header of a configuration file: key=value lines in section "general",
// ended by the line "[binary]". Building it, finding where the binary part starts,
// and taking the values back out.
#include <QList>
#include <cstdint>
#include <optional>

#include "AnsiString.h"

class TLYPanel;

// The file version this program writes.
inline constexpr uint16_t CurrentFileVersion = 20;
// What the reader makes of a version it cannot recognise.
inline constexpr uint16_t UnknownFileVersion = 99;

// What the header line "protocol=" names, beside the loop count of the model.
struct TFileProtocol {
  uint8_t Id = 0;
  uint8_t Variant = 0;
  AnsiString Name;
};

// Header lines 1 to 19 for a model, "[binary]" last and without its line feed.
AnsiString BuildFileHeader(const TLYPanel& panel, const TFileProtocol& protocol);
// The same for CurrentPanel and the globals ProtocolId, ProtocolVariant, ProtocolName.
AnsiString BuildFileHeader();

// The header lines of a file, split at line feeds; the binary part starts at
// BinaryStart, the byte after the "[binary]" line's line feed.
struct TFileHeader {
  QList<AnsiString> Lines;  // every line before "[binary]", without its line end
  qsizetype BinaryStart = -1;
  bool HasBinary() const { return BinaryStart >= 0; }
};

// Splits off the header. Without a "[binary]" line HasBinary() is false and Lines
// holds every line of the file.
TFileHeader SplitFileHeader(const QByteArray& file);

// The value of key in section of the header: the first line after the section
// line that begins with key and "=", with the key removed, cut before its first
// ";" and trimmed of blanks and control characters. Nothing found: the default,
// and false. Only lines that begin with the key count, so a text that merely
// contains "protocol=" is never taken for the protocol line.
bool ReadIniValue(const QList<AnsiString>& lines, const AnsiString& section, const AnsiString& key,
                  const AnsiString& defaultValue, AnsiString& out);

// The version check. Message says what the engineer is told (empty for the current
// version); Refused is true for an unrecognisable version and for one above 20.
struct TFileVersion {
  uint16_t Version = UnknownFileVersion;
  QString Message;
  bool Refused = true;
};
// True when one of the first three lines begins with ";" and contains "6-00".
bool IsVersion600File(const QList<AnsiString>& lines);
TFileVersion CheckFileVersion(const QList<AnsiString>& lines);

// The general keys of the header, as the reader takes them.
struct TGeneralSettings {
  int PanelType = 5;
  uint8_t ProtocolId = 0;
  uint8_t ProtocolVariant = 0;
  AnsiString ProjectNumber, ProjectName, ServicePhoneNo, SiteLocation, Notes;
  uint8_t NetworkAddress = 1;
  uint16_t SoftwareNumber = 0;
  char SoftwareLetter = 0;
};
TGeneralSettings ReadGeneralSettings(const QList<AnsiString>& lines);

// n in decimal.
AnsiString IntToText(int n);
