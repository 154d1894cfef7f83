/*
 * Answers live-display and inspection requests from fields a test sets, while OnFrame, hooked to
 * every frame received, turns broadcasts into control codes and enable/disable entries. Device
 * bits live in states_, indexed by state, group and address, with wire loop 6 mapped to group 0 by
 * GroupOf.
 */
#include "SimulatedLivePanel.h"

namespace {
// Cuts or blank-pads to exactly n bytes: ("AB", 4) gives "AB  " and ("ABCDE", 4) gives "ABCD".
QByteArray Fixed(const QByteArray& s, int n) { return s.left(n).leftJustified(n, ' '); }
// Byte i, or 0 past the end.
char B(const QByteArray& d, int i) { return i < d.size() ? d[i] : '\0'; }
}

// Broadcasts reach this class only through FrameReceived, since Answer is called for requests
// alone.
SimulatedLivePanel::SimulatedLivePanel(quint8 address, QObject* parent) : SimulatedPanel(address, parent) {
  connect(this, &SimulatedPanel::FrameReceived, this, &SimulatedLivePanel::OnFrame);
}

void SimulatedLivePanel::SetDevice(int group, int address, bool present) {
  states_[Present][group][address] = present;
}

void SimulatedLivePanel::SetState(State state, int group, int address, bool on) {
  states_[state][group][address] = on;
}

bool SimulatedLivePanel::HasState(State state, int group, int address) const {
  return states_[state][group][address];
}

void SimulatedLivePanel::AddLogEntry(quint16 number, quint8 type, quint8 value, quint8 loop, quint8 address,
                                     quint8 sub, quint16 minutes, quint16 date, quint8 panel) {
  // Twelve bytes: the number, then panel, loop, address, sub, value and type, then minutes and
  // date, each 16-bit value high byte first; NewestEntry follows the last entry added, not the
  // highest number.
  QByteArray r;
  r.append(char(number >> 8)).append(char(number)).append(char(panel)).append(char(loop));
  r.append(char(address)).append(char(sub)).append(char(value)).append(char(type));
  r.append(char(minutes >> 8)).append(char(minutes)).append(char(date >> 8)).append(char(date));
  log_[number] = r;
  NewestEntry = number;
}

QByteArray SimulatedLivePanel::PointRecord(quint8 loop, quint8 zone, quint8 base, quint8 flags, quint8 pre,
                                           quint8 fire, quint16 event, quint8 group,
                                           const QByteArray& description) {
  // Bytes not set stay 0; the event is stored low byte first (0x1234 gives 0x34 at 18 and 0x12 at
  // 19), and the description fills bytes 29 to 48.
  QByteArray r(49, '\0');
  r[0] = 'd';
  r[1] = char(loop);
  r[4] = char(zone);
  r[5] = char(base);
  r[7] = char(flags);
  r[16] = char(pre);
  r[17] = char(fire);
  r[18] = char(event & 0xFF);
  r[19] = char(event >> 8);
  r[21] = char(group);
  r.replace(29, 20, Fixed(description, 20));
  return r;
}

QByteArray SimulatedLivePanel::Display() const {
  // Eight zero bytes, two 40-byte lines and the status byte make 89 bytes.
  QByteArray d(8, '\0');
  d += Fixed(Line1, 40);
  d += Fixed(Line2, 40);
  d.append(char(Status));
  return d;
}

QByteArray SimulatedLivePanel::DeviceStates(const QByteArray& request) const {
  // The group comes from data byte 0; kind 5 asks for presence, 1 for fire, 6 for fault, and any
  // other kind for the disabled bits.
  const int group = GroupOf(quint8(B(request, 0)));
  const int count = quint8(B(request, 2));
  const int kind = quint8(B(request, 3));
  const State state = kind == 5 ? Present : kind == 1 ? Fire : kind == 6 ? Fault : Disabled;
  QByteArray d(6, '\0');
  d[0] = char(Status);
  // Seven addresses per byte, rounded up: a count of 10 gives 2 bytes, and address 9 is bit 1 of
  // the second.
  const int bytes = (count + 6) / 7;
  for (int i = 0; i < bytes; ++i) {
    quint8 b = 0;
    for (int bit = 0; bit < 7; ++bit) {
      const int address = i * 7 + bit + 1;
      if (group < 6 && address < 256 && states_[state][group][address]) b |= quint8(1u << bit);
    }
    d.append(char(b));
  }
  return d;
}

std::optional<QByteArray> SimulatedLivePanel::Answer(const Frame& request) {
  const quint8 cmd = request.command;
  // A silenced command gets no reply, so the base class reports it unanswered.
  if (SilentFor.contains(cmd)) return std::nullopt;
  QByteArray d;
  switch (cmd) {
    case cmdInfo: {
      // Nineteen bytes: the counts in the first eleven, the version at 11 to 15, then three zeros.
      d = QByteArray(11, '\0');
      d[3] = char(Loops);
      d[4] = char(Zones);
      d[6] = char(Variant);
      d[7] = char(Protocol);
      d += Fixed(Version, 5);
      d += QByteArray(3, '\0');
      break;
    }
    case cmdDisplay:
      d = Display();
      break;
    case cmdKey:
      KeysReceived.append(quint8(B(request.data, 6)));
      d = Display();
      break;
    case cmdDeviceState:
      d = DeviceStates(request.data);
      break;
    case cmdNameService:
      d = "d" + Fixed(Name, 20) + Fixed(Service, 20);
      break;
    case cmdLogEntry: {
      const quint16 n = quint16((quint8(B(request.data, 0)) << 8) | quint8(B(request.data, 1)));
      // Entry 0 and entries the log does not hold give the newest.
      d = log_.value(n, log_.value(NewestEntry));
      // With an empty log the reply is a blank 12-byte record.
      if (d.isEmpty()) d = QByteArray(12, '\0');
      break;
    }
    case cmdPoint:
      // The loop and address come from data bytes 1 and 2; an unknown pair gives a zero-filled
      // 49-byte record.
      d = PointRecords.value(Key(quint8(B(request.data, 1)), quint8(B(request.data, 2))), QByteArray(49, '\0'));
      // The record names the loop and address it was asked for.
      d[1] = B(request.data, 1);
      d[2] = B(request.data, 2);
      break;
    case cmdZoneText:
      d = "d" + QByteArray(1, B(request.data, 1)) + Fixed(ZoneTexts.value(quint8(B(request.data, 1))), 20);
      break;
    case cmdDeviceStatus: {
      d = QByteArray(7, '\0');
      if (!AnalogueValues.isEmpty()) {
        // The index is clamped, so values {10, 20} give 10, 20, 20 and so on.
        d[6] = char(AnalogueValues.value(qMin(analogueAt_, int(AnalogueValues.size()) - 1)));
        ++analogueAt_;
      }
      break;
    }
    default:
      return std::nullopt;
  }
  return d;
}

void SimulatedLivePanel::OnFrame(const SimulatedPanel::Frame& frame) {
  if (frame.start != BROADCAST_SOP || !frame.checksumOk) return;
  // Every broadcast goes on the line twice, back to back: act once.
  if (frame.wire == lastBroadcast_) {
    // Clearing lets a third identical copy, the first of a new broadcast, count again.
    lastBroadcast_.clear();
    return;
  }
  lastBroadcast_ = frame.wire;
  if (frame.command == cmdEnableDisable) {
    // Shorter data is ignored, which keeps indexes 8, 13 and 14 in range.
    if (frame.data.size() < 16) return;
    const EnableDisable ed{quint8(frame.data[13]), quint8(frame.data[14]), frame.data[8]};
    EnableDisableReceived.append(ed);
    if (ApplyEnableDisable) {
      // Any value but 'd' clears the bit; Status bit 2 is set on a disable and never cleared here.
      states_[Disabled][GroupOf(ed.loop)][ed.address] = ed.what == 'd';
      if (ed.what == 'd') Status |= 0x04;
    }
    return;
  }
  ControlsReceived.append(frame.command);
}
