#pragma once
// Small lookups of a device type shared by the editors, the reports and the transfer.
#include <cstdint>
#include <optional>

#include "AnsiString.h"

class TTable;
struct TDeviceCapabilities;
struct TInputPoint;

// The family field (bits 19 to 21) of a DBRef.
uint8_t GetDBRefFamily(uint32_t dbref);
// "<not used>" for 0; else the catalogue's "PartNo", one blank and "Name" of the
// type, or "<unknown device>" when the catalogue does not list it.
AnsiString DeviceDisplayName(uint32_t dbref);
// The catalogue's number of inputs of the type; 0 when it is not listed.
int DeviceInputCount(uint32_t dbref);
// The input a device of this type starts with when it is placed: the type's default
// action, its "Pre" and "Fire" levels and its default sensitivity band.
TInputPoint NewInputPoint(const TDeviceCapabilities& type);
// The input a device of this type starts with when it is read back from a panel,
// before the point record's values (which cover the actions of eight inputs and the
// levels and band of input 1 only): the input the loop editor places for the type
// (NewInputPoint), so that the inputs no record carries come back as the loop editor
// made them. A type listed only without its specification bits counts as that type;
// nothing when the type is not listed. The catalogue's cursor moves.
std::optional<TInputPoint> CatalogueInputPoint(TTable& catalogue, uint32_t dbref);
// The number of outputs the catalogue lists for the type, found as CatalogueInputPoint
// finds it; nothing when the type is not listed. The catalogue's cursor moves.
std::optional<int> CatalogueOutputCount(TTable& catalogue, uint32_t dbref);
// True while the working tables' catalogue is open.
bool CatalogueOpen();
// The same from the working tables' catalogue; nothing while it is not open.
std::optional<TInputPoint> CatalogueInputPoint(uint32_t dbref);
// The same from the working tables' catalogue; nothing while it is not open.
std::optional<int> CatalogueOutputCount(uint32_t dbref);
// True when the working tables' catalogue lists the type; true while it is not open
// (nothing tells the reference is unknown). The catalogue's cursor moves.
bool IsCataloguedType(uint32_t dbref);
