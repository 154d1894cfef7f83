#include "DeviceLookups.h"

uint8_t GetDBRefFamily(uint32_t dbref) { return static_cast<uint8_t>((dbref >> 19) & 0x07); }
