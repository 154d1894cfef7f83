#pragma once
// A device placed at an address of a loop, as the tests place them.
#include "classTPanel.h"

inline TAddressSlot* PlaceDevice(TLoop& loop, int address, quint8 base, quint8 raw, quint8 inputs,
                                 quint8 outputs, quint32 dbref = 0) {
  TAddressSlot* s = loop.Item(address);
  s->Set(dbref ? dbref : (quint32(base) << 14) | (quint32(raw) << 6), raw, base, inputs, outputs, false, false);
  return s;
}
