#pragma once
// A device type reference packed from its fields: protocol, family, base type, raw type
// and specification.
#include <cstdint>

constexpr uint32_t DeviceRef(uint32_t proto, uint32_t family, uint32_t base, uint32_t raw = 1,
                             uint32_t spec = 0) {
  return proto << 26 | family << 19 | base << 14 | raw << 6 | spec;
}
