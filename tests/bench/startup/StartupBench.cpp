// Starts the program and the floor (startup_floor beside this benchmark: a tiny Qt
// program that shows a main window and then a dialog, nothing else) alternately, and
// prints for each the time from just before the process is spawned to its start-up
// dialog: offscreen, and on an X display (DISPLAY, or an Xvfb this benchmark starts
// itself). The first start of each is the cold one (after the build, or after the page
// cache was dropped with --drop-caches as root); the others are warm. The goals are
// ratios against the floor measured in the same run, which hold on a busy machine where
// an absolute time does not: on X the program's warm median within 1.3 times the
// floor's warm median, its cold start within 2 times. Beside them stands the start's own
// promise to the engineer: the warm start-up dialog within a second of the process start.
//   bench_startup [runs] [program folder] [--drop-caches] [--full-log]
// The program folder defaults to the build's (build/bin); a copy of it can be given.
// --full-log first makes the folder's activity log ("ALog.db") afresh with the log's cap
// of 15,000 records, so the start is measured as it is after years of use (give it a
// copy of build/bin: the folder's own log is replaced).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "BenchReport.h"
#include "FullActivityLog.h"
#include "XDisplay.h"

namespace {
constexpr double kWarmRatioGoal = 1.3;
constexpr double kColdRatioGoal = 2.0;
constexpr double kWarmStartGoalMs = 1000;

// One start: from just before the process is spawned until it prints that the start-up
// dialog is shown. Nothing when no dialog came.
std::optional<double> TimeOneStart(const QString& program, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  p.start(program, {"--startup-probe"});
  QByteArray out;
  std::optional<double> seen;
  while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
    p.waitForReadyRead(20);
    out += p.readAllStandardOutput();
    if (!seen && out.contains("startup-dialog-shown")) seen = double(clock.nsecsElapsed()) / 1e6;
    if (clock.elapsed() > 20000) break;
  }
  if (p.state() != QProcess::NotRunning) p.kill();
  p.waitForFinished(5000);
  if (!seen)
    std::fprintf(stderr, "%s showed no start-up dialog: %s%s\n", qPrintable(program), out.constData(),
                 p.readAllStandardError().constData());
  return seen;
}

bool DropPageCache() {
  QProcess::execute("sync", {});
  QFile f("/proc/sys/vm/drop_caches");
  return f.open(QIODevice::WriteOnly) && f.write("3\n") == 2;
}

struct Series {
  double cold = -1;
  std::vector<double> warm;
};

// `runs` starts of each, alternating (the one that goes first changes every round), then
// the figures and the two ratios with their verdicts. Returns false when a start failed.
bool Measure(const char* what, const QString& program, const QString& floor, const QProcessEnvironment& env,
             int runs, bool dropCaches, bool judged) {
  std::printf("%s: %d starts of each, alternating with the floor\n", what, runs);
  PrintLoadAverage("  before");
  Series prog, flr;
  bool cacheDropped = true;
  for (int i = 0; i < runs; ++i) {
    const bool programFirst = i % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const bool isProgram = (k == 0) == programFirst;
      if (i == 0 && dropCaches) cacheDropped = DropPageCache() && cacheDropped;
      const auto ms = TimeOneStart(isProgram ? program : floor, env);
      if (!ms) return false;
      Series& s = isProgram ? prog : flr;
      if (i == 0) s.cold = *ms;
      else s.warm.push_back(*ms);
    }
  }
  if (dropCaches && !cacheDropped) std::printf("  the page cache could not be dropped (needs root)\n");
  PrintLoadAverage("  after");
  const TRunStats p = Summarise(prog.warm);
  const TRunStats f = Summarise(flr.warm);
  std::printf("  cold: program %.0f ms, floor %.0f ms%s; program / floor %.2f\n", prog.cold, flr.cold,
              dropCaches ? " (page cache dropped before each)" : " (first start of each)",
              flr.cold > 0 ? prog.cold / flr.cold : 0.0);
  std::printf("  warm program: %s\n", qPrintable(StatsText(p, "ms", 0)));
  std::printf("  warm floor:   %s\n", qPrintable(StatsText(f, "ms", 0)));
  if (f.median <= 0) return true;
  const double warmRatio = p.median / f.median;
  const double coldRatio = prog.cold / f.median;
  const char* scope = judged ? "" : " (judged on X; shown for comparison)";
  std::printf("  warm: program median / floor median = %.2f; goal at most %.1f: %s%s\n", warmRatio,
              kWarmRatioGoal, warmRatio <= kWarmRatioGoal ? "met" : "NOT met", scope);
  std::printf("  cold: program cold / floor warm median = %.2f; goal at most %.1f: %s%s\n", coldRatio,
              kColdRatioGoal, coldRatio <= kColdRatioGoal ? "met" : "NOT met", scope);
  std::printf("  warm: program median %.0f ms; goal at most %.0f ms: %s%s\n", p.median, kWarmStartGoalMs,
              p.median <= kWarmStartGoalMs ? "met" : "NOT met", scope);
  std::fflush(stdout);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  bool dropCaches = false;
  bool fullLog = false;
  int runs = 6;
  QString folder = QStringLiteral(OSTLE_BIN_DIR);
  for (const QString& a : args.mid(1)) {
    bool isNumber = false;
    const int n = a.toInt(&isNumber);
    if (a == QLatin1String("--drop-caches")) dropCaches = true;
    else if (a == QLatin1String("--full-log")) fullLog = true;
    else if (isNumber && n > 0) runs = std::max(2, n);
    else folder = a;
  }
  const QString program = QDir(folder).absoluteFilePath(QStringLiteral("ostle6"));
  const QString floor = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("startup_floor"));
  for (const QString& exe : {program, floor})
    if (!QFileInfo(exe).isExecutable()) {
      std::fprintf(stderr,
                   "not found or not executable: %s\n"
                   "usage: bench_startup [runs] [program folder] [--drop-caches] [--full-log]\n",
                   qPrintable(exe));
      return 2;
    }
  if (fullLog) {
    constexpr int kLogCap = 15000;  // the activity log's own cap
    FillActivityLog(folder, kLogCap);
    std::printf("activity log: made afresh with %d records in %s\n", kLogCap,
                qPrintable(QDir(folder).absoluteFilePath(QStringLiteral("ALog.db"))));
  }
  std::printf("program: %s\nfloor:   %s\n", qPrintable(program), qPrintable(floor));

  QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  bool ok = Measure("offscreen", program, floor, offscreen, runs, dropCaches, false);

  TXDisplay display;
  std::printf("X display: %s\n", qPrintable(display.Description()));
  if (display.Name().isEmpty()) return ok ? 0 : 1;
  QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
  x11.insert("QT_QPA_PLATFORM", "xcb");
  x11.insert("DISPLAY", display.Name());
  ok = Measure("X display", program, floor, x11, runs, dropCaches, true) && ok;
  return ok ? 0 : 1;
}
