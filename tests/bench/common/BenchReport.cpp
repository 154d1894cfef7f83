/*
 * Turns benchmark run times into figures. Each function sorts its own copy of the values for min,
 * median and percentile, and formats them as one line. It also reads the process CPU time and the
 * Linux load average.
 */
#include "BenchReport.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>

TRunStats Summarise(std::vector<double> values) {
  TRunStats s;
  s.runs = int(values.size());
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  s.min = values.front();
  s.max = values.back();
  // Four sorted values {1,2,3,4} give (values[1]+values[2])/2 = 2.5; three values {1,2,3} give
  // values[1] = 2.
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return s;
}

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The index is truncated, not rounded: q = 0.5 over four values gives index int(1.5) = 1, the
  // lower of the two middle values.
  return values[size_t(q * double(values.size() - 1))];
}

QString StatsText(const TRunStats& s, const char* unit, int decimals) {
  return QStringLiteral("min %1 / median %2 / max %3 %4 over %5 run%6")
      .arg(s.min, 0, 'f', decimals)
      .arg(s.median, 0, 'f', decimals)
      .arg(s.max, 0, 'f', decimals)
      .arg(QString::fromLatin1(unit))
      .arg(s.runs)
      .arg(s.runs == 1 ? "" : "s");
}

bool ReportGoal(const char* what, const TRunStats& stats, const char* unit, const QString& goal, bool met,
                int decimals) {
  std::printf("%s: %s; goal %s: %s\n", what, qPrintable(StatsText(stats, unit, decimals)), qPrintable(goal),
              met ? "met" : "NOT met");
  std::fflush(stdout);
  return met;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QString LoadAverageText() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> parts = f.readLine().split(' ');
  // A line with fewer than three fields gives an empty text; PrintLoadAverage then prints nothing.
  if (parts.size() < 3) return {};
  return QStringLiteral("load average %1 %2 %3")
      .arg(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]), QString::fromLatin1(parts[2]));
}

void PrintLoadAverage(const char* when) {
  const QString text = LoadAverageText();
  if (!text.isEmpty()) std::printf("%s: %s\n", when, qPrintable(text));
  std::fflush(stdout);
}
