// "Confirmed Fire" chosen with the keys in the loop editor for every sensor type the
// loop editor lists for a protocol stays the engineer's choice: in the saved file, in
// the panel's point records after a send, in the configuration after the send, and
// after a receive into a configuration without the sensors and into the file. A send
// declined at its first question leaves the configuration and the file as they were.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <memory>

#include "ConfigFile.h"
#include "ConfigurationFile.h"
#include "DeviceCapabilities.h"
#include "DeviceCatalogue.h"
#include "DeviceInsert.h"
#include "DeviceRules.h"
#include "GridCells.h"
#include "InputActions.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "PanelCommandsFixture.h"
#include "PanelDeviceFamilies.h"
#include "Utilities.h"
#include "classTPanel.h"

// Named: the unity build puts the tests' files into one translation unit.
namespace sensor_action_choice {

const QString kSendQuestion = QString::fromLatin1(TransferTexts::OverwritePanel);
const QString kReceiveQuestion = QString::fromLatin1(TransferTexts::OverwritePC);
const QString kConfirmedFire = QStringLiteral("Confirmed Fire");

struct SensorCase {
  const char* name;
  const TLpProtocolDetails& row;
  uint32_t catalogueCode;  // the catalogue's protocol code of the loop's device types
  // A sensor with a base sounder comes back into a configuration without it with the
  // sounder's default settings, which the end of the receive names.
  bool toldDefaults;
};
void PrintTo(const SensorCase& c, std::ostream* os) { *os << c.name; }

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SensorActionChoice : public PanelCommands, public ::testing::WithParamInterface<SensorCase> {
 protected:
  // Every sensor type the loop editor lists for the loop, placed as its insert places
  // it from address 1 on; the addresses used.
  QList<int> PlaceEverySensorType(TLYPanel& p) {
    TLoop& loop = *p.Loops.Item(1);
    TDeviceTypeList list;
    list.Fill(WorkingTables->tblSupportedDevices, loop.Protocol, loop.Variant);
    QList<int> addresses;
    for (int e = 0; e < list.Count(); ++e) {
      if (list.At(e).IsSeparator()) continue;
      const TDeviceCapabilities& type = list.At(e).Capabilities;
      if (!IsSensorBaseType(quint8(GetDBRefField(type.DBRef, DBRefField::BaseType)))) continue;
      const int address = int(addresses.size()) + 1;
      TAddressSlot& slot = *loop.Item(address);
      PlaceDeviceType(slot, type, false);
      slot.Description = "Sensor " + AnsiString::number(address);
      addresses << address;
      sensorTypes << ToQString(type.DisplayText);
    }
    return addresses;
  }

  // The engineer's keys: F2 opens the Input Action cell of the address's row, Down
  // moves to the next choice, Enter takes it.
  void ChooseConfirmedFire(int address) {
    QTableView* grid = window->LoopEditor().grdDevices;
    const QModelIndex cell = grid->model()->index(address - 1, TfrmLoopEdit::colInputAction);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QApplication::processEvents();
    if (!grid->indexWidget(cell)) QTest::keyClick(grid, Qt::Key_F2);
    QApplication::processEvents();
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(cell));
    ASSERT_NE(combo, nullptr) << "address " << address << ": the cell opens no list";
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    ASSERT_EQ(items, (QStringList{QStringLiteral("Zone Fire"), kConfirmedFire})) << "address " << address;
    ASSERT_EQ(combo->currentText(), QStringLiteral("Zone Fire"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(GridText(grid, address - 1, QStringLiteral("Input Action")), kConfirmedFire) << "address " << address;
  }

  // The first input's action of every sensor, "<type>: <action>" a line each.
  QStringList ActionsIn(const TLYPanel& p) const {
    QStringList lines;
    for (int i = 0; i < addresses.size(); ++i) {
      const TAddressSlot& s = *p.Loops.Item(1)->Item(addresses[i]);
      lines << sensorTypes[i] + ": " +
                   (s.HasInputs() ? ToQString(InputActionText(s.InputPoints.Item(1)->Action)) : QStringLiteral("none"));
    }
    return lines;
  }
  QStringList ActionsInFile(const QString& path) const {
    const std::unique_ptr<TListDeviceCatalogue> catalogue = ReadDeviceCatalogue(WorkingTables->tblSupportedDevices);
    TReadFile file = ReadConfigBytes(FileBytes(path), catalogue.get(), 1);
    if (!file.Error.isEmpty()) return {file.Error};
    return ActionsIn(*file.Model.Panel);
  }
  // The action byte of input 1 in each sensor's point record as the panel holds it.
  QStringList ActionsInPanel() const {
    QStringList lines;
    for (int i = 0; i < addresses.size(); ++i) {
      const QByteArray record = panel.Points.value({1, addresses[i]});
      lines << sensorTypes[i] + ": " +
                   (record.size() > 8 ? ToQString(InputActionText(quint8(record.at(8)))) : QStringLiteral("none"));
    }
    return lines;
  }
  // The loop editor's Input Action column at the sensors.
  QStringList ActionsShown() const {
    window->LoopItems[0]->trigger();
    QTableView* grid = window->LoopEditor().grdDevices;
    QStringList lines;
    for (int i = 0; i < addresses.size(); ++i)
      lines << sensorTypes[i] + ": " + GridText(grid, addresses[i] - 1, QStringLiteral("Input Action"));
    return lines;
  }
  QStringList AllConfirmed() const {
    QStringList lines;
    for (const QString& type : sensorTypes) lines << type + ": " + kConfirmedFire;
    return lines;
  }

  // `told`: a note the end of the transfer shows, by a part of its text.
  void Transfer(QAction* action, const QString& question, const QString& told = {}) {
    MessageScript::Current().Expect(question, mrYes);
    if (!told.isEmpty()) MessageScript::Current().ExpectContaining(told, mrOk);
    Trigger(action);
  }

  // The engineer presses Transfer, answers No to the overwrite question and aborts.
  void DeclineSend() {
    MessageScript::Current().Expect(kSendQuestion, mrNo);
    bool pressed = false;
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      if (!frmTransfer->isVisible() || QApplication::activeModalWidget() != frmTransfer) return;
      if (!pressed && frmTransfer->butTransfer->isEnabled()) {
        pressed = true;
        QTimer::singleShot(0, frmTransfer->butTransfer, &QPushButton::click);
      } else if (pressed && MessageScript::Current().Count(kSendQuestion) > 0 && frmTransfer->butAbort->isEnabled()) {
        frmTransfer->butAbort->click();
      }
    });
    robot.start(2);
    TriggerTransfer(window->SendToPanel);
  }

  QList<int> addresses;
  QStringList sensorTypes;
};

TEST_P(SensorActionChoice, ConfirmedFireChosenWithTheKeysStaysEverywhere) {
  const SensorCase& c = GetParam();
  panel.Protocol = c.row.Protocol;
  panel.Variant = c.row.Variant;
  panel.Loops = 1;
  panel.SetSoftware(834);
  TellPanelDeviceFamilies(panel, WorkingTables->tblSupportedDevices, c.catalogueCode);

  // A file holding every sensor type as insert places it ("Zone Fire").
  TLYPanel placed(PanelTypes::OneLoop, c.row);
  // The panel's software, which a send stores in the configuration.
  placed.Settings.SoftwareVersion = {834, 'A'};
  addresses = PlaceEverySensorType(placed);
  ASSERT_FALSE(addresses.isEmpty()) << "the loop editor lists no sensor type";
  const QString path = folder.File("sensors.lyf");
  Open(WriteConfigurationFile(path, placed, c.row));
  if (HasFatalFailure()) return;

  window->LoopItems[0]->trigger();
  for (const int address : addresses) {
    ChooseConfirmedFire(address);
    if (HasFatalFailure()) return;
  }
  window->SaveFile->trigger();
  EXPECT_EQ(ActionsIn(*CurrentPanel), AllConfirmed());
  EXPECT_EQ(ActionsInFile(path), AllConfirmed());
  const QByteArray saved = FileBytes(path);

  // Declined at the overwrite question: nothing changes, in the configuration or the file.
  DeclineSend();
  EXPECT_TRUE(panel.Points.isEmpty()) << "nothing was sent";
  EXPECT_EQ(ActionsIn(*CurrentPanel), AllConfirmed());
  window->SaveFile->trigger();
  EXPECT_TRUE(FileBytes(path) == saved) << "the saved configuration changed";

  // Sent: the panel holds the choice, and the configuration keeps it without a word.
  Transfer(window->SendToPanel, kSendQuestion);
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Upload Complete");
  EXPECT_EQ(ActionsInPanel(), AllConfirmed());
  EXPECT_EQ(ActionsIn(*CurrentPanel), AllConfirmed());
  window->SaveFile->trigger();
  EXPECT_TRUE(FileBytes(path) == saved) << "the send changed the configuration";

  // Received into a configuration without the sensors.
  const QString empty = folder.File("empty.lyf");
  Open(WriteConfigurationFile(empty, TLYPanel(PanelTypes::OneLoop, c.row), c.row));
  Transfer(window->ReceiveFromPanel, kReceiveQuestion,
           c.toldDefaults ? QStringLiteral("The panel does not hold the ") : QString());
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(ActionsIn(*CurrentPanel), AllConfirmed());
  EXPECT_EQ(ActionsShown(), AllConfirmed());
  window->SaveFile->trigger();
  EXPECT_EQ(ActionsInFile(empty), AllConfirmed());

  // Received into the file it was sent from.
  Open(path);
  Transfer(window->ReceiveFromPanel, kReceiveQuestion);
  ASSERT_EQ(frmTransfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(ActionsIn(*CurrentPanel), AllConfirmed());
  EXPECT_EQ(ActionsShown(), AllConfirmed());
  window->SaveFile->trigger();
  EXPECT_EQ(ActionsInFile(path), AllConfirmed());
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, SensorActionChoice,
    ::testing::Values(SensorCase{"Apollo", LoopProtocols::Apollo, 0, true},
                      SensorCase{"Hochiki", LoopProtocols::Hochiki, 2, false},
                      SensorCase{"Nittan", LoopProtocols::Nittan, 3, false},
                      SensorCase{"Maltrex", LoopProtocols::Maltrex, 5, false},
                      SensorCase{"Tovan", LoopProtocols::Tovan, 6, false},
                      SensorCase{"Kestova", LoopProtocols::Kestova, 1, false},
                      SensorCase{"Brennic", LoopProtocols::Brennic, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace sensor_action_choice
