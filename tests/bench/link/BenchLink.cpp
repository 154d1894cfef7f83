// Runs N request/reply exchanges of the link manager against the simulated panel,
// which answers at once, each request sent from the previous reply's handler, and
// prints exchanges per second and the program's own time per exchange: from the
// moment the reply's end byte reached the port to the moment the next request had
// been written out by the port ("drained"), which includes the event-loop step
// before the write; the hand-over to the port's buffer is printed for comparison.
// The goal is judged on the drained time's 99th percentile; median and worst beside it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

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

struct Stats {
  double mean, median, p99, max;
};

Stats Summarise(std::vector<qint64> ns) {
  std::sort(ns.begin(), ns.end());
  double sum = 0;
  for (qint64 v : ns) sum += double(v);
  const auto at = [&](double q) { return double(ns[size_t(q * double(ns.size() - 1))]) / 1000.0; };
  return {sum / double(ns.size()) / 1000.0, at(0.5), at(0.99), double(ns.back()) / 1000.0};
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
  const Stats w = Summarise(toWrite);
  const Stats d = Summarise(toDrained);
  std::printf("exchanges: %d in %.3f s = %.0f exchanges/s (panel answers at once, pseudo-terminal)\n",
              done, seconds, double(done) / seconds);
  std::printf("own time, reply end byte received -> next request drained:  median %.1f us, p99 %.1f us, worst %.1f us (mean %.1f us)\n",
              d.median, d.p99, d.max, d.mean);
  std::printf("  (of which until handed to the port's buffer:               median %.1f us, p99 %.1f us, worst %.1f us)\n",
              w.median, w.p99, w.max);
  std::printf("target: at most 1000 us per exchange until drained (99th percentile): %s\n",
              d.p99 <= 1000.0 ? "met" : "NOT met");
  return 0;
}
