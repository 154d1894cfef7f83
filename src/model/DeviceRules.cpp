#include "DeviceRules.h"

#include <array>

#include "Constants.h"
#include "classLoopDevices.h"

bool CheckDevicePlacement(const TLoop& loop, uint8_t baseType, int address, AnsiString& message) {
  // The rule covers every variant of protocol 5; other loops take any device anywhere.
  if (loop.Protocol != LoopProtocols::Maltrex.Protocol) return true;
  if (IsSensorBaseType(baseType)) {
    if (address <= 99) return true;
    message = SensorPlacementText;
    return false;
  }
  if (address >= 101) return true;
  message = ModulePlacementText;
  return false;
}

bool IsSensorBaseType(uint8_t baseType) {
  using namespace BaseTypes;
  return baseType == ION || baseType == OPT || baseType == TMP || baseType == OTH ||
         baseType == MLT || baseType == LSR;
}

void NormaliseSensBand(uint8_t& band) {
  if (band == 0 || band > 5) band = 3;
}

namespace {
// Pre-alarm thresholds of levels 1..n; the alarm threshold of a level is one higher.
// A raw value maps to the highest level whose pre-alarm threshold it reaches, except
// that level 1 takes everything below level 2.
constexpr std::array<uint8_t, 6> MltThresholds{44, 57, 71, 85, 100, 115};
constexpr std::array<uint8_t, 9> LsrThresholds{46, 54, 61, 68, 75, 82, 89, 96, 104};
constexpr uint8_t MltDefaultLevel = 4;  // an invalid level is sent as this one
constexpr uint8_t LsrDefaultLevel = 5;

template <size_t N>
uint8_t LevelOf(const std::array<uint8_t, N>& thresholds, uint8_t value) {
  uint8_t level = 1;
  for (size_t i = 1; i < N; ++i)
    if (value >= thresholds[i]) level = static_cast<uint8_t>(i + 1);
  return level;
}

template <size_t N>
uint8_t ThresholdOf(const std::array<uint8_t, N>& thresholds, uint8_t defaultLevel, uint8_t kind,
                    uint8_t level) {
  const uint8_t l = (level >= 1 && level <= N) ? level : defaultLevel;
  return static_cast<uint8_t>(thresholds[l - 1] + (kind == 1 ? 1 : 0));
}
}  // namespace

uint8_t ThresholdToLevel(uint8_t baseType, uint8_t value) {
  if (baseType == BaseTypes::MLT) return LevelOf(MltThresholds, value);
  if (baseType == BaseTypes::LSR) return LevelOf(LsrThresholds, value);
  return value;
}

uint8_t LevelToThreshold(uint8_t kind, uint8_t baseType, uint8_t level) {
  if (baseType == BaseTypes::MLT) return ThresholdOf(MltThresholds, MltDefaultLevel, kind, level);
  if (baseType == BaseTypes::LSR) return ThresholdOf(LsrThresholds, LsrDefaultLevel, kind, level);
  return level;
}
