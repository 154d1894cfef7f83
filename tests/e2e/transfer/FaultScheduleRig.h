#pragma once
// Receives, sends, event-log downloads and text retrievals through the real dialogs and
// serial port, against a simulated panel that follows a seeded random fault schedule
// (FaultSchedule), each compared with the same operation on a clean line: a result
// either equals the clean one field for field, or the receive ends "Download
// Incomplete" having named exactly the records the panel never answered whole (and the
// devices whose output records they were), and differs from the clean receive only in
// those records. Every device has the clean receive's type and input and output counts,
// whichever of its output records did not come; only a device whose own point record
// did not come may differ there. Timings are those of the program's 2035 ms timeout
// scaled down together.
//
// Header only, shared by the test and the benchmark: it needs the model and the
// dialogs, which the support library does not link.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <memory>
#include <optional>

#include "EventLog.h"
#include "FaultSchedule.h"
#include "Globals.h"
#include "Messages.h"
#include "Mismatch.h"
#include "DistinctRecords.h"
#include "PanelDiff.h"
#include "PanelMemory.h"
#include "PointRecord.h"
#include "RecordIndex.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TextCapture.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "TransferRecords.h"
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
  // Records a receive schedule never answers whole, on average (about half of them an
  // expanded device's, see ShortWeight): about six receives in seven end incomplete.
  static constexpr double kShortRecordsPerReceive = 2;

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

  // Opens the panel's line, sends the configuration and runs each operation (or only
  // the one given) once on a clean line; false (with the reason) when that fails.
  bool Start(QString* why, std::optional<Operation> only = std::nullopt) {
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
      if (only && op != int(*only) && op != int(Operation::Send)) continue;
      const int before = panel_.ReceivedCount();
      clean_[op] = Perform(Operation(op));
      if (!clean_[op].ok) return Fail(why, QStringLiteral("the clean %1 failed: %2").arg(Name(Operation(op)), clean_[op].detail));
      requests_[op] = panel_.ReceivedCount() - before;
      for (int i = before; i < panel_.ReceivedCount(); ++i) {
        const SimulatedPanel::Frame& f = panel_.Received()[i];
        weightedRequests_[op] += FaultWeight(f);
        if (op == int(Operation::Receive) && ShortReplyLength(f) > 0) shortCandidates_ += ShortWeight(f);
      }
      if (op == int(Operation::Send)) cleanMemory_ = std::make_unique<PanelMemory>(panel_);
    }
    return true;
  }

  // Runs the schedule of `seed` (its operation is seed modulo 4).
  Outcome Run(quint32 seed) {
    const Operation op = OperationOf(seed);
    const double perRequest = 1.0 / std::max(1.0, weightedRequests_[int(op)]);
    FaultSchedule schedule(seed, comms_->Mgr->RxTimeout(), kFaultsPerRun * perRequest,
                           op == Operation::Receive ? kShortRecordsPerReceive / std::max(1.0, shortCandidates_) : 0);
    schedule.ShortReplyLength = ShortReplyLength;
    schedule.FaultWeight = FaultWeight;

    schedule.ShortWeight = [this](const SimulatedPanel::Frame& f) { return ShortWeight(f); };
    schedule.CutOnceLength = CutOnceLength;
    schedule.OtherRecord = OtherRecord;
    schedule_ = &schedule;
    panel_.Plan = schedule.Plan();
    const int resent = panel_.ResentCopies();
    Outcome out = Perform(op);
    panel_.Plan = nullptr;
    schedule_ = nullptr;
    // The line settles: answers still due go out before the next run starts; those
    // waiting for a request that will not come never go.
    panel_.DropWaitingAnswers();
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

  // A record read that can be answered too short to read, and the data such an answer
  // keeps (the lengths the receive's own tests cut to); 0 for the rest. The last output
  // driver, the panel's information and its name are left whole: without them no
  // record is missed, or the receive cannot start.
  static int ShortReplyLength(const SimulatedPanel::Frame& f) {
    if (!f.data.startsWith('d') || f.data.size() < 2) return 0;
    switch (f.command) {
      case 0x52: return 30;
      case 0x4E: return f.data.size() >= 3 && (f.data[1] != 0 || f.data[2] != 0) ? 5 : 0;
      case 0x50: return 6;
      case 0x4C:
      case 0x54: return 10;
      default: return 0;
    }
  }

  static int ByteOf(const SimulatedPanel::Frame& f, int i) { return i < f.data.size() ? int(quint8(f.data[i])) : 0; }

  // The reads of ringing-pattern records and logic sequences are faulty five times as
  // often as other requests: their replies name nothing, so only the link's wait for the
  // answers owed to their copies keeps one from being taken for the next one's.
  static double FaultWeight(const SimulatedPanel::Frame& f) {
    return (f.command == 0x50 || f.command == 0x54) && f.data.startsWith('d') ? 5 : 1;
  }

  // Whether a point record is followed by an address its device takes (bit 0 of the
  // flags clear, bit 3 set: an expanded device's).
  bool FollowedByTakenAddress(int loop, int address) const {
    const QByteArray r = panel_.Points.value({loop, address + 1});
    return r.size() >= 8 && !(quint8(r[7]) & 0x01) && (quint8(r[7]) & 0x08);
  }

  // The records of an expanded device whose next addresses are read from them are never
  // answered whole far more often than others, so that most receives meet one.
  double ShortWeight(const SimulatedPanel::Frame& f) const {
    return f.command == 0x52 && f.data.size() == 3 && FollowedByTakenAddress(ByteOf(f, 1), ByteOf(f, 2)) ? 50 : 1;
  }

  // An event-log entry's reply can be cut to 5 to 11 bytes, too short to hold the entry.
  static int CutOnceLength(const SimulatedPanel::Frame& f, quint32 draw) {
    return f.command == SimulatedLogPanel::LOG_ENTRY_REQUEST && f.data.size() == 2 ? int(5 + draw % 7) : 0;
  }

  // A read whose reply names its record, asking for another record instead: mostly a
  // neighbour, else any other of its kind. Empty for the rest, whose replies name nothing.
  static QByteArray OtherRecord(const SimulatedPanel::Frame& f, quint32 draw) {
    const auto other = [draw](int n, int first, int last) {
      const int span = last - first + 1;
      const int step = draw % 2 ? (draw / 2 % 2 ? 1 : span - 1) : int(1 + draw / 4 % quint32(span - 1));
      return first + (n - first + step) % span;
    };
    if (f.command == SimulatedLogPanel::LOG_ENTRY_REQUEST && f.data.size() == 2) {
      const int n = other(ByteOf(f, 0) << 8 | ByteOf(f, 1), 1, 999);
      return QByteArray(1, char(n >> 8)) + char(n & 0xFF);
    }
    if (!f.data.startsWith('d')) return {};
    switch (f.command) {
      case 0x52:
        if (f.data.size() != 3) return {};
        return f.data.left(2) + char(other(ByteOf(f, 2), 1, 126));
      case 0x4E: {
        const int n = ByteOf(f, 1) | ByteOf(f, 2) << 8;
        if (f.data.size() != 3 || n == 0) return {};  // the last output driver names nothing
        return "d" + RecordIndex(other(n, 1, 400));
      }
      case 0x4C:
        if (f.data.size() != 2) return {};
        return "d" + QByteArray(1, char(other(ByteOf(f, 1), 1, 200)));
      default: return {};
    }
  }

  // The records a receive cannot read when these did not come: each, and the addresses
  // after a device's record taken by it (an expanded device), whose records are read
  // from the one before them. Worked out from what the panel holds.
  QList<SimulatedPanel::Frame> UnreadRecords() const {
    QList<SimulatedPanel::Frame> unread;
    const auto add = [&unread](const SimulatedPanel::Frame& f) {
      if (std::none_of(unread.begin(), unread.end(),
                       [&](const SimulatedPanel::Frame& u) { return u.command == f.command && u.data == f.data; }))
        unread << f;
    };
    for (const SimulatedPanel::Frame& f : schedule_->ShortRequests()) {
      add(f);
      if (f.command != 0x52) continue;
      for (int a = ByteOf(f, 2) + 1; a <= 126 && FollowedByTakenAddress(ByteOf(f, 1), a - 1); ++a) {
        SimulatedPanel::Frame taken = f;
        taken.data[2] = char(a);
        add(taken);
      }
    }
    return unread;
  }

  // The record a read asks for, in the words of the receive's list of what did not come.
  static QString RecordAsked(const SimulatedPanel::Frame& f) {
    const auto byte = [&f](int i) { return ByteOf(f, i); };
    const int word = byte(1) | byte(2) << 8;
    switch (f.command) {
      case 0x52:
        return byte(1) == PointCommand::PERIPHERAL_LOOP ? QStringLiteral("peripheral loop, address %1").arg(byte(2))
                                                        : QStringLiteral("loop %1, address %2").arg(byte(1)).arg(byte(2));
      case 0x4E: return QStringLiteral("output record %1").arg(word);
      case 0x50: return QStringLiteral("ringing pattern record %1").arg(word);
      case 0x4C: return QStringLiteral("zone text %1").arg(byte(1));
      case 0x54: return QStringLiteral("event logic sequence %1").arg(byte(1));
      default: return QStringLiteral("command %1").arg(f.command);
    }
  }

  // The device an output record the panel holds is for, in the words RecordAsked names
  // its point record with; empty for an onboard output.
  QString DeviceOfOutputRecord(const SimulatedPanel::Frame& f) const {
    const QByteArray r = panel_.Outputs.value(ByteOf(f, 1) | ByteOf(f, 2) << 8);
    if (r.size() < 8 || !(quint8(r[7]) & (OutputFlags::LoopDevice | OutputFlags::Peripheral))) return {};
    const int loop = quint8(r[4]), address = quint8(r[5]);
    return loop == PointCommand::PERIPHERAL_LOOP ? QStringLiteral("peripheral loop, address %1").arg(address)
                                                 : QStringLiteral("loop %1, address %2").arg(loop).arg(address);
  }

  // The records a warning names as not received, in the words RecordAsked uses, and the
  // devices it names as lacking outputs ("outputs of loop 1, address 6"); an address
  // list cut short ("and 3 more addresses") adds "device records: <count>" so that the
  // count is compared too.
  static QStringList RecordsTold(const QString& warning) {
    static const QRegularExpression address(QStringLiteral("^(loop \\d+|peripheral loop), address \\d+$"));
    static const QRegularExpression devices(QStringLiteral("^(\\d+) device records?, at:$"));
    static const QRegularExpression outputDevices(QStringLiteral("^outputs of \\d+ devices?, at:$"));
    static const QRegularExpression more(QStringLiteral("^and \\d+ more addresses$"));
    static const QRegularExpression numbered(QStringLiteral(
        "^\\d+ (output record|ringing pattern record|zone text|event logic sequence)s?, [a-z]+ (.+)$"));
    QStringList told;
    QString deviceCount;
    QString listing;  // what the address lines that follow name
    for (const QString& line : warning.split('\n')) {
      if (address.match(line).hasMatch()) told << listing + line;
      if (outputDevices.match(line).hasMatch()) listing = QStringLiteral("outputs of ");
      if (const auto m = devices.match(line); m.hasMatch()) {
        deviceCount = m.captured(1);
        listing.clear();
      }
      if (more.match(line).hasMatch()) told << QStringLiteral("device records: ") + deviceCount;
      const auto m = numbered.match(line);
      if (!m.hasMatch()) continue;
      for (const QString& run : m.captured(2).split(QStringLiteral(", "))) {
        const QStringList ends = run.split(QStringLiteral(" to "));
        for (int n = ends.first().toInt(); n <= ends.last().toInt(); ++n) told << m.captured(1) + ' ' + QString::number(n);
      }
    }
    return told;
  }

  // The beginnings of the lines PanelDiff may give for a record that did not come: the
  // device at a point record's address, the output an output record gives and the
  // pattern it names, the pattern of a ringing-pattern entry, a zone's text, a sequence.
  QStringList LinesOfRecord(const SimulatedPanel::Frame& f) const {
    const auto byte = [&f](int i) { return ByteOf(f, i); };
    const int word = byte(1) | byte(2) << 8;
    const auto device = [](int loop, int address) {
      return loop == PointCommand::PERIPHERAL_LOOP ? QStringLiteral("peripheral loop address %1 ").arg(address)
                                                   : QStringLiteral("loop %1 address %2 ").arg(loop).arg(address);
    };
    switch (f.command) {
      case 0x52: return {device(byte(1), byte(2))};
      case 0x4E: {
        // The panel's record: "d", number, pattern, loop (0 onboard), address, output.
        const QByteArray r = panel_.Outputs.value(word);
        if (r.size() < 7) return {};
        const int pattern = quint8(r[3]), loop = quint8(r[4]), address = quint8(r[5]), output = quint8(r[6]);
        // A device keeps its outputs whichever records did not come: only the settings
        // of the output this record gives may differ.
        QStringList lines;
        if (loop == 0)
          lines << QStringLiteral("onboard output %1 ").arg(output) << QStringLiteral("onboard output count");
        else
          lines << device(loop, address) + QStringLiteral("output %1 ").arg(output);
        if (pattern != 0) lines << QStringLiteral("pattern %1 ").arg(pattern);
        return lines;
      }
      case 0x50: {
        const int at = (word - 1) * 5;
        if (word < 1 || at >= panel_.PatternTable.size() || panel_.PatternTable[at] == 0) return {};
        return {QStringLiteral("pattern %1 ").arg(int(quint8(panel_.PatternTable[at])))};
      }
      case 0x4C: return {QStringLiteral("zone %1 text").arg(byte(1))};
      case 0x54: return {QStringLiteral("logic %1 ").arg(byte(1))};
      default: return {};
    }
  }

  // A receive the schedule left records out of: the warning names exactly those, and the
  // configuration differs from the clean receive only in them. Empty when it holds.
  QString CheckUnread(const QStringList& messages, const QStringList& diff) const {
    QStringList expected;
    QStringList allowed;
    QStringList unreadDevices;  // the devices whose own point records did not come
    for (const SimulatedPanel::Frame& f : UnreadRecords()) {
      expected << RecordAsked(f);
      allowed << LinesOfRecord(f);
      if (f.command == 0x52) unreadDevices << LinesOfRecord(f);
    }
    // A device that lacks outputs is named once, unless its own record did not come.
    for (const SimulatedPanel::Frame& f : schedule_->ShortRequests()) {
      const QString device = f.command == 0x4E ? DeviceOfOutputRecord(f) : QString();
      const QString lacking = QStringLiteral("outputs of ") + device;
      if (device.isEmpty() || expected.contains(device) || expected.contains(lacking)) continue;
      expected << lacking;
    }
    QString warning;
    for (const QString& m : messages)
      if (m.contains("These were not received")) warning = m;
    QStringList told = RecordsTold(warning);
    // The warning lists ten addresses of device records at most and counts the rest.
    static const QRegularExpression pointRecord(QStringLiteral("^(loop \\d+|peripheral loop), address "));
    const QStringList addresses = expected.filter(pointRecord);
    const int devices = int(addresses.size());
    QStringList shown = expected;
    if (devices > 10) {
      const QStringList listed = told.filter(pointRecord);
      for (const QString& a : addresses)
        if (!listed.contains(a)) shown.removeAll(a);
      shown << QStringLiteral("device records: %1").arg(devices);
    }
    shown.sort();
    told.sort();
    QString problems;
    if (shown != told || (devices > 10 && told.filter(pointRecord).size() != 10))
      problems += QStringLiteral("\n  not received, as told: %1\n  not received, by the schedule: %2")
                      .arg(told.isEmpty() ? "(nothing)" : told.join("; "), expected.isEmpty() ? "(nothing)" : expected.join("; "));
    QStringList unexplained;
    for (const QString& line : diff) {
      // A device's type and its input and output counts differ only where its own record
      // did not come.
      const QStringList& explaining = IsDeviceShapeLine(line) ? unreadDevices : allowed;
      if (std::none_of(explaining.begin(), explaining.end(), [&line](const QString& a) { return line.startsWith(a); }))
        unexplained << line;
    }
    if (!unexplained.isEmpty())
      problems += "\n  differences outside the records not received:\n    " + unexplained.join("\n    ");
    return problems;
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
    // What the schedule left out, and what the receive said and did about it.
    const QString unread = CheckUnread(messages, diff);
    if (status == "Download Complete") {
      out.ok = diff.isEmpty() && schedule_->ShortRequests().isEmpty();
    } else if (status == "Download Incomplete") {
      out.incomplete = true;
      out.ok = unread.isEmpty();
    }
    out.detail = status + unread + (diff.isEmpty() ? QString() : "\n  differences:\n    " + diff.join("\n    "));
    return out;
  }

  Outcome Send() {
    // The panel forgets what the last send wrote.
    panel_.ForgetWrittenRecords();
    FillDistinctRecords(NewConfiguration());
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
  double weightedRequests_[kOperations] = {};  // each counted with its FaultWeight
  double shortCandidates_ = 0;  // the receive's reads that can be short, each with its ShortWeight
  std::unique_ptr<TLYPanel> cleanReceive_;
  std::unique_ptr<PanelMemory> cleanMemory_;
  QStringList cleanLog_;
  std::unique_ptr<TLYPanel> cleanText_;
  const FaultSchedule* schedule_ = nullptr;  // the schedule running, if any
};
