#pragma once
// A sounder's frequency on loops other than Apollo and protocol 5: the output's Mode
// byte holds an index 0 to 3, shown as the letters "A" to "D" (the items of the
// outputs editor's frequency box).
#include <array>
#include <cstdint>

#include "AnsiString.h"

inline constexpr std::array<const char*, 4> SounderFrequencyLetters{"A", "B", "C", "D"};

// 0 for an empty text, else the first character's code minus that of "A", as a byte.
uint8_t FrequencyLetterToIndex(const AnsiString& text);
// The letter of a frequency index; an index above 3 has no letter and gives "".
AnsiString SounderFrequencyText(uint8_t index);
