#include "UsedPatterns.h"

#include "Globals.h"
#include "classTPanel.h"

TUsedPatterns UsedPatterns;

void AddUsedPattern(TUsedPatterns& list, TLYPanel& panel, int pattern, bool reset) {
  if (pattern <= 0 || list.contains(static_cast<uint16_t>(pattern))) return;
  list.append(static_cast<uint16_t>(pattern));
  if (reset) panel.RingingPatterns.Item(static_cast<uint16_t>(pattern))->SetRange(1, 200, 0, 0);
}

void AddUsedPattern(int pattern, bool reset) {
  if (CurrentPanel) AddUsedPattern(UsedPatterns, *CurrentPanel, pattern, reset);
}
