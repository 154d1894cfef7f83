/*
 * Runs a device inspection as a chain of requests on the shared link. Once the link is free it
 * asks for the point record, then the zone text, then the device status, and the status request
 * repeats 500 ms after each reply until Stop. Each reply handler sends the next request, so every
 * request waits for the previous reply. The repeating InspectTimer only waits for the link, and
 * the single-shot UpdateTimer paces the status poll. Every handler returns at once when the
 * session is inactive, so replies arriving after Stop change nothing; each label change calls
 * OnChanged, and each new analogue value goes to OnValue.
 */
#include "InspectSession.h"

#include "PointRecord.h"
#include "TTovanPacket.h"
#include "TransferRecords.h"
#include "Tovancommsmanager.h"

// Each packet's BeforeTx fills its address and data from the current Loop, Address and Zone at
// transmit time, so Start only has to set those fields before the first request.
TInspectSession::TInspectSession(QObject* parent) : QObject(parent) {
  InspectTimer.setObjectName("InspectTimer");
  UpdateTimer.setObjectName("UpdateTimer");
  InspectTimer.setInterval(INSPECT_PERIOD);
  UpdateTimer.setInterval(UPDATE_PERIOD);
  UpdateTimer.setSingleShot(true);
  // 500 ms after each reply, never earlier: a coarse timer may fire 5% early.
  UpdateTimer.setTimerType(Qt::PreciseTimer);
  connect(&InspectTimer, &QTimer::timeout, this, [this] { InspectTimerTimer(); });
  connect(&UpdateTimer, &QTimer::timeout, this, [this] { UpdateTimerTimer(); });
  auto make = [this](const char* name, const char* description, quint8 command) {
    return NewRequestPacket(this, name, description, command);
  };
  PointPacket = make("PointPacket", "Transfer Point Configuration to PC", cmdPoint);
  PointPacket->RecordKey = RecordKeys::Point;
  PointPacket->AnswerOnlyTheRecordAsked();
  PointPacket->BeforeTx = [this](QObject*) {
    PointPacket->SetTo(netAddress_());
    PointPacket->SetData(PointReadRequest(Loop, Address));
  };
  PointPacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { PointPacketRxReply(r.Data()); };
  ZoneTextPacket = make("ZoneTextPacket", "Download Zone Text", cmdZoneText);
  ZoneTextPacket->RecordKey = RecordKeys::Zone;
  ZoneTextPacket->AnswerOnlyTheRecordAsked();
  ZoneTextPacket->BeforeTx = [this](QObject*) {
    ZoneTextPacket->SetTo(netAddress_());
    ZoneTextPacket->SetData(ByteReadRequest(Zone));
  };
  ZoneTextPacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { ZoneTextPacketRxReply(r.Data()); };
  DeviceStatusPacket = make("DeviceStatusPacket", "Ask Device Status", cmdDeviceStatus);
  DeviceStatusPacket->BeforeTx = [this](QObject*) {
    DeviceStatusPacket->SetTo(netAddress_());
    // The data is the loop, the address and the fixed bytes 1 and 3; the handler reads byte 6 of
    // the reply as the analogue value.
    DeviceStatusPacket->SetData(AnsiString().append(char(Loop)).append(char(Address)).append(char(1)).append(char(3)));
  };
  DeviceStatusPacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { DeviceStatusPacketRxReply(r.Data()); };
}

void TInspectSession::Start(TTovanCommsMgr* mgr, std::function<quint8()> netAddress, const AnsiString& protocolName,
                            quint8 loop, quint8 address) {
  mgr_ = mgr;
  // An empty address function falls back to network address 1.
  netAddress_ = netAddress ? std::move(netAddress) : [] { return quint8(1); };
  ProtocolName = protocolName;
  Loop = loop;
  Address = address;
  // Every label and tracker of a previous device is cleared, so nothing of it shows for the new
  // one.
  Zone = 0;
  Description.clear();
  Type.clear();
  ZoneText.clear();
  Event.clear();
  Group.clear();
  Pre.clear();
  Fire.clear();
  AV.clear();
  Low.clear();
  High.clear();
  // The trackers start at opposite extremes, so the first value sets both: a first reading of 40
  // is below 255 and above 0.
  LowValue = 255;
  HighValue = 0;
  Paused = false;
  UpdateTimer.stop();
  active_ = true;
  Changed();
  // The first look at the link comes one INSPECT_PERIOD (250 ms) after Start.
  InspectTimer.start();
}

void TInspectSession::Stop() {
  // Cleared first, so every reply handler and timer tick still pending returns without sending.
  active_ = false;
  InspectTimer.stop();
  UpdateTimer.stop();
}

void TInspectSession::Send(TTovanPacket* p) {
  // A request is dropped when the session is inactive or has no manager, so no handler can start a
  // request after Stop.
  if (active_ && mgr_) mgr_->Transmit(p);
}

void TInspectSession::InspectTimerTimer() {
  if (!active_) {
    InspectTimer.stop();
    return;
  }
  if (LinkBusy()) return;  // the live display's last request is still out
  // Stopped before sending, so the point record is asked for only once; from here on, the replies
  // keep the chain going.
  InspectTimer.stop();
  Send(PointPacket);
}

void TInspectSession::PointPacketRxReply(const AnsiString& data) {
  if (!active_) return;
  const std::optional<TPointRecord> record = TPointRecord::Decode(data);
  if (!record) {
    // Without a record there is no zone to ask for: the zone step is skipped, so no
    // other device's zone text can show here.
    Send(DeviceStatusPacket);
    return;
  }
  Description = ToQString(record->Description);
  // The raw reply is passed instead of the decoded record, because DeviceTypeText reads bytes 1, 5
  // and 7 of it.
  Type = ToQString(DeviceTypeText(ProtocolName, data));
  Zone = record->Zone;
  // The zone number alone for now; the zone reply may append its text in parentheses, turning "3"
  // into "3 (text)".
  ZoneText = QString::number(Zone);
  Event = QString::number(record->Event);
  Group = QString::number(record->Group);
  Pre = QString::number(record->PreAlarmLevel);
  Fire = QString::number(record->AlarmLevel);
  Changed();
  Send(ZoneTextPacket);
}

void TInspectSession::ZoneTextPacketRxReply(const AnsiString& data) {
  if (!active_) return;
  // A reply too short to hold the zone's text shows none; the analogue values, what the
  // engineer inspects the device for, follow all the same, as after a short point record.
  if (const std::optional<TZoneRecord> zone = DecodeZoneRecord(data); zone && !zone->Text.isEmpty()) {
    ZoneText = ZoneText + QStringLiteral(" (") + ToQString(zone->Text) + QStringLiteral(")");
    Changed();
  }
  Send(DeviceStatusPacket);
}

void TInspectSession::DeviceStatusPacketRxReply(const AnsiString& data) {
  if (!active_) return;
  // A reply of 6 bytes or fewer holds no value and changes no label.
  if (data.size() > 6) {
    const quint8 v = quint8(data[6]);
    AV = QString::number(v);
    if (v > HighValue) {
      HighValue = v;
      High = QString::number(v);
    }
    if (v < LowValue) {
      LowValue = v;
      Low = QString::number(v);
    }
    if (OnValue) OnValue(v);
    Changed();
  }
  // Restarted after every reply, however short, so the next status request comes 500 ms after this
  // one.
  UpdateTimer.start();
}

void TInspectSession::UpdateTimerTimer() {
  UpdateTimer.stop();
  // While Paused the chain stops here, and only SetPaused(false) starts it again.
  if (!active_ || Paused || LinkBusy()) return;  // a request in flight restarts the timer with its reply
  Send(DeviceStatusPacket);
}

bool TInspectSession::LinkBusy() const { return mgr_ && mgr_->Busy(); }

void TInspectSession::SetPaused(bool paused) {
  Paused = paused;
  if (paused) return;
  // Continue asks at once, and only once: the tick still pending would be a second
  // request. A reply still on its way (or the point record still awaited) carries
  // the poll on by itself.
  UpdateTimer.stop();
  if (active_ && !LinkBusy() && !InspectTimer.isActive()) Send(DeviceStatusPacket);
}

void TInspectSession::ResetMeasurements() {
  // Back to the starting extremes, so the next value read becomes both the low and the high.
  LowValue = 255;
  HighValue = 0;
  Low.clear();
  High.clear();
  Changed();
}

AnsiString TInspectSession::BaseTypeText(quint8 base) {
  static const char* texts[20] = {"No valid device", "Shop Monitor Unit", "Sounder/Sounder Control Circuit",
                                  "Input/Output Unit", "Ion Smoke", "Zone Monitor", "Optical Smoke", "Heat Sensor",
                                  "Manual Call Point", "Relay", "Device", "8 Way Input Card", "8 Way LED",
                                  "Active Repeater", "Printer", "Modbus", "40 Way Mimic", "Pager", "Multi Sensor",
                                  "Laser Sensor"};
  // Bases 0 to 19 pick a name from the table; any higher base reads "Device", the same text as
  // base 10.
  return base < 20 ? AnsiString(texts[base]) : AnsiString("Device");
}

AnsiString TInspectSession::DeviceTypeText(const AnsiString& protocolName, const AnsiString& record) {
  // Bytes 1, 5 and 7 are read below; a record of 48 bytes or fewer gives no text at all.
  if (record.size() <= 48) return {};
  AnsiString text;
  const quint8 loop = quint8(record[1]);
  // Only loops 1 to 5 get the protocol name in front, and only an Apollo record gets a family
  // word, chosen by the first of the flags 0x10, 0x20 and 0x40 set in byte 7: loop 2, flags 0x20
  // and base 6 read "Apollo XP95/xplorer Optical Smoke".
  if (loop >= 1 && loop <= 5) {
    text = protocolName + ' ';
    if (protocolName == "Apollo") {
      const quint8 flags = quint8(record[7]);
      if (flags & 0x10)
        text += "XP90 ";
      else if (flags & 0x20)
        text += "XP95/xplorer ";
      else if (flags & 0x40)
        text += "Discovery ";
    }
  }
  return text + BaseTypeText(quint8(record[5]));
}
