#pragma once
// The codes of the activity log, one per kind of link action the engineer can see.
#include <QtGlobal>

namespace ActivityCode {
inline constexpr quint8 ConnectionEnded = 0;
inline constexpr quint8 LocalConnectionStarted = 1;
inline constexpr quint8 RemoteConnected = 2;
inline constexpr quint8 SendStarted = 10;        // panel summary
inline constexpr quint8 SendComplete = 30;       // "Upload Complete."
inline constexpr quint8 ReceiveStarted = 40;     // panel summary
inline constexpr quint8 Evacuate = 46;
inline constexpr quint8 Reset = 47;
inline constexpr quint8 MuteAccept = 48;
inline constexpr quint8 Silence = 50;
inline constexpr quint8 Resound = 51;
inline constexpr quint8 DeviceDisabled = 52;
inline constexpr quint8 DeviceEnabled = 53;
inline constexpr quint8 ReceiveComplete = 60;    // "Download Complete."
inline constexpr quint8 LiveDisplayStarted = 70; // panel summary
inline constexpr quint8 InspectionFinished = 90;
inline constexpr quint8 LogDownloadStarted = 100;  // panel summary
inline constexpr quint8 LogDownloadEnded = 120;
}  // namespace ActivityCode
