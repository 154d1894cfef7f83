/*
 * Drives the live display over an open link, where each reply or sent broadcast schedules the next
 * request. After the panel-information reply (and, on newer software, the name and service reply),
 * a device-state sweep learns which addresses hold devices. After that, each poll tick sends one
 * queued front-panel command if there is one, otherwise the display request. Every StatePeriod
 * ticks, a sweep runs instead if a fire, fault or disablement is lit. A sweep walks the groups
 * phase by phase and marks fire, fault and disabled devices in Nodes, and ApplyStatusLeds clears
 * those marks again when the panel's light goes out. Recent events are fetched as a run of
 * log-entry requests walking back from the newest, and every handler returns at once after Close
 * has cleared open_.
 */
#include "LiveSession.h"

#include "ActivityCodes.h"
#include "EventLogText.h"
#include "Logger.h"
#include "PanelInfo.h"
#include "TransferRecords.h"
#include "TTovanPacket.h"
#include "Tovancommsmanager.h"
#include "Utilities.h"

namespace {
quint8 At(const AnsiString& data, int i) { return quint8(data[i]); }

// Pads to two digits: 5 gives "05", 12 stays "12".
AnsiString TwoDigits(int n) { return (n < 10 ? AnsiString("0") : AnsiString()) + AnsiString::number(n); }
}  // namespace

TFacia FaciaFor(quint32 softwareNumber, quint8 softwareLetter) {
  // Software numbers above 800 choose the new look. Letters C and E give Pellow, H gives Brennic,
  // and any other letter gives Tovan: 801 with 'H' is NewBrennic, 800 with 'H' OldBrennic.
  const bool newer = softwareNumber > 800;
  if (softwareLetter == 'C' || softwareLetter == 'E') return newer ? TFacia::NewPellow : TFacia::OldPellow;
  if (softwareLetter == 'H') return newer ? TFacia::NewBrennic : TFacia::OldBrennic;
  return newer ? TFacia::NewTovan : TFacia::OldTovan;
}

QString TRecentEvent::LoopText() const {
  // Loop 0 means the event concerns no loop, so all three texts are empty.
  if (Loop == 0) return {};
  if (Loop == 6) return QStringLiteral("PER");
  return QStringLiteral("L") + QString::number(Loop);
}
QString TRecentEvent::AddressText() const { return Loop == 0 ? QString() : QString::number(Address); }
QString TRecentEvent::SubText() const { return Loop == 0 ? QString() : QString::number(Sub); }

TLiveSession::TLiveSession(TIPanel& front, QObject* parent) : QObject(parent), front_(front) {
  for (auto& g : Nodes) g.fill(NO_NODE);
  UpdateTimer.setObjectName("UpdateTimer");
  FireFlashTimer.setObjectName("FireFlashTimer");
  UpdateTimer.setInterval(POLL_PERIOD);
  UpdateTimer.setSingleShot(true);
  UpdateTimer.setTimerType(Qt::PreciseTimer);
  FireFlashTimer.setInterval(FIRE_FLASH_PERIOD);
  LinkWaitTimer.setInterval(LINK_WAIT_PERIOD);
  // Single-shot with no interval: a queued command goes out as soon as the event loop runs again,
  // through the same tick handler as the poll.
  QueueTimer.setInterval(0);
  QueueTimer.setSingleShot(true);
  connect(&UpdateTimer, &QTimer::timeout, this, [this] { UpdateTimerTimer(); });
  connect(&QueueTimer, &QTimer::timeout, this, [this] { UpdateTimerTimer(); });
  connect(&FireFlashTimer, &QTimer::timeout, this, [this] { FireFlashTimerTimer(); });
  connect(&LinkWaitTimer, &QTimer::timeout, this, [this] { ResumePoll(); });
  EventText = [](quint8 type, quint8 value) { return EventLogTexts().EventText(type, value); };

  RequestInfoPacket = MakePacket("RequestInfoPacket", "Panel info request", PanelInfoCommand::ID);
  // Without the panel's information the display cannot start: a reply too short to
  // read counts as none, resent and in the end asked about like a silent panel.
  RequestInfoPacket->MinReplyData = PANEL_INFO_FULL_LENGTH;
  RequestInfoPacket->BeforeTx = [this](QObject*) {
    RequestInfoPacket->SetTo(connection_.NetAddress());
    RequestInfoPacket->SetData(PanelInfoRequestData());
  };
  RequestInfoPacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { RequestInfoPacketRxReply(r.Data()); };

  LCDPacket = MakePacket("LCDPacket", "Send Interactive Display", cmdDisplay);
  LCDPacket->BeforeTx = [this](QObject*) { LCDPacketBeforeTx(); };
  LCDPacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { LCDPacketRxReply(r.Data()); };

  SendKeyPacket = MakePacket("SendKeyPacket", "Send Key and returns LCD text", cmdKey);
  SendKeyPacket->BeforeTx = [this](QObject*) { SendKeyPacketBeforeTx(); };
  // The panel answers a key with the display text, so key replies go through the display handler.
  SendKeyPacket->OnRxReply = LCDPacket->OnRxReply;

  DevStatePacket = MakePacket("DevStatePacket", "Ask Packed Device States", cmdDeviceState);
  DevStatePacket->BeforeTx = [this](QObject*) { DevStatePacketBeforeTx(); };
  DevStatePacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { DevStatePacketRxReply(r.Data()); };

  EDPacket = MakePacket("EDPacket", "Enable/Disable a device", cmdEnableDisable);
  // A broadcast has no reply handler: its AfterTx logs it and carries the poll on.
  EDPacket->SetType(pkt_BROADCAST);
  EDPacket->BeforeTx = [this](QObject*) { EDPacketBeforeTx(); };
  EDPacket->AfterTx = [this](QObject*) { EDPacketAfterTx(); };

  // Command 0 here; BroadcastPacketBeforeTx sets the ID from the queued control code before each
  // transmit.
  BroadcastPacket = MakePacket("BroadcastPacket", "Broadcast panel control key", 0);
  BroadcastPacket->SetType(pkt_BROADCAST);
  BroadcastPacket->BeforeTx = [this](QObject*) { BroadcastPacketBeforeTx(); };
  BroadcastPacket->AfterTx = [this](QObject*) { BroadcastPacketAfterTx(); };

  NameAndServicePacket =
      MakePacket("NameAndServicePacket", "Requests the name and service of the panel", cmdNameService);
  NameAndServicePacket->BeforeTx = [this](QObject*) {
    NameAndServicePacket->SetTo(connection_.NetAddress());
    NameAndServicePacket->SetData("d");
  };
  NameAndServicePacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) {
    NameAndServicePacketRxReply(r.Data());
  };

  LogEntryPacket = MakePacket("LogEntryPacket", "Request a log entry", cmdLogEntry);
  LogEntryPacket->BeforeTx = [this](QObject*) { LogEntryPacketBeforeTx(); };
  LogEntryPacket->OnRxReply = [this](QObject*, TTovanPacketFrame r) { LogEntryPacketRxReply(r.Data()); };
}

// Detached so the front panel's queue no longer calls into a destroyed session.
TLiveSession::~TLiveSession() { front_.OnQueued = nullptr; }

TTovanPacket* TLiveSession::MakePacket(const char* name, const char* description, quint8 command) {
  return NewRequestPacket(this, name, description, command);
}

void TLiveSession::Send(TTovanPacket* packet) {
  // Nothing is sent after Close or without a manager.
  if (open_ && connection_.Mgr) connection_.Mgr->Transmit(packet);
}

void TLiveSession::PollOn() {
  if (!open_) return;
  // A waiting command goes out as soon as the link is free; otherwise the display is
  // asked again after the poll period.
  if (front_.HasQueuedCommand())
    QueueTimer.start();
  else
    UpdateTimer.start();
}

void TLiveSession::Log(quint8 code, const AnsiString& text) {
  if (connection_.Logger) connection_.Logger->LogActivity(code, text);
}

// ---- Opening and closing --------------------------------------------------------------

void TLiveSession::Open(const TLiveConnection& connection) {
  // Every per-connection value is reset, so nothing of the last panel survives into this opening.
  // Commands queued before the opening are dropped, and the panel-information request then starts
  // everything else.
  connection_ = connection;
  if (!connection_.NetAddress) connection_.NetAddress = [] { return quint8(1); };
  // The state of a new opening.
  UpdateTimer.stop();
  QueueTimer.stop();
  FireFlashTimer.stop();
  LinkWaitTimer.stop();
  front_.ClearQueue();
  StatePhase = 0;
  TickCount = 0;
  LoopCount = 1;
  StateGroup = 0;
  SoftwareNumber = 0;
  SoftwareLetter = 0;
  NewestLogEntry = 0;
  LogRowCount = 0;
  // Back to the normal sweep period; only a protocol-2 panel lengthens it again.
  StatePeriod = STATE_PERIOD;
  CurrentCommand = TQueuedCommand{};
  for (auto& g : Nodes) g.fill(NO_NODE);
  TreeBuilt = false;
  lcdFilled_ = false;
  fireLit_ = false;
  PollActive = true;
  RecentEventsPageActive = false;
  RecentEventsAvailable = false;
  // A modem link takes the remote flags from the connection; a direct link never counts as remote
  // and always allows evacuation.
  if (connection_.Modem) {
    front_.SetRemoteConnection(connection_.InspectOnly);
    front_.SetRemoteEvacuation(connection_.RemoteEvacuation);
  } else {
    front_.SetRemoteConnection(false);
    front_.SetRemoteEvacuation(true);
  }
  RecentEvents.clear();
  SoftVersionText = ProtocolText = LoopsText = ZonesText = NameText = ServiceText = LiveTexts::NotAvailable;
  open_ = true;
  front_.OnQueued = [this] { CommandQueued(); };
  if (OnPanelInfo) OnPanelInfo();
  if (OnRecentEvents) OnRecentEvents();
  Send(RequestInfoPacket);
}

void TLiveSession::CommandQueued() {
  // The poll timer runs only while the link is idle: a key goes out at once instead
  // of after the rest of the period. A request in flight keeps it waiting.
  if (open_ && PollActive && UpdateTimer.isActive()) {
    UpdateTimer.stop();
    QueueTimer.start();
  }
}

void TLiveSession::Close() {
  // The timers are stopped on every call, even when not open; the link is disabled and the end
  // logged only on the first Close after an Open.
  front_.OnQueued = nullptr;
  UpdateTimer.stop();
  QueueTimer.stop();
  FireFlashTimer.stop();
  LinkWaitTimer.stop();
  PollActive = false;
  if (!open_) return;
  open_ = false;
  if (connection_.Mgr) connection_.Mgr->SetEnabled(false);
  if (connection_.SetPromptPeriod) connection_.SetPromptPeriod(false);
  // The inspection is logged as finished only if panel information ever arrived, which set
  // SoftwareNumber.
  if (SoftwareNumber != 0) Log(ActivityCode::InspectionFinished, LiveTexts::FinishedInspecting);
  if (Local()) Log(ActivityCode::ConnectionEnded, LiveTexts::LocalEnded);
}

void TLiveSession::SuspendPoll() {
  // Stops the poll while something else uses the link; FireFlashTimer keeps running, so the fire
  // light keeps flashing.
  UpdateTimer.stop();
  QueueTimer.stop();
  LinkWaitTimer.stop();
  PollActive = false;
}

void TLiveSession::ResumePoll() {
  if (!open_) {
    LinkWaitTimer.stop();
    return;
  }
  // Whatever the inspection left outstanding is answered (or given up) first.
  if (connection_.Mgr && connection_.Mgr->Busy()) {
    // Retried every LINK_WAIT_PERIOD through LinkWaitTimer until the manager is no longer busy.
    if (!LinkWaitTimer.isActive()) LinkWaitTimer.start();
    return;
  }
  LinkWaitTimer.stop();
  PollActive = true;
  PollOn();
}

void TLiveSession::SetRecentEventsPageActive(bool active) {
  RecentEventsPageActive = active;
  // Showing the page queues a fetch at once; while it stays shown, each state-period tick queues
  // another.
  if (active && open_ && RecentEventsAvailable) front_.QueueLogRequest();
}

void TLiveSession::ToggleDevice(quint8 group, quint8 address) {
  // Only a known device can be toggled: address 1 to MAX_ADDRESS in an existing group. A device
  // shown disabled is enabled, and one in any other state is disabled. The command carries the
  // wire loop number, not the group index.
  if (group >= GROUPS || address == 0 || address > MAX_ADDRESS || Nodes[group][address] == NO_NODE) return;
  if (Nodes[group][address] == imgDisabled)
    front_.QueueEnableDevice(WireLoop(group), address);
  else
    front_.QueueDisableDevice(WireLoop(group), address);
}

// ---- Panel information ------------------------------------------------------------------

void TLiveSession::RequestInfoPacketRxReply(const AnsiString& data) {
  if (!open_) return;
  const std::optional<TPanelInfo> info = ParsePanelInfo(data);
  if (!info) return;  // the link manager already refuses a reply this short
  SoftVersionText = info->VersionText;
  SoftwareNumber = info->SoftwareNumber;
  SoftwareLetter = info->SoftwareLetter;
  PanelProtocol = info->Protocol;
  PanelVariant = info->Variant;
  ProtocolText = PanelProtocolName(PanelProtocol, PanelVariant);
  // Protocol 2 gets the longer HOCHIKI_STATE_PERIOD between sweeps and turns the prompt period on.
  if (PanelProtocol == 2) {
    if (connection_.SetPromptPeriod) connection_.SetPromptPeriod(true);
    StatePeriod = HOCHIKI_STATE_PERIOD;
  }
  LoopsText = AnsiString::number(info->Loops);
  // The loop count indexes the tree's groups: never more than five loops.
  LoopCount = quint8(qMin<int>(info->Loops, MAX_LOOPS));
  ZonesText = AnsiString::number(info->Zones);
  if (OnPanelInfo) OnPanelInfo();
  BuildDeviceTree();
  if (OnSelectFacia) OnSelectFacia(FaciaFor(SoftwareNumber, SoftwareLetter));
  LogConnectionStart();
  RecentEventsAvailable = SoftwareNumber >= RECENT_EVENTS_SOFTWARE;
  if (OnRecentEvents) OnRecentEvents();
  // Either way, the first device-state request goes out with StatePhase 0, so the sweep begins by
  // learning which addresses hold devices.
  Send(RecentEventsAvailable ? NameAndServicePacket : DevStatePacket);
}

void TLiveSession::LogConnectionStart() {
  if (Local()) Log(ActivityCode::LocalConnectionStarted, LiveTexts::LocalStarted);
  if (connection_.Logger) connection_.Logger->LogPanelSummary(ActivityCode::LiveDisplayStarted, SoftVersionText, ProtocolText, LoopsText, ZonesText);
}

void TLiveSession::NameAndServicePacketRxReply(const AnsiString& data) {
  if (!open_) return;
  // A reply that does not decode leaves the texts as they were, and the sweep starts all the same.
  if (const auto ns = DecodeNameService(data)) {
    NameText = ns->Name;
    ServiceText = ns->Service;
    if (OnPanelInfo) OnPanelInfo();
  }
  Send(DevStatePacket);
}

// ---- The poll ---------------------------------------------------------------------------

void TLiveSession::UpdateTimerTimer() {
  // Both timers lead here, so both are stopped, leaving one request at a time.
  UpdateTimer.stop();
  QueueTimer.stop();
  if (!PollActive || !open_) return;
  // With StatePeriod N, ticks 1 to N-1 ask for the display; tick N either starts a sweep or asks
  // for the display, and resets the count.
  ++TickCount;
  if (front_.HasQueuedCommand()) {
    // The popped command stays in CurrentCommand for the BeforeTx and AfterTx handlers of the
    // packet sent.
    front_.PopCommand(CurrentCommand);
    switch (CurrentCommand.Kind) {
      case TQueuedCommand::EnableDevice:
      case TQueuedCommand::DisableDevice:
        TickCount = StatePeriod;  // the next tick without a command runs the device states
        Send(EDPacket);
        return;
      case TQueuedCommand::Control:
        Send(BroadcastPacket);
        return;
      case TQueuedCommand::Key:
        Send(SendKeyPacket);
        return;
      case TQueuedCommand::LogRequest:
        // A fresh fetch, starting from the newest entry.
        LogRowCount = 0;
        Send(LogEntryPacket);
        return;
      default:
        break;  // nothing of ours: the display request goes instead
    }
  }
  if (TickCount < StatePeriod) {
    Send(LCDPacket);
    return;
  }
  const quint8 bits = front_.StatusBits;
  quint8 phase = 0;
  // The sweep starts at the most serious state lit: fire before fault, fault before disablement.
  // With none lit, StatePhase keeps its value and only the display is asked.
  if (bits & (1u << StatusBit::Fire))
    phase = 1;
  else if (bits & (1u << StatusBit::Fault))
    phase = 2;
  else if (bits & (1u << StatusBit::Disablement))
    phase = 3;
  if (phase) StatePhase = phase;
  if (SoftwareNumber >= RECENT_EVENTS_SOFTWARE && RecentEventsPageActive) front_.QueueLogRequest();
  TickCount = 0;
  Send(phase ? DevStatePacket : LCDPacket);
}

void TLiveSession::LCDPacketBeforeTx() {
  // The frame is filled at the first display request of an opening and reused after.
  if (lcdFilled_) return;
  lcdFilled_ = true;
  LCDPacket->SetTo(connection_.NetAddress());
  // The display request is a single zero byte.
  LCDPacket->SetData(AnsiString(1, '\0'));
}

void TLiveSession::SendKeyPacketBeforeTx() {
  SendKeyPacket->SetTo(connection_.NetAddress());
  // The key request is six zero bytes and then the key code; a command without data sends key 0.
  const char key = CurrentCommand.Data.isEmpty() ? '\0' : CurrentCommand.Data[0];
  SendKeyPacket->SetData(AnsiString(6, '\0') + key);
}

void TLiveSession::LCDPacketRxReply(const AnsiString& data) {
  if (!open_) return;
  if (data.size() > 88) {
    if (front_.LCDLine1) front_.LCDLine1->SetLineText(data.mid(8, 40));
    if (front_.LCDLine2) front_.LCDLine2->SetLineText(data.mid(48, 40));
    ApplyStatusLeds(At(data, 88));
  }
  if (!TreeEnabled) {
    TreeEnabled = true;
    if (OnTreeEnabled) OnTreeEnabled();
  }
  PollOn();
}

// ---- Lights -----------------------------------------------------------------------------

void TLiveSession::ApplyStatusLeds(quint8 status) {
  // Rebuilt from nothing on each reply, so a bit the panel stops reporting is cleared.
  front_.StatusBits = 0;
  for (quint8 bit = 0; bit < 8; ++bit) {
    const bool set = TestBit(status, bit);
    if (set) front_.StatusBits |= quint8(1u << bit);
    TFrontLight* light = front_.Leds[bit];
    // The fire light follows FireFlashTimer, not the bit: it flashes while the bit is set. When
    // the bit drops, the light goes dark and every fire mark in the tree is cleared.
    if (bit == StatusBit::Fire) {
      if (set) {
        if (!FireFlashTimer.isActive()) FireFlashTimer.start();
      } else {
        FireFlashTimer.stop();
        fireLit_ = false;
        if (light) light->SetLit(false);
        ClearDeviceState(imgFire);
      }
      continue;
    }
    if (light) light->SetLit(set);
    // A disablement or fault light going out clears every such mark in the tree.
    if (!set && bit == StatusBit::Disablement) ClearDeviceState(imgDisabled);
    if (!set && bit == StatusBit::Fault) ClearDeviceState(imgFault);
  }
}

void TLiveSession::FireFlashTimerTimer() {
  fireLit_ = !fireLit_;
  if (TFrontLight* light = front_.Leds[StatusBit::Fire]) light->SetLit(fireLit_);
}

// ---- The device tree -------------------------------------------------------------------

void TLiveSession::BuildDeviceTree() {
  // All nodes are forgotten; the phase-0 sweep learns them again.
  for (auto& g : Nodes) g.fill(NO_NODE);
  TreeBuilt = true;
  if (OnTreeBuilt) OnTreeBuilt();
}

bool TLiveSession::GroupHasDevices(int group) const {
  if (!GroupExists(group)) return false;
  for (int a = 1; a <= MAX_ADDRESS; ++a)
    if (Nodes[group][a] != NO_NODE) return true;
  return false;
}

// The highest address holding a device, or 0 for an empty or non-existent group; later phases ask
// only up to it.
quint8 TLiveSession::LastDeviceNumber(int group) const {
  if (!GroupExists(group)) return 0;
  for (int a = MAX_ADDRESS; a >= 1; --a)
    if (Nodes[group][a] != NO_NODE) return quint8(a);
  return 0;
}

void TLiveSession::ClearDeviceState(qint8 image) {
  if (!TreeBuilt) return;
  // Walks groups 0 to LoopCount and calls OnDevicesChanged only for groups where a mark changed;
  // before the tree is built it does nothing.
  for (int g = 0; g <= LoopCount && g < GROUPS; ++g) {
    bool changed = false;
    for (int a = 1; a <= MAX_ADDRESS; ++a)
      if (Nodes[g][a] == image) {
        Nodes[g][a] = imgNormal;
        changed = true;
      }
    if (changed && OnDevicesChanged) OnDevicesChanged(g);
  }
}

void TLiveSession::DevStatePacketBeforeTx() {
  static constexpr quint8 kinds[4] = {5, 1, 6, 0};
  const int group = StateGroup;
  quint8 count;
  // Phase 0 asks a fixed count (126 for group 0, otherwise 127 or 200 by protocol); later phases
  // stop at the group's last device.
  if (StatePhase == 0)
    count = group == 0 ? 126 : (PanelProtocol <= 3 ? 127 : 200);
  else
    count = LastDeviceNumber(group);
  AnsiString data;
  // The fourth byte is picked from kinds by StatePhase.
  data.append(char(WireLoop(group))).append(char(0x01)).append(char(count)).append(char(kinds[StatePhase & 3]));
  DevStatePacket->SetTo(connection_.NetAddress());
  DevStatePacket->SetData(data);
}

void TLiveSession::DevStatePacketRxReply(const AnsiString& data) {
  if (!open_) return;
  // An empty reply gives up the sweep for the display request. StateGroup is kept, so the next
  // sweep goes on from this group.
  if (data.isEmpty()) {
    Send(LCDPacket);
    return;
  }
  ApplyStatusLeds(At(data, 0));
  // Byte 0 carries the status bits, and the packed device bits start at byte 6.
  const AnsiString bits = data.mid(6);
  if (StatePhase == 0)
    AddDeviceNodes(bits);
  else
    UpdateDeviceStates(bits);
  ++StateGroup;
  if (StateGroup > LoopCount) {
    // The next phase starts at group 0 only if it holds devices; otherwise it starts at group 1.
    StateGroup = GroupHasDevices(0) ? 0 : 1;
    ++StatePhase;
  }
  const quint8 status = front_.StatusBits;
  // Phases whose light is out are skipped in order, and phase 4 ends the sweep. If only a fault is
  // lit after the nodes are learnt, phase 1 becomes 2 and the fault marks are asked.
  if (StatePhase == 1 && !(status & (1u << StatusBit::Fire))) StatePhase = 2;
  if (StatePhase == 2 && !(status & (1u << StatusBit::Fault))) StatePhase = 3;
  if (StatePhase == 3 && !(status & (1u << StatusBit::Disablement))) StatePhase = 4;
  Send(StatePhase >= 4 ? LCDPacket : DevStatePacket);
}

void TLiveSession::AddDeviceNodes(const AnsiString& bits) {
  const int group = StateGroup;
  if (!GroupExists(group)) return;
  for (int i = 0; i < bits.size(); ++i)
    for (int b = 0; b < 7; ++b) {
      // Each byte holds seven addresses in bits 0 to 6, so byte 2 bit 3 is address 2*7+3+1 = 18.
      // Addresses past the reply keep their value.
      const int address = i * 7 + b + 1;
      if (address > MAX_ADDRESS) break;
      Nodes[group][address] = TestBit(At(bits, i), quint8(b)) ? qint8(imgNormal) : NO_NODE;
    }
  if (OnDevicesChanged) OnDevicesChanged(group);
}

void TLiveSession::UpdateDeviceStates(const AnsiString& bits) {
  const int group = StateGroup;
  if (!GroupExists(group) || StatePhase < 1 || StatePhase > 3) return;
  // Only phases 1 to 3 mark devices, and the phase number itself is the mark stored.
  const qint8 image = qint8(StatePhase);
  for (int address = 1; address <= MAX_ADDRESS; ++address) {
    qint8& node = Nodes[group][address];
    const int byte = (address - 1) / 7;
    if (node == NO_NODE || byte >= bits.size()) continue;  // no node, or not covered by the reply
    if (TestBit(At(bits, byte), quint8((address - 1) % 7))) {
      if (node != imgFire) node = image;  // fire is never overwritten
    } else if (node == image) {
      node = imgNormal;
    }
  }
  if (OnDevicesChanged) OnDevicesChanged(group);
}

// ---- Enable, disable and control keys ---------------------------------------------------

void TLiveSession::EDPacketBeforeTx() {
  // A missing loop or address byte is sent as 0.
  const quint8 loop = CurrentCommand.Data.size() > 0 ? quint8(CurrentCommand.Data[0]) : 0;
  const quint8 address = CurrentCommand.Data.size() > 1 ? quint8(CurrentCommand.Data[1]) : 0;
  const quint8 net = connection_.NetAddress();
  // Eight zero bytes, 'd' or 'e' at byte 8, three fixed bytes, then the net address at byte 12,
  // the loop at byte 13, the address at byte 14 and a closing zero.
  AnsiString data(8, '\0');
  data.append(CurrentCommand.Kind == TQueuedCommand::DisableDevice ? 'd' : 'e');
  data.append(char(0x04)).append(char(0x01)).append(char(0x01));
  data.append(char(net)).append(char(loop)).append(char(address)).append('\0');
  EDPacket->SetTo(net);
  EDPacket->SetData(data);
  // Kept for EDPacketAfterTx, which logs from bytes 8, 13 and 14.
  lastEdData_ = data;
}

void TLiveSession::EDPacketAfterTx() {
  if (!open_) return;
  const AnsiString& d = lastEdData_;
  const AnsiString where = AnsiString::number(At(d, 13)) + " Address: " + AnsiString::number(At(d, 14));
  // Anything but 'e' at byte 8 is logged as a disable.
  if (d[8] != 'e')
    Log(ActivityCode::DeviceDisabled, "Disabling Loop: " + where);
  else
    Log(ActivityCode::DeviceEnabled, "Enabling Loop: " + where);
  PollOn();
}

void TLiveSession::BroadcastPacketBeforeTx() {
  BroadcastPacket->SetID(CurrentCommand.Data.isEmpty() ? 0 : quint8(CurrentCommand.Data[0]));
}

void TLiveSession::BroadcastPacketAfterTx() {
  if (!open_) return;
  // An unknown code logs nothing but still carries the poll on.
  switch (BroadcastPacket->ID()) {
    case ControlCode::MuteAccept: Log(ActivityCode::MuteAccept, "Mute/Accept performed"); break;
    case ControlCode::Evacuate: Log(ActivityCode::Evacuate, "Evacuate performed"); break;
    case ControlCode::Silence: Log(ActivityCode::Silence, "Silence performed"); break;
    case ControlCode::Reset: Log(ActivityCode::Reset, "Reset performed"); break;
    case ControlCode::Resound: Log(ActivityCode::Resound, "Resound performed"); break;
    default: break;
  }
  PollOn();
}

// ---- Recent events ----------------------------------------------------------------------

void TLiveSession::LogEntryPacketBeforeTx() {
  qint64 entry = 0;
  // The first request (LogRowCount 0) asks for entry 0, and the number answered becomes
  // NewestLogEntry. Each later request walks back from it: newest 5 with LogRowCount 7 gives -2,
  // wrapped to 997.
  if (LogRowCount != 0) {
    entry = qint64(NewestLogEntry) - LogRowCount;
    // The log numbers its entries 1 to 999 round: there is no entry 0.
    if (entry <= 0) entry += 999;
  }
  LogEntryPacket->SetTo(connection_.NetAddress());
  LogEntryPacket->SetData(LogEntryRequestData(quint16(entry)));
}

void TLiveSession::EndFetch() {
  // Every way a fetch ends goes through here: the list is shown and the poll continues.
  if (OnRecentEvents) OnRecentEvents();
  PollOn();
}

void TLiveSession::LogEntryPacketRxReply(const AnsiString& data) {
  if (!open_) return;
  // A reply shorter than its record says nothing about the log: the rows stay.
  const std::optional<TLogEntryRecord> record = TLogEntryRecord::Decode(data);
  if (!record) {
    EndFetch();
    return;
  }
  // The newest entry seen again ends the fetch. On the first reply, nothing has arrived since the
  // last fetch and the old rows stay; later in the fetch, the walk has come round the whole log.
  if (record->EntryNo == NewestLogEntry) {
    EndFetch();
    return;
  }
  if (LogRowCount == 0) {
    // The list is replaced only once a newer newest entry has arrived.
    RecentEvents.clear();
    NewestLogEntry = record->EntryNo;
  }
  AddLogEntryRow(data);
  // Rows are added for LogRowCount 0 to 9, so one fetch holds at most ten events.
  if (LogRowCount > 8) {
    EndFetch();
    return;
  }
  ++LogRowCount;
  Send(LogEntryPacket);
}

void TLiveSession::AddLogEntryRow(const AnsiString& data) {
  const std::optional<TLogEntryRecord> record = TLogEntryRecord::Decode(data);
  if (!record) return;
  TRecentEvent row;
  row.EventNo = record->EntryNo;
  // Day 5 of month 3 reads "05/03".
  row.Date = TwoDigits(record->Day()) + "/" + TwoDigits(record->Month());
  row.Time = MinutesToTimeText(record->Minutes);
  row.Panel = record->Panel;
  row.Loop = record->Loop;
  row.Address = record->Address;
  row.Sub = record->Sub;
  row.Value = record->Value;
  row.Type = record->Type;
  // Without an EventText function the description stays empty.
  row.Description = EventText ? EventText(record->Type, record->Value) : AnsiString();
  RecentEvents.append(row);
}
