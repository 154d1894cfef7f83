#pragma once
// A simulated panel for the live display, the inspection and the evacuation: its
// front (two display lines, the status byte, the keys it was sent), its devices'
// state bits, enable and disable, the control keys, a small event log and the
// analogue values and point records of its devices.
//
// It answers the requests of the live display (information, display, key, device
// states, name and service, log entry) and of the inspection (point record, zone
// text, device status); broadcasts (control keys, enable/disable) are decoded from
// the frames received. A request can be given a short reply or silence by command.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <array>

#include "SimulatedPanel.h"

class SimulatedLivePanel : public SimulatedPanel {
  Q_OBJECT
 public:
  static constexpr quint8 cmdInfo = 44, cmdDisplay = 34, cmdKey = 38, cmdDeviceState = 72,
                          cmdEnableDisable = 0x07, cmdNameService = 102, cmdLogEntry = 56,
                          cmdPoint = 82, cmdZoneText = 76, cmdDeviceStatus = 62;

  explicit SimulatedLivePanel(quint8 address = 1, QObject* parent = nullptr);

  // ---- Information ----
  quint8 Loops = 2;
  quint8 Zones = 200;
  quint8 Protocol = 5;
  quint8 Variant = 1;
  QByteArray Version = "834 A";  // five characters, offsets 11 to 15
  QByteArray Name = "Test Site";
  QByteArray Service = "0800 123456";

  // ---- Front ----
  QByteArray Line1 = "LINE ONE";
  QByteArray Line2 = "LINE TWO";
  quint8 Status = 0;
  QList<quint8> KeysReceived;      // the key values of key requests, in order
  QList<quint8> ControlsReceived;  // control codes broadcast, once per broadcast (sent twice)

  // ---- Devices: group 0 the peripheral loop (6 on the wire), 1 to 5 the loops ----
  enum State { Present = 0, Fire = 1, Fault = 2, Disabled = 3 };
  void SetDevice(int group, int address, bool present = true);
  void SetState(State state, int group, int address, bool on = true);
  bool HasState(State state, int group, int address) const;
  // Enable/disable broadcasts received: (loop on the wire, address, 'd' or 'e').
  struct EnableDisable { quint8 loop, address; char what; };
  QList<EnableDisable> EnableDisableReceived;
  // A disable sets the device's disabled bit and the disablement indicator.
  bool ApplyEnableDisable = true;

  // ---- Event log: entry records of 12 bytes, numbers 1 to 999 ----
  void AddLogEntry(quint16 number, quint8 type, quint8 value, quint8 loop = 0, quint8 address = 0,
                   quint8 sub = 0, quint16 minutes = 600, quint16 date = 2512, quint8 panel = 1);
  quint16 NewestEntry = 0;

  // ---- Inspection ----
  QMap<int, QByteArray> PointRecords;  // key: wire loop * 256 + address; 49 bytes
  QMap<int, QByteArray> ZoneTexts;     // key: zone; 20 characters
  QList<quint8> AnalogueValues;        // served in turn, the last one repeated
  static QByteArray PointRecord(quint8 loop, quint8 zone, quint8 base, quint8 flags, quint8 pre,
                                quint8 fire, quint16 event, quint8 group, const QByteArray& description);
  static int Key(quint8 loop, quint8 address) { return loop * 256 + address; }

  // ---- Misbehaviour by command (and ShortReply of every simulated panel) ----
  QSet<quint8> SilentFor;  // commands left unanswered

 protected:
  std::optional<QByteArray> Answer(const Frame& request) override;

 private:
  void OnFrame(const SimulatedPanel::Frame& frame);
  QByteArray Display() const;
  QByteArray DeviceStates(const QByteArray& request) const;
  static int GroupOf(quint8 wireLoop) { return wireLoop == 6 ? 0 : wireLoop; }

  std::array<std::array<std::array<bool, 256>, 6>, 4> states_{};
  QMap<quint16, QByteArray> log_;
  int analogueAt_ = 0;
  QByteArray lastBroadcast_;
};
