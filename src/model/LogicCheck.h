#pragma once
// The check of the event logic for sequences that trigger themselves: a used sequence
// (logic AND or OR) whose new event is also one of its own causes.
#include <QList>

#include "AnsiString.h"

class TEventLogic;

struct TLogicDiscrepancy {
  int Sequence = 0;  // 1-based
  int Cause = 0;     // 1-based cause position
};

// Every self-triggering cause of sequences 1 to `sequences`, in sequence and cause
// order. A sequence with logic NONE or new event 0 is skipped.
QList<TLogicDiscrepancy> FindSelfTriggeringCauses(const TEventLogic& logic, int sequences);
// "Discrepancy: Sequence No. 3" + line break + "Cause Event 2 generates itself".
AnsiString LogicDiscrepancyText(const TLogicDiscrepancy& d);
inline constexpr const char* LogicAllOkText = "Logic sequences all OK";
