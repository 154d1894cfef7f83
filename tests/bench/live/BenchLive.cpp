// Opens the live display on the simulated live panel with the system's own periods (poll
// 750 ms after each answer), on an X display (DISPLAY, or an Xvfb of its own; with
// --offscreen on the offscreen platform), and
//  1. measures the process's CPU time in windows of a few seconds while the display
//     polls an idle panel (no fire, fault or disablement), then a panel in fire and
//     fault (the fire light flashing, device-state runs every few polls), and prints it
//     as a share of one core, min/median/max over the windows (the simulated panel runs
//     in the same process, so the figure is an upper bound for the program alone), with
//     the paint events of each widget: a reply that changes nothing paints nothing.
//     Goal, judged on X: at most 0.5 % of one core in either state;
//  2. types keys on the display at random moments and prints the time from the key's
//     release to the key request reaching the panel; the goal is within one poll
//     period (750 ms).
//   bench_live [seconds per state] [keys] [--offscreen]
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchReport.h"
#include "Intdisplay.h"
#include "Ipdisplay.h"
#include "Messages.h"
#include "SimulatedLivePanel.h"
#include "Tovancomms.h"
#include "XDisplay.h"

namespace {
constexpr double kIdleGoalPercent = 0.5;
constexpr int kWindowMs = 3000;

// Runs the event loop for a while, sleeping between events.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts the paint events of each widget while installed on the application.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++total;
      ++byWidget[QString::fromLatin1(watched->metaObject()->className()) + ' ' + watched->objectName()];
    }
    return false;
  }
  int total = 0;
  QMap<QString, int> byWidget;
};

// CPU share of one core in windows of kWindowMs over `seconds`, with the paints and the
// display requests of the whole stretch; prints them and returns whether the goal held.
bool MeasureIdle(const char* state, int seconds, SimulatedLivePanel& panel, bool judged) {
  PaintCounter paints;
  qApp->installEventFilter(&paints);
  const int pollsBefore = panel.ReceivedCount(SimulatedLivePanel::cmdDisplay);
  std::vector<double> shares;
  QElapsedTimer wall;
  wall.start();
  for (int done = 0; done < seconds * 1000; done += kWindowMs) {
    QElapsedTimer window;
    window.start();
    const double cpu0 = ProcessCpuSeconds();
    Wait(kWindowMs);
    shares.push_back(100.0 * (ProcessCpuSeconds() - cpu0) / (double(window.nsecsElapsed()) / 1e9));
  }
  qApp->removeEventFilter(&paints);
  const double elapsed = double(wall.nsecsElapsed()) / 1e9;
  const int polls = panel.ReceivedCount(SimulatedLivePanel::cmdDisplay) - pollsBefore;
  const TRunStats s = Summarise(shares);
  std::printf("%s: %.1f s, %d display requests (one every %.0f ms), %d paint events", state, elapsed, polls,
              polls ? elapsed * 1000 / polls : 0.0, paints.total);
  for (auto it = paints.byWidget.cbegin(); it != paints.byWidget.cend(); ++it)
    std::printf("%s %s %d", it == paints.byWidget.cbegin() ? " (" : ",", qPrintable(it.key()), it.value());
  std::printf("%s\n", paints.total ? ")" : "");
  const QString what = QStringLiteral("  CPU share of one core per %1 s window").arg(kWindowMs / 1000);
  return ReportGoal(qPrintable(what), s, "%", QStringLiteral("at most %1 %%2").arg(kIdleGoalPercent).arg(judged ? "" : " (judged on X)"),
                    s.max <= kIdleGoalPercent, 3);
}
}  // namespace

int main(int argc, char** argv) {
  bool offscreen = false;
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--offscreen") offscreen = true;
    else numbers.push_back(atoi(argv[i]));
  }
  const int seconds = numbers.size() > 0 ? std::max(kWindowMs / 1000, numbers[0]) : 15;
  const int keys = numbers.size() > 1 ? std::max(1, numbers[1]) : 20;

  // The display is chosen before the application connects to one.
  std::unique_ptr<TXDisplay> display;
  if (offscreen || qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) {
    offscreen = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else {
    display = std::make_unique<TXDisplay>();
    if (display->Name().isEmpty()) {
      std::fprintf(stderr, "no X display: %s (--offscreen measures without one)\n", qPrintable(display->Why()));
      return 1;
    }
    qputenv("DISPLAY", display->Name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  QApplication app(argc, argv);
  std::printf("display: %s\n", offscreen ? "offscreen" : qPrintable(display->Description()));
  PrintLoadAverage("before");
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
  TfrmPanel window(nullptr, &front, &comms);
  window.setModal(true);
  window.show();
  // The opening: information, name, presence run over five loops.
  Wait(3000);
  // With a desktop's accessibility bus (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 under a session
  // bus) every change also goes to the screen reader's side.
  std::printf("accessibility bridge: %s\n", QAccessible::isActive() ? "on" : "off");
  if (panel.ReceivedCount(SimulatedLivePanel::cmdDisplay) == 0) {
    std::fprintf(stderr, "the display never polled the panel\n");
    return 1;
  }

  // 1. CPU share while polling: an idle panel, then one in fire and fault.
  bool met = MeasureIdle("idle panel", seconds, panel, !offscreen);
  panel.Status = 0x18;  // fire and fault indicated
  for (int loop = 1; loop <= 5; ++loop) {
    panel.SetState(SimulatedLivePanel::Fire, loop, 1);
    panel.SetState(SimulatedLivePanel::Fault, loop, 4);
  }
  Wait(3000);  // the lights and the tree take the new state
  met = MeasureIdle("panel in fire and fault (fire light flashing)", seconds, panel, !offscreen) && met;
  panel.Status = 0;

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
    QApplication::sendEvent(&window, &press);
    typedAt = clock.nsecsElapsed();
    QApplication::sendEvent(&window, &release);
    ++expected;
    for (int waited = 0; typedAt && waited < 3000; waited += 20) Wait(20);
  }
  window.butClose->click();
  if (latencies.size() != size_t(expected)) {
    std::fprintf(stderr, "%d of %d keys never reached the wire\n", expected - int(latencies.size()), expected);
    return 1;
  }
  const TRunStats k = Summarise(latencies);
  met = ReportGoal("key to wire", k, "ms",
                   QStringLiteral("at most %1 ms (one poll period)").arg(TLiveSession::POLL_PERIOD),
                   k.max <= TLiveSession::POLL_PERIOD, 0) && met;
  PrintLoadAverage("after");
  return 0;
}
