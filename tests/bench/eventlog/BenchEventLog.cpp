// Downloads a full 999-entry event log (panel software 834, every entry a recorded
// event) from the simulated panel through the real event-log window and serial port.
// Prints the requests, the bytes each way, the elapsed time, the process's CPU time
// and both as a share of what the same bytes take on the 9600-baud 8N1 wire (960
// bytes per second), min/median/max over the runs. Target: at most 2 %.
//   bench_eventlog [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "EventLog.h"
#include "Messages.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {
constexpr double kWireBytesPerSecond = 960.0;
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  TempProgramFolder folder;
  SetMessageHandler([](const MessageRequest& m) {
    std::fprintf(stderr, "message: %s\n", m.text.toLocal8Bit().constData());
    return int(mrOk);
  });

  SimulatedLogPanel panel;
  if (!panel.Start()) return 1;
  panel.SetSoftware(834);
  for (int n = 1; n <= 999; ++n)
    panel.Log[n] = SimulatedLogPanel::Entry{1, quint8(1 + n % 6), quint8(n % 127), 0, quint8(n % 200),
                                            quint8(n % 90), quint16(n % 1440), quint8(1 + n % 28), quint8(1 + n % 12)};
  TComms comms;
  comms.Port->SetDeviceName(panel.DeviceName());
  TfrmEventLog window;

  // Every run is a whole download from a fresh opening of the window.
  std::vector<double> shares, cpuShares;
  bool ok = true;
  for (int run = 0; run < runs && ok; ++run) {
    panel.ClearRecords();
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = ProcessCpuSeconds();
    window.show();
    ok = WaitFor([&] { return window.Session() && window.Session()->Complete(); }, 600000);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = ProcessCpuSeconds() - cpu0;
    window.butClose->click();

    qint64 out = panel.RawReceived().size(), in = 0;
    for (const QByteArray& reply : panel.Sent()) in += reply.size();
    const double wire = double(out + in) / kWireBytesPerSecond;
    if (run == 0)
      std::printf("event log  requests %5d  rows %4d  bytes PC->panel %6lld  panel->PC %6lld  wire %6.1f s\n",
                  panel.ReceivedCount(), window.Log().RecordCount(), static_cast<long long>(out),
                  static_cast<long long>(in), wire);
    shares.push_back(100.0 * seconds / wire);
    cpuShares.push_back(100.0 * cpu / wire);
  }
  if (!ok) {
    std::printf("the download did not complete\n");
    return 1;
  }
  const TRunStats s = Summarise(shares);
  ReportGoal("elapsed time as a share of the wire's", s, "%", "at most 2 %", s.max <= 2.0, 2);
  std::printf("  CPU time (program and simulated panel) as a share of the wire's: %s\n",
              qPrintable(StatsText(Summarise(cpuShares), "%", 2)));
  return ok ? 0 : 1;
}
