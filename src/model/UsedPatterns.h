#pragma once
// The ringing patterns in use: the list the ringing-pattern editor shows. Entries are
// pattern numbers above 0, each at most once, in the order added until sorted.
#include <QList>

extern QList<int> UsedPatterns;

// Sorts the list ascending.
void SortUsedPatterns();
// Empties the list.
void ClearUsedPatterns();
// Lists a pattern. A pattern of 0 or less, or one already listed, is ignored. With
// reset the newly listed pattern of CurrentPanel becomes one setting: zones 1 to the
// zone count, mode 0 ("ON"), no delay.
void AddUsedPattern(int pattern, bool reset);
