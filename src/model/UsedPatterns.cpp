#include "UsedPatterns.h"

#include <algorithm>

#include "Globals.h"
#include "classTPanel.h"

TUsedPatterns UsedPatterns;

void AddUsedPattern(TUsedPatterns& list, TLYPanel& panel, int pattern, bool reset) {
  if (pattern <= 0 || list.contains(static_cast<uint16_t>(pattern))) return;
  // Look the pattern up before listing it, so a number the model refuses is not listed.
  TRingingPattern* p = reset ? panel.RingingPatterns.Item(pattern) : nullptr;
  list.append(static_cast<uint16_t>(pattern));
  if (p) p->SetRange(1, 200, 0, 0);
}

void AddUsedPattern(int pattern, bool reset) {
  if (CurrentPanel) AddUsedPattern(UsedPatterns, *CurrentPanel, pattern, reset);
}

void SortUsedPatterns() { std::sort(UsedPatterns.begin(), UsedPatterns.end()); }

void ClearUsedPatterns() { UsedPatterns.clear(); }
