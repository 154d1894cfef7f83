/*
 * Turns key releases into queued commands for the live display, hands them out one at a time
 * through PopCommand, and keeps the Shift keys' state in the fill colour of their shapes, where
 * ShiftLit reads it back. Every command queued calls OnQueued.
 */
#include "Intdisplay.h"

#include "Messages.h"

TIPanel* IPanel = nullptr;

bool IsKeyLit(const TFaciaKey& key) { return key.Shape && key.Shape->Fill() == key.PressedColour; }

// The front command is copied into the caller's object and then dropped. On an empty queue the
// object is reset to Kind 0, which matches none of the command kinds.
TQueuedCommand& TIPanel::PopCommand(TQueuedCommand& command) {
  if (Commands.empty()) {
    command = TQueuedCommand{};
    return command;
  }
  command = *Commands.front();
  Commands.pop_front();
  return command;
}

void TIPanel::Append(quint8 kind, AnsiString data) {
  auto c = std::make_unique<TQueuedCommand>();
  c->Kind = kind;
  c->Data = std::move(data);
  Commands.push_back(std::move(c));
  if (OnQueued) OnQueued();
}

void TIPanel::QueueEnableDevice(quint8 loop, quint8 address) {
  Append(TQueuedCommand::EnableDevice, AnsiString().append(char(loop)).append(char(address)));
}

void TIPanel::QueueDisableDevice(quint8 loop, quint8 address) {
  Append(TQueuedCommand::DisableDevice, AnsiString().append(char(loop)).append(char(address)));
}

void TIPanel::QueueControl(quint8 code) { Append(TQueuedCommand::Control, AnsiString(1, char(code))); }
void TIPanel::QueueKey(quint8 key) { Append(TQueuedCommand::Key, AnsiString(1, char(key))); }
void TIPanel::QueueLogRequest() { Append(TQueuedCommand::LogRequest, AnsiString()); }

int TIPanel::ControlKey(quint8 key) {
  TMessagePrompts boxes;
  // The prompts set by the owner are used when present, otherwise a local message-box prompter.
  TPanelPrompts& prompts = Prompts ? *Prompts : boxes;
  if (RemoteConnection) {
    prompts.Inform(QString::fromLatin1(IPanelTexts::ControlKeysUnavailable));
    return mrNone;
  }
  switch (key) {
    case FaciaKey::Evac: {
      if (!RemoteEvacuation) {
        prompts.Inform(QString::fromLatin1(IPanelTexts::RemoteEvacuationDisabled));
        return mrNone;
      }
      if (!prompts.ConfirmWarning(QString::fromLatin1(IPanelTexts::EvacuationQuestion))) return mrNone;
      // OK from the countdown queues the evacuation; abort passes mrAbort back so the live display
      // can close; cancel, or no countdown at all, queues nothing.
      const int result = ShowEvacuation ? ShowEvacuation() : mrCancel;
      if (result == mrOk) {
        QueueEvacuate();
        return mrNone;
      }
      return result == mrAbort ? mrAbort : mrNone;
    }
    case FaciaKey::Silence:
      // Silence toggles by the panel's last reported state: a panel already silenced is sent
      // Resound.
      if (StatusBits & (1u << StatusBit::Silenced))
        QueueResound();
      else
        QueueSilence();
      return mrNone;
    case FaciaKey::Mute:
    case FaciaKey::Accept:
      QueueMuteAccept();
      return mrNone;
    case FaciaKey::Reset:
      QueueReset();
      return mrNone;
    default:
      return mrNone;
  }
}

void TIPanel::FlipShift() {
  // Each key flips by its own fill, so two Shift keys that differ stay different.
  for (quint8 k : {FaciaKey::Shift, FaciaKey::Shift2}) {
    TFaciaKey& key = Keys[k];
    if (!key.Shape) continue;
    key.Shape->SetFill(IsKeyLit(key) ? key.NormalColour : key.PressedColour);
  }
}

void TIPanel::PaintKey(quint8 key, bool pressed) {
  if (key >= FaciaKey::COUNT) return;
  TFaciaKey& k = Keys[key];
  if (k.Shape) k.Shape->SetFill(pressed ? k.PressedColour : k.NormalColour);
}

int TIPanel::ReleaseKey(quint8 key) {
  // Digit 4 with Shift lit is queued as 82. The Shift keys (16 and 17) queue nothing here.
  if (key <= FaciaKey::Digit9) {
    QueueKey(ShiftLit() ? quint8(key + FaciaKey::SHIFTED_DIGIT) : key);
    return mrNone;
  }
  if (key >= FaciaKey::Right && key <= FaciaKey::Enter) {
    QueueKey(key);
    return mrNone;
  }
  if (key >= FaciaKey::Evac && key <= FaciaKey::Reset) return ControlKey(key);
  return mrNone;
}
