#pragma once
// A configuration holding values that the editors' fields cannot show as they are
// (a level beyond the field's range, events above 32767, an unnamed logic kind or
// ringing-pattern mode), and the walk through every editor that must leave them be.
#include <QAction>

#include "Constants.h"
#include "Globals.h"
#include "Main.h"
#include "classTPanel.h"

namespace OutOfRange {

constexpr uint32_t DBRef(uint32_t proto, uint32_t family, uint32_t base, uint32_t raw, uint32_t spec) {
  return (proto << 26) | (family << 19) | (base << 14) | (raw << 6) | spec;
}
// Catalogued devices: an Apollo family-3 sounder base, a Hochiki loop sounder, the
// peripheral loop's sounder output module.
constexpr uint32_t kApolloSounderBase = DBRef(0, 3, 2, 31, 1);
constexpr uint32_t kHochikiSounder = DBRef(2, 0, 2, 43, 0);
constexpr uint32_t kSounderModule = DBRef(15, 0, 14, 0, 0);

inline TAddressSlot& Place(TLoop& loop, int address, uint32_t dbref, int outputs) {
  TAddressSlot& slot = *loop.Item(address);
  slot.Set(dbref, uint8_t((dbref >> 6) & 0xFF), uint8_t((dbref >> 14) & 0x1F), 0, uint8_t(outputs), false,
           false);
  return slot;
}

// Plants the odd values into a configuration of the given loop protocol (Apollo or
// Hochiki), loop 1 and the first ringing pattern in use.
inline void Plant(TLYPanel& panel, uint8_t protocol, uint16_t firstPattern) {
  const bool hochiki = protocol == LoopProtocols::Hochiki.Protocol;
  TLoop& loop = *panel.Loops.Item(1);
  TAddressSlot& sounder = Place(loop, 5, hochiki ? kHochikiSounder : kApolloSounderBase, 1);
  sounder.Description = "Plant room";
  sounder.Zone = 40000;
  sounder.Event = 40001;
  TOutputPoint& high = *sounder.OutputPoints.Item(1);
  high.Level = hochiki ? 12 : 9;  // beyond "Sounder Vol" 1..10 and "Level" 1..7
  high.Mode = hochiki ? 6 : 0;    // no frequency letter / below "Mode" 1..32
  high.PrimaryEvent = 40002;
  high.PulseEvent = 65535;
  TOutputPoint& low = *Place(loop, 6, hochiki ? kHochikiSounder : kApolloSounderBase, 1).OutputPoints.Item(1);
  low.Level = 0;
  low.Mode = 40;
  // The panel's own outputs and the peripheral modules store a fixed level and mode.
  TOutputPoint& onboard = *panel.OnboardOutputs.Item(2);
  onboard.Level = 2;
  onboard.Mode = 7;
  onboard.PrimaryEvent = 50000;
  TOutputPoint& module = *Place(panel.PeripheralLoop, 3, kSounderModule, 4).OutputPoints.Item(2);
  module.Level = 9;
  module.Mode = 3;
  module.PulseEvent = 33000;
  TLogicSequence& seq = *panel.EventLogic.Item(2);
  seq.Logic = 3;  // no kind of that number
  seq.SetCause(1, 40003);
  seq.TimeDelay = 50001;
  seq.EffectEvent = 40004;
  // Mode 9 has no name among the ringing-pattern modes.
  panel.RingingPatterns.Item(firstPattern)->SetRange(1, 200, 9, 40005);
}

// Shows every editor in turn through the main window's commands, as an engineer
// looking through a configuration would, and ends on the general options editor.
inline void VisitEveryEditor(TfrmMain& window, int loops) {
  for (int n = 0; n < loops; ++n) window.LoopItems[size_t(n)]->trigger();
  window.PeripheralLoop1->trigger();
  window.ZoneText1->trigger();
  window.Outputs1->trigger();
  window.RingingPatterns1->trigger();
  window.EventLogic1->trigger();
  window.GeneralOptions1->trigger();
}

}  // namespace OutOfRange
