#pragma once
// Receives, sends, event-log downloads and text retrievals through the real dialogs and
// serial port, against a simulated panel that follows a seeded random fault schedule
// (FaultSchedule), each compared with the same operation on a clean line: a result
// either equals the clean one field for field, or the receive ends "Download
// Incomplete" having said which records did not come. Timings are those of the
// program's 2035 ms timeout scaled down together.
//
// Header only, shared by the test and the benchmark: it needs the model and the
// dialogs, which the support library does not link.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "EventLog.h"
#include "FaultSchedule.h"
#include "Globals.h"
#include "Messages.h"
#include "Mismatch.h"
#include "NeighbourRecords.h"
#include "PanelDiff.h"
#include "PanelMemory.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TextCapture.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "WaitFor.h"
#include "classTPanel.h"

class FaultScheduleRig {
 public:
  enum class Operation { Receive, Send, EventLog, TextRetrieval };
  static constexpr int kOperations = 4;
  // The link's reply timeout: the panel's times scale with it.
  static constexpr int kTimeoutMs = 220;
  // Faulty requests a schedule makes on average, whatever the operation's length.
  static constexpr double kFaultsPerRun = 6;

  struct Outcome {
    bool ok = false;
    bool incomplete = false;  // the receive said which records did not come
    QString detail;           // what differs, when not ok
    QStringList faults;
    double seconds = 0;
    int resends = 0;
  };

  static Operation OperationOf(quint32 seed) { return Operation(seed % kOperations); }
  static const char* Name(Operation op) {
    static const char* const names[] = {"receive", "send", "event-log download", "text retrieval"};
    return names[int(op)];
  }

  // Opens the panel's line, sends the configuration and runs each operation once on a
  // clean line; false (with the reason) when that fails.
  bool Start(QString* why) {
    if (!panel_.Start()) return Fail(why, "the simulated panel has no line");
    panel_.Protocol = LoopProtocols::Apollo.Protocol;
    panel_.Variant = LoopProtocols::Apollo.Variant;
    panel_.Loops = PanelTypes::OneLoop.Loops;
    panel_.SetSoftware(834);
    for (int n = 1; n <= 999; ++n)
      panel_.Log[n] = {1, quint8(n % 3), quint8(n % 127), quint8(n % 2), quint8(n), quint8(1 + n % 9),
                       quint16(n * 7 % 1440), quint8(1 + n % 28), quint8(1 + n % 12)};
    comms_ = std::make_unique<TComms>();
    comms_->Port->SetDeviceName(panel_.DeviceName());
    comms_->Mgr->SetRxTimeout(kTimeoutMs);
    mismatch_ = std::make_unique<TfrmMismatch>();
    transfer_ = std::make_unique<TfrmTransfer>();
    // The send first: it fills the panel the others read.
    for (const int op : {int(Operation::Send), int(Operation::Receive), int(Operation::EventLog),
                         int(Operation::TextRetrieval)}) {
      const int before = panel_.ReceivedCount();
      clean_[op] = Perform(Operation(op));
      if (!clean_[op].ok) return Fail(why, QStringLiteral("the clean %1 failed: %2").arg(Name(Operation(op)), clean_[op].detail));
      requests_[op] = panel_.ReceivedCount() - before;
      if (op == int(Operation::Send)) cleanMemory_ = std::make_unique<PanelMemory>(panel_);
    }
    return true;
  }

  // Runs the schedule of `seed` (its operation is seed modulo 4).
  Outcome Run(quint32 seed) {
    const Operation op = OperationOf(seed);
    FaultSchedule schedule(seed, comms_->Mgr->RxTimeout(), kFaultsPerRun / std::max(1, requests_[int(op)]));
    panel_.Plan = schedule.Plan();
    const int resent = panel_.ResentCopies();
    Outcome out = Perform(op);
    panel_.Plan = nullptr;
    // The line settles: answers still due go out before the next run starts.
    WaitFor([&] { return panel_.QueuedAnswers() == 0; }, 10000);
    out.faults = schedule.Faults();
    out.resends = panel_.ResentCopies() - resent;
    return out;
  }

  double CleanSeconds(Operation op) const { return clean_[int(op)].seconds; }
  int Requests(Operation op) const { return requests_[int(op)]; }

 private:
  static bool Fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
  }

  Outcome Perform(Operation op) {
    QStringList messages;
    // Overwrite questions are answered yes; a silent panel is tried again.
    const MessageHandler previous = SetMessageHandler([&messages](const MessageRequest& m) {
      messages << m.text;
      if (m.text == QLatin1String(kPanelNotResponding)) return int(mrRetry);
      return int(m.buttons & mbYes ? mrYes : mrOk);
    });
    QElapsedTimer clock;
    clock.start();
    Outcome out;
    switch (op) {
      case Operation::Receive: out = Receive(messages); break;
      case Operation::Send: out = Send(); break;
      case Operation::EventLog: out = DownloadLog(); break;
      case Operation::TextRetrieval: out = RetrieveText(); break;
    }
    out.seconds = double(clock.nsecsElapsed()) / 1e9;
    SetMessageHandler(previous);
    return out;
  }

  // Runs the transfer dialog as an engineer does: Transfer once, Close when it appears.
  template <class Entry>
  void RunTransfer(Entry entry) {
    bool pressed = false;
    QTimer robot;
    robot.setInterval(2);
    QObject::connect(&robot, &QTimer::timeout, [&] {
      if (!transfer_->isVisible()) return;
      if (transfer_->butClose->isVisible()) {
        transfer_->butClose->click();
      } else if (!pressed && transfer_->butTransfer->isEnabled()) {
        pressed = true;
        QTimer::singleShot(0, transfer_->butTransfer, &QPushButton::click);
      }
    });
    robot.start();
    entry();
  }

  static TLYPanel& NewConfiguration() {
    SetCurrentPanel(std::make_unique<TLYPanel>(PanelTypes::OneLoop, LoopProtocols::Apollo));
    return *CurrentPanel;
  }

  Outcome Receive(const QStringList& messages) {
    NewConfiguration();
    RunTransfer([&] { transfer_->Download(); });
    std::unique_ptr<TLYPanel> got = TakeCurrentPanel();
    Outcome out;
    const QString status = transfer_->lblProgress->text();
    if (!cleanReceive_) {
      out.ok = status == "Download Complete";
      cleanReceive_ = std::move(got);
      out.detail = status;
      return out;
    }
    const QStringList diff = PanelDiff(*cleanReceive_, *got);
    if (status == "Download Complete") {
      out.ok = diff.isEmpty();
    } else if (status == "Download Incomplete") {
      // It ends saying so, with the list of what did not come.
      out.incomplete = true;
      out.ok = std::any_of(messages.begin(), messages.end(),
                           [](const QString& m) { return m.contains("These were not received"); });
    }
    out.detail = status + (diff.isEmpty() ? QString() : "\n  " + diff.join("\n  "));
    return out;
  }

  Outcome Send() {
    // The panel forgets what the last send wrote.
    panel_.Points.clear();
    panel_.Outputs.clear();
    panel_.PatternTable.fill('\0');
    panel_.ZoneTexts.clear();
    panel_.Logic.clear();
    panel_.Name.clear();
    panel_.Service.clear();
    FillNeighbourRecords(NewConfiguration());
    RunTransfer([&] { transfer_->Upload(); });
    FreeCurrentPanel();
    Outcome out;
    const QString status = transfer_->lblProgress->text();
    const QStringList diff = cleanMemory_ ? MemoryDifferences(*cleanMemory_, PanelMemory(panel_)) : QStringList();
    out.ok = status == "Upload Complete" && diff.isEmpty();
    out.detail = status + (diff.isEmpty() ? QString() : "\n  " + diff.join("\n  "));
    return out;
  }

  Outcome DownloadLog() {
    TfrmEventLog window;
    window.show();
    Outcome out;
    if (!WaitFor([&] { return !window.isVisible() || (window.Session() && window.Session()->Complete()); }, 120000)) {
      out.detail = "the download neither completed nor ended";
    }
    QStringList rows;
    const TTable& log = window.Log();
    for (int r = 0; r < log.RecordCount(); ++r) {
      QStringList fields;
      for (int f = 0; f < log.FieldCount(); ++f) fields << log.ValueAt(r, f).toString();
      rows << fields.join('|');
    }
    WaitFor([&] { return !comms_->Mgr->Busy(); }, 2000);
    if (window.isVisible()) window.butClose->click();
    if (cleanLog_.isEmpty()) {
      cleanLog_ = rows;
      out.ok = rows.size() == 999;
      out.detail = QStringLiteral("%1 entries").arg(rows.size());
      return out;
    }
    out.ok = out.detail.isEmpty() && rows == cleanLog_;
    if (rows != cleanLog_) {
      QStringList diff;
      for (int r = 0; r < std::max(rows.size(), cleanLog_.size()); ++r)
        if (rows.value(r) != cleanLog_.value(r)) diff << QStringLiteral("row %1: %2 -> %3").arg(r).arg(cleanLog_.value(r), rows.value(r));
      out.detail += QStringLiteral("%1 rows of %2 differ\n  ").arg(diff.size()).arg(cleanLog_.size()) + diff.mid(0, 20).join("\n  ");
    }
    return out;
  }

  Outcome RetrieveText() {
    auto model = std::make_unique<TLYPanel>(PanelTypes::OneLoop, LoopProtocols::Apollo);
    Outcome out;
    {
      TfrmTextCapture capture(*model);
      capture.show();
      capture.butNext->click();
      capture.butNext->click();
      const bool done = WaitFor(
          [&] { return !capture.isVisible() || capture.CurrentPage() == TfrmTextCapture::Page::wzdComplete; }, 120000);
      if (!done || !capture.isVisible()) out.detail = "the retrieval did not complete";
      else capture.butNext->click();  // Finish
    }
    if (!cleanText_) {
      out.ok = out.detail.isEmpty();
      cleanText_ = std::move(model);
      return out;
    }
    const QStringList diff = PanelDiff(*cleanText_, *model);
    out.ok = out.detail.isEmpty() && diff.isEmpty();
    if (!diff.isEmpty()) out.detail += "\n  " + diff.join("\n  ");
    return out;
  }

  SimulatedLogPanel panel_;
  std::unique_ptr<TComms> comms_;
  std::unique_ptr<TfrmMismatch> mismatch_;
  std::unique_ptr<TfrmTransfer> transfer_;
  Outcome clean_[kOperations];
  int requests_[kOperations] = {};
  std::unique_ptr<TLYPanel> cleanReceive_;
  std::unique_ptr<PanelMemory> cleanMemory_;
  QStringList cleanLog_;
  std::unique_ptr<TLYPanel> cleanText_;
};
