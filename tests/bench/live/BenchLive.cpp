// Opens the live display on the simulated live panel (an idle panel: no fire, fault
// or disablement) with the system's own periods (poll 750 ms after each answer) and
//  1. measures the process's CPU time over a stretch of polling and prints it as a
//     share of one core (the simulated panel runs in the same process, so the figure
//     is an upper bound for the program alone); the goal is at most 2 %;
//  2. types keys on the display at random moments and prints the time from the key's
//     release to the key request reaching the panel; the goal is within one poll
//     period (750 ms).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "Intdisplay.h"
#include "Ipdisplay.h"
#include "Messages.h"
#include "SimulatedLivePanel.h"
#include "Tovancomms.h"

namespace {
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs the event loop for a while, sleeping between events.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 15;
  const int keys = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  SetMessageHandler([](const MessageRequest& r) {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(r.text));
    return int(mrAbort);
  });

  SimulatedLivePanel panel;
  if (!panel.Start()) return 1;
  panel.Loops = 5;
  for (int loop = 1; loop <= 5; ++loop)
    for (int a = 1; a <= 120; a += 3) panel.SetDevice(loop, a);

  TComms comms;
  comms.Port->SetDeviceName(panel.DeviceName());
  TIPanel front;
  TfrmPanel display(nullptr, &front, &comms);
  display.setModal(true);
  display.show();
  // The opening: information, name, presence run over five loops.
  Wait(3000);
  if (panel.ReceivedCount(SimulatedLivePanel::cmdDisplay) == 0) {
    std::fprintf(stderr, "the display never polled the panel\n");
    return 1;
  }

  // 1. CPU share while polling.
  const int pollsBefore = panel.ReceivedCount(SimulatedLivePanel::cmdDisplay);
  QElapsedTimer wall;
  wall.start();
  const double cpu0 = CpuSeconds();
  Wait(seconds * 1000);
  const double cpu = CpuSeconds() - cpu0;
  const double elapsed = double(wall.nsecsElapsed()) / 1e9;
  const int polls = panel.ReceivedCount(SimulatedLivePanel::cmdDisplay) - pollsBefore;
  std::printf("idle polling: %.1f s, %d display requests (one every %.0f ms), CPU %.3f s = %.2f %% of one core "
              "(goal <= 2 %%)\n",
              elapsed, polls, polls ? elapsed * 1000 / polls : 0.0, cpu, 100.0 * cpu / elapsed);

  // 2. Key to wire.
  std::vector<double> latencies;
  QElapsedTimer clock;
  clock.start();
  qint64 typedAt = 0;
  int expected = 0;
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [&](const SimulatedPanel::Frame& f) {
    if (f.command == SimulatedLivePanel::cmdKey && typedAt) {
      latencies.push_back(double(clock.nsecsElapsed() - typedAt) / 1e6);
      typedAt = 0;
    }
  });
  for (int i = 0; i < keys; ++i) {
    Wait(int(QRandomGenerator::global()->bounded(100, 900)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(&display, &press);
    typedAt = clock.nsecsElapsed();
    QApplication::sendEvent(&display, &release);
    ++expected;
    for (int waited = 0; typedAt && waited < 3000; waited += 20) Wait(20);
  }
  display.butClose->click();
  if (latencies.size() != size_t(expected)) {
    std::fprintf(stderr, "%d of %d keys never reached the wire\n", expected - int(latencies.size()), expected);
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  double sum = 0;
  for (double v : latencies) sum += v;
  std::printf("key to wire over %d keys: mean %.0f ms, median %.0f ms, max %.0f ms (goal <= %d ms, one poll period)\n",
              int(latencies.size()), sum / double(latencies.size()), latencies[latencies.size() / 2],
              latencies.back(), TLiveSession::POLL_PERIOD);
  return 0;
}
