#pragma once
// The panel-information exchange (command 44): the request every panel dialog sends
// first, and the one parser of its reply. The transfer, the live display, the event
// log and the text retrieval all read the reply through ParsePanelInfo.
#include <QtGlobal>
#include <optional>

#include "AnsiString.h"

namespace PanelInfoCommand {
inline constexpr quint8 ID = 44;  // ','
}

// What the panel says about itself.
struct TPanelInfo {
  quint8 Loops = 0;        // offset 3
  quint8 Zones = 0;        // offset 4
  quint8 Variant = 0;      // offset 6
  quint8 Protocol = 0;     // offset 7
  AnsiString VersionText;  // offsets 11 to 15, e.g. "834 A"; shorter when the reply is
  quint32 SoftwareNumber = 0;  // the version text's first three characters, 0 when no number
  quint8 SoftwareLetter = 0;   // offset 15
};

// The transfer, live display and event log use a reply longer than 16 bytes; the text
// retrieval one of 8 bytes or more (it reads offsets 4 and 7 only).
inline constexpr int PANEL_INFO_FULL_LENGTH = 17;
inline constexpr int PANEL_INFO_SHORT_LENGTH = 8;

// Six bytes 0x00 and one 0x14.
AnsiString PanelInfoRequestData();
// The reply's fields, or nothing when the data is shorter than minLength.
std::optional<TPanelInfo> ParsePanelInfo(const AnsiString& data,
                                         int minLength = PANEL_INFO_FULL_LENGTH);
// The first three characters read as a decimal number; 0 when they are not one.
quint32 SoftwareNumberOf(const AnsiString& versionText);
// "Apollo", "Hochiki", "Nittan", "Tovan", "Brennic", "Maltrex" or "Unknown".
AnsiString PanelProtocolName(quint8 protocol, quint8 variant);
