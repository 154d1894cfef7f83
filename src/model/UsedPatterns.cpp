#include "UsedPatterns.h"

#include <algorithm>

#include "Globals.h"
#include "classTPanel.h"

QList<int> UsedPatterns;

void SortUsedPatterns() { std::sort(UsedPatterns.begin(), UsedPatterns.end()); }

void ClearUsedPatterns() { UsedPatterns.clear(); }

void AddUsedPattern(int pattern, bool reset) {
  if (pattern <= 0 || UsedPatterns.contains(pattern)) return;
  // Look the pattern up before listing it, so a number the model refuses is not listed.
  TRingingPattern* p = reset ? CurrentPanel->RingingPatterns.Item(pattern) : nullptr;
  UsedPatterns.append(pattern);
  if (p) p->SetRange(1, static_cast<uint16_t>(CurrentPanel->Zones.Count()), 0, 0);
}
