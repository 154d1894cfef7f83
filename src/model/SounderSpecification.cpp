#include "SounderSpecification.h"

#include "DeviceLookups.h"
#include "Utilities.h"

namespace {
constexpr uint32_t kSpecMask = 0x3F;  // bits 0 to 5
constexpr uint32_t kBaseTypeSounder = 2;
}  // namespace

uint32_t SpecificationForLevel(uint32_t dbref, uint8_t protocol, int level) {
  const int spec = static_cast<int>(GetDBRefField(dbref, DBRefField::Specification));
  if (GetDBRefField(dbref, DBRefField::BaseType) != kBaseTypeSounder || spec == 0) return dbref;
  int newSpec;
  if (protocol == 0 && GetDBRefFamily(dbref) == 3) {
    // Apollo sounders: specifications 1 to 7 are the levels themselves, 8 and up the
    // same levels of the second range.
    newSpec = spec < 8 ? level : level + 7;
  } else if (protocol == 5 && GetDBRefFamily(dbref) == 2) {
    // Protocol-5 sounders come in groups of three specifications, one per level.
    int q = spec / 3;
    if (spec % 3 == 0) --q;
    newSpec = level + 3 * q;
  } else {
    return dbref;
  }
  if (newSpec < 0 || newSpec > static_cast<int>(kSpecMask)) return dbref;  // would spill into the raw type
  return (dbref & ~kSpecMask) | static_cast<uint32_t>(newSpec);
}
