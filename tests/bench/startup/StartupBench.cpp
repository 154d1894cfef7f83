// Starts the built program offscreen several times and prints the time from the start of
// the process to the start-up dialog: as the program measured it, and as seen from outside.
//   bench_startup [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  const QString exe = QStringLiteral(OSTLE_BIN_DIR "/ostle6");
  std::vector<qint64> inside, outside;
  for (int i = 0; i < runs; ++i) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(exe, {"--startup-probe"});
    QByteArray out;
    qint64 seen = -1;
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
      p.waitForReadyRead(100);
      out += p.readAllStandardOutput();
      if (seen < 0 && out.contains('\n')) seen = clock.elapsed();
      if (clock.elapsed() > 20000) break;
    }
    p.waitForFinished(5000);
    const auto m = QRegularExpression(R"(startup-dialog-shown ms=(\d+))").match(QString::fromUtf8(out));
    if (!m.hasMatch() || seen < 0) {
      std::fprintf(stderr, "run %d: no start-up dialog (%s)\n", i + 1, out.constData());
      return 1;
    }
    inside.push_back(m.captured(1).toLongLong());
    outside.push_back(seen);
    std::printf("run %d: start-up dialog after %lld ms (process start to dialog: %lld ms)\n", i + 1,
                static_cast<long long>(inside.back()), static_cast<long long>(seen));
  }
  std::sort(inside.begin(), inside.end());
  std::sort(outside.begin(), outside.end());
  std::printf("median over %d runs: %lld ms inside the program, %lld ms from process start\n", runs,
              static_cast<long long>(inside[inside.size() / 2]),
              static_cast<long long>(outside[outside.size() / 2]));
  return 0;
}
