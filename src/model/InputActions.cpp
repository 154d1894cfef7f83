#include "InputActions.h"

AnsiString InputActionText(int code) {
  // Negative codes fall back to the same text as codes above 12.
  if (code < 0 || code >= static_cast<int>(InputActionTexts.size())) return "Summat up here!";
  return InputActionTexts[static_cast<size_t>(code)];
}

uint8_t InputActionCode(const AnsiString& text) {
  // Linear search for the first equal text; no match returns 0, the same code as "<no action>".
  for (size_t i = 0; i < InputActionTexts.size(); ++i)
    if (text == InputActionTexts[i]) return static_cast<uint8_t>(i);
  return 0;
}
