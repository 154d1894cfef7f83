#pragma once
// Device inspection without its window: the point record, the zone text and the
// endless analogue-value poll of one device, one request at a time on the live
// display's open link. Once stopped, nothing it receives acts any more and its
// timers stay off, so the live display can resume as soon as the link is free.
#include <QObject>
#include <QTimer>
#include <functional>

#include "AnsiString.h"

class TTovanCommsMgr;
class TTovanPacket;

class TInspectSession : public QObject {
  Q_OBJECT
 public:
  static constexpr int INSPECT_PERIOD = 250;  // ms between looks at a busy link
  static constexpr int UPDATE_PERIOD = 500;   // ms after each analogue value
  static constexpr quint8 cmdPoint = 82, cmdZoneText = 76, cmdDeviceStatus = 62;

  explicit TInspectSession(QObject* parent = nullptr);

  // Starts an inspection on the link: waits until the link is free, then the point
  // record. The link must be open and enabled.
  void Start(TTovanCommsMgr* mgr, std::function<quint8()> netAddress, const AnsiString& protocolName,
             quint8 loop, quint8 address);
  // Both timers off; replies still in flight are ignored.
  void Stop();
  bool Active() const { return active_; }

  void SetPaused(bool paused);
  void ResetMeasurements();

  // "Apollo XP95/xplorer Optical Smoke", "Hochiki Heat Sensor", "Printer"; empty for a
  // record of 48 bytes or fewer.
  static AnsiString DeviceTypeText(const AnsiString& protocolName, const AnsiString& record);
  static AnsiString BaseTypeText(quint8 base);

  AnsiString ProtocolName;
  quint8 Loop = 0;
  quint8 Address = 0;
  quint8 LowValue = 255;
  quint8 HighValue = 0;
  bool Paused = false;
  quint8 Zone = 0;

  // The labels' texts.
  QString Description, Type, ZoneText, Event, Group, Pre, Fire, AV, Low, High;

  std::function<void()> OnChanged;                // a label changed
  std::function<void(quint8 value)> OnValue;      // a new analogue value for the graph

  QTimer InspectTimer;
  QTimer UpdateTimer;
  TTovanPacket* PointPacket;
  TTovanPacket* ZoneTextPacket;
  TTovanPacket* DeviceStatusPacket;

 private:
  void Send(TTovanPacket* p);
  bool LinkBusy() const;
  void Changed() { if (OnChanged) OnChanged(); }
  void InspectTimerTimer();
  void UpdateTimerTimer();
  void PointPacketRxReply(const AnsiString& data);
  void ZoneTextPacketRxReply(const AnsiString& data);
  void DeviceStatusPacketRxReply(const AnsiString& data);

  TTovanCommsMgr* mgr_ = nullptr;
  std::function<quint8()> netAddress_;
  bool active_ = false;
};
