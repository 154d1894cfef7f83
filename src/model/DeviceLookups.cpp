#include "DeviceLookups.h"

#include "Utilities.h"

uint8_t GetDBRefFamily(uint32_t dbref) {
  return static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::Family));
}
