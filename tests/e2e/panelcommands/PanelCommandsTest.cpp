// Send and Receive from the main window's actions, against the simulated panel on a
// pseudo-terminal (locally, or behind the simulated modem for a remote line): the
// open editor is committed before a send and refilled after a receive, the mismatch
// report comes up after a send that found one, and a remote line is ended before a
// send and offered for hang-up after a receive.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QWindow>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>

#include "UnkeptDevicesNote.h"
#include "UnwritableActivityLog.h"
#include "ActivityLogLines.h"
#include "ConfigFile.h"
#include "ConfigurationFile.h"
#include "Commssetup.h"
#include "Connection.h"
#include "Database.h"
#include "DatabaseCopies.h"
#include "Dialup.h"
#include "EditorEdits.h"
#include "Globals.h"
#include "GridCells.h"
#include "Main.h"
#include "MessageBoxes.h"
#include "MessageScript.h"
#include "OutOfRangeConfiguration.h"
#include "PanelCommandsFixture.h"
#include "RemoteLine.h"
#include "RichConfiguration.h"
#include "Mismatch.h"
#include "NoDevices.h"
#include "Setupform.h"
#include "CellTyping.h"
#include "Table.h"
#include "SimModem.h"
#include "SimulatedConfigPanel.h"
#include "Startup.h"
#include "TableModel.h"
#include "TextCapture.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "Tovancomms.h"
#include "Transfer.h"

#include "WaitFor.h"
#include "Zoneframe.h"
#include "Loopframe.h"
#include "PointRecord.h"
#include "PanelCopy.h"
#include "PanelDeviceFamilies.h"
#include "ReceivedTypes.h"
#include "DeviceCapabilities.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

const QString kOverwritePanel = QString::fromLatin1(TransferTexts::OverwritePanel);
const QString kOverwritePC = QString::fromLatin1(TransferTexts::OverwritePC);
const QString kDisconnect = QStringLiteral("Disconnect from Head Office ?");

TEST_F(PanelCommands, ASendAfterLoopEditingCarriesTheEdits) {
  New();
  window->LoopItems[0]->trigger();
  TfrmLoopEdit& loop = window->LoopEditor();
  loop.cbDeviceTypes->setCurrentIndex(loop.cbDeviceTypes->findText("OS-A100", Qt::MatchStartsWith));
  loop.GoToAddress(8);
  loop.InsertOrRemoveAtCursor();
  // Cell edits not yet stored: the send commits the open editor first, and the
  // description is still being typed in its cell's open control.
  auto* grid = loop.grdDevices->model();
  ASSERT_TRUE(grid->setData(grid->index(7, TfrmLoopEdit::colZone), 14));
  ASSERT_TRUE(grid->setData(grid->index(7, TfrmLoopEdit::colPre), 41));
  ASSERT_NE(TypeIntoCell(loop.grdDevices, grid->index(7, TfrmLoopEdit::colDescription), "Boiler House"), nullptr);
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);

  ASSERT_TRUE(panel.Points.contains({1, 8}));
  const auto record = TPointRecord::Decode(panel.Points.value({1, 8}));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Description, "Boiler House");
  EXPECT_EQ(record->Zone, 14);
  EXPECT_EQ(record->BaseType, BaseTypes::OPT);
  EXPECT_EQ(record->RawType, 10);
  EXPECT_EQ(record->PreAlarmLevel, 41);
  EXPECT_EQ(record->AlarmLevel, 55);
}

TEST_F(PanelCommands, SendCommitsTheOpenEditorAndLogsTheUpload) {
  New();
  window->GeneralEditor().edtName->setText("Harbour View");
  window->GeneralEditor().edtServiceNo->setText("0800 555");
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);

  EXPECT_EQ(panel.Name, QByteArray("Harbour View").leftJustified(20, ' '));
  EXPECT_EQ(panel.Service, QByteArray("0800 555").leftJustified(20, ' '));
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Harbour View");
  const QStringList log = LogLines();
  EXPECT_TRUE(log.contains("30 Upload Complete.")) << log.join(" | ").toStdString();
  EXPECT_EQ(log.last(), "0 Ended local connection");
  EXPECT_FALSE(Comms->Port->IsOpen());
  EXPECT_FALSE(frmMismatch->isVisible());
  EXPECT_EQ(EditorState, 0);
}

TEST_F(PanelCommands, MismatchReportComesUpAfterTheSendAndNewHidesIt) {
  New();
  CurrentPanel->Loops.Item(1)->Item(4)->Set(quint32(6) << 14 | quint32(4) << 6, 4, 6, 1, 0, false, false);
  panel.Mismatch[{1, 4}] = 2;
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  EXPECT_TRUE(frmMismatch->isVisible());
  EXPECT_EQ(frmMismatch->Lines(), QStringList{"Mismatch on Loop 1 at address 4."});

  // The next configuration starts without the old report.
  MessageScript::Current().Expect("Do you want to save the old file?", mrNo);
  New();
  EXPECT_FALSE(frmMismatch->isVisible());
}

// The program's own message boxes during a send: a message raised while "Transferring
// to Panel" is up, by the dialog itself or by the link on its behalf, belongs to that
// dialog and stays on top as the dialog does, so that it is never hidden underneath it.
struct RaisedMessageCase {
  const char* name;
  std::function<void(SimulatedConfigPanel&)> arrange;
  QString text;
};
void PrintTo(const RaisedMessageCase& c, std::ostream* os) { *os << c.name; }

class MessageDuringSend : public PanelCommands, public ::testing::WithParamInterface<RaisedMessageCase> {};

TEST_P(MessageDuringSend, IsShownAboveTheTransferDialog) {
  const RaisedMessageCase& c = GetParam();
  New();
  c.arrange(panel);
  Comms->PromptPeriod = 1;
  // A panel that answers keeps its time; the silent one's request is timed out short.
  Comms->Mgr->SetRxTimeout(panel.CurrentFailure() == SimulatedPanel::Failure::Silent ? kTimeoutUnderTestMs
                                                                                     : kReplyInTimeMs);
  const MessageHandler script = SetMessageHandler(ShowMessageBox);
  struct Seen {
    QString text, transferTitle;
    QWidget* parent = nullptr;
    bool staysOnTop = false, transferShown = false, sameTransientParent = false;
  };
  QList<Seen> seen;
  QTimer robot;
  QObject::connect(&robot, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (!box->isVisible()) return;
      Seen m{box->text(), frmTransfer->windowTitle(), box->parentWidget(),
             box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), frmTransfer->isVisible(),
             box->windowHandle() && box->windowHandle()->transientParent() == frmTransfer->windowHandle()};
      seen << m;
      // The cautious answer: OK, or Abort to a silent panel.
      QAbstractButton* b = box->button(QMessageBox::Abort);
      (b ? b : box->button(QMessageBox::Ok))->click();
      return;
    }
    // Once the panel has answered, the engineer leaves without sending.
    if (frmTransfer->isVisible() && frmTransfer->butTransfer->isEnabled()) frmTransfer->butAbort->click();
  });
  robot.start(5);
  TriggerTransfer(window->SendToPanel);
  SetMessageHandler(script);

  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].text, c.text);
  EXPECT_EQ(seen[0].transferTitle, "Transferring to Panel");
  EXPECT_TRUE(seen[0].transferShown);
  EXPECT_EQ(seen[0].parent, frmTransfer);
  EXPECT_TRUE(seen[0].sameTransientParent);
  EXPECT_TRUE(seen[0].staysOnTop);
  EXPECT_FALSE(frmTransfer->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Raisers, MessageDuringSend,
    ::testing::Values(
        RaisedMessageCase{"DialogWarnsOfOldSoftware", [](SimulatedConfigPanel& p) { p.SetSoftware(700); },
                          QString::fromLatin1(TransferTexts::OldSoftware)},
        RaisedMessageCase{"LinkAsksAboutASilentPanel",
                          [](SimulatedConfigPanel& p) { p.SetFailure(SimulatedPanel::Failure::Silent); },
                          QString::fromLatin1(kPanelNotResponding)}),
    [](const auto& info) { return std::string(info.param.name); });

// Every peripheral module type sent to the panel comes back as the catalogue row it was
// sent as, and the peripheral loop's editor names it so. What a point record does not
// carry (the levels and band of an input module's later inputs) is the type's default
// from the catalogue, not zero; a module has no band of its own, so its inputs keep the
// default input's.
TEST_F(PanelCommands, ReceivedPeripheralModulesAreTheCatalogueTypesSent) {
  New();
  TTable& catalogue = WorkingTables->tblSupportedDevices;
  QMap<quint32, QString> names;
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
    const auto dbref = quint32(catalogue.FieldByName("DBRef").AsInteger());
    names[dbref] = ToQString(catalogue.FieldByName("PartNo").AsString() + ' ' + catalogue.FieldByName("Name").AsString());
    if (catalogue.FieldByName("Inputs").AsInteger() > 1 && dbref >> 26 == 15) {
      // Default levels of the multi-input module that only its first input sends.
      catalogue.Edit();
      catalogue.FieldByName("Pre").SetAsInteger(25);
      catalogue.FieldByName("Fire").SetAsInteger(40);
      catalogue.Post();
    }
  }
  const QList<RichConfiguration::CatalogueType> modules = RichConfiguration::CatalogueTypes(catalogue, 15);
  ASSERT_EQ(modules.size(), 7);
  constexpr int kFirst = 10;
  TLoop& sent = CurrentPanel->PeripheralLoop;
  ASSERT_EQ(RichConfiguration::PlaceCatalogue(sent, modules, kFirst, 3, LoopProtocols::Peripheral.MaxAddress),
            kFirst + modules.size());
  QList<TInputPoint> sentInputs;
  for (int a = kFirst; a < kFirst + modules.size(); ++a)
    for (int i = 1; i <= sent.Item(a)->InputPoints.Count(); ++i) sentInputs << *sent.Item(a)->InputPoints.Item(i);
  ASSERT_EQ(sentInputs.size(), 8);
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  ASSERT_TRUE(LogLines().contains("30 Upload Complete."));

  // The modules are known only to the panel now.
  const std::unique_ptr<TLYPanel> asSent = ClonePanel(*CurrentPanel);
  for (int a = kFirst; a < kFirst + modules.size(); ++a) sent.Item(a)->Set(0, 0, 0, 0, 0, false, false);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  ExpectUnkeptDevicesNote(*asSent, asSent->Loops.Count());
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(LogLines().contains("60 Download Complete."));

  window->PeripheralLoop1->trigger();
  TLoop& received = CurrentPanel->PeripheralLoop;
  for (int k = 0; k < modules.size(); ++k) {
    const RichConfiguration::CatalogueType& type = modules[k];
    const int a = kFirst + k;
    const TAddressSlot& slot = *received.Item(a);
    SCOPED_TRACE(names.value(type.DBRef).toStdString());
    EXPECT_EQ(slot.DBRef, type.DBRef);
    EXPECT_EQ(GridText(window->LoopEditor().grdDevices, a - 1, "Device Type").toStdString(),
              names.value(type.DBRef).toStdString());
    EXPECT_EQ(slot.OutputPoints.Count(), type.Outputs);
    if (type.Inputs < 2) continue;
    ASSERT_EQ(slot.InputPoints.Count(), type.Inputs);
    for (int i = 1; i <= type.Inputs; ++i) {
      const TInputPoint& in = *slot.InputPoints.Item(i);
      const TInputPoint& out = sentInputs[i - 1];
      EXPECT_EQ(in.Action, out.Action) << "input " << i;
      EXPECT_EQ(in.PreAlarmLevel, i == 1 ? out.PreAlarmLevel : 25) << "input " << i;
      EXPECT_EQ(in.AlarmLevel, i == 1 ? out.AlarmLevel : 40) << "input " << i;
      // A module has no sensitivity band: its inputs are as the loop editor places them.
      EXPECT_FALSE(in.HasSensBand) << "input " << i;
      EXPECT_EQ(in.SensBand, 0) << "input " << i;
    }
  }
}

// The catalogue's names, by DBRef and by part number.
struct CatalogueNames {
  QHash<quint32, QString> byDBRef;  // "PartNo Name"
  QHash<QString, quint32> byPartNo;
  QHash<quint32, QString> partNo;
  explicit CatalogueNames(TTable& catalogue) {
    const int dbref = catalogue.FieldByName("DBRef").Index();
    const int part = catalogue.FieldByName("PartNo").Index();
    const int name = catalogue.FieldByName("Name").Index();
    for (int r = 0; r < catalogue.RecordCount(); ++r) {
      const auto d = quint32(catalogue.ValueAt(r, dbref).toLongLong());
      byDBRef.insert(d, catalogue.ValueAt(r, part).toString() + ' ' + catalogue.ValueAt(r, name).toString());
      byPartNo.insert(catalogue.ValueAt(r, part).toString(), d);
      partNo.insert(d, catalogue.ValueAt(r, part).toString());
    }
  }
};

// A configuration of one loop protocol (and variant) sent to the panel and received into
// a new configuration of it through the main window.
struct ReceivedNamesCase {
  const char* name;
  TLpProtocolDetails row;
  uint32_t catalogueCode;  // the catalogue's protocol code of the loop's device types
  int software;
};
void PrintTo(const ReceivedNamesCase& c, std::ostream* os) { *os << c.name; }

class ReceivedDeviceNames : public PanelCommands, public ::testing::WithParamInterface<ReceivedNamesCase> {
 protected:
  // A one-loop configuration file of the case's protocol; with every catalogued type of
  // the protocol on loop 1 and every peripheral module when `filled`.
  QString WriteConfiguration(const QString& name, bool filled) {
    const ReceivedNamesCase& c = GetParam();
    TLYPanel p(PanelTypes::OneLoop, c.row);
    if (filled) {
      TTable& catalogue = WorkingTables->tblSupportedDevices;
      RichConfiguration::PlaceCatalogue(*p.Loops.Item(1), RichConfiguration::CatalogueTypes(catalogue, c.catalogueCode),
                                        1, 1, c.row.MaxAddress);
      RichConfiguration::PlaceCatalogue(p.PeripheralLoop, RichConfiguration::CatalogueTypes(catalogue, 15), 1, 2,
                                        LoopProtocols::Peripheral.MaxAddress);
    }
    return WriteConfigurationFile(folder.File(name), p, c.row);
  }
  void Open(const QString& path) {
    MessageScript::Current().ExpectFileDialog(path);
    window->OpenFile->trigger();
  }
  // A new configuration of the case's protocol: through the start-up dialog, which
  // offers every variant but Kestova; a Kestova configuration starts from an empty file.
  void NewConfiguration() {
    const ReceivedNamesCase& c = GetParam();
    MessageScript::Current().Expect(QStringLiteral("Do you want to save the old file?"), mrNo);
    if (c.row.Protocol == LoopProtocols::Kestova.Protocol && c.row.Variant == LoopProtocols::Kestova.Variant)
      Open(WriteConfiguration(QStringLiteral("new.lyf"), false));
    else
      New(QString::fromLatin1(c.row.Name));
  }
};

TEST_P(ReceivedDeviceNames, TheLoopEditorNamesEveryDeviceAsTheCatalogueRowItComesBackAs) {
  const ReceivedNamesCase& c = GetParam();
  panel.Protocol = c.row.Protocol;
  panel.Variant = c.row.Variant;
  panel.SetSoftware(c.software);
  TTable& catalogue = WorkingTables->tblSupportedDevices;
  TellPanelDeviceFamilies(panel, catalogue, c.catalogueCode);
  const CatalogueNames names(catalogue);

  Open(WriteConfiguration(QStringLiteral("site.lyf"), true));
  ASSERT_NE(CurrentPanel, nullptr);
  ASSERT_EQ(CurrentPanel->Loops.Protocol, c.row.Protocol);
  ASSERT_EQ(CurrentPanel->Loops.Variant, c.row.Variant);
  const auto sent = ClonePanel(*CurrentPanel);
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  ASSERT_TRUE(LogLines().contains("30 Upload Complete."));

  NewConfiguration();
  ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(1)->DBRef, 0u) << "not a new configuration";
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  // An Apollo sensor's base sounder has a level and mode that no record holds.
  if (c.row.Protocol == LoopProtocols::Apollo.Protocol)
    MessageScript::Current().ExpectContaining(QStringLiteral("The panel does not hold the level and mode"));
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(LogLines().contains("60 Download Complete."));

  const TDBRefRange offered = GetDBRefRange(c.row.Protocol, c.row.Variant);
  auto check = [&](QAction* show, const TLoop& before, const TLoop& after) {
    show->trigger();
    QTableView* grid = window->LoopEditor().grdDevices;
    int devices = 0;
    for (int a = 1; a <= before.Slots.Count(); ++a) {
      const QString shown = GridText(grid, a - 1, QStringLiteral("Device Type"));
      EXPECT_NE(shown.toStdString(), "<unknown device>") << "address " << a;
      const quint32 was = before.Item(a)->DBRef;
      if (was == 0 || was == TDevice::EXPANDED_SLOT) continue;
      ++devices;
      const QString expected = kReceivedAs.value(names.partNo.value(was));
      ASSERT_FALSE(expected.isEmpty()) << names.partNo.value(was).toStdString();
      EXPECT_EQ(after.Item(a)->DBRef, names.byPartNo.value(expected)) << "address " << a;
      EXPECT_EQ(shown.toStdString(), names.byDBRef.value(names.byPartNo.value(expected)).toStdString())
          << "address " << a;
      if (&before != &sent->PeripheralLoop) {
        EXPECT_TRUE(offered.Contains(after.Item(a)->DBRef)) << "address " << a;
      }
    }
    EXPECT_GE(devices, 4);
  };
  check(window->LoopItems[0], *sent->Loops.Item(1), *CurrentPanel->Loops.Item(1));
  check(window->PeripheralLoop1, sent->PeripheralLoop, CurrentPanel->PeripheralLoop);
}

// One panel software per protocol, each at a number that changes how devices travel
// (every software of every protocol is in the transfer session's test of the same table).
INSTANTIATE_TEST_SUITE_P(
    Protocols, ReceivedDeviceNames,
    ::testing::Values(ReceivedNamesCase{"Apollo826", LoopProtocols::Apollo, 0, 826},
                      ReceivedNamesCase{"Hochiki824", LoopProtocols::Hochiki, 2, 824},
                      ReceivedNamesCase{"Nittan818", LoopProtocols::Nittan, 3, 818},
                      ReceivedNamesCase{"Maltrex817", LoopProtocols::Maltrex, 5, 817},
                      ReceivedNamesCase{"Tovan790", LoopProtocols::Tovan, 6, 790},
                      ReceivedNamesCase{"Kestova834", LoopProtocols::Kestova, 5, 834},
                      ReceivedNamesCase{"Brennic777", LoopProtocols::Brennic, 8, 777}),
    [](const auto& info) { return std::string(info.param.name); });

// A Kestova file saved by an earlier build holds the references that build gave the
// devices it received: protocol code 1, which the catalogue does not hold. Opening the
// file shows what it holds, "<unknown device>" for each; receiving the same panel into
// it gives every device the catalogued type it comes back as, and the file saved then
// opens again with those types.
TEST_F(PanelCommands, AReceiveTypesTheDevicesAnEarlierKestovaFileLeftUnknown) {
  TTable& catalogue = WorkingTables->tblSupportedDevices;
  const CatalogueNames names(catalogue);
  const TLpProtocolDetails& kestova = LoopProtocols::Kestova;
  // Kestova's types are catalogued in Maltrex's range; four peripheral modules with points
  // beside them.
  const QList<RichConfiguration::CatalogueType> types = RichConfiguration::CatalogueTypes(catalogue, 5);
  QList<RichConfiguration::CatalogueType> modules;
  for (const RichConfiguration::CatalogueType& m : RichConfiguration::CatalogueTypes(catalogue, 15))
    if (m.Inputs + m.Outputs > 0 && modules.size() < 4) modules << m;
  ASSERT_EQ(types.size(), 10);
  ASSERT_EQ(modules.size(), 4);
  auto open = [&](const QString& path) {
    if (!NoConfigLoaded) MessageScript::Current().Expect(QStringLiteral("Do you want to save the old file?"), mrNo);
    MessageScript::Current().ExpectFileDialog(path);
    window->OpenFile->trigger();
    ASSERT_EQ(CurrentFileName, path);
  };
  auto line = [](int loopNo, int address, const QString& type) {
    return QStringLiteral("loop %1 address %2: %3").arg(loopNo).arg(address).arg(type);
  };
  // The device type each device of loop 1 and of the peripheral loop (0) shows, a line each.
  auto shownTypes = [&] {
    QStringList shown;
    for (const auto& [show, loopNo] : {std::pair{window->LoopItems[0], 1}, {window->PeripheralLoop1, 0}}) {
      show->trigger();
      const TLoop& loop = loopNo ? *CurrentPanel->Loops.Item(1) : CurrentPanel->PeripheralLoop;
      for (int a = 1; a <= loop.Slots.Count(); ++a)
        if (loop.Item(a)->DBRef != 0 && loop.Item(a)->DBRef != TDevice::EXPANDED_SLOT)
          shown << line(loopNo, a, GridText(window->LoopEditor().grdDevices, a - 1, QStringLiteral("Device Type")));
    }
    return shown.join('\n').toStdString();
  };

  // The panel holds the site's devices, sent from a configuration of their catalogued types.
  panel.Protocol = kestova.Protocol;
  panel.Variant = kestova.Variant;
  panel.SetSoftware(834);
  TellPanelDeviceFamilies(panel, catalogue, 5);
  TLYPanel site(PanelTypes::OneLoop, kestova);
  RichConfiguration::PlaceCatalogue(*site.Loops.Item(1), types, 1, 1, kestova.MaxAddress);
  RichConfiguration::PlaceCatalogue(site.PeripheralLoop, modules, 1, 2, LoopProtocols::Peripheral.MaxAddress);
  open(WriteConfigurationFile(folder.File("site.lyf"), site, kestova));
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  ASSERT_TRUE(LogLines().contains("30 Upload Complete."));

  // What the earlier build saved after receiving them: protocol code 1, the family the
  // panel reports, no specification.
  QStringList expected;
  TLoop& earlierLoop = *site.Loops.Item(1);
  for (int a = 1; a <= earlierLoop.Slots.Count(); ++a) {
    TAddressSlot& slot = *earlierLoop.Item(a);
    if (slot.DBRef == 0 || slot.DBRef == TDevice::EXPANDED_SLOT) continue;
    expected << line(1, a, names.byDBRef.value(names.byPartNo.value(kReceivedAs.value(names.partNo.value(slot.DBRef)))));
    slot.DBRef = PackDBRef(1, GetDBRefFamily(slot.DBRef), 0, slot.RawType, slot.BaseType);
    ASSERT_FALSE(names.byDBRef.contains(slot.DBRef)) << "address " << a;
  }
  for (int a = 1; a <= site.PeripheralLoop.Slots.Count(); ++a)
    if (const quint32 dbref = site.PeripheralLoop.Item(a)->DBRef; dbref != 0 && dbref != TDevice::EXPANDED_SLOT)
      expected << line(0, a, names.byDBRef.value(dbref));
  for (const QString& l : expected) ASSERT_FALSE(l.endsWith(": ")) << l.toStdString();
  const QString earlier = WriteConfigurationFile(folder.File("earlier.lyf"), site, kestova);

  // Opened, it shows what it holds: 10 of its 14 devices are unknown.
  open(earlier);
  const QStringList opened = QString::fromStdString(shownTypes()).split('\n');
  ASSERT_EQ(opened.size(), 14);
  EXPECT_EQ(opened.filter(QStringLiteral(": <unknown device>")).size(), 10) << opened.join('\n').toStdString();

  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(LogLines().contains("60 Download Complete."));
  EXPECT_EQ(shownTypes(), expected.join('\n').toStdString());

  // Saved and opened again, the file keeps the types.
  window->SaveFile->trigger();
  open(earlier);
  EXPECT_EQ(shownTypes(), expected.join('\n').toStdString());
}

// A panel may report a device in a way that builds a device-type reference the catalogue
// does not hold; the device is then the catalogued type of the same base and raw type.
struct UncataloguedCase {
  const char* name;
  const char* manufacturer;
  uint32_t catalogueCode;
  int software;
  const char* sent;          // part number placed and sent
  bool baseSounder;          // fitted on the device sent
  std::optional<quint8> familyBits;  // what the panel reports instead of the device's family
  quint32 reported;          // the reference the panel's report builds
  const char* received;      // part number it comes back as
};
void PrintTo(const UncataloguedCase& c, std::ostream* os) { *os << c.name; }

class UncataloguedReport : public PanelCommands, public ::testing::WithParamInterface<UncataloguedCase> {};

TEST_P(UncataloguedReport, TheDeviceComesBackAsTheCatalogueRowOfItsBaseAndRawType) {
  const UncataloguedCase& c = GetParam();
  constexpr int kAddress = 5;
  New(QString::fromLatin1(c.manufacturer));
  TTable& catalogue = WorkingTables->tblSupportedDevices;
  const CatalogueNames names(catalogue);
  ASSERT_FALSE(names.byDBRef.contains(c.reported)) << "the report names a catalogued type";
  panel.Protocol = CurrentPanel->Loops.Protocol;
  panel.Variant = CurrentPanel->Loops.Variant;
  panel.SetSoftware(c.software);
  TellPanelDeviceFamilies(panel, catalogue, c.catalogueCode);
  if (c.familyBits) panel.FamilyBits[{1, kAddress}] = *c.familyBits;

  QList<RichConfiguration::CatalogueType> type;
  for (const RichConfiguration::CatalogueType& t : RichConfiguration::CatalogueTypes(catalogue, c.catalogueCode))
    if (t.DBRef == names.byPartNo.value(c.sent)) type << t;
  ASSERT_EQ(type.size(), 1);
  TLoop& loop = *CurrentPanel->Loops.Item(1);
  RichConfiguration::PlaceCatalogue(loop, type, kAddress, 1, loop.Slots.Count());
  loop.Item(kAddress)->BaseSounder = c.baseSounder;
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  ASSERT_TRUE(LogLines().contains("30 Upload Complete."));

  // Read as the panel reports it, without the catalogue, the device is the reference the
  // report builds.
  {
    TLoop scratch(TLpProtocolDetails{loop.Protocol, loop.Variant, quint8(loop.Slots.Count()), "scratch"});
    TExpandedState expanded;
    TPointReadContext bare;
    bare.SoftwareNumber = quint32(c.software);
    const auto record = TPointRecord::Decode(panel.ReadPoint(1, kAddress));
    ASSERT_TRUE(record);
    ReadPointRecord(scratch, *record, expanded, bare);
    ASSERT_EQ(scratch.Item(kAddress)->DBRef, c.reported) << std::hex << scratch.Item(kAddress)->DBRef;
  }

  MessageScript::Current().Expect(QStringLiteral("Do you want to save the old file?"), mrNo);
  New(QString::fromLatin1(c.manufacturer));
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(LogLines().contains("60 Download Complete."));
  const quint32 expected = names.byPartNo.value(c.received);
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(kAddress)->DBRef, expected)
      << std::hex << CurrentPanel->Loops.Item(1)->Item(kAddress)->DBRef;
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(kAddress)->BaseType, GetDBRefField(expected, DBRefField::BaseType));
  window->LoopItems[0]->trigger();
  EXPECT_EQ(GridText(window->LoopEditor().grdDevices, kAddress - 1, QStringLiteral("Device Type")),
            names.byDBRef.value(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, UncataloguedReport,
    ::testing::Values(
        // From software 826 an Apollo sounder base with its base sounder fitted and no
        // family bit: specification 1.
        UncataloguedCase{"ApolloSounderBaseWithItsBaseSounder", "Apollo", 0, 826, "OS-A098", true, std::nullopt,
                         0x00008041, "OS-A098"},
        // Neither of bits 5 and 6: family 0.
        UncataloguedCase{"ApolloOpticalWithoutFamilyBits", "Apollo", 0, 834, "OS-A100", false, quint8(0),
                         0x00018280, "OS-A100"},
        // Below 818 (outside 778 to 800) a protocol-5 I/O unit is reported as base type 3
        // and read as a relay.
        UncataloguedCase{"MaltrexIoUnitBelow818", "Maltrex", 5, 817, "OS-M140", false, std::nullopt, 0x14025500,
                         "OS-M140"},
        UncataloguedCase{"BrennicIoUnitBelow778", "Brennic", 8, 777, "OS-B140", false, std::nullopt, 0x20026400,
                         "OS-B140"}),
    [](const auto& info) { return std::string(info.param.name); });

// A received configuration holding values the editors cannot show as they are (sent
// there first from such a model) is left as received by a look through every editor.
TEST_F(PanelCommands, ReceivedOddValuesSurviveALookThroughEveryEditor) {
  New();
  OutOfRange::Plant(*CurrentPanel, LoopProtocols::Apollo.Protocol, 1);
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  // Made consistent before they are sent, which the end of the send names.
  MessageScript::Current().Expect(
      "Before the send, these settings of the configuration were changed to values the panel accepts, and were "
      "sent so:\n\nloop 1, address 5: zone 40000 became zone 200\nloop 1, address 6, output 1: level 0 became 4\n");
  Trigger(window->SendToPanel);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);
  const TOutputPoint& received = *CurrentPanel->Loops.Item(1)->Item(5)->OutputPoints.Item(1);
  ASSERT_EQ(received.Level, 9) << "the panel holds the odd values";
  ASSERT_EQ(received.PrimaryEvent, 40002);

  const QString asReceived = folder.File("received.lyf");
  ASSERT_TRUE(SaveConfigFile(asReceived));
  OutOfRange::VisitEveryEditor(*window, 1);
  const QString afterLook = folder.File("looked.lyf");
  ASSERT_TRUE(SaveConfigFile(afterLook));
  QFile a(asReceived), b(afterLook);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll().toHex(' '), a.readAll().toHex(' '));
}

// Receive refills the editor that was open from the received configuration.
struct ReceiveCase {
  const char* name;
  std::function<void(TfrmMain&)> openEditor;
  std::function<void(TfrmMain&)> check;
};
void PrintTo(const ReceiveCase& c, std::ostream* os) { *os << c.name; }

class ReceiveIntoEditor : public PanelCommands, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveIntoEditor, TheOpenEditorShowsThePanelsConfiguration) {
  New();
  window->GeneralEditor().edtName->setText("Ours");
  panel.Name = QByteArray("Riverside").leftJustified(20, ' ');
  panel.Service = QByteArray("01632 960").leftJustified(20, ' ');
  panel.ZoneTexts[3] = QByteArray("Stairwell").leftJustified(20, ' ');
  GetParam().openEditor(*window);
  const uint8_t editor = EditorState;
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);

  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Riverside");
  EXPECT_EQ(*CurrentPanel->Zones.Item(3), "Stairwell");
  EXPECT_EQ(EditorState, editor);
  GetParam().check(*window);
  EXPECT_FALSE(Comms->Port->IsOpen());
  EXPECT_TRUE(LogLines().contains("0 Ended local connection"));
}

bool GridShows(const TTableModel& model, const QString& text) {
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c)
      if (model.data(model.index(r, c)).toString() == text) return true;
  return false;
}

INSTANTIATE_TEST_SUITE_P(
    Editors, ReceiveIntoEditor,
    ::testing::Values(
        ReceiveCase{"GeneralOptions", [](TfrmMain&) {},
                    [](TfrmMain& w) {
                      EXPECT_FALSE(w.GeneralEditor().isHidden());
                      EXPECT_EQ(w.GeneralEditor().edtName->text(), "Riverside");
                      EXPECT_EQ(w.GeneralEditor().edtServiceNo->text(), "01632 960");
                    }},
        ReceiveCase{"ZoneText", [](TfrmMain& w) { w.ZoneText1->trigger(); },
                    [](TfrmMain& w) {
                      EXPECT_FALSE(w.ZoneTextEditor().isHidden());
                      EXPECT_TRUE(GridShows(w.DataSource(EditorNumbers::ZoneText), "Stairwell"));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The same window, with its port on the simulated modem and a second panel behind it.
class RemotePanelCommands : public PanelCommands {
 protected:
  void SetUp() override {
    AttachModem();
    if (HasFatalFailure()) return;
    // What the connection chooser leaves behind after a remote choice.
    ASSERT_TRUE(Comms->RemoteConnect("Head Office", "0123456"));
    window->ShowRemoteConnection("Head Office");
  }
  void AttachModem() {
    PanelCommands::SetUp();
    if (HasFatalFailure()) return;
    quietLine.reset();  // the line is the modem's, to the far panel
    far.Protocol = panel.Protocol;
    far.Variant = panel.Variant;
    far.Loops = panel.Loops;
    AttachSimModem(modem, far);
    window->tmrRemoteWatch->setInterval(20);
    New();
  }
  SimulatedConfigPanel far;
  SimModem modem;
};

struct DisconnectCase {
  const char* name;
  int answer;
  bool lineKept;
};
void PrintTo(const DisconnectCase& c, std::ostream* os) { *os << c.name; }

class ReceiveRemotely : public RemotePanelCommands, public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(ReceiveRemotely, UsesTheLineThenAsksToDisconnect) {
  const DisconnectCase& c = GetParam();
  far.Name = QByteArray("Far Site").leftJustified(20, ' ');
  MessageScript::Current().Expect(kOverwritePC, mrYes).ExpectExactly(kDisconnect, MsgType::Confirmation, mbYesNo, c.answer);
  Trigger(window->ReceiveFromPanel);

  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Far Site");
  EXPECT_EQ(window->GeneralEditor().edtName->text(), "Far Site");
  EXPECT_EQ(Comms->IsModemConnected(), c.lineKept);
  EXPECT_EQ(window->tmrRemoteWatch->isActive(), c.lineKept);
  EXPECT_EQ(window->StatusText(), c.lineKept ? "Connected remotely to Head Office" : "");
  const QStringList log = LogLines();
  EXPECT_FALSE(log.contains("1 Local connection started")) << log.join(" | ").toStdString();
  EXPECT_EQ(log.contains("0 Ended remote connection"), !c.lineKept) << log.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, ReceiveRemotely,
                         ::testing::Values(DisconnectCase{"Yes", mrYes, false}, DisconnectCase{"No", mrNo, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With an activity log that cannot be written, a remote receive goes through and the
// line is ended as asked; the transfer's end and the hang-up each say that their activity
// was not logged.
TEST_F(RemotePanelCommands, ARemoteReceiveThatCannotBeLoggedCompletesAndEachEndSaysSo) {
  TReadOnlyActivityLog readOnly(WorkingTables->tblTracker);
  far.Name = QByteArray("Far Site").leftJustified(20, ' ');
  const QString notLogged = QStringLiteral("This activity was not logged:\n");
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .ExpectContaining(notLogged)
      .ExpectExactly(kDisconnect, MsgType::Confirmation, mbYesNo, mrYes)
      .ExpectContaining(notLogged);
  Trigger(window->ReceiveFromPanel);
  MessageScript::Current().VerifyAllShown();
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Far Site");
  EXPECT_FALSE(Comms->IsModemConnected());
  EXPECT_EQ(window->StatusText(), "");
  // Only what came before the log became read-only: the dial of the fixture.
  EXPECT_EQ(LogLines(), QStringList{"2 Connected to Head Office on 0123456"});
}

TEST_F(RemotePanelCommands, KeptLineThatDropsIsReportedByTheWatch) {
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kDisconnect, mrNo);
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(window->tmrRemoteWatch->isActive());

  MessageScript::Current().Expect(QString::fromLatin1(kRemoteConnectionLost), mrNo);
  modem.DropLine();
  const QString lost = QString::fromLatin1(kRemoteConnectionLost);
  ASSERT_TRUE(WaitFor([&] { return MessageScript::Current().Count(lost) == 1; }, 2000));
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_FALSE(window->tmrRemoteWatch->isActive());
  EXPECT_FALSE(LogLines().contains("0 Ended remote connection"));
}

TEST_F(RemotePanelCommands, SendEndsTheRemoteLineFirstAndUsesTheLocalPort) {
  bool modemUpAtShow = true;
  QString statusAtShow = "?";
  Trigger(window->SendToPanel, [&] {
    modemUpAtShow = Comms->IsModemConnected();
    statusAtShow = window->StatusText();
    frmTransfer->butAbort->click();
  });
  EXPECT_FALSE(modemUpAtShow);
  EXPECT_EQ(statusAtShow, "");
  EXPECT_FALSE(modem.Carrier());
  EXPECT_FALSE(window->tmrRemoteWatch->isActive());
  const QStringList log = LogLines();
  EXPECT_FALSE(log.contains("0 Ended remote connection")) << log.join(" | ").toStdString();
  EXPECT_FALSE(log.contains("0 Ended remote connection.")) << log.join(" | ").toStdString();
}

// The connection chooser in front of the operation: the contact's number is dialled and
// its panel address is the destination of every request until the line ends.
class DialledPanelCommands : public RemotePanelCommands {
 protected:
  void SetUp() override {
    AttachModem();
    if (HasFatalFailure()) return;
    TTable& contacts = WorkingTables->tblContactDetails;
    for (auto [site, number, address] : {std::tuple{"Depot", "0777", 3}, std::tuple{"Head Office", "0123456", 7}}) {
      contacts.Append();
      contacts.FieldByName("SiteName").SetAsString(site);
      contacts.FieldByName("ContactName").SetAsString("J. Smith");
      contacts.FieldByName("Telephone").SetAsString("01632 960000");
      contacts.FieldByName("Connection").SetAsString(number);
      contacts.FieldByName("NetAddress").SetAsInteger(address);
      contacts.Post();
    }
    far.SetAddress(7);
    Comms->NetAddress = 1;
  }
  // Every request the panel got went to this address.
  static bool AllTo(const SimulatedPanel& p, quint8 address) {
    for (const auto& f : p.Received())
      if (f.to != address) return false;
    return !p.Received().isEmpty();
  }
};

class ReceiveThroughChooser : public DialledPanelCommands,
                              public ::testing::WithParamInterface<DisconnectCase> {};

TEST_P(ReceiveThroughChooser, DialsTheContactAndAddressesItsPanel) {
  const DisconnectCase& c = GetParam();
  far.Name = QByteArray("Far Site").leftJustified(20, ' ');
  QString statusDuring;
  connectionChoice = 1;
  MessageScript::Current().Expect(kOverwritePC, mrYes).ExpectExactly(kDisconnect, MsgType::Confirmation, mbYesNo, c.answer);
  Trigger(window->ReceiveFromPanel, [&] { statusDuring = window->StatusText(); });

  EXPECT_TRUE(modem.commands.contains("ATDT0123456")) << modem.commands.join(" | ").toStdString();
  EXPECT_EQ(statusDuring, "Connected remotely to Head Office");
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Far Site");
  EXPECT_TRUE(AllTo(far, 7));
  EXPECT_EQ(panel.ReceivedCount(), 0);
  EXPECT_EQ(Comms->IsModemConnected(), c.lineKept);
  EXPECT_EQ(window->tmrRemoteWatch->isActive(), c.lineKept);
  EXPECT_EQ(window->StatusText(), c.lineKept ? "Connected remotely to Head Office" : "");
  // The contact's address holds while the line does; the local one comes back after.
  EXPECT_EQ(Comms->NetAddress, c.lineKept ? 7 : 1);
  EXPECT_EQ(LogLines().contains("0 Ended remote connection"), !c.lineKept);
}

INSTANTIATE_TEST_SUITE_P(Answers, ReceiveThroughChooser,
                         ::testing::Values(DisconnectCase{"Yes", mrYes, false}, DisconnectCase{"No", mrNo, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialledPanelCommands, SendAfterAKeptLineHangsUpAndReachesTheLocalPanel) {
  connectionChoice = 1;
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kDisconnect, mrNo);
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(Comms->IsModemConnected());
  ASSERT_EQ(Comms->NetAddress, 7);

  // The send hangs up before its dialog opens the port, and addresses the local panel.
  int addressAtShow = -1;
  bool carrierAtShow = true;
  Trigger(window->SendToPanel, [&] {
    addressAtShow = Comms->NetAddress;
    carrierAtShow = modem.Carrier();
    frmTransfer->butAbort->click();
  });
  EXPECT_EQ(addressAtShow, 1);
  EXPECT_FALSE(carrierAtShow);
  EXPECT_EQ(window->StatusText(), "");

  // The local panel on the port now gets every request at its own address.
  Comms->Port->SetDeviceName(panel.DeviceName());
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  EXPECT_TRUE(AllTo(panel, 1));
  EXPECT_TRUE(LogLines().contains("30 Upload Complete."));
}

TEST_F(DialledPanelCommands, LostLineNotRedialledGivesBackTheLocalAddress) {
  connectionChoice = 1;
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kDisconnect, mrNo);
  Trigger(window->ReceiveFromPanel);
  ASSERT_TRUE(window->tmrRemoteWatch->isActive());
  const QString lost = QString::fromLatin1(kRemoteConnectionLost);
  MessageScript::Current().Expect(lost, mrNo);
  modem.DropLine();
  ASSERT_TRUE(WaitFor([&] { return MessageScript::Current().Count(lost) == 1; }, 2000));
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_EQ(Comms->NetAddress, 1);
}

// A line let go at the lost-line question has ended: the next command asks for a
// connection again, dials afresh and addresses the contact's panel, never the local
// address over the dead line.
TEST_F(DialledPanelCommands, TheCommandAfterALostLineLetGoAsksForAConnectionAgain) {
  connectionChoice = 1;
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kDisconnect, mrNo);
  Trigger(window->ReceiveFromPanel);
  ASSERT_EQ(choosersShown, 1);
  const QString lost = QString::fromLatin1(kRemoteConnectionLost);
  MessageScript::Current().Expect(lost, mrNo);
  modem.DropLine();
  ASSERT_TRUE(WaitFor([&] { return MessageScript::Current().Count(lost) == 1; }, 2000));
  EXPECT_FALSE(Comms->IsModemConnected());
  EXPECT_FALSE(Comms->Port->IsOpen());
  EXPECT_EQ(Comms->NetAddress, 1);
  // Nothing was hung up (the carrier had gone) and nothing logged.
  EXPECT_EQ(modem.CountCommands("ATH"), 0);
  EXPECT_FALSE(LogLines().contains("0 Ended remote connection"));

  far.ClearRecords();
  far.Name = QByteArray("Far Again").leftJustified(20, ' ');
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kDisconnect, mrYes);
  Trigger(window->ReceiveFromPanel);
  EXPECT_EQ(choosersShown, 2);
  EXPECT_EQ(modem.CountCommands("ATDT0123456"), 2) << modem.commands.join(" | ").toStdString();
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Far Again");
  EXPECT_TRUE(AllTo(far, 7));
  EXPECT_EQ(MessageScript::Current().Count(lost), 1);
  EXPECT_EQ(Comms->NetAddress, 1);
}

TEST_F(DialledPanelCommands, AnAddressSetWhileTheLineWasUpStaysAfterIt) {
  connectionChoice = 1;
  MessageScript::Current().Expect(kOverwritePC, mrYes).Expect(kDisconnect, mrNo);
  Trigger(window->ReceiveFromPanel);
  ASSERT_EQ(Comms->NetAddress, 7);
  Comms->NetAddress = 42;  // as the setup or an opened configuration sets it
  int addressAtShow = -1;
  Trigger(window->SendToPanel, [&] {
    addressAtShow = Comms->NetAddress;
    frmTransfer->butAbort->click();
  });
  EXPECT_EQ(addressAtShow, 42);
}

TEST_F(DialledPanelCommands, LocalChoiceKeepsAddressAndStatusAndCancelEndsTheCommand) {
  Comms->Port->SetDeviceName(panel.DeviceName());
  connectionChoice = kCancel;
  Trigger(window->ReceiveFromPanel);
  EXPECT_EQ(panel.ReceivedCount(), 0);
  EXPECT_TRUE(modem.commands.isEmpty());

  connectionChoice = kLocal;
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);
  EXPECT_TRUE(modem.commands.isEmpty());
  EXPECT_TRUE(AllTo(panel, 1));
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_TRUE(LogLines().contains("0 Ended local connection"));
}

TEST_F(PanelCommands, CommsSetupUpdatesTheAddressLabelOfTheGeneralEditorOnly) {
  // The setup offers the panel's line as COM4.
  QFile ini(folder.File("ostle6.ini"));
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write(("\nCOM4=" + panel.DeviceName() + "\n").toLatin1());
  ini.close();
  New();
  auto setAddress = [this](int address) {
    auto* robot = new QTimer(window);
    QObject::connect(robot, &QTimer::timeout, robot, [robot, address] {
      auto* setup = qobject_cast<TfrmCommsSetup*>(QApplication::activeModalWidget());
      if (!setup) return;
      robot->deleteLater();
      robot->stop();
      setup->cbxComPort->setCurrentIndex(setup->cbxComPort->findText("COM4"));
      setup->spnNetAddr->setValue(address);
      setup->butOK->click();
    });
    robot->start(2);
    window->CommsSetup->trigger();
  };
  setAddress(42);
  EXPECT_EQ(Comms->NetAddress, 42);
  EXPECT_EQ(window->GeneralEditor().lblNetAddr->text(), "42");
  window->ZoneText1->trigger();
  setAddress(17);
  EXPECT_EQ(window->GeneralEditor().lblNetAddr->text(), "42");
}

TEST_F(PanelCommands, RetrievePanelTextFillsTheOpenEditorFromThePanel) {
  New();
  window->ZoneText1->trigger();
  panel.ZoneTexts[4] = QByteArray("Boiler Room").leftJustified(20, ' ');
  RunWizard(window->actCaptureText);
  EXPECT_EQ(*CurrentPanel->Zones.Item(4), "Boiler Room");
  EXPECT_EQ(EditorState, 2);
  EXPECT_TRUE(GridShows(window->DataSource(EditorNumbers::ZoneText), "Boiler Room"));
  EXPECT_FALSE(Comms->Port->IsOpen());
}

TEST_F(RemotePanelCommands, GivingUpOnASilentPanelDuringTextRetrievalHangsUpWithoutAQuestion) {
  far.SetFailure(SimulatedPanel::Failure::Silent);
  Comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  RunWizard(window->actCaptureText);
  EXPECT_FALSE(Comms->IsModemConnected());
  EXPECT_FALSE(modem.Carrier());
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_FALSE(window->tmrRemoteWatch->isActive());
  EXPECT_EQ(MessageScript::Current().Count(kDisconnect), 0);
}

// Each editor's edit reaches the panel: edited through the cell's control, switched
// away from, sent to the simulated panel, then read back from it over a model that
// had lost the edit.
class EditorEditToPanel : public PanelCommands, public ::testing::WithParamInterface<EditorEdit> {};

TEST_P(EditorEditToPanel, TheSentEditIsInThePanel) {
  const EditorEdit& e = GetParam();
  New();
  e.open(*window);
  e.edit(*window);
  window->GeneralOptions1->trigger();
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Trigger(window->SendToPanel);
  ASSERT_TRUE(LogLines().contains("30 Upload Complete.")) << LogLines().join(" | ").toStdString();

  e.forget(*CurrentPanel);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Trigger(window->ReceiveFromPanel);
  e.check(*CurrentPanel);
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorEditToPanel, ::testing::ValuesIn(EditorEdits()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
