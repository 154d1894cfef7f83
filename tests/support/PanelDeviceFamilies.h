#pragma once
// A real panel knows the family of each device on its loops and reports it in the flag
// bits of a point record read. The simulated panel is told the families of the device
// types in the shipped catalogue "SupportedDevices", by base and raw type, for the
// catalogue's protocol code of its loops. Header only: it reads a model table.
#include "SimulatedConfigPanel.h"
#include "Table.h"
#include "TableSchemas.h"

inline void TellPanelDeviceFamilies(SimulatedConfigPanel& panel, TTable& catalogue, uint32_t protocolCode) {
  const int column = catalogue.FieldByName(SupportedDevicesFields::DBRef).Index();
  for (int r = 0; r < catalogue.RecordCount(); ++r) {
    const auto dbref = static_cast<uint32_t>(catalogue.ValueAt(r, column).toLongLong());
    if (dbref >> 26 != protocolCode) continue;
    const int base = int((dbref >> 14) & 0x1F), raw = int((dbref >> 6) & 0xFF);
    panel.DeviceFamily[{base, raw}] = quint8((dbref >> 19) & 0x07);
  }
}
