/*
 * Builds the key=value text header of a configuration file and reads it back. BuildFileHeader
 * writes section "general" and ends it with "[binary]". SplitFileHeader cuts a file into its
 * header lines and the offset where the binary part begins. ReadIniValue looks up one key in those
 * lines, and CheckFileVersion and ReadGeneralSettings turn the values into a version verdict and
 * settings. SplitFileHeader's Lines are the input every reader needs first.
 */
#include "ConfigFileHeader.h"

#include <algorithm>

#include "Constants.h"
#include "Globals.h"
#include "classTPanel.h"

namespace {

// Header texts are written as they stand; a line end inside one would split its
// line and let the rest be read as a key of its own, so it becomes a blank.
AnsiString OneLine(const AnsiString& text) {
  AnsiString s = text;
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

// The cast makes bytes above 0x7F count as ordinary characters; as a signed char they would be
// negative and pass the test.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

AnsiString TrimBlanksAndControls(const AnsiString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlankOrControl(s[b])) ++b;
  while (e > b && IsBlankOrControl(s[e - 1])) --e;
  // A text that is all blanks leaves b equal to e and gives an empty result.
  return s.mid(b, e - b);
}

// The framework's decimal conversion with a default: a text that is not a whole
// decimal number gives the default.
int StrToIntDef(const AnsiString& s, int def) {
  bool ok = false;
  // "12 " gives 12, while "1a" or an empty text gives def.
  const int v = s.trimmed().toInt(&ok, 10);
  return ok && !s.trimmed().isEmpty() ? v : def;
}

int FirstDigit(const AnsiString& s, int def) {
  // Only the first character counts, so "5Lp" gives 5.
  if (!s.isEmpty() && s[0] >= '0' && s[0] <= '9') return s[0] - '0';
  return def;
}

QString Title() { return QString::fromLatin1(ProgramTitle); }

}  // namespace

AnsiString IntToText(int n) { return AnsiString::number(n); }

AnsiString BuildFileHeader(const TLYPanel& panel, const TFileProtocol& protocol) {
  const auto& s = panel.Settings;
  const AnsiString loops = IntToText(panel.Loops.Count());
  AnsiString h;
  h.reserve(512 + s.Notes.size());
  h += "[general]\n";
  h += "; Fire Panel Configuration\n";
  h += "; Panel configuration file created by " + AnsiString(ProgramTitle).toUpper() + "\n";
  // With CurrentFileVersion 20 the line reads "version=6-20a"; CheckFileVersion reads characters 3
  // and 4 back.
  h += "version=6-" + IntToText(CurrentFileVersion) + "a\n";
  h += "\n";
  h += "project_number=" + OneLine(s.ProjectNumber) + "\n";
  h += "project_name=" + OneLine(s.ProjectName) + "\n";
  h += "service_phone_no=" + OneLine(s.ServicePhoneNo) + "\n";
  h += "site_location=" + OneLine(s.SiteLocation) + "\n";
  h += "notes=" + OneLine(s.Notes) + "\n";
  h += "\n";
  h += "panel_type=" + loops + "Lp\n";
  // The protocol name after ";" is cut off by ReadIniValue, and the reader keeps only the first
  // digit of the id.
  h += "protocol=" + IntToText(protocol.Id) + "     ;" + protocol.Name + "\n";
  h += "variant=" + IntToText(protocol.Variant) + "\n";
  h += "\n";
  h += "panel_network_address=" + IntToText(s.NetworkAddress) + "\n";
  // A number of 0 writes "Unknown", which ReadGeneralSettings reads back as number 0 with no
  // letter.
  if (s.SoftwareVersion.Number != 0)
    h += "panel_software_ID=" + s.SoftwareVersion.AsString() + "\n";
  else
    h += "panel_software_ID=Unknown\n";
  h += "number_of_device_loops=" + loops + "\n";
  h += "[binary]";
  return h;
}

AnsiString BuildFileHeader() {
  return BuildFileHeader(*CurrentPanel, TFileProtocol{ProtocolId, ProtocolVariant, ProtocolName});
}

TFileHeader SplitFileHeader(const QByteArray& file) {
  TFileHeader header;
  qsizetype pos = 0;
  while (pos < file.size()) {
    // A line is taken up to its line feed, and a CR before it is dropped, so CR LF files split the
    // same way. A last line without a line feed is taken whole.
    qsizetype nl = file.indexOf('\n', pos);
    const qsizetype end = nl < 0 ? file.size() : nl;
    AnsiString line = file.mid(pos, end - pos);
    if (line.endsWith('\r')) line.chop(1);
    pos = nl < 0 ? file.size() : nl + 1;
    // The writer puts "[binary]" on a line of its own; a text can never make such
    // a line, since its line always begins with its key.
    if (TrimBlanksAndControls(line) == "[binary]") {
      // If "[binary]" is the file's last line with no line feed, BinaryStart equals the file size
      // and the binary part is empty.
      header.BinaryStart = pos;
      return header;
    }
    header.Lines.append(line);
  }
  return header;
}

bool ReadIniValue(const QList<AnsiString>& lines, const AnsiString& section, const AnsiString& key,
                  const AnsiString& defaultValue, AnsiString& out) {
  out = defaultValue;
  AnsiString sect = section;
  // "general" becomes "[general]"; a name already in brackets is kept.
  if (!sect.startsWith('[')) sect.prepend('[');
  if (!sect.endsWith(']')) sect.append(']');
  const AnsiString prefix = key + "=";
  bool inSection = false;
  for (const AnsiString& line : lines) {
    if (!inSection) {
      // The section line only has to contain the bracketed name. Once it is found, the search runs
      // to the end and does not stop at a later section line.
      inSection = line.contains(sect);
      continue;
    }
    if (!line.startsWith(prefix)) continue;
    AnsiString value = line.mid(prefix.size());
    // "protocol=2     ;name" gives "2".
    const qsizetype semi = value.indexOf(';');
    if (semi >= 0) value.truncate(semi);
    out = TrimBlanksAndControls(value);
    return true;
  }
  return false;
}

bool IsVersion600File(const QList<AnsiString>& lines) {
  for (qsizetype i = 0; i < lines.size() && i < 3; ++i)
    if (lines[i].startsWith(';') && lines[i].contains("6-00")) return true;
  return false;
}

TFileVersion CheckFileVersion(const QList<AnsiString>& lines) {
  TFileVersion v;
  const QString title = Title();
  if (IsVersion600File(lines)) {
    v.Version = 0;
    v.Refused = false;
    v.Message = "This file was created with Ostle 6.00\nIt will be converted to " + title +
                " format\n\n" + "CAUTION: If it is saved to the same file name,\n" +
                "it will overwrite the old file with the new format";
    return v;
  }
  AnsiString value;
  // A missing key gives "6-99", whose "99" is UnknownFileVersion, so the file is refused.
  ReadIniValue(lines, "general", "version", "6-99", value);
  // Characters 3 and 4 of "6-20a" are the version; anything but two digits there
  // is no recognisable version.
  const AnsiString vv = value.mid(2, 2);
  // "6-5a" gives "5a", which is not two digits, so Version stays 99 and the file is refused.
  if (vv.size() == 2 && vv[0] >= '0' && vv[0] <= '9' && vv[1] >= '0' && vv[1] <= '9')
    v.Version = static_cast<uint16_t>((vv[0] - '0') * 10 + (vv[1] - '0'));
  if (v.Version == UnknownFileVersion) {
    v.Message = title + " cannot read this file, as it has no \nrecognizable version number.";
  } else if (v.Version > CurrentFileVersion) {
    v.Message = title + " cannot read this file, which was created\nusing OSTLE 6." +
                QString::number(v.Version);
  } else {
    // Versions 0 to 20 are read; only the current version leaves Message empty.
    v.Refused = false;
    if (v.Version < CurrentFileVersion)
      v.Message = "This file was created with Ostle 6." + QString::fromLatin1(vv) + "\n\n" +
                  "CAUTION: If it is saved to the same file name,\n" +
                  "it will no longer be readable by Ostle 6." + QString::fromLatin1(vv);
  }
  return v;
}

TGeneralSettings ReadGeneralSettings(const QList<AnsiString>& lines) {
  TGeneralSettings g;
  AnsiString v;
  ReadIniValue(lines, "general", "panel_type", "5Lp", v);
  g.PanelType = FirstDigit(v, 5);
  ReadIniValue(lines, "general", "protocol", "0", v);
  g.ProtocolId = static_cast<uint8_t>(FirstDigit(v, 0));
  ReadIniValue(lines, "general", "variant", "0", v);
  g.ProtocolVariant = static_cast<uint8_t>(FirstDigit(v, 0));
  ReadIniValue(lines, "general", "project_number", "x", g.ProjectNumber);
  ReadIniValue(lines, "general", "project_name", "unnamed", g.ProjectName);
  ReadIniValue(lines, "general", "service_phone_no", "unknown", g.ServicePhoneNo);
  ReadIniValue(lines, "general", "site_location", "unknown", g.SiteLocation);
  ReadIniValue(lines, "general", "notes", "unknown", g.Notes);
  ReadIniValue(lines, "general", "panel_network_address", "1", v);
  // Only the first three characters are read, and the low byte is kept: "300" gives 300 & 0xFF =
  // 44. A non-numeric text gives 1.
  g.NetworkAddress = static_cast<uint8_t>(StrToIntDef(v.left(3), 1) & 0xFF);
  ReadIniValue(lines, "general", "panel_software_ID", "0", v);
  // The number, then "-" and the letter ("814-A"); "Unknown" has no number.
  qsizetype digits = 0;
  while (digits < v.size() && digits < 5 && v[digits] >= '0' && v[digits] <= '9') ++digits;
  // At most five digits are read, and the number is capped at 0xFFFF: "99999" gives 65535.
  const int number = digits ? std::min(v.left(digits).toInt(), 0xFFFF) : 0;
  g.SoftwareNumber = static_cast<uint16_t>(number);
  // "814-A" gives 814 and 'A'. A letter is taken only after a nonzero number, a "-" and a
  // character that is not a blank.
  const bool hasLetter = number != 0 && v.size() > digits + 1 && v[digits] == '-' &&
                         !IsBlankOrControl(v[digits + 1]);
  g.SoftwareLetter = hasLetter ? v[digits + 1] : 0;
  return g;
}
