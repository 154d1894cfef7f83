#pragma once
// Conversion of device-type references read from configuration files of earlier
// versions, and the generic type for a reference the catalogue does not hold.
#include <cstdint>

#include "AnsiString.h"

class TDeviceCatalogue;

// DBRef of an empty address; the second address of an expanded device is
// TDevice::EXPANDED_SLOT.
inline constexpr uint32_t NoDeviceDBRef = 0;

// The 16-bit type number of a "6-00" file to a DBRef, through the catalogue's
// "OldDBRef"; 0 when no type matches. protocolId and variant are the file's.
uint32_t ConvertOldDeviceType(uint32_t oldType, uint8_t protocolId, uint8_t variant,
                              const TDeviceCatalogue& catalogue);
// Adds the catalogue's offset in `fieldName` for this DBRef (no row or 0: unchanged).
void ConvertOffsetDBRef(const AnsiString& fieldName, uint32_t& dbref,
                        const TDeviceCatalogue& catalogue);
// A DBRef the catalogue does not hold becomes GenericDBRef of it.
void MapUnknownDBRef(uint32_t& dbref, const TDeviceCatalogue& catalogue);
// The generic type of the same base type: on Hochiki the low 14 bits become 0x3C00
// (raw type 240, specification 0); on other protocols the specification is cleared.
uint32_t GenericDBRef(uint32_t dbref);
// The DBRef's protocol field is 2 (Hochiki).
bool IsHochikiDBRef(uint32_t dbref);
