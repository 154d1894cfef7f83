// Starts the built program several times and prints the time from the start of the
// process (just before it is spawned) to the start-up dialog: offscreen, and on an X
// display when there is one (DISPLAY, or an Xvfb this benchmark starts itself).
// The first start of each kind is the cold one (after the build, or after the page
// cache was dropped with --drop-caches as root); the others are warm.
//   bench_startup [runs] [--drop-caches]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
constexpr qint64 kColdGoalMs = 500;
constexpr qint64 kWarmGoalMs = 250;

// One start: from just before the process is spawned until it prints that the start-up
// dialog is shown. Nothing when no dialog came.
std::optional<qint64> TimeOneStart(const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  p.start(QStringLiteral(OSTLE_BIN_DIR "/ostle6"), {"--startup-probe"});
  QByteArray out;
  std::optional<qint64> seen;
  while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
    p.waitForReadyRead(20);
    out += p.readAllStandardOutput();
    if (!seen && out.contains("startup-dialog-shown")) seen = clock.elapsed();
    if (clock.elapsed() > 20000) break;
  }
  if (p.state() != QProcess::NotRunning) p.kill();
  p.waitForFinished(5000);
  if (!seen) std::fprintf(stderr, "no start-up dialog: %s\n", out.constData());
  return seen;
}

bool DropPageCache() {
  QProcess::execute("sync", {});
  QFile f("/proc/sys/vm/drop_caches");
  return f.open(QIODevice::WriteOnly) && f.write("3\n") == 2;
}

// Runs `runs` starts and prints the cold (first) one and the warm median and worst.
bool Measure(const char* what, const QProcessEnvironment& env, int runs, bool dropCaches) {
  if (dropCaches && !DropPageCache()) std::printf("%s: the page cache could not be dropped (needs root)\n", what);
  std::vector<qint64> warm;
  qint64 cold = -1;
  for (int i = 0; i < runs; ++i) {
    const auto ms = TimeOneStart(env);
    if (!ms) return false;
    if (i == 0) cold = *ms;
    else warm.push_back(*ms);
  }
  std::sort(warm.begin(), warm.end());
  std::printf("%s: cold start %lld ms (goal %lld ms: %s)", what, static_cast<long long>(cold),
              static_cast<long long>(kColdGoalMs), cold <= kColdGoalMs ? "met" : "NOT met");
  if (!warm.empty())
    std::printf("; warm median %lld ms, worst %lld ms over %zu starts (goal %lld ms: %s)",
                static_cast<long long>(warm[warm.size() / 2]), static_cast<long long>(warm.back()), warm.size(),
                static_cast<long long>(kWarmGoalMs), warm[warm.size() / 2] <= kWarmGoalMs ? "met" : "NOT met");
  std::printf("\n");
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const bool dropCaches = args.contains("--drop-caches");
  int runs = 6;
  for (const QString& a : args.mid(1))
    if (a.toInt() > 0) runs = std::max(2, a.toInt());

  QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  bool ok = Measure("offscreen", offscreen, runs, dropCaches);

  QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
  x11.insert("QT_QPA_PLATFORM", "xcb");
  QProcess xvfb;
  if (x11.value("DISPLAY").isEmpty()) {
    const QString server = QStandardPaths::findExecutable("Xvfb");
    if (server.isEmpty()) {
      std::printf("X display: none (no DISPLAY and no Xvfb; Debian package xvfb)\n");
      return ok ? 0 : 1;
    }
    xvfb.start(server, {":97", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(5000)) {
      std::printf("X display: Xvfb did not start\n");
      return ok ? 0 : 1;
    }
    QThread::msleep(500);  // until the server accepts clients
    x11.insert("DISPLAY", ":97");
  }
  ok = Measure("X display", x11, runs, dropCaches) && ok;
  if (xvfb.state() != QProcess::NotRunning) {
    xvfb.terminate();
    xvfb.waitForFinished(3000);
  }
  return ok ? 0 : 1;
}
