#pragma once
// A configuration model for tests, put behind CurrentPanel with the globals that go
// with it, and devices placed into it. Header only: it needs the model, which the
// support library does not link.
#include <memory>

#include "Globals.h"
#include "UsedPatterns.h"
#include "classTPanel.h"

// Replaces the configuration by a new one of this panel type and protocol row; the
// onboard outputs' patterns are in use.
inline void InstallTestPanel(std::unique_ptr<TLYPanel>& panel, const TPanelCapabilities& caps,
                             const TLpProtocolDetails& protocol) {
  CurrentPanel = nullptr;
  panel = std::make_unique<TLYPanel>(caps, protocol);
  CurrentPanel = panel.get();
  ProtocolId = protocol.Protocol;
  ProtocolVariant = protocol.Variant;
  ProtocolName = protocol.Name;
  ClearUsedPatterns();
  for (int j = 1; j <= panel->OnboardOutputs.Count(); ++j) AddUsedPattern(j, true);
}

// Places a device in a slot of loop n (0: the peripheral loop), its raw and base type
// taken from the reference.
inline TAddressSlot& PlaceTestDevice(TLYPanel& panel, int loop, int address, uint32_t dbref, int inputs,
                                     int outputs) {
  TLoop& l = loop == 0 ? panel.PeripheralLoop : *panel.Loops.Item(loop);
  TAddressSlot& slot = *l.Item(address);
  slot.Set(dbref, uint8_t((dbref >> 6) & 0xFF), uint8_t((dbref >> 14) & 0x1F), uint8_t(inputs), uint8_t(outputs),
           false, false);
  return slot;
}
