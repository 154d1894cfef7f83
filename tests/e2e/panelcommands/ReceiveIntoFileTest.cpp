// A receive from the main window against the simulated panel: into a configuration file
// that holds other devices than the panel, every device comes out as a receive into a
// new configuration gives it, and sending it back leaves the panel as it was; a receive
// whose replies could not all be read says which records it went on without.
#include <gtest/gtest.h>

#include <QVariant>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "ConfigurationFile.h"
#include "Database.h"
#include "WaitFor.h"
#include "Inputactions.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "PanelCommandsFixture.h"
#include "PanelCopy.h"
#include "PanelDeviceFamilies.h"
#include "PanelMemory.h"
#include "RichConfiguration.h"
#include "Transfer.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

const QString kSendQuestion = QString::fromLatin1(TransferTexts::OverwritePanel);
const QString kReceiveQuestion = QString::fromLatin1(TransferTexts::OverwritePC);
const QString kSaveOldFileQuestion = QStringLiteral("Do you want to save the old file?");

// A device of the catalogue placed at an address (a negative address: on the peripheral
// loop), with the catalogue type's points unless told otherwise.
struct Placed {
  int address;
  const char* partNo;
  int inputs = -1;  // the type's
  std::function<void(TAddressSlot&)> tune = {};
};

// One address, every field of the device there, in one line.
QString SlotLine(int address, const TAddressSlot& s) {
  QString line = QStringLiteral("address %1: DBRef %2 raw %3 base %4 expanded %5 base sounder %6 fault warning %7 "
                                "zone %8 event %9 group %10 '%11'")
                     .arg(address)
                     .arg(s.DBRef, 8, 16, QLatin1Char('0'))
                     .arg(s.RawType)
                     .arg(s.BaseType)
                     .arg(s.Expanded)
                     .arg(s.BaseSounder)
                     .arg(s.FaultWarning)
                     .arg(s.Zone)
                     .arg(s.Event)
                     .arg(s.Group)
                     .arg(ToQString(s.Description));
  for (int i = 1; i <= s.InputPoints.Count(); ++i) {
    const TInputPoint& in = *s.InputPoints.Item(i);
    line += QStringLiteral(" | input %1: action %2 levels %3/%4 band %5/%6")
                .arg(i).arg(in.Action).arg(in.PreAlarmLevel).arg(in.AlarmLevel).arg(in.HasSensBand).arg(in.SensBand);
  }
  for (int o = 1; o <= s.OutputPoints.Count(); ++o) {
    const TOutputPoint& out = *s.OutputPoints.Item(o);
    line += QStringLiteral(" | output %1: events %2/%3 pattern %4 evac %5 silence %6 pulse %7 attribute %8 level %9 mode %10")
                .arg(o).arg(out.PrimaryEvent).arg(out.PulseEvent).arg(out.Pattern).arg(out.Evac).arg(out.Silence)
                .arg(out.Pulse).arg(out.Attribute).arg(out.Level).arg(out.Mode);
  }
  return line;
}

// The devices of a loop, a line each.
std::string DeviceLines(const TLoop& loop) {
  QStringList lines;
  for (int a = 1; a <= loop.Slots.Count(); ++a) {
    const TAddressSlot& s = *loop.Item(a);
    if (s.DBRef != 0 || s.HasInputs() || s.OutputPoints.Count() > 0) lines << SlotLine(a, s);
  }
  return lines.join('\n').toStdString();
}

class ReceiveFixture : public PanelCommands {
 protected:
  // The catalogue row of a part number, placed without expansion or base sounder.
  static RichConfiguration::CatalogueType TypeOf(const char* partNo) {
    TTable& t = WorkingTables->tblSupportedDevices;
    const int part = t.FieldByName("PartNo").Index();
    const int dbref = t.FieldByName("DBRef").Index();
    const int inputs = t.FieldByName("Inputs").Index();
    const int outputs = t.FieldByName("Outputs").Index();
    for (int r = 0; r < t.RecordCount(); ++r)
      if (t.ValueAt(r, part).toString() == QLatin1String(partNo))
        return {quint32(t.ValueAt(r, dbref).toLongLong()), t.ValueAt(r, inputs).toInt(), t.ValueAt(r, outputs).toInt(),
                false, false};
    ADD_FAILURE() << partNo << " is not in the catalogue";
    return {};
  }

  // A one-loop configuration of the protocol holding the devices, each with its own
  // settings (`seed` makes them differ between configurations), ringing patterns for
  // the outputs and a name.
  static std::unique_ptr<TLYPanel> Build(const TLpProtocolDetails& row, const QList<Placed>& devices, int seed) {
    auto p = std::make_unique<TLYPanel>(PanelTypes::OneLoop, row);
    p->Settings.ProjectName = "Site " + AnsiString::number(seed);
    for (int n = 1; n <= 12; ++n) p->RingingPatterns.Item(n)->SetRange(1, 200, quint8(n % 3), 0);
    for (const Placed& d : devices) {
      RichConfiguration::CatalogueType type = TypeOf(d.partNo);
      if (d.inputs >= 0) type.Inputs = d.inputs;
      TLoop& loop = d.address > 0 ? *p->Loops.Item(1) : p->PeripheralLoop;
      const int address = std::abs(d.address);
      RichConfiguration::PlaceCatalogue(loop, {type}, address, seed, loop.Slots.Count());
      if (d.tune) d.tune(*loop.Item(address));
    }
    return p;
  }

  void NewConfiguration(const TLpProtocolDetails& row) {
    MessageScript::Current().Expect(kSaveOldFileQuestion, mrNo);
    New(QString::fromLatin1(row.Name));
    ASSERT_EQ(CurrentPanel->Loops.Protocol, row.Protocol);
  }

  // The panel of the protocol, told the families of the catalogue's devices.
  void PanelOf(const TLpProtocolDetails& row, uint32_t catalogueCode, int software) {
    panel.Protocol = row.Protocol;
    panel.Variant = row.Variant;
    panel.Loops = 1;
    panel.SetSoftware(software);
    TellPanelDeviceFamilies(panel, WorkingTables->tblSupportedDevices, catalogueCode);
  }

  void Send() {
    MessageScript::Current().Expect(kSendQuestion, mrYes);
    Trigger(window->SendToPanel);
    ASSERT_EQ(frmTransfer->lblProgress->text(), "Upload Complete");
  }
  void Receive() {
    MessageScript::Current().Expect(kReceiveQuestion, mrYes);
    Trigger(window->ReceiveFromPanel);
  }
};

struct IntoFileCase {
  const char* name;
  TLpProtocolDetails row;
  uint32_t catalogueCode;  // the catalogue's protocol code of the loop's device types
  int software;
  QList<Placed> panelHolds;
  QList<Placed> fileHolds;
};
void PrintTo(const IntoFileCase& c, std::ostream* os) { *os << c.name; }

class ReceiveIntoFile : public ReceiveFixture, public ::testing::WithParamInterface<IntoFileCase> {};

TEST_P(ReceiveIntoFile, EveryDeviceIsWhatANewConfigurationGetsAndSendingItBackChangesNothing) {
  const IntoFileCase& c = GetParam();
  PanelOf(c.row, c.catalogueCode, c.software);
  Open(WriteConfigurationFile(folder.File("site.lyf"), *Build(c.row, c.panelHolds, 1), c.row));
  Send();
  const PanelMemory panelHeld(panel);

  NewConfiguration(c.row);
  Receive();
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Download Complete");
  const std::unique_ptr<TLYPanel> intoNew = ClonePanel(*CurrentPanel);
  for (const Placed& d : c.panelHolds)
    ASSERT_NE(d.address > 0 ? intoNew->Loops.Item(1)->Item(d.address)->DBRef
                            : intoNew->PeripheralLoop.Item(-d.address)->DBRef, 0u)
        << "the panel holds no device at " << d.address;

  Open(WriteConfigurationFile(folder.File("other.lyf"), *Build(c.row, c.fileHolds, 2), c.row));
  Receive();
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(DeviceLines(*CurrentPanel->Loops.Item(1)), DeviceLines(*intoNew->Loops.Item(1)));
  EXPECT_EQ(DeviceLines(CurrentPanel->PeripheralLoop), DeviceLines(intoNew->PeripheralLoop));

  Send();
  EXPECT_EQ(MemoryDifferences(panelHeld, PanelMemory(panel)), QStringList());
}

// A call point with a non-default action and levels.
void CallPoint(TAddressSlot& s) {
  TInputPoint& in = *s.InputPoints.Item(1);
  in.Action = 3;
  in.PreAlarmLevel = 20;
  in.AlarmLevel = 40;
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, ReceiveIntoFile,
    ::testing::Values(
        IntoFileCase{"Apollo",
                     LoopProtocols::Apollo,
                     0,
                     834,
                     {{2, "OS-A120", -1, CallPoint},
                      {3, "OS-A130"},
                      {4, "OS-A160", 4},
                      {5, "OS-A140", 1},
                      {7, "OS-A300"},
                      {8, "OS-A150", -1, [](TAddressSlot& s) { s.SetFaultWarning(); }},
                      {9, "OS-A160", 2},
                      {-5, "OS-P015"}},
                     // A sounder where the call point is, a call point where the sounder
                     // is, a sounder with its output where a 4-input zone monitor is, a
                     // relay where the I/O unit is, a sounder at an address the panel
                     // has free, an I/O unit where the sensor is, a zone monitor where
                     // the relay is, one with more inputs where the panel's has two, an
                     // output module where the input module is.
                     {{2, "OS-A130"},
                      {3, "OS-A120"},
                      {4, "OS-A130"},
                      {5, "OS-A150", -1, [](TAddressSlot& s) { s.SetFaultWarning(); }},
                      {6, "OS-A130"},
                      {7, "OS-A140"},
                      {8, "OS-A160", 4},
                      {9, "OS-A160", 4},
                      {-5, "OS-P014"}}},
        IntoFileCase{"Hochiki",
                     LoopProtocols::Hochiki,
                     2,
                     824,
                     {{2, "OS-H120", -1, CallPoint}, {3, "OS-H131"}, {4, "OS-H160", 4}},
                     {{2, "OS-H130"}, {3, "OS-H140"}, {4, "OS-H150"}}},
        IntoFileCase{"Maltrex",
                     LoopProtocols::Maltrex,
                     5,
                     834,
                     {{2, "OS-M120", -1, CallPoint}, {3, "OS-M160", 3}},
                     {{2, "OS-M130"}, {3, "OS-M230"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Devices made with the loop editor's own keys and clicks: the type picked in its list
// with the arrow keys, inserted by a double-click on the address, the expansion question
// answered, the actions of a two-input unit chosen in the input-action dialog. Received
// into a new configuration and into the file it was sent from, each comes back as made;
// sending either back leaves the panel's records as they were.
class EditorMadeDevices : public ReceiveFixture {
 protected:
  TfrmLoopEdit& Loop() { return window->LoopEditor(); }

  QRect CellRect(int address, int column) {
    QTableView* grid = Loop().grdDevices;
    const QModelIndex cell = grid->model()->index(address - 1, column);
    grid->scrollTo(cell);
    return grid->visualRect(cell);
  }

  // Picks the type in the list with the arrow keys, then inserts at the address with a
  // double-click on it.
  void InsertByKeys(const char* partNo, int address) {
    QComboBox* list = Loop().cbDeviceTypes;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && !list->currentText().startsWith(QLatin1String(partNo)); ++i)
      QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(list->currentText().startsWith(QLatin1String(partNo))) << list->currentText().toStdString();
    QTableView* grid = Loop().grdDevices;
    const QPoint at = CellRect(address, TfrmLoopEdit::colAddress).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(EditorMadeDevices, ComeBackAsMadeAndSendingThemBackChangesNothing) {
  const TLpProtocolDetails& row = LoopProtocols::Apollo;
  PanelOf(row, 0, 834);
  New();
  window->LoopItems[0]->trigger();
  MessageScript::Current().Expect(QStringLiteral("Do you want this device in expanded mode?"), mrNo);
  InsertByKeys("OS-A140", 5);
  MessageScript::Current().Expect(QStringLiteral("Do you want this device in expanded mode?"), mrYes);
  InsertByKeys("OS-A160", 8);
  InsertByKeys("OS-A150", 20);
  InsertByKeys("OS-A103", 30);  // its base sounder fitted, as the list offers it
  ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(30)->OutputPoints.Count(), 1);
  ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(5)->InputPoints.Count(), 2);
  ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(11)->DBRef, TDevice::EXPANDED_SLOT);

  // Both inputs of the I/O unit programmed in the input-action dialog, opened by a
  // double-click on the unit's action cell.
  QTimer dialog;
  QObject::connect(&dialog, &QTimer::timeout, [&dialog] {
    if (!frmInputAction->isVisible()) return;
    dialog.stop();
    QAbstractItemModel* rows = frmInputAction->grdActions->model();
    rows->setData(rows->index(0, 1), QStringLiteral("Bomb Alert"));
    rows->setData(rows->index(1, 1), QStringLiteral("Class Change"));
    QTest::mouseClick(frmInputAction->butOK, Qt::LeftButton);
  });
  dialog.start(5);
  QTest::mouseClick(Loop().grdDevices->viewport(), Qt::LeftButton, {}, CellRect(5, TfrmLoopEdit::colInputAction).center());
  QTest::mouseDClick(Loop().grdDevices->viewport(), Qt::LeftButton, {}, CellRect(5, TfrmLoopEdit::colInputAction).center());
  ASSERT_TRUE(WaitForState([] { return CurrentPanel->Loops.Item(1)->Item(5)->InputPoints.Item(2)->Action == 4; }));
  Send();
  ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(5)->InputPoints.Item(1)->Action, 3);
  const std::unique_ptr<TLYPanel> sent = ClonePanel(*CurrentPanel);
  const PanelMemory panelHeld(panel);
  const QString path = WriteConfigurationFile(folder.File("made.lyf"), *sent, row);

  // A new configuration holds no base sounder whose level and mode it could keep.
  NewConfiguration(row);
  MessageScript::Current().Expect(kReceiveQuestion, mrYes)
      .Expect(QStringLiteral("The panel does not hold the level and mode of these outputs, so they were received "
                             "with their default values:\n\nloop 1, address 30, output 1\n"),
              mrOk);
  Trigger(window->ReceiveFromPanel);
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(DeviceLines(*CurrentPanel->Loops.Item(1)), DeviceLines(*sent->Loops.Item(1)));
  Send();
  EXPECT_EQ(MemoryDifferences(panelHeld, PanelMemory(panel)), QStringList());

  Open(path);
  Receive();
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(DeviceLines(*CurrentPanel->Loops.Item(1)), DeviceLines(*sent->Loops.Item(1)));
  Send();
  EXPECT_EQ(MemoryDifferences(panelHeld, PanelMemory(panel)), QStringList());
}

// Replies cut short: which requests, and what the engineer is told.
struct ShortRepliesCase {
  const char* name;
  bool intoFile;  // into the file the panel was sent from, else into a new configuration
  // The length a reply is cut to (0: not cut), by command and the request's data.
  std::function<int(quint8 command, const QByteArray& request, int pointReads)> cut;
  const char* told;
  // The line also delivers every point, output and zone record twice.
  bool twice = false;
};
void PrintTo(const ShortRepliesCase& c, std::ostream* os) { *os << c.name; }

class ShortReplies : public ReceiveFixture, public ::testing::WithParamInterface<ShortRepliesCase> {};

TEST_P(ShortReplies, AreSkippedAndTheEndSaysWhatWasNotReceived) {
  const ShortRepliesCase& c = GetParam();
  const TLpProtocolDetails& row = LoopProtocols::Apollo;
  PanelOf(row, 0, 834);
  const QList<Placed> devices{{2, "OS-A120", -1, CallPoint}, {3, "OS-A130"}, {4, "OS-A140"}, {60, "OS-A100"},
                              {-3, "OS-P015"}, {-70, "OS-P013"}};
  const std::unique_ptr<TLYPanel> site = Build(row, devices, 1);
  for (int z : {5, 7, 9}) *site->Zones.Item(z) = "Zone " + AnsiString::number(z);
  site->EventLogic.Item(3)->EffectEvent = 77;
  Open(WriteConfigurationFile(folder.File("site.lyf"), *site, row));
  Send();
  if (c.twice) {
    panel.RepeatRequest = [](const SimulatedPanel::Frame& f) {
      const bool outputRecord = f.command == 0x4E && f.data.size() == 3 && (f.data[1] != 0 || f.data[2] != 0);
      return f.data.startsWith('d') && (f.command == 0x52 || f.command == 0x4C || outputRecord);
    };
    panel.SetFailure(SimulatedPanel::Failure::Twice);
  }
  if (!c.intoFile) NewConfiguration(row);
  const std::unique_ptr<TLYPanel> before = ClonePanel(*CurrentPanel);

  int pointReads = 0;
  struct Cutting {
    QMetaObject::Connection connection;
    ~Cutting() { QObject::disconnect(connection); }
  } cutting;
  cutting.connection = QObject::connect(&panel, &SimulatedPanel::FrameReceived, &panel, [&](const SimulatedPanel::Frame& f) {
    if (f.data.startsWith('d') && f.command == 0x52) ++pointReads;
    const int length = f.data.startsWith('d') ? c.cut(f.command, f.data, pointReads) : 0;
    if (length > 0)
      panel.ShortReply[f.command] = length;
    else
      panel.ShortReply.remove(f.command);
  });
  MessageScript::Current().Expect(kReceiveQuestion, mrYes).Expect(QString::fromLatin1(c.told), mrOk);
  Trigger(window->ReceiveFromPanel);
  EXPECT_EQ(frmTransfer->lblProgress->text(), "Download Incomplete");
  EXPECT_LT(frmTransfer->ProgressBar->value(), frmTransfer->ProgressBar->maximum());
  const QStringList log = LogLines();
  EXPECT_TRUE(log.contains("60 Download Incomplete.")) << log.join('\n').toStdString();
  EXPECT_FALSE(log.contains("60 Download Complete.")) << log.join('\n').toStdString();
  // An address not read keeps what the configuration held there.
  const int skipped = c.intoFile ? 4 : 60;
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(skipped)->DBRef, before->Loops.Item(1)->Item(skipped)->DBRef);
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(skipped)->InputPoints, before->Loops.Item(1)->Item(skipped)->InputPoints);
  if (c.twice) EXPECT_GT(panel.Repeats(), 200);
}

// Every point record from the 50th on (the peripheral loop comes first) is cut to 30
// bytes: 77 peripheral and 126 loop addresses are not read.
int CutFromTheFiftiethPointRecord(quint8 command, const QByteArray&, int pointReads) {
  return command == 0x52 && pointReads >= 50 ? 30 : 0;
}
constexpr const char* kFiftiethOnTold =
    "Some of the panel's replies could not be read, and the receive went on without them. "
    "These were not received:\n\n"
    "203 device records, at:\n"
    "peripheral loop, address 50\nperipheral loop, address 51\nperipheral loop, address 52\n"
    "peripheral loop, address 53\nperipheral loop, address 54\nperipheral loop, address 55\n"
    "peripheral loop, address 56\nperipheral loop, address 57\nperipheral loop, address 58\n"
    "peripheral loop, address 59\nand 193 more addresses\n"
    "\nThe configuration received is not complete: receive it again before it is saved or sent to a panel.";

// One record of every kind: the point record of loop 1 address 4, output record 3,
// the ringing patterns from index 1, zone 7's text and logic sequence 3.
int CutOneOfEveryKind(quint8 command, const QByteArray& d, int) {
  const auto at = [&d](int i) { return d.size() > i ? quint8(d[i]) : -1; };
  switch (command) {
    case 0x52: return at(1) == 1 && at(2) == 4 ? 30 : 0;
    case 0x4E: return at(1) == 3 && at(2) == 0 ? 5 : 0;
    case 0x50: return at(1) == 1 && at(2) == 0 ? 6 : 0;
    case 0x4C: return at(1) == 7 ? 10 : 0;
    case 0x54: return at(1) == 3 ? 10 : 0;
    default: return 0;
  }
}
constexpr const char* kOneOfEveryKindTold =
    "Some of the panel's replies could not be read, and the receive went on without them. "
    "These were not received:\n\n"
    "1 device record, at:\nloop 1, address 4\n"
    "1 output record, number 3\n1 ringing pattern record, index 1\n1 zone text, zone 7\n"
    "1 event logic sequence, number 3\n"
    "\nThe configuration received is not complete: receive it again before it is saved or sent to a panel.";

INSTANTIATE_TEST_SUITE_P(
    Receives, ShortReplies,
    ::testing::Values(
        ShortRepliesCase{"PointRecordsIntoANewConfiguration", false, CutFromTheFiftiethPointRecord, kFiftiethOnTold},
        ShortRepliesCase{"PointRecordsIntoTheFile", true, CutFromTheFiftiethPointRecord, kFiftiethOnTold},
        ShortRepliesCase{"OneOfEveryKindIntoTheFile", true, CutOneOfEveryKind, kOneOfEveryKindTold},
        ShortRepliesCase{"OneOfEveryKindEachRecordTwice", true, CutOneOfEveryKind, kOneOfEveryKindTold, true},
        ShortRepliesCase{"PointRecordsEachTwice", false, CutFromTheFiftiethPointRecord, kFiftiethOnTold, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
