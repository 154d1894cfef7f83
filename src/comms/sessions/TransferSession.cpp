/*
 * Runs a configuration transfer between a panel and the model, in either direction, one reply at a
 * time. ResetForm prepares a direction, and the GetInfo reply goes to HandlePanelInfo, with
 * HandleNameService following for newer software. CheckUpload or CheckDownload then asks the
 * engineer and picks the first request. Each reply then goes to HandleReply, which hands it to
 * SendReply or ReceiveReply and moves the counters of the chosen request through Advance.
 * RequestData builds every request from those counters (CurrentLoop, CurrentAddress,
 * OutputCounter, PatternCounter, ZoneCounter, LogicCounter) and from the send queues. A receive
 * collects what it could not read in Unread, for the notes at its end.
 */
#include "TransferSession.h"

#include <algorithm>
#include <stdexcept>

#include "ActivityCodes.h"
#include "ConfigFile.h"
#include "Constants.h"
#include "Logger.h"
#include "LoopsInUseTexts.h"
#include "NumberRuns.h"
#include "PanelSoftware.h"
#include "classTPanel.h"

namespace {

// The prompts used when the context supplies none.
TMessagePrompts gMessagePrompts;

// The model numbers the peripheral loop 0; requests and records name it PERIPHERAL_LOOP.
quint8 ToWireLoop(quint8 loop) { return loop == 0 ? PointCommand::PERIPHERAL_LOOP : loop; }

// An address as the engineer's notes name it: "loop 1, address 5", "peripheral loop, address 3".
QString AddressText(quint8 wireLoop, quint8 address) {
  // The peripheral loop is recognised only by its wire number, so callers pass wire loops.
  const QString loop = wireLoop == PointCommand::PERIPHERAL_LOOP ? QStringLiteral("peripheral loop")
                                                                 : QStringLiteral("loop %1").arg(wireLoop);
  return QStringLiteral("%1, address %2").arg(loop).arg(address);
}

// A line for each of the first ten entries, then "and N more ...": a panel that gives
// cause for it at every address gets a note that still fits a screen.
template <class List, class Line>
QString ListedLines(const List& list, Line line, const char* more) {
  // Thirteen entries give ten lines, then "and 3 more devices".
  constexpr size_t kListed = 10;
  QString text;
  for (size_t i = 0; i < list.size() && i < kListed; ++i) text += line(list[i]) + QLatin1Char('\n');
  if (list.size() > kListed)
    text += QStringLiteral("and %1 more %2\n").arg(list.size() - kListed).arg(QLatin1String(more));
  return text;
}

// "1 zone text", "3 zone texts".
QString Counted(size_t n, const char* one, const char* many) {
  // Only exactly one takes the singular, so 0 reads "0 zone texts".
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

TLYPanel& TTransferSession::Model() const {
  // Every access to the model goes through here, so any use after panel_ is cleared throws instead
  // of touching a panel that has gone.
  if (!panel_) throw std::logic_error("The transfer has ended: its configuration is no longer in reach.");
  return *panel_;
}

// ---- Frame ------------------------------------------------------------------------

void TTransferSession::ResetForm(quint8 direction) {
  Direction = direction;
  FreePatternFlags();
  SoftwareNumber = 0;
  SoftwareLetter = 0;
  PanelProtocol = PanelVariant = 0;
  PanelLoops = LoopsInUse = 0;
  ZonesInUse = 0;
  CurrentLoop = 0;
  // A send moves the address in SendReply and so starts at 1. A receive starts at 0, because
  // Advance raises the address whenever a GetAddress is chosen as the next request.
  CurrentAddress = direction == TO_PANEL ? 1 : 0;
  OutputCounter = PatternCounter = ZoneCounter = LogicCounter = 0;
  LimitedDevices.clear();
  DefaultedOutputs.clear();
  Unread = TUnreadRecords{};
  heldDevices_.clear();
  receivedOutputs_.clear();
  lastOutputAsks_ = 0;
  deviceUnread_ = false;
  zonesReceived_.clear();
  LastOutput = DEFAULT_LAST_OUTPUT;
  Finished = MismatchFound = DevicesOnly = false;
  Expanded = TExpandedState{};
  NextPacket = TTransferRequest::GetInfo;
  ClearPatternQueue();
  ClearOutputQueue();
  ReadText = true;
  SoftVersionText = ProtocolText = LoopsText = ZonesText = NameText = ServiceText =
      TransferTexts::NotAvailable;
  StatusText.clear();
  PhaseText.clear();
  ProgressMax = ProgressPosition = 0;
  // Only a receive needs pattern flags, and they are freed again in ResetForm and CloseReceive.
  if (direction == TO_PC) AllocPatternFlags();
}

TTransferSession::InfoResult TTransferSession::HandlePanelInfo(const AnsiString& data) {
  const auto info = ParsePanelInfo(data);
  if (!info) return InfoResult::Ignored;
  SoftVersionText = info->VersionText;
  SoftwareNumber = info->SoftwareNumber;
  SoftwareLetter = info->SoftwareLetter;
  PanelProtocol = info->Protocol;
  PanelVariant = info->Variant;
  ProtocolText = ProtocolName(PanelProtocol, PanelVariant);
  LoopsText = AnsiString::number(info->Loops);
  ZonesText = AnsiString::number(info->Zones);
  PanelLoops = info->Loops;
  // The panel's loops and zones are cut to what the model holds; PanelLoops keeps the panel's own
  // count for LoopsLeftOutText.
  LoopsInUse = quint8(std::min<int>(info->Loops, Model().Loops.Count()));
  ZonesInUse = quint16(std::min<int>(info->Zones, Model().Zones.Count()));
  // Only software from NameAndService on is asked for its name and service number.
  return SoftwareNumber < PanelSoftware::NameAndService ? InfoResult::Ready : InfoResult::ReadNameService;
}

bool TTransferSession::HandleNameService(const AnsiString& data) {
  const auto ns = DecodeNameService(data);
  if (!ns) return false;
  NameText = ns->Name;
  ServiceText = ns->Service;
  return true;
}

TPanelPrompts& TTransferSession::Prompts() const {
  return context_.Prompts ? *context_.Prompts : gMessagePrompts;
}

void TTransferSession::Log(quint8 activity, const AnsiString& text) const {
  if (context_.ActivityLog) context_.ActivityLog->LogActivity(activity, text);
}

bool TTransferSession::IsLocalLink() const { return !(context_.RemoteLink && context_.RemoteLink()); }

bool TTransferSession::Ask(const char* text) const {
  return Prompts().ConfirmWarning(QString::fromLatin1(text));
}

void TTransferSession::LogSummary(quint8 activity) const {
  if (context_.ActivityLog)
    context_.ActivityLog->LogPanelSummary(activity, SoftVersionText, ProtocolText, LoopsText, ZonesText);
}

void TTransferSession::StoreSoftwareVersion() {
  Model().Settings.SoftwareVersion.Number = quint16(SoftwareNumber & 0xFFFF);
  Model().Settings.SoftwareVersion.Letter = char(SoftwareLetter);
}

quint16 TTransferSession::LogicLimit() const {
  // Older software has 20 sequences; either way the result never exceeds the model's count.
  const int limit = SoftwareNumber >= PanelSoftware::FullEventLogic ? Model().EventLogic.Count() : 20;
  return quint16(std::min(limit, Model().EventLogic.Count()));
}

int TTransferSession::SlotCount(quint8 loop) const {
  if (loop == 0) return Model().PeripheralLoop.Slots.Count();
  // Every loop is taken to have loop 1's slot count; with no loops the count is 0.
  return Model().Loops.Count() > 0 ? Model().Loops.Item(1)->Slots.Count() : 0;
}

TLoop* TTransferSession::LoopOf(quint8 loop) const {
  return loop == 0 ? &Model().PeripheralLoop : Model().Loops.Item(loop);
}

void TTransferSession::SetProgressMax() {
  ProgressPosition = 0;
  // With 2 loops of 100 slots and 20 peripheral slots this gives 2 × 100 + 20 = 220.
  const int devices = LoopsInUse * SlotCount(1) + SlotCount(0);
  if (Direction == TO_PANEL) {
    int zones = 0;
    for (int z = 1; z <= ZonesInUse; ++z)
      if (!Model().Zones.Item(z)->isEmpty()) ++zones;
    // Older software always writes 20 sequences. Newer software writes only the used ones, plus 2
    // for the general settings reply and the logic clear.
    int logic = 20;
    if (SoftwareNumber >= PanelSoftware::NameAndService) {
      logic = 2;
      const int n = std::min(SoftwareNumber >= PanelSoftware::FullEventLogic ? 60 : 20, Model().EventLogic.Count());
      for (int s = 1; s <= n; ++s)
        if (Model().EventLogic.Item(s)->IsUsed()) ++logic;
    }
    // The queue sizes count only once FillQueues has run in CheckUpload, since ResetForm empties
    // them. Pattern settings are rounded up to tens, so 23 settings count 3 records. The added 1s
    // stand for the output, pattern and zone clears.
    ProgressMax = int(OutputQueue.size()) + 1 + devices + int((PatternQueue.size() + 9) / 10) + 1 +
                  1 + zones + logic;
  } else if (DevicesOnly) {
    ProgressMax = devices + ZonesInUse;
  } else {
    ProgressMax = devices + ZonesInUse + (SoftwareNumber >= PanelSoftware::FullEventLogic ? Model().EventLogic.Count() : 20) + 520;
  }
}

TTransferStep TTransferSession::PhaseStep(TTransferRequest next, const char* text) {
  // NextPacket holds the request to resume with once the reply to the phase text (SetLCD) comes.
  NextPacket = next;
  PhaseText = text;
  return {TTransferStep::Phase, next, text};
}

TTransferStep TTransferSession::CompletionStep() {
  // Finished makes the coming SetLCD reply end the transfer instead of resuming.
  Finished = true;
  PhaseText = Direction == TO_PANEL ? PhaseTexts::UpDone : PhaseTexts::DownDone;
  return {TTransferStep::Phase, NextPacket, PhaseText};
}

void TTransferSession::Complete() {
  // A receive that went on past records it could not read has not got the whole
  // configuration, and says so: in the log, the status and a bar that is not full.
  const bool whole = Direction == TO_PANEL || !Unread.Any();
  if (Direction == TO_PANEL)
    Log(ActivityCode::SendComplete, "Upload Complete.");
  else
    Log(ActivityCode::ReceiveComplete, whole ? "Download Complete." : "Download Incomplete.");
  if (IsLocalLink()) Log(ActivityCode::ConnectionEnded, "Ended local connection");
  StatusText = Direction == TO_PANEL ? "Upload Complete" : whole ? "Download Complete" : "Download Incomplete";
  // With ProgressMax 500, position 498 and 5 unread records, the bar stops at 495; it never goes
  // below 0.
  if (!whole) ProgressPosition = std::max(0, std::min(ProgressPosition, ProgressMax - int(Unread.Count())));
}

TTransferStep TTransferSession::HandleReply(TTransferRequest request, const AnsiString& data) {
  TTransferStep step;
  if (request == TTransferRequest::SetLCD)
    step = Finished ? TTransferStep{TTransferStep::Complete, request, {}} : TTransferStep{TTransferStep::Send, NextPacket, {}};
  else
    step = Direction == TO_PANEL ? SendReply(request, data) : ReceiveReply(request, data);
  // The counters move when the next request is decided, so asking for a request's
  // data (again) never changes what is read next.
  if (step.What == TTransferStep::Send) Advance(step.Request);
  return step;
}

QString TTransferSession::LimitedDevicesText() const {
  if (LimitedDevices.empty()) return QString();
  QString text = QStringLiteral("The panel reported more inputs than a configuration file can hold for:\n\n");
  text += ListedLines(LimitedDevices, [](const TLimitedDevice& d) {
    return QStringLiteral("the device at %1 (%2 inputs)").arg(AddressText(d.Loop, d.Address)).arg(d.Reported);
  }, "devices");
  text += QStringLiteral("\nEach was received with %1 inputs, the most a configuration file can hold.")
              .arg(MaxFileDeviceInputs);
  return text;
}

QString TTransferSession::DefaultedOutputsText() const {
  if (DefaultedOutputs.empty()) return QString();
  // Hochiki outputs have different settings from the other protocols, and the note names them.
  const QString settings = Model().Loops.Protocol == LoopProtocols::Hochiki.Protocol
                               ? QStringLiteral("sounder volume and frequency")
                               : QStringLiteral("level and mode");
  QString text = QStringLiteral("The panel does not hold the %1 of these outputs, so they were received with "
                                "their default values:\n\n").arg(settings);
  text += ListedLines(DefaultedOutputs, [](const TDefaultedOutput& d) {
    return QStringLiteral("%1, output %2").arg(AddressText(d.Loop, d.Address)).arg(d.Output);
  }, "outputs");
  return text;
}

QString TTransferSession::UnreadRecordsText() const {
  if (!Unread.Any()) return QString();
  QString text = QStringLiteral(
      "Some of the panel's replies could not be read, and the receive went on without them. "
      "These were not received:\n\n");
  if (!Unread.Points.empty()) {
    text += Counted(Unread.Points.size(), "device record", "device records") + QStringLiteral(", at:\n");
    text += ListedLines(Unread.Points, [](const TUnreadRecords::TAddress& a) { return AddressText(a.Loop, a.Address); },
                        "addresses");
  }
  struct TNumberedKind {
    const std::vector<quint16>& numbers;
    const char* one;
    const char* many;
    const char* numberOne;  // what one of the numbers is
    const char* numberMany;
  };
  const TNumberedKind kinds[] = {
      {Unread.Outputs, "output record", "output records", "number", "numbers"},
      {Unread.Patterns, "ringing pattern record", "ringing pattern records", "index", "indexes"},
      {Unread.Zones, "zone text", "zone texts", "zone", "zones"},
      {Unread.Logic, "event logic sequence", "event logic sequences", "number", "numbers"},
  };
  for (const TNumberedKind& kind : kinds) {
    if (!kind.numbers.empty())
      text += Counted(kind.numbers.size(), kind.one, kind.many) + QStringLiteral(", ") +
              QLatin1String(kind.numbers.size() == 1 ? kind.numberOne : kind.numberMany) + QLatin1Char(' ') +
              NumberRuns(kind.numbers) + QLatin1Char('\n');
    // The lines on the last output record and on devices lacking outputs follow only the output
    // line.
    if (&kind.numbers != &Unread.Outputs) continue;
    // A record that did not come does not say which device it was for: the devices
    // named are those that lack outputs their point records count.
    if (Unread.LastOutputDriver)
      text += QStringLiteral("the panel's last output record number, so output records past %1 may not have been "
                             "received\n").arg(DEFAULT_LAST_OUTPUT);
    if (!Unread.OutputDevices.empty()) {
      text += QStringLiteral("outputs of ") + Counted(Unread.OutputDevices.size(), "device", "devices") +
              QStringLiteral(", at:\n");
      text += ListedLines(Unread.OutputDevices, [](const TUnreadRecords::TAddress& a) { return AddressText(a.Loop, a.Address); },
                          "devices");
    }
  }
  text += QStringLiteral(
      "\nThe configuration received is not complete: receive it again before it is saved or sent to a panel.");
  return text;
}

QString TTransferSession::LoopsLeftOutText() const {
  return ::LoopsLeftOutText(Direction == TO_PANEL, PanelLoops, Model().Loops.Count());
}

bool TTransferSession::NoteUnread(TTransferRequest request) {
  switch (request) {
    // Each noted kind records the counter value its request was built from; the device entry uses
    // the wire loop.
    case TTransferRequest::GetOutput: Unread.Outputs.push_back(OutputCounter); return true;
    case TTransferRequest::GetAddress: Unread.Points.push_back({ToWireLoop(CurrentLoop), CurrentAddress}); return true;
    case TTransferRequest::GetPattern: Unread.Patterns.push_back(PatternCounter); return true;
    // Zone texts are taken only when the engineer lets them overwrite the configuration's.
    // A zone's reply may bring another zone's text: which zones did not come is told
    // when the phase ends (NoteUnreadZones).
    case TTransferRequest::GetZone: return ReadText;
    // Returning true stops ReceiveReply from counting the missing record on the bar.
    case TTransferRequest::GetLogic: Unread.Logic.push_back(LogicCounter); return true;
    // Without the last output driver the outputs are read up to the default: none is lost.
    default: return false;
  }
}

bool TTransferSession::FollowsUnreadDevice(const AnsiString& reply) const {
  // With DevicesOnly only zones and texts are read, which no other record gives.
  if (!deviceUnread_ || DevicesOnly) return false;
  const auto r = TPointRecord::Decode(reply);
  // A record that decodes, is not marked not taken and carries the expanded flag is then treated
  // as unreadable as well.
  return r && !(r->Flags & PointFlags::NotTaken) && (r->Flags & PointFlags::Expanded);
}

void TTransferSession::NoteUnreadZones() {
  if (!ReadText) return;
  for (quint16 z = 1; z <= ZonesInUse; ++z)
    if (!ZoneReceived(z)) Unread.Zones.push_back(z);
}

bool TTransferSession::IsAnswer(TTransferRequest request, const AnsiString& asked, const AnsiString& reply) {
  // A send accepts whatever reply comes; only a receive compares the reply with what was asked.
  if (Direction != TO_PC) return true;
  const TRecordKey key = TransferRecordKey(request);
  if (key.Answers(asked, reply)) return true;
  if (request != TTransferRequest::GetZone) return false;
  // A zone the receive does not read changes nothing (ReadZoneText): the answer, as
  // the panel sent it.
  const int zone = quint8(key.OfReply(reply).at(0));
  if (zone < 1 || zone > ZonesInUse) return true;
  // Another zone's text, taken when it has not come yet and can be read.
  if (CheckReply(request, AnsiString(), reply) == TReplyOutcome::Ok)
    if (const auto r = DecodeZoneRecord(reply); r && !ZoneReceived(zone)) ReadZoneText(*r);
  return false;
}

bool TTransferSession::ZoneReceived(int zone) const {
  // zonesReceived_ is only sized in ReadZoneText; before that every zone counts as not received.
  return zone >= 0 && size_t(zone) < zonesReceived_.size() && zonesReceived_[size_t(zone)];
}

void TTransferSession::Advance(TTransferRequest request) {
  switch (request) {
    case TTransferRequest::GetOutput: ++OutputCounter; break;
    case TTransferRequest::GetAddress:
      // After the last address of the peripheral loop (loop 0), loop 1 starts at address 1; every
      // later loop is sized by loop 1's slot count.
      if (++CurrentAddress > SlotCount(CurrentLoop)) {
        ++CurrentLoop;
        CurrentAddress = 1;
      }
      break;
    case TTransferRequest::GetPattern: ++PatternCounter; break;
    case TTransferRequest::GetZone: ++ZoneCounter; break;
    case TTransferRequest::GetLogic: ++LogicCounter; break;
    default: break;
  }
}

// ---- Send -------------------------------------------------------------------------

bool TTransferSession::LoopIsEmpty(quint8 loop) const {
  // An address with BaseType 0 counts as empty.
  const TLoop* l = LoopOf(loop);
  for (int a = 1; a <= l->Slots.Count(); ++a)
    if (l->Item(a)->BaseType != 0) return false;
  return true;
}

bool TTransferSession::HasNoDevices() const {
  // The loops run from 0, the peripheral loop, to the model's last loop, not only the loops in
  // use.
  for (int l = 0; l <= Model().Loops.Count(); ++l)
    if (!LoopIsEmpty(quint8(l))) return false;
  return true;
}

bool TTransferSession::FillQueues() {
  FillPatternQueue();
  return FillOutputQueue();
}

void TTransferSession::FillPatternQueue() {
  ClearPatternQueue();
  // Settings are queued from the last pattern's last setting back to the first pattern's first,
  // and are sent in that order from the front.
  for (int p = Model().RingingPatterns.Count(); p >= 1; --p) {
    const TRingingPattern* pattern = Model().RingingPatterns.Item(p);
    for (int s = pattern->Count(); s >= 1; --s) PatternQueue.push_back({quint16(p), quint16(s)});
  }
}

bool TTransferSession::FillOutputQueue() {
  ClearOutputQueue();
  // Six onboard outputs are always queued, as loop 0, address 0. OutputRecordData sends any the
  // model lacks as not fitted.
  for (quint8 o = 1; o <= 6; ++o) OutputQueue.push_back({0, 0, o});
  bool skipped = false;
  // With Apollo and software before BaseSounders, a device other than an SDR that has a base
  // sounder gets no output records. The true result makes CheckUpload ask before going on.
  const bool apolloBefore826 = SoftwareNumber < PanelSoftware::BaseSounders && Model().Loops.Protocol == LoopProtocols::Apollo.Protocol;
  for (int l = 1; l <= LoopsInUse; ++l) {
    const TLoop* loop = Model().Loops.Item(l);
    // An address must lie within both loop 1's slot count and the loop's own.
    for (int a = 1; a <= SlotCount(1) && a <= loop->Slots.Count(); ++a) {
      const TAddressSlot* slot = loop->Item(a);
      if (apolloBefore826 && slot->BaseType != BaseTypes::SDR && slot->BaseSounder) {
        skipped = true;
        continue;
      }
      for (int o = 1; o <= slot->OutputPoints.Count(); ++o)
        OutputQueue.push_back({quint16(l), quint16(a), quint8(o)});
    }
  }
  const TLoop& peripheral = Model().PeripheralLoop;
  for (int a = 1; a <= peripheral.Slots.Count(); ++a)
    for (int o = 1; o <= peripheral.Item(a)->OutputPoints.Count(); ++o)
      OutputQueue.push_back({PointCommand::PERIPHERAL_LOOP, quint16(a), quint8(o)});
  return skipped;
}

bool TTransferSession::CheckUpload(AnsiString& phase) {
  // Each refusal returns false before OnStart runs, the summary is logged or the software version
  // is stored.
  if (!Ask(TransferTexts::OverwritePanel)) return false;
  // A panel of another protocol cannot take the configuration, and the send is refused without a
  // question.
  if (Model().Loops.Protocol != PanelProtocol) {
    Prompts().Inform(QString::fromLatin1(TransferTexts::OtherProtocol));
    return false;
  }
  if (Model().Loops.Variant != PanelVariant && !Ask(TransferTexts::OtherVariant)) return false;
  // Without a ConfirmNoDevices callback, a configuration without devices is never sent.
  if (HasNoDevices() && !(ConfirmNoDevices && ConfirmNoDevices())) return false;
  if (FillQueues() && !Ask(TransferTexts::ApolloSounders)) return false;
  // The output table is cleared whole: outputs of loops the send does not write would go.
  if (const QString loops = UnwrittenLoopsQuestion(PanelLoops, Model().Loops.Count());
      !loops.isEmpty() && !Prompts().ConfirmWarning(loops))
    return false;
  if (OnStart) OnStart();
  LogSummary(ActivityCode::SendStarted);
  if (OnMismatchClear) OnMismatchClear();
  StoreSoftwareVersion();
  if (SoftwareNumber >= PanelSoftware::NameAndService) {
    NextPacket = TTransferRequest::SetNameService;
    phase = PhaseTexts::UpGeneral;
  } else {
    // Older software has no general settings part and no logic clear. LogicCounter starts at 1, so
    // RequestData never sends CLEAR_TABLE for SetLogic.
    LogicCounter = 1;
    NextPacket = TTransferRequest::SetAddress;
    phase = PhaseTexts::UpDevices;
  }
  PhaseText = phase;
  return true;
}

void TTransferSession::CheckMismatch(quint8 status) {
  // Status bytes 0 and 1 pass; 2 and above report a mismatch at the current address.
  if (status < 2) return;
  if (OnMismatch) OnMismatch(CurrentLoop, CurrentAddress);
  MismatchFound = true;
}

AnsiString TTransferSession::OutputRecordData() {
  // The first SetOutput request, while OutputCounter is 0, clears the panel's table and takes
  // nothing from the queue. The counter then numbers the records, and SendReply raises it after
  // each reply.
  if (OutputCounter == 0) return AnsiString(1, CLEAR_TABLE);
  if (OutputQueue.empty()) throw std::logic_error("The output queue ran empty.");
  const TOutputID id = OutputQueue.front();
  OutputQueue.pop_front();
  TOutputRecord r;
  r.Record = OutputCounter;
  r.Loop = quint8(id.Loop);
  r.Address = quint8(id.Address);
  r.Output = id.Output;
  const TOutputPoint* out = nullptr;
  quint8 kind = 0;
  if (id.Loop == 0) {
    // An onboard output number past the model's onboard outputs leaves out null.
    if (id.Output <= Model().OnboardOutputs.Count()) out = Model().OnboardOutputs.Item(id.Output);
  } else if (id.Loop == PointCommand::PERIPHERAL_LOOP) {
    out = Model().PeripheralLoop.Item(id.Address)->OutputPoints.Item(id.Output);
    kind = OutputFlags::Peripheral;
  } else {
    out = Model().Loops.Item(id.Loop)->Item(id.Address)->OutputPoints.Item(id.Output);
    kind = OutputFlags::LoopDevice;
  }
  if (!out) {
    // An onboard output the panel type does not have goes as not fitted.
    r.Pattern = 0;
    r.Flags = OutputFlags::NotFitted;
    return r.Encode();
  }
  r.Pattern = out->Pattern;
  r.Flags = quint8(OutputFlags::Fitted | (out->Silence ? OutputFlags::Silence : 0) |
                   (out->Evac ? OutputFlags::Evac : 0) | (out->Pulse ? OutputFlags::Pulse : 0) |
                   kind | OutputFlags::Always);
  r.Attribute = out->Attribute;
  r.PrimaryEvent = out->PrimaryEvent;
  r.PulseEvent = out->PulseEvent;
  return r.Encode();
}

AnsiString TTransferSession::PatternRecordData() {
  if (PatternCounter == 0) {
    // The counter moves here rather than in SendReply, so the next request writes settings from
    // index 1.
    PatternCounter = 1;
    return AnsiString(1, CLEAR_TABLE);
  }
  QList<TPatternEntry> entries;
  // Each record carries up to PATTERN_ENTRIES_PER_RECORD settings. Its index is the running number
  // of its first setting, so a record at 1 holding 10 settings leaves the counter at 11.
  while (!PatternQueue.empty() && entries.size() < PATTERN_ENTRIES_PER_RECORD) {
    const TZoneSettingID id = PatternQueue.front();
    PatternQueue.pop_front();
    const TZonalSetting* s = Model().RingingPatterns.Item(id.Pattern)->Setting(id.Setting);
    entries.append({quint8(id.Pattern), quint8(s->StartZone), quint8(s->EndZone), s->Mode,
                    quint8(s->Delay / 10)});
  }
  const quint16 index = PatternCounter;
  PatternCounter = quint16(PatternCounter + entries.size());
  return EncodePatternRecord(index, entries);
}

TTransferStep TTransferSession::SendReply(TTransferRequest request, const AnsiString& data) {
  // Each reply of a send counts one step on the bar.
  ++ProgressPosition;
  switch (request) {
    case TTransferRequest::SetNameService:
      return PhaseStep(TTransferRequest::SetAddress, PhaseTexts::UpDevices);
    case TTransferRequest::SetAddress: {
      // An empty reply carries no status and reports nothing.
      if (!data.isEmpty()) CheckMismatch(quint8(data[0]));
      const int count = std::max(1, SlotCount(CurrentLoop));
      // With 3 slots the address runs 1, 2, 3, then back to 1, and the wrap moves to the next
      // loop. The max keeps the modulo off zero, and loops are written from 0, the peripheral
      // loop, up to LoopsInUse.
      CurrentAddress = quint8(CurrentAddress % count + 1);
      if (CurrentAddress == 1) ++CurrentLoop;
      if (CurrentLoop <= LoopsInUse) return {TTransferStep::Send, request, {}};
      return PhaseStep(TTransferRequest::SetOutput, PhaseTexts::UpOutputs);
    }
    case TTransferRequest::SetOutput:
      // The counter rises after every reply, the clear's included; records go on while the queue
      // has entries.
      ++OutputCounter;
      if (!OutputQueue.empty()) return {TTransferStep::Send, request, {}};
      return PhaseStep(TTransferRequest::SetPattern, PhaseTexts::UpPatterns);
    case TTransferRequest::SetPattern:
      if (!PatternQueue.empty()) return {TTransferStep::Send, request, {}};
      return PhaseStep(TTransferRequest::SetZone, PhaseTexts::UpZones);
    case TTransferRequest::SetZone:
      // From 0, after the clear, the counter moves to the next zone with a text; zones without one
      // are never written.
      while (++ZoneCounter <= ZonesInUse)
        if (!Model().Zones.Item(ZoneCounter)->isEmpty()) return {TTransferStep::Send, request, {}};
      return PhaseStep(TTransferRequest::SetLogic, PhaseTexts::UpLogic);
    case TTransferRequest::SetLogic: {
      const quint16 limit = LogicLimit();
      // Older software writes each sequence from 1 to the limit, used or not; newer software
      // writes only the used ones.
      if (SoftwareNumber < PanelSoftware::NameAndService) {
        if (LogicCounter < limit) {
          ++LogicCounter;
          return {TTransferStep::Send, request, {}};
        }
      } else {
        while (++LogicCounter <= limit)
          if (Model().EventLogic.Item(LogicCounter)->IsUsed()) return {TTransferStep::Send, request, {}};
      }
      return CompletionStep();
    }
    default:
      // Other requests, such as GetInfo, have no send reply to act on, and the caller waits.
      return {TTransferStep::Wait, request, {}};
  }
}

// ---- Receive ----------------------------------------------------------------------

void TTransferSession::AllocPatternFlags() {
  // The flags are indexed by pattern number, and index 0 is unused.
  PatternFlags.assign(size_t(Model().RingingPatterns.Count()) + 1, 0);
}

bool TTransferSession::CheckDownload(AnsiString& phase) {
  if (!Ask(TransferTexts::OverwritePC)) return false;
  // Asked before anything is logged or stored, so that No leaves everything as it was.
  const bool sameProtocol = Model().Loops.Protocol == PanelProtocol;
  const bool same = sameProtocol && Model().Loops.Variant == PanelVariant;
  if (!same && !Ask(TransferTexts::ReceiveOtherProtocol)) return false;
  if (OnStart) OnStart();
  LogSummary(ActivityCode::ReceiveStarted);
  if (OnMismatchClear) OnMismatchClear();
  StoreSoftwareVersion();
  if (SoftwareNumber >= PanelSoftware::NameAndService) {
    Model().Settings.ProjectName = NameText;
    Model().Settings.ServicePhoneNo = ServiceText;
  }
  // With another protocol, only the devices' zones and texts and the zone texts are read; outputs,
  // patterns and logic keep what the model held. The same protocol with another variant is read in
  // full.
  if (!sameProtocol) {
    DevicesOnly = true;
    NextPacket = TTransferRequest::GetAddress;
    phase = PhaseTexts::DownDevices;
  } else {
    ClearReceivedOutputs();
    // Newer software is first asked for its last output record number, which sets how far the
    // outputs are read.
    NextPacket = SoftwareNumber >= PanelSoftware::BaseSounders ? TTransferRequest::GetLastOutputDriver : TTransferRequest::GetOutput;
    phase = PhaseTexts::DownOutputs;
  }
  PhaseText = phase;
  return true;
}

void TTransferSession::ReadOutputRecord(const TOutputRecord& r) {
  // Unfitted records and all-zero ones change nothing.
  if (!(r.Flags & OutputFlags::Fitted)) return;
  if (r.Loop == 0 && r.Address == 0 && r.Output == 0) return;
  // The output number is kept within 1..255, so a record with output 0 sets output 1.
  const int number = std::clamp<int>(r.Output, 1, 255);
  TOutputPoint* out = nullptr;
  auto deviceOutput = [&](TAddressSlot* slot) {
    // Outputs are keyed by loop and address, with peripheral devices under loop 0 as in
    // heldDevices_; ReceiveReply hands them to ReadPointRecord when some output records are
    // missing.
    receivedOutputs_[{r.Flags & OutputFlags::LoopDevice ? int(r.Loop) : 0, int(r.Address)}].push_back(quint8(number));
    // The device gets exactly as many outputs as the record's number.
    while (slot->OutputPoints.Count() < number) slot->OutputPoints.Add();
    while (slot->OutputPoints.Count() > number) slot->OutputPoints.RemoveLast();
    // Records for outputs 1, 2 and 3 grow a device to 3 outputs; a later record for output 2 would
    // cut it back to 2.
    return slot->OutputPoints.Item(number);
  };
  if (r.Flags & OutputFlags::LoopDevice) {
    if (r.Loop >= 1 && r.Loop <= Model().Loops.Count() && r.Address >= 1 && r.Address <= SlotCount(1) &&
        r.Address <= Model().Loops.Item(r.Loop)->Slots.Count())
      out = deviceOutput(Model().Loops.Item(r.Loop)->Item(r.Address));
  } else if (r.Flags & OutputFlags::Peripheral) {
    if (r.Address >= 1 && r.Address <= SlotCount(0)) out = deviceOutput(Model().PeripheralLoop.Item(r.Address));
  } else if (r.Loop == 0) {
    // An onboard output is chosen by the record number, not by its output field.
    if (r.Record >= 1 && r.Record <= Model().OnboardOutputs.Count()) out = Model().OnboardOutputs.Item(r.Record);
  }
  if (!out) return;
  out->PrimaryEvent = r.PrimaryEvent;
  out->PulseEvent = r.PulseEvent;
  out->Pattern = r.Pattern;
  out->Evac = r.Flags & OutputFlags::Evac;
  out->Silence = r.Flags & OutputFlags::Silence;
  out->Pulse = r.Flags & OutputFlags::Pulse;
  out->Attribute = r.Attribute;
  // A pattern named by a received output is flagged; FillFlaggedPatterns fills it if no pattern
  // record for it comes.
  if (r.Pattern >= 1 && r.Pattern <= Model().RingingPatterns.Count() && r.Pattern < PatternFlags.size())
    PatternFlags[r.Pattern] = 1;
}

int TTransferSession::ReadPatternRecords(const TPatternRecord& record) {
  const int zones = Model().Zones.Count();
  for (const TPatternEntry& e : record.Entries) {
    // Entries naming an unknown pattern, a zone outside the model or an unknown mode are skipped.
    if (e.Pattern < 1 || e.Pattern > Model().RingingPatterns.Count()) continue;
    if (e.StartZone < 1 || e.StartZone > zones || e.EndZone < 1 || e.EndZone > zones) continue;
    if (e.Mode >= ZonalModeNames.size()) continue;  // no such mode
    TRingingPattern* pattern = Model().RingingPatterns.Item(e.Pattern);
    if (pattern->Count() == 0) {
      // The first entry of an empty pattern sets every zone to mode 1 with no delay first. The
      // pattern was received, so its flag is cleared.
      pattern->SetRange(1, quint16(zones), 1, 0);
      if (e.Pattern < PatternFlags.size()) PatternFlags[e.Pattern] = 0;
    }
    // Delays come in tens, so 3 becomes 30.
    pattern->SetRange(e.StartZone, e.EndZone, e.Mode, quint16(e.DelayTens * 10));
  }
  return record.Count;
}

void TTransferSession::FillFlaggedPatterns() {
  // A flagged pattern without pattern records becomes all zones at mode 1 with no delay; p stays
  // within both the model and the flags.
  for (int p = std::min<int>(Model().RingingPatterns.Count(), int(PatternFlags.size()) - 1); p >= 1; --p) {
    if (!PatternFlags[p]) continue;
    TRingingPattern* pattern = Model().RingingPatterns.Item(p);
    pattern->Clear();
    pattern->SetRange(1, quint16(Model().Zones.Count()), 1, 0);
  }
}

void TTransferSession::ReadZoneText(const TZoneRecord& record) {
  if (record.Zone < 1 || record.Zone > ZonesInUse) return;
  // Sized up to ZonesInUse, so that zone numbers index it directly.
  if (zonesReceived_.size() <= ZonesInUse) zonesReceived_.resize(size_t(ZonesInUse) + 1, false);
  zonesReceived_[record.Zone] = true;
  // A zone is marked received even when its text is not taken, so IsAnswer and NoteUnreadZones
  // still see it.
  if (!ReadText) return;
  *Model().Zones.Item(record.Zone) = record.Text;
}

void TTransferSession::ReadLogicRecord(const AnsiString& data) {
  // A counter outside the model's sequences leaves the model alone.
  if (LogicCounter < 1 || LogicCounter > Model().EventLogic.Count()) return;
  DecodeLogicRecord(data, *Model().EventLogic.Item(LogicCounter));
}

void TTransferSession::ClearReceivedOutputs() {
  // A device has the outputs the panel's output records give it, as in a new
  // configuration: an output the configuration held for another device at that address
  // would stay otherwise, be sent back to the panel and count against the inputs that
  // the device's point count gives it. The devices are kept aside, so that the same
  // device keeps what no record carries of its outputs.
  heldDevices_.clear();
  for (int l = 0; l <= LoopsInUse; ++l) {
    const TLoop* loop = LoopOf(quint8(l));
    for (int a = 1; a <= loop->Slots.Count(); ++a) {
      TAddressSlot* slot = loop->Item(a);
      if (slot->OutputPoints.Count() == 0) continue;
      // The device is kept aside under loop 0 for the peripheral loop, where ReceiveReply looks it
      // up by the same key.
      heldDevices_.emplace(std::pair{l, a}, *slot);
      slot->OutputPoints.Clear();
    }
  }
}

void TTransferSession::ClearReceivedPatterns() {
  Model().RingingPatterns.ClearAll();
  // Patterns are cleared only in a full receive, just before their records are read.
  if (ClearUsedPatterns) ClearUsedPatterns();
}

void TTransferSession::RegisterUsedPatterns() {
  if (!AddUsedPattern) return;
  // Every pattern that has settings after the receive is registered, from the last down to the
  // first.
  for (int p = Model().RingingPatterns.Count(); p >= 1; --p)
    if (Model().RingingPatterns.Item(p)->Count() > 0) AddUsedPattern(p);
}

void TTransferSession::CloseReceive() {
  FreePatternFlags();
  RegisterUsedPatterns();
}

TTransferStep TTransferSession::ReceiveReply(TTransferRequest request, const AnsiString& reply) {
  // A reply that does not answer the request as asked is read as no data at all: the
  // receive moves on past it, as past any record it cannot use.
  // The request is made again only for a reply long enough to be compared with it.
  const TReplyOutcome outcome =
      CheckReply(request, reply.size() >= RequiredReplyLength(request) ? ReadRequest(request) : AnsiString(), reply);
  bool readable = outcome == TReplyOutcome::Ok;
  if (request == TTransferRequest::GetAddress) {
    // A record that follows an unreadable device record can be rejected here even though it
    // decodes.
    if (readable && FollowsUnreadDevice(reply)) readable = false;
    // This is remembered for the next GetAddress reply, which FollowsUnreadDevice checks.
    deviceUnread_ = !readable;
  }
  const AnsiString data = readable ? reply : AnsiString();
  // The bar counts the records received; the ones missed are told at the end.
  const bool unread = !readable && NoteUnread(request);
  // The last output request never counts on the bar, and neither does a record noted as missing.
  if (request != TTransferRequest::GetLastOutputDriver && !unread) ++ProgressPosition;
  switch (request) {
    case TTransferRequest::GetLastOutputDriver:
      if (const auto last = DecodeLastOutputDriver(data); !last) {
        // Without it the receive reads to the default last record and may stop short of
        // the panel's: it is asked for again, as a reply cut on the line may come whole.
        if (++lastOutputAsks_ < LAST_OUTPUT_DRIVER_ASKS) return {TTransferStep::Send, request, {}};
        // After LAST_OUTPUT_DRIVER_ASKS failed replies the receive goes on with the default last
        // record and says so at the end.
        Unread.LastOutputDriver = true;
      } else if (*last >= 1 && *last <= MAX_LAST_OUTPUT) {
        LastOutput = *last;
        // The bar's end moves by the difference, so a panel reporting 40 records past the default
        // adds 40.
        ProgressMax += int(LastOutput) - DEFAULT_LAST_OUTPUT;
      }
      return {TTransferStep::Send, TTransferRequest::GetOutput, {}};
    case TTransferRequest::GetOutput:
      if (const auto r = TOutputRecord::Decode(data)) ReadOutputRecord(*r);
      // OutputCounter is raised by Advance before each request, so reading stops once the record
      // numbered LastOutput has been handled.
      if (OutputCounter < LastOutput) return {TTransferStep::Send, request, {}};
      return PhaseStep(TTransferRequest::GetAddress, PhaseTexts::DownDevices);
    case TTransferRequest::GetAddress: {
      // Records for loop 0 are skipped, and a loop number past the model's loops is read into the
      // peripheral loop.
      if (const auto r = TPointRecord::Decode(data); r && r->Loop != 0) {
        const bool peripheral = r->Loop > Model().Loops.Count();
        TLoop* loop = peripheral ? &Model().PeripheralLoop : Model().Loops.Item(r->Loop);
        TPointReadContext context;
        context.SoftwareNumber = SoftwareNumber;
        context.ModelSoftwareNumber = Model().Settings.SoftwareVersion.Number;
        context.ZoneCount = quint16(Model().Zones.Count());
        context.ReadText = ReadText;
        context.DeviceInputCount = DeviceInputCount;
        context.NewInputPoint = NewInputPoint;
        context.CataloguedType = CataloguedType;
        context.IsCatalogued = IsCatalogued;
        context.DeviceOutputCount = DeviceOutputCount;
        // The peripheral loop is keyed 0, as in heldDevices_ and receivedOutputs_.
        const std::pair<int, int> key{peripheral ? 0 : r->Loop, r->Address};
        const auto held = heldDevices_.find(key);
        context.HeldDevice = held == heldDevices_.end() ? nullptr : &held->second;
        // Received outputs are passed on only when some output records did not come.
        context.OutputRecordsMissing = !Unread.Outputs.empty() || Unread.LastOutputDriver;
        if (context.OutputRecordsMissing)
          if (const auto came = receivedOutputs_.find(key); came != receivedOutputs_.end())
            context.OutputsReceived = came->second;
        ReadZoneAndText(*loop, *r, context);
        if (!DevicesOnly) {
          const TPointReadResult read = ReadPointRecord(*loop, *r, Expanded, context);
          if (read.InputsReported) LimitedDevices.push_back({r->Loop, r->Address, read.InputsReported});
          for (const quint8 o : read.DefaultedOutputs) DefaultedOutputs.push_back({r->Loop, r->Address, o});
          if (read.OutputsNotReceived) Unread.OutputDevices.push_back({r->Loop, r->Address});
        }
      }
      // The devices end after the last address of loop LoopsInUse; before that, GetAddress is
      // asked again and Advance moves the address.
      if (CurrentLoop < LoopsInUse || CurrentAddress < SlotCount(CurrentLoop))
        return {TTransferStep::Send, request, {}};
      if (DevicesOnly) return PhaseStep(TTransferRequest::GetZone, PhaseTexts::DownZones);
      // A devices-only receive goes straight to the zones and keeps its patterns.
      ClearReceivedPatterns();
      return PhaseStep(TTransferRequest::GetPattern, PhaseTexts::DownPatterns);
    }
    case TTransferRequest::GetPattern:
      if (const auto r = DecodePatternRecord(data)) {
        ReadPatternRecords(*r);
        // The next request asks for the index after the last entry present; a reply
        // without entries still moves on by one.
        const int present = r->Entries.size();
        // At counter 11, a record with 10 entries sets it to 20, and Advance makes the next index
        // 21.
        if (present > 1) PatternCounter = quint16(std::min<int>(PatternCounter + present - 1, PATTERN_INDEX_END));
      }
      if (PatternCounter < PATTERN_INDEX_END) return {TTransferStep::Send, request, {}};
      FillFlaggedPatterns();
      return PhaseStep(TTransferRequest::GetZone, PhaseTexts::DownZones);
    case TTransferRequest::GetZone:
      if (const auto r = DecodeZoneRecord(data)) ReadZoneText(*r);
      if (ZoneCounter < ZonesInUse) return {TTransferStep::Send, request, {}};
      // Only after the last zone is it known which zones never came.
      NoteUnreadZones();
      if (DevicesOnly) return CompletionStep();
      return PhaseStep(TTransferRequest::GetLogic, PhaseTexts::DownLogic);
    case TTransferRequest::GetLogic:
      ReadLogicRecord(data);
      // Older software stops at 20 sequences, and newer software at the model's count.
      if (LogicCounter < LogicLimit()) return {TTransferStep::Send, request, {}};
      return CompletionStep();
    default:
      return {TTransferStep::Wait, request, {}};
  }
}

// ---- Request data -----------------------------------------------------------------

AnsiString TTransferSession::RequestData(TTransferRequest request) {
  switch (request) {
    case TTransferRequest::GetInfo: return PanelInfoRequestData();
    case TTransferRequest::GetNameService: return AnsiString(1, READ_REQUEST);
    // The phase text set by PhaseStep or CompletionStep.
    case TTransferRequest::SetLCD: return PhaseData();
    case TTransferRequest::SetNameService:
      StatusText = QByteArrayLiteral("Uploading General Settings");
      return EncodeNameService(Model().Settings.ProjectName, Model().Settings.ServicePhoneNo);
    case TTransferRequest::SetAddress: {
      SetLoopStatus(true);
      TPointWriteContext context{Model().Settings.SoftwareVersion.Number, Model().Loops.Protocol};
      // The record is built from the model's loop, with the peripheral loop given its wire number.
      return BuildPointRecord(*LoopOf(CurrentLoop), ToWireLoop(CurrentLoop), CurrentAddress, context).Encode();
    }
    case TTransferRequest::SetOutput:
      StatusText = QByteArrayLiteral("Uploading Output Settings");
      // This takes the queue's front record, so each SetOutput request consumes one entry.
      return OutputRecordData();
    case TTransferRequest::SetPattern:
      StatusText = QByteArrayLiteral("Uploading Ringing Patterns");
      return PatternRecordData();
    case TTransferRequest::SetZone:
      StatusText = QByteArrayLiteral("Uploading Zones");
      // At 0 the zones are cleared; SendReply then moves the counter to the first zone with a
      // text.
      if (ZoneCounter == 0) return ZoneClearRequest();
      return EncodeZoneRecord(quint8(ZoneCounter), *Model().Zones.Item(ZoneCounter));
    case TTransferRequest::SetLogic:
      StatusText = QByteArrayLiteral("Uploading Event Logic");
      // Only newer software reaches 0 here, since CheckUpload starts older software at 1.
      if (LogicCounter == 0) return AnsiString(1, CLEAR_TABLE);
      return EncodeLogicRecord(quint8(LogicCounter), *Model().EventLogic.Item(LogicCounter));
    case TTransferRequest::GetLastOutputDriver:
    case TTransferRequest::GetOutput:
      StatusText = QByteArrayLiteral("Downloading Output Settings");
      return ReadRequest(request);
    case TTransferRequest::GetAddress:
      SetLoopStatus(false);
      return ReadRequest(request);
    case TTransferRequest::GetPattern:
      StatusText = QByteArrayLiteral("Downloading Ringing Patterns");
      return ReadRequest(request);
    case TTransferRequest::GetZone:
      StatusText = QByteArrayLiteral("Downloading Zones");
      return ReadRequest(request);
    case TTransferRequest::GetLogic:
      StatusText = QByteArrayLiteral("Downloading Event Logic");
      return ReadRequest(request);
  }
  return {};
}

void TTransferSession::SetLoopStatus(bool upload) {
  // Every address of a loop is asked for with the same text: it is made once a loop.
  const int key = (upload ? 0x10000 : 0) | CurrentLoop << 8 | LoopsInUse;
  if (key != loopStatusKey_) {
    loopStatusKey_ = key;
    const AnsiString verb = upload ? QByteArrayLiteral("Uploading") : QByteArrayLiteral("Downloading");
    loopStatus_ = CurrentLoop == 0 ? verb + " Peripherals"
                                   : verb + " Loop " + AnsiString::number(CurrentLoop) + "/" +
                                         AnsiString::number(LoopsInUse);
  }
  StatusText = loopStatus_;
}

// Built from the counters as they stand. ReceiveReply builds it again to compare a reply with what
// was asked, so the counters must not move between a request and the handling of its reply.
AnsiString TTransferSession::ReadRequest(TTransferRequest request) const {
  switch (request) {
    // The last output record number is read as word 0.
    case TTransferRequest::GetLastOutputDriver: return WordReadRequest(0);
    case TTransferRequest::GetOutput: return WordReadRequest(OutputCounter);
    case TTransferRequest::GetAddress: return PointReadRequest(ToWireLoop(CurrentLoop), CurrentAddress);
    case TTransferRequest::GetPattern: return WordReadRequest(PatternCounter);
    case TTransferRequest::GetZone: return ByteReadRequest(quint8(ZoneCounter));
    case TTransferRequest::GetLogic: return ByteReadRequest(quint8(LogicCounter));
    default: return {};
  }
}
