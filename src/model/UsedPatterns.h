#pragma once
// The list of ringing patterns in use, which the ringing-pattern editor lists:
// pattern numbers above 0, each at most once, in the order added until sorted.
#include <QList>
#include <cstdint>

class TLYPanel;

using TUsedPatterns = QList<uint16_t>;

// The list of the configuration behind CurrentPanel.
extern TUsedPatterns UsedPatterns;

// Lists `pattern` unless it is 0 or less or already listed; with reset, the newly
// listed pattern becomes the single run of zones 1 to 200 "ON" without delay. A
// pattern the model does not have raises its range error and is not listed.
void AddUsedPattern(TUsedPatterns& list, TLYPanel& panel, int pattern, bool reset);
// The same on UsedPatterns and CurrentPanel.
void AddUsedPattern(int pattern, bool reset);
// Sorts UsedPatterns ascending.
void SortUsedPatterns();
// Empties UsedPatterns.
void ClearUsedPatterns();
