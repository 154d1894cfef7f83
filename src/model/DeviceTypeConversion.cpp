/*
 * Maps old type numbers, and DBRefs the catalogue lacks, onto catalogue types.
 * ConvertOldDeviceType turns 0 and 9999 into the two placeholders and rewrites a few renumbered
 * values. It then looks the number up as an OldDBRef and, for small numbers, tries again with the
 * protocol's hundreds added. ConvertOffsetDBRef and MapUnknownDBRef leave both placeholders
 * untouched.
 */
#include "DeviceTypeConversion.h"

#include "DeviceCatalogue.h"
#include "Utilities.h"
#include "classLoopDevices.h"

namespace {
bool IsPlaceholder(uint32_t dbref) { return dbref == NoDeviceDBRef || dbref == TDevice::EXPANDED_SLOT; }
}  // namespace

uint32_t ConvertOldDeviceType(uint32_t oldType, uint8_t protocolId, uint8_t variant,
                              const TDeviceCatalogue& catalogue) {
  if (oldType == 0) return NoDeviceDBRef;
  if (oldType == 9999) return TDevice::EXPANDED_SLOT;
  // Type numbers that the old version renumbered or merged.
  if (oldType == 2204 || oldType == 2206 || oldType == 2207 || oldType == 2218) oldType -= 100;
  if (oldType == 2152 || oldType == 2153) oldType = 2105;
  if (oldType == 5221 || oldType == 5224) oldType -= 1;
  if (oldType == 5280) oldType = 5208;
  if (auto found = catalogue.FindByOldDBRef(oldType)) return *found;
  // Only numbers up to 5999 whose last three digits are below 100 are retried, such as 3042.
  if (oldType > 5999 || oldType % 1000 >= 100) return NoDeviceDBRef;
  // The old numbers left out the protocol's hundreds; try again with them.
  oldType += protocolId == 5 ? 100 + 100 * variant : 100;
  if (auto found = catalogue.FindByOldDBRef(oldType)) return *found;
  return NoDeviceDBRef;
}

void ConvertOffsetDBRef(const AnsiString& fieldName, uint32_t& dbref,
                        const TDeviceCatalogue& catalogue) {
  if (IsPlaceholder(dbref)) return;
  if (auto offset = catalogue.IntField(dbref, fieldName); offset && *offset != 0)
    dbref += static_cast<uint32_t>(*offset);
}

bool IsHochikiDBRef(uint32_t dbref) { return GetDBRefField(dbref, DBRefField::Protocol) == 2; }

uint32_t GenericDBRef(uint32_t dbref) {
  // Hochiki keeps the bits above the low 14: 0x12345 gives 0x13C00. Other protocols clear only the
  // low 6 bits: 0x12345 gives 0x12340.
  if (IsHochikiDBRef(dbref)) return (dbref & ~uint32_t{0x3FFF}) | 0x3C00;
  return dbref & ~uint32_t{0x3F};
}

void MapUnknownDBRef(uint32_t& dbref, const TDeviceCatalogue& catalogue) {
  if (IsPlaceholder(dbref)) return;
  if (!catalogue.HasDBRef(dbref)) dbref = GenericDBRef(dbref);
}
