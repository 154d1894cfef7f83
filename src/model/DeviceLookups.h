#pragma once
// Small lookups of a device type shared by the editors, the reports and the transfer.
#include <cstdint>

#include "AnsiString.h"

// The family field (bits 19 to 21) of a DBRef.
uint8_t GetDBRefFamily(uint32_t dbref);
// "<not used>" for 0; else the catalogue's "PartNo", one blank and "Name" of the
// type, or "<unknown device>" when the catalogue does not list it.
AnsiString DeviceDisplayName(uint32_t dbref);
// The catalogue's number of inputs of the type; 0 when it is not listed.
int DeviceInputCount(uint32_t dbref);
