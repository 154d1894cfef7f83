#pragma once
// The panel software numbers from which the panel's records change. The panel reports
// its number in the panel-information reply ("834 A" is 834).
#include <QtGlobal>

namespace PanelSoftware {
// Older panels are configured with the DOS tool; the transfer warns.
inline constexpr quint32 OldSoftware = 760;
// Software 778 to 800 knows the relay base type; other software before 818 takes a
// relay on a protocol-5 loop as an I/O unit.
inline constexpr quint32 RelayBaseFirst = 778;
inline constexpr quint32 RelayBaseLast = 800;
inline constexpr quint32 RelayBase = 818;
// The event log holds 999 entries instead of 500.
inline constexpr quint32 LongEventLog = 800;
// The panel's name and service number are read and written.
inline constexpr quint32 NameAndService = 814;
// Hochiki records carry the sensitivity in setting A and the sounder in setting B.
inline constexpr quint32 HochikiSounderSettings = 824;
// Apollo ancillary base sounders, and the last-output-driver request.
inline constexpr quint32 BaseSounders = 826;
// Sixty logic sequences instead of twenty; the manual call point's "Zone Fire" action
// keeps its own number.
inline constexpr quint32 FullEventLogic = 834;
}  // namespace PanelSoftware
