#pragma once
// The panel's front as the live display and the front-panel looks share it: the
// controls of the shown look (two display lines, the lights, the 23 keys), the panel's
// last reported indicator state, the two remote-link flags and the queue of commands
// waiting for the live display's poll to send them. Nothing here talks to the link.
//
// Widget-free: a look registers its controls through the small interfaces below, so the
// live display writes lines and lights without knowing which look is shown.
#include <QtGlobal>
#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "AnsiString.h"
#include "PanelPrompts.h"

// A colour as 0xRRGGBB.
using TColour = quint32;
inline constexpr TColour clPureBlue = 0x0000FF;
inline constexpr TColour clPureRed = 0xFF0000;
inline constexpr TColour clBlack = 0x000000;

// One display line of a look (40 characters, shown as plain text).
class TFrontLine {
 public:
  virtual ~TFrontLine() = default;
  virtual void SetLineText(const AnsiString& text) = 0;
};

// One indicator light: black when off, its own font colour when lit.
class TFrontLight {
 public:
  virtual ~TFrontLight() = default;
  virtual void SetLit(bool lit) = 0;
  virtual bool Lit() const = 0;
};

// One key shape: its current fill.
class TKeyShape {
 public:
  virtual ~TKeyShape() = default;
  virtual TColour Fill() const = 0;
  virtual void SetFill(TColour colour) = 0;
};

// The facia key index: the tag of every key on the looks, the keyboard map and the
// key value sent to the panel.
namespace FaciaKey {
inline constexpr quint8 Digit0 = 0, Digit9 = 9, Right = 10, Left = 11, Change = 12, Yes = 13,
                        No = 14, Enter = 15, Shift = 16, Shift2 = 17, Evac = 18, Silence = 19,
                        Mute = 20, Accept = 21, Reset = 22;
inline constexpr int COUNT = 23;
// A digit sent while Shift is lit.
inline constexpr quint8 SHIFTED_DIGIT = 78;
}  // namespace FaciaKey

struct TFaciaKey {
  TKeyShape* Shape = nullptr;  // borrowed; null until a look attaches
  TColour PressedColour = clPureBlue;
  TColour NormalColour = 0;
};

// Lit: the key has a shape filled with its pressed colour.
bool IsKeyLit(const TFaciaKey& key);

struct TQueuedCommand {
  enum : quint8 { EnableDevice = 1, DisableDevice = 2, Control = 3, Key = 4, LogRequest = 5 };
  quint8 Kind = 0;
  AnsiString Data;
};

// Control codes: the command of the control-code broadcast.
namespace ControlCode {
inline constexpr quint8 MuteAccept = 2, Evacuate = 3, Silence = 5, Reset = 6, Resound = 9;
}

// The panel's indicator state, bit by bit (bit 0 the least significant).
namespace StatusBit {
inline constexpr quint8 Acknowledged = 0, Silenced = 1, Disablement = 2, Fire = 3, Fault = 4,
                        Test = 6, Delay = 7;
}

namespace IPanelTexts {
inline constexpr const char* ControlKeysUnavailable = "Control keys are unavailable for a remote connection.";
inline constexpr const char* RemoteEvacuationDisabled = "Remote evacuation is currently disabled.";
inline constexpr const char* EvacuationQuestion =
    "This will cause the panel to start the evacuation sequence.\nDo you wish to proceed and sound the alarm ?";
}  // namespace IPanelTexts

class TIPanel {
 public:
  TIPanel() = default;
  ~TIPanel() { DataModuleDestroy(); }
  TIPanel(const TIPanel&) = delete;
  TIPanel& operator=(const TIPanel&) = delete;

  bool RemoteEvacuation = false;
  bool RemoteConnection = false;
  quint8 StatusBits = 0;
  TFrontLine* LCDLine1 = nullptr;
  TFrontLine* LCDLine2 = nullptr;
  std::array<TFrontLight*, 8> Leds{};
  std::array<TFaciaKey, FaciaKey::COUNT> Keys{};

  // Shows the evacuation countdown modally and returns its result (OK, Cancel or
  // abort). Set by whoever owns the countdown dialog; without it the evacuation is
  // never queued.
  std::function<int()> ShowEvacuation;
  // What a control key may ask the engineer; none: the program's message boxes.
  TPanelPrompts* Prompts = nullptr;
  // Told after every command queued (the live display sends it without waiting out
  // its poll period when the link is idle).
  std::function<void()> OnQueued;

  void ClearQueue() { Commands.clear(); }
  bool HasQueuedCommand() const { return !Commands.empty(); }
  int QueuedCount() const { return int(Commands.size()); }
  TQueuedCommand& PopCommand(TQueuedCommand& command);

  void QueueEnableDevice(quint8 loop, quint8 address);
  void QueueDisableDevice(quint8 loop, quint8 address);
  void QueueMuteAccept() { QueueControl(ControlCode::MuteAccept); }
  void QueueEvacuate() { QueueControl(ControlCode::Evacuate); }
  void QueueSilence() { QueueControl(ControlCode::Silence); }
  void QueueResound() { QueueControl(ControlCode::Resound); }
  void QueueReset() { QueueControl(ControlCode::Reset); }
  void QueueKey(quint8 key);
  void QueueLogRequest();

  // A control key 18 to 22: the modal result for the live display (0, or 3 to close).
  int ControlKey(quint8 key);
  void SetRemoteEvacuation(bool flag) { RemoteEvacuation = flag; }
  void SetRemoteConnection(bool flag) { RemoteConnection = flag; }
  void DataModuleDestroy() { ClearQueue(); }

  // Both Shift keys flip, each by its own state.
  void FlipShift();
  bool ShiftLit() const { return IsKeyLit(Keys[FaciaKey::Shift]); }
  // Paints a key with a shape (indexes 0 to 22).
  void PaintKey(quint8 key, bool pressed);
  // What a released key does, by keyboard or mouse: a digit is queued (plus 78 while
  // Shift is lit), 10 to 15 as they are, 18 to 22 go to ControlKey. Returns the modal
  // result for the live display.
  int ReleaseKey(quint8 key);

 private:
  void QueueControl(quint8 code);
  void Append(quint8 kind, AnsiString data);

  std::deque<std::unique_ptr<TQueuedCommand>> Commands;
};

// The one instance, created at start-up beside Comms.
extern TIPanel* IPanel;
