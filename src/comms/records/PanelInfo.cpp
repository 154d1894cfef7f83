/*
 * Builds the panel-information request and reads its reply into the panel's loops, zones, protocol
 * and software version, and names the loop protocol.
 */
#include "PanelInfo.h"

AnsiString PanelInfoRequestData() { return AnsiString(6, '\0') + char(0x14); }

quint32 SoftwareNumberOf(const AnsiString& versionText) {
  // Only the first three characters are read, so "834 A" gives 834. Any non-digit among them, as
  // in "83A", or a text shorter than three gives 0.
  if (versionText.size() < 3) return 0;
  quint32 n = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = versionText[i];
    if (c < '0' || c > '9') return 0;
    n = n * 10 + quint32(c - '0');
  }
  return n;
}

std::optional<TPanelInfo> ParsePanelInfo(const AnsiString& data, int minLength) {
  // The floor of 8 bytes keeps offset 7 readable whatever minLength a caller passes. An 8-byte
  // reply then yields a short or empty VersionText, software number 0 and letter 0.
  if (data.size() < minLength || data.size() < PANEL_INFO_SHORT_LENGTH) return std::nullopt;
  auto at = [&](int i) { return quint8(data[i]); };
  TPanelInfo info;
  info.Loops = at(3);
  info.Zones = at(4);
  info.Variant = at(6);
  info.Protocol = at(7);
  info.VersionText = data.mid(11, 5);
  info.SoftwareNumber = SoftwareNumberOf(info.VersionText);
  info.SoftwareLetter = data.size() > 15 ? at(15) : 0;
  return info;
}

AnsiString PanelProtocolName(quint8 protocol, quint8 variant) {
  switch (protocol) {
    case 0: return "Apollo";
    case 2: return "Hochiki";
    case 3: return "Nittan";
    // Under protocol 5 the variant picks the name: 1 and 3 have their own names, and any other
    // variant falls back to the third.
    case 5:
      if (variant == 1) return "Tovan";
      if (variant == 3) return "Brennic";
      return "Maltrex";
    default: return "Unknown";
  }
}
