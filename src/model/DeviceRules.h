#pragma once
// Rules that depend on the loop protocol and the device's base type: where a device
// may sit on a protocol-5 loop, which base types are sensors, the Apollo
// sensitivity band, and the protocol-5 level <-> threshold conversion.
#include <cstdint>

#include "AnsiString.h"

class TLoop;

// True when a device of baseType may sit at address on the loop. Only protocol-5
// loops (all variants) have a rule: sensors at 1..99, everything else at 101..199.
// On refusal `message` gets the rule's text; otherwise it is left as it was.
bool CheckDevicePlacement(const TLoop& loop, uint8_t baseType, int address, AnsiString& message);
inline constexpr const char* SensorPlacementText = "You can only insert sensors at addresses 1 - 99";
inline constexpr const char* ModulePlacementText =
    "You can only insert modules at addresses 101 - 199";

// ION, OPT, TMP, OTH, MLT and LSR.
bool IsSensorBaseType(uint8_t baseType);

// A band of 0 or above 5 becomes 3.
void NormaliseSensBand(uint8_t& band);

// A protocol-5 panel's raw alarm or pre-alarm value as the level the engineer edits
// (MLT 1..6, LSR 1..9); other base types pass the value through.
uint8_t ThresholdToLevel(uint8_t baseType, uint8_t value);

// kind 1: alarm threshold, 0: pre-alarm threshold (one lower). MLT and LSR levels
// map to raw values (an invalid level to that of the middle level); other base types
// pass the level through.
uint8_t LevelToThreshold(uint8_t kind, uint8_t baseType, uint8_t level);
