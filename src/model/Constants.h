#pragma once
// The fixed tables of loop protocols and panel types, and the shared constant texts.
// One definition serves the whole program; nothing changes them.
#include <array>
#include <cstdint>

#include "AnsiString.h"

// One loop protocol, copied by value.
struct TLpProtocolDetails {
  uint8_t Protocol;
  uint8_t Variant;     // only protocol 5 has variants
  uint8_t MaxAddress;  // every loop of this protocol has exactly this many address slots
  const char* Name;
};

// The ten loop-protocol rows, one named constant each. The four rows of protocol 5
// are variants of one family and share its id, address range and rules.
namespace LoopProtocols {
inline constexpr TLpProtocolDetails Apollo{0, 0, 126, "Apollo"};
inline constexpr TLpProtocolDetails Hakuto{1, 0, 126, "Hakuto"};
inline constexpr TLpProtocolDetails Hochiki{2, 0, 127, "Hochiki"};
inline constexpr TLpProtocolDetails Nittan{3, 0, 127, "Nittan"};
inline constexpr TLpProtocolDetails Kilsen{4, 0, 199, "Kilsen"};
inline constexpr TLpProtocolDetails Maltrex{5, 0, 199, "Maltrex"};
inline constexpr TLpProtocolDetails Tovan{5, 1, 199, "Tovan"};
inline constexpr TLpProtocolDetails Kestova{5, 2, 199, "Kestova"};
inline constexpr TLpProtocolDetails Brennic{5, 3, 199, "Brennic"};
inline constexpr TLpProtocolDetails Peripheral{6, 0, 126, "Peripheral"};
// All rows in table order.
inline constexpr std::array<TLpProtocolDetails, 10> All{Apollo, Hakuto, Hochiki, Nittan, Kilsen,
                                                        Maltrex, Tovan, Kestova, Brennic, Peripheral};
}  // namespace LoopProtocols

// The limits of one panel type, copied by value.
struct TPanelCapabilities {
  uint16_t Zones;
  uint8_t Loops;
  const char* OnboardOutputs;  // one character per onboard output: 'R' relay, 'S' sounder
  uint16_t LogicSequences;
  uint8_t CausesPerSequence;
  uint16_t RingingPatterns;
};

// The three panel types: the 1-, 2- and 5-loop panels.
namespace PanelTypes {
inline constexpr TPanelCapabilities OneLoop{200, 1, "RRSS", 60, 10, 200};
inline constexpr TPanelCapabilities TwoLoop{200, 2, "RRSS", 60, 10, 200};
inline constexpr TPanelCapabilities FiveLoop{200, 5, "RRSSSS", 60, 10, 200};
inline constexpr std::array<TPanelCapabilities, 3> All{OneLoop, TwoLoop, FiveLoop};
}  // namespace PanelTypes

// Names of a zonal setting's modes 0 to 7.
inline constexpr std::array<const char*, 8> ZonalModeNames{
    "ON", "OFF", "DOUBLE KNOCK", "ZONE DELAY", "OFF/ON -> ON", "PULSE -> ON", "OFF/PULSE -> ON",
    "PULSE/ON -> ON"};

inline constexpr const char* AncillaryBaseSounderName = "Ancillary Base Sounder";
inline constexpr const char* AncillaryLedName = "Ancillary LED";
// The battery-calculator tool, relative to the program's folder.
inline constexpr const char* CalculatorPath = "..\\Draymar Calculator\\DRY.exe";

// The program's title as the engineer sees it in captions and messages.
inline constexpr const char* ProgramTitle = "Ostle 6.23A";
