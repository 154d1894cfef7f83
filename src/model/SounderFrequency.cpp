/*
 * Maps between a sounder frequency index and its letter in SounderFrequencyLetters.
 */
#include "SounderFrequency.h"

uint8_t FrequencyLetterToIndex(const AnsiString& text) {
  if (text.isEmpty()) return 0;
  // For "C", 67 minus 65 gives index 2.
  return static_cast<uint8_t>(static_cast<unsigned char>(text.at(0)) - 'A');
}

AnsiString SounderFrequencyText(uint8_t index) {
  if (index >= SounderFrequencyLetters.size()) return {};
  return SounderFrequencyLetters[index];
}
