#pragma once
// The figures every benchmark prints: min/median/max over its runs, its goal and
// whether it was met, and the machine's load average (a busy machine slows every
// figure, so it is printed beside them).
#include <QString>
#include <vector>

struct TRunStats {
  int runs = 0;
  double min = 0;
  double median = 0;
  double max = 0;
};

// Min, median (the mean of the two middle values for an even count) and max.
TRunStats Summarise(std::vector<double> values);

// The value below which the share q (0..1) of the values lie (nearest rank).
double Percentile(std::vector<double> values, double q);

// "min 1.20 / median 1.50 / max 2.10 ms over 7 runs"
QString StatsText(const TRunStats& stats, const char* unit, int decimals = 1);

// Prints "<what>: <stats>; goal <goal>: met" (or "NOT met") and returns met.
bool ReportGoal(const char* what, const TRunStats& stats, const char* unit, const QString& goal, bool met,
                int decimals = 1);

// The processor time this process has used so far, in seconds.
double ProcessCpuSeconds();

// "load average 3.12 2.80 2.41" from /proc/loadavg, or an empty text.
QString LoadAverageText();
// Prints the load average on a line of its own, with a label ("before", "after").
void PrintLoadAverage(const char* when);
