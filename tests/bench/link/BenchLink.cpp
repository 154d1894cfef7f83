// Runs N request/reply exchanges of the link manager against the simulated panel,
// which answers at once, each request sent from the previous reply's handler, and
// prints exchanges per second and the program's own time per exchange: from the
// moment the reply's end byte reached the port to the moment the next request had
// been written out by the port ("drained"), which includes the event-loop step
// before the write; the hand-over to the port's buffer is printed for comparison.
// The goal is judged on the drained time's 99th percentile; min/median/max beside it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "SerialComPort.h"
#include "SimulatedPanel.h"
#include "Tovancommsmanager.h"

namespace {
// The real serial port, noting when a frame is handed to it.
class TimedPort : public TSerialComPort {
 public:
  qint64 lastWriteNs = 0;
  QElapsedTimer* clock = nullptr;

 protected:
  bool WriteBytes(const QByteArray& bytes) override {
    lastWriteNs = clock->nsecsElapsed();
    return TSerialComPort::WriteBytes(bytes);
  }
};

// Nanoseconds as microseconds.
std::vector<double> Micros(const std::vector<qint64>& ns) {
  std::vector<double> us;
  us.reserve(ns.size());
  for (qint64 v : ns) us.push_back(double(v) / 1000.0);
  return us;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int exchanges = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;

  SimulatedPanel panel(1);
  if (!panel.Start()) return 1;
  panel.SetHandler(0x2C, [](const SimulatedPanel::Frame&) {
    return QByteArray::fromHex("3203080A0400F00F");  // a panel-information sized reply
  });

  QElapsedTimer clock;
  clock.start();
  TimedPort port;
  port.clock = &clock;
  port.SetDeviceName(panel.DeviceName());

  // Connected before the manager's capture, so it sees the end byte first.
  qint64 replyEndNs = 0;
  QObject::connect(&port, &TComPort::DataAvailable, [&] {
    if (port.InBuffer().endsWith(char(TTovanPacketFrame::END_OF_PKT))) replyEndNs = clock.nsecsElapsed();
  });

  TTovanCommsMgr mgr;
  mgr.SetComPort(&port);
  mgr.SetRxRetries(0);
  mgr.SetRxTimeout(2035);
  int timeouts = 0;
  mgr.OnRxTimeout = [&](QObject*, bool&) { ++timeouts; QCoreApplication::exit(2); };

  std::vector<qint64> toWrite, toDrained;
  toWrite.reserve(size_t(exchanges));
  toDrained.reserve(size_t(exchanges));
  bool measuringDrain = false;
  QObject::connect(&port, &TComPort::OutputDrained, [&] {
    if (measuringDrain) toDrained.push_back(clock.nsecsElapsed() - replyEndNs);
    measuringDrain = false;
  });

  TTovanPacket packet;
  packet.SetID(0x2C);
  int done = 0;
  packet.BeforeTx = [&](QObject*) {
    packet.SetTo(1);
    packet.SetData(QByteArray::fromHex("000000000000") + char(done & 0x7F));
  };
  qint64 startNs = 0;
  packet.OnRxReply = [&](QObject*, TTovanPacketFrame) {
    if (++done == exchanges) {
      QCoreApplication::exit(0);
      return;
    }
    mgr.Transmit(&packet);
    toWrite.push_back(port.lastWriteNs - replyEndNs);
    measuringDrain = true;
  };

  QTimer::singleShot(0, [&] {
    startNs = clock.nsecsElapsed();
    mgr.Transmit(&packet);
  });
  const int rc = app.exec();
  const double seconds = double(clock.nsecsElapsed() - startNs) / 1e9;
  if (rc != 0 || toWrite.empty()) {
    std::fprintf(stderr, "bench_link: stopped after %d exchanges (%d timeouts)\n", done, timeouts);
    return 1;
  }
  const std::vector<double> drained = Micros(toDrained), written = Micros(toWrite);
  std::printf("exchanges: %d in %.3f s = %.0f exchanges/s (panel answers at once, pseudo-terminal)\n",
              done, seconds, double(done) / seconds);
  const double p99 = Percentile(drained, 0.99);
  ReportGoal("own time, reply end byte received -> next request drained", Summarise(drained), "us",
             QStringLiteral("99th percentile (%1 us) at most 1000 us").arg(p99, 0, 'f', 1), p99 <= 1000.0);
  std::printf("  of which until handed to the port's buffer: %s (99th percentile %.1f us)\n",
              qPrintable(StatsText(Summarise(written), "us")), Percentile(written, 0.99));
  return 0;
}
