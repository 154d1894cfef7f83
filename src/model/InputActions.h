#pragma once
// The input actions of a device input: a code 0 to 12 with a fixed text. The loop
// editor, the input-action dialog and the loop report show the texts; the loop
// table stores them back as codes.
#include <array>
#include <cstdint>

#include "AnsiString.h"

inline constexpr std::array<const char*, 13> InputActionTexts{
    "<no action>",   "Fault Warning", "Zone Fire",      "Bomb Alert",     "Class Change",
    "Security",      "Non-latching",  "Plant Warning",  "Group Disable",  "Confirmed Fire",
    "Reset",         "Evacuate",      "Silence/Resound"};

// The text of an action code; a code above 12 gives "Summat up here!".
AnsiString InputActionText(int code);
// The code whose text equals the given one exactly; any other text gives 0.
uint8_t InputActionCode(const AnsiString& text);
