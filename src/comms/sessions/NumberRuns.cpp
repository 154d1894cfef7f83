/*
 * Sorts the numbers, drops duplicates and writes them comma-separated, with each run of three or
 * more consecutive numbers joined as "a to b".
 */
#include "NumberRuns.h"

#include <QStringList>
#include <algorithm>

QString NumberRuns(std::vector<quint16> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  QStringList runs;
  // For example, 2, 5, 6, 7, 9 and 10 give "2, 5 to 7, 9, 10".
  for (size_t i = 0; i < numbers.size();) {
    size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    // Two neighbours read better apart than as a run.
    if (last >= i + 2) {
      runs << QStringLiteral("%1 to %2").arg(numbers[i]).arg(numbers[last]);
      i = last + 1;
    } else {
      runs << QString::number(numbers[i]);
      ++i;
    }
  }
  return runs.join(QStringLiteral(", "));
}
