/*
 * Scans event-logic sequences for causes equal to their own effect event and formats each one
 * found as a message.
 */
#include "LogicCheck.h"

#include <algorithm>

#include "classTPanel.h"

QList<TLogicDiscrepancy> FindSelfTriggeringCauses(const TEventLogic& logic, int sequences) {
  QList<TLogicDiscrepancy> found;
  // Limiting the scan to Count() keeps Item(s) inside the logic when the caller asks for more
  // sequences than exist.
  const int last = std::min(sequences, logic.Count());
  for (int s = 1; s <= last; ++s) {
    const TLogicSequence& seq = *logic.Item(s);
    if (seq.Logic == 0 || seq.EffectEvent == 0) continue;
    for (int c = 1; c <= seq.CauseCount; ++c)
      if (seq.GetCause(c) == seq.EffectEvent) found << TLogicDiscrepancy{s, c};
  }
  return found;
}

AnsiString LogicDiscrepancyText(const TLogicDiscrepancy& d) {
  return "Discrepancy: Sequence No. " + AnsiString::number(d.Sequence) + "\nCause Event " +
         AnsiString::number(d.Cause) + " generates itself";
}
