// Sends a maximal 5-loop configuration (every address of five Maltrex loops and of the
// peripheral loop taken, every zone text, every logic sequence, a full pattern table)
// into the simulated panel and receives it back, through the real transfer dialog and
// serial port. Prints per direction the requests, the bytes each way, the elapsed time
// and that time as a share of what the same bytes take on the 9600-baud 8N1 wire
// (960 bytes per second), min/median/max over the runs. Target: at most 2 %.
// With --resend-cost it then measures, on the program's own reply timeout, what one
// request whose first copy goes unanswered (its resend answered at once) adds to a
// transfer, for a request in each phase: points, outputs, ringing patterns, logic and
// zone texts of a receive, and a point write of a send.
//   bench_transfer [runs] [--resend-cost]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchReport.h"
#include "Globals.h"
#include "Messages.h"
#include "Mismatch.h"
#include "SimulatedConfigPanel.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "classTPanel.h"

namespace {

constexpr double kWireBytesPerSecond = 960.0;

void FillMaximal(TLYPanel& p) {
  p.Settings.ProjectName = "Benchmark site";
  p.Settings.ServicePhoneNo = "0123 456789";
  for (int l = 1; l <= p.Loops.Count(); ++l) {
    TLoop& loop = *p.Loops.Item(l);
    for (int a = 1; a <= loop.Slots.Count(); ++a) {
      TAddressSlot* s = loop.Item(a);
      const bool sensor = a < 100;
      s->Set((sensor ? 6u : 9u) << 14, 3, sensor ? 6 : 9, sensor ? 1 : 0, 1, false, sensor);
      s->Description = "Device " + AnsiString::number(l) + "/" + AnsiString::number(a);
      s->Zone = quint16(1 + a % 200);
    }
  }
  for (int a = 1; a <= p.PeripheralLoop.Slots.Count(); ++a)
    p.PeripheralLoop.Item(a)->Set((15u << 26) | (12u << 14), 0, 12, 1, 1, false, false);
  for (int z = 1; z <= p.Zones.Count(); ++z) *p.Zones.Item(z) = "Zone " + AnsiString::number(z);
  for (int n = 1; n <= p.EventLogic.Count(); ++n) p.EventLogic.Item(n)->EffectEvent = quint16(n);
  // 200 patterns of 6 settings: 1200 entries, the panel's whole table.
  for (int n = 1; n <= p.RingingPatterns.Count(); ++n) {
    TRingingPattern* rp = p.RingingPatterns.Item(n);
    rp->SetRange(10, 20, 0, 10);
    rp->SetRange(50, 60, 2, 20);
  }
}

struct Run {
  int requests = 0;
  qint64 bytesOut = 0, bytesIn = 0;
  double seconds = 0;
};

template <class Entry>
Run Measure(SimulatedConfigPanel& panel, TfrmTransfer& transfer, Entry entry) {
  panel.ClearRecords();
  bool pressed = false;
  QTimer robot;
  robot.setInterval(1);
  QObject::connect(&robot, &QTimer::timeout, [&] {
    if (!transfer.isVisible()) return;
    if (transfer.butClose->isVisible()) transfer.butClose->click();
    else if (!pressed && transfer.butTransfer->isEnabled()) {
      pressed = true;
      QTimer::singleShot(0, transfer.butTransfer, &QPushButton::click);
    }
  });
  robot.start();
  QElapsedTimer clock;
  clock.start();
  entry();
  Run r;
  r.seconds = double(clock.nsecsElapsed()) / 1e9;
  r.requests = panel.ReceivedCount();
  r.bytesOut = panel.RawReceived().size();
  for (const QByteArray& reply : panel.Sent()) r.bytesIn += reply.size();
  return r;
}

double Share(const Run& r) {
  return 100.0 * r.seconds / (double(r.bytesOut + r.bytesIn) / kWireBytesPerSecond);
}

void Print(const char* name, const Run& r) {
  const double wire = double(r.bytesOut + r.bytesIn) / kWireBytesPerSecond;
  std::printf("%-8s requests %6d  bytes PC->panel %8lld  panel->PC %8lld  elapsed %7.3f s  "
              "wire %8.1f s  share %5.2f %%\n",
              name, r.requests, static_cast<long long>(r.bytesOut), static_cast<long long>(r.bytesIn), r.seconds,
              wire, 100.0 * r.seconds / wire);
}

// A request in the middle of each phase whose first copy the panel leaves unanswered.
struct PhaseLoss {
  const char* phase;
  bool send;
  quint8 command;
  QByteArray request;  // the request's data
};

// Each lossy transfer is timed against a clean one run just before it.
void MeasureResendCosts(SimulatedConfigPanel& panel, TfrmTransfer& transfer) {
  const PhaseLoss losses[] = {
      {"points", false, 0x52, QByteArray("d\x03\x3C", 3)},
      {"outputs", false, 0x4E, QByteArray("d\x64\x00", 3)},
      {"ringing patterns", false, 0x50, QByteArray("d\xF5\x01", 3)},
      {"logic", false, 0x54, QByteArray("d\x1E", 2)},
      {"zone texts", false, 0x4C, QByteArray("d\x64", 2)},
      {"send (a point write)", true, 0x52, QByteArray("U\x03\x3C", 3)},
  };
  std::printf("one resend (first copy unanswered, resend answered at once, reply timeout %d ms):\n",
              Comms->Mgr->RxTimeout());
  for (const PhaseLoss& loss : losses) {
    const auto transferOnce = [&] {
      SetCurrentPanel(std::make_unique<TLYPanel>(PanelTypes::FiveLoop, LoopProtocols::Maltrex));
      if (loss.send) FillMaximal(*CurrentPanel);
      const Run run = Measure(panel, transfer, [&] { loss.send ? transfer.Upload() : transfer.Download(); });
      FreeCurrentPanel();
      return run.seconds;
    };
    const double clean = transferOnce();
    panel.Plan = [&loss](const SimulatedPanel::Frame& f, int copy) {
      const bool lost = copy == 1 && f.command == loss.command && f.data.startsWith(loss.request);
      return lost ? QList<SimulatedPanel::Delivery>{} : QList<SimulatedPanel::Delivery>{{0, SimulatedPanel::Delivery::Whole}};
    };
    const int resent = panel.ResentCopies();
    const double lossy = transferOnce();
    panel.Plan = nullptr;
    std::printf("  %-22s %6.2f s more than a clean %s (%.2f s; %d resend; %s)\n", loss.phase, lossy - clean,
                loss.send ? "send" : "receive", clean, panel.ResentCopies() - resent,
                transfer.lblProgress->text().toLocal8Bit().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 && argv[1][0] != '-' ? std::max(1, atoi(argv[1])) : 5;
  const bool resendCost = std::any_of(argv + 1, argv + argc, [](const char* a) { return !strcmp(a, "--resend-cost"); });
  TempProgramFolder folder;
  SetMessageHandler([](const MessageRequest& m) {
    if (m.buttons & mbYes) return int(mrYes);
    std::fprintf(stderr, "message: %s\n", m.text.toLocal8Bit().constData());
    return int(mrOk);
  });

  SimulatedConfigPanel panel;
  if (!panel.Start()) return 1;
  panel.Protocol = LoopProtocols::Maltrex.Protocol;
  panel.Variant = LoopProtocols::Maltrex.Variant;
  panel.SetSoftware(834);
  TComms comms;
  comms.Port->SetDeviceName(panel.DeviceName());
  TfrmMismatch mismatch;
  TfrmTransfer transfer;

  // Every run sends the maximal configuration and receives it back.
  std::vector<double> sendShares, receiveShares;
  bool ok = true;
  for (int run = 0; run < runs && ok; ++run) {
    SetCurrentPanel(std::make_unique<TLYPanel>(PanelTypes::FiveLoop, LoopProtocols::Maltrex));
    FillMaximal(*CurrentPanel);
    const Run send = Measure(panel, transfer, [&] { transfer.Upload(); });
    SetCurrentPanel(std::make_unique<TLYPanel>(PanelTypes::FiveLoop, LoopProtocols::Maltrex));
    const Run receive = Measure(panel, transfer, [&] { transfer.Download(); });
    FreeCurrentPanel();
    ok = transfer.lblProgress->text() == "Download Complete";
    if (run == 0) {
      Print("send", send);
      Print("receive", receive);
    }
    sendShares.push_back(Share(send));
    receiveShares.push_back(Share(receive));
  }
  if (!ok) {
    std::printf("the receive did not complete\n");
    return 1;
  }
  const TRunStats s = Summarise(sendShares), r = Summarise(receiveShares);
  ReportGoal("send: elapsed time as a share of the wire's", s, "%", "at most 2 %", s.max <= 2.0, 2);
  ReportGoal("receive: elapsed time as a share of the wire's", r, "%", "at most 2 %", r.max <= 2.0, 2);
  if (resendCost) MeasureResendCosts(panel, transfer);
  return 0;
}
