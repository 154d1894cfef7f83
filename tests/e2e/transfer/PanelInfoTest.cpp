// The dialog's searching and ready states: what the panel's information shows, the
// counts in use, the old-software warning and the name and service read.
#include "TransferFixture.h"

namespace {

const QString kOldSoftware = QString::fromLatin1(TransferTexts::OldSoftware);

struct InfoCase {
  const char* name;
  QByteArray version;
  quint8 loops, zones, protocol, variant;
  bool warning;
  bool readsName;
  const char* protocolName;
  int loopsInUse, zonesInUse;  // against a 5-loop model of 200 zones
};
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class PanelInformation : public TransferTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(PanelInformation, ShownAndCounted) {
  const InfoCase& c = GetParam();
  NewPanel(PanelTypes::FiveLoop, LoopProtocols::Apollo);
  panel.Version = c.version;
  panel.Loops = c.loops;
  panel.Zones = c.zones;
  panel.Protocol = c.protocol;
  panel.Variant = c.variant;
  panel.Name = "North Block";
  panel.Service = "999";
  if (c.warning) MessageScript::Current().Expect(kOldSoftware, mrOk);
  robot.pressTransfer = false;  // look, then abort
  QStringList shown;
  bool infoVisible = false;
  QObject::connect(transfer.get(), &QDialog::finished, [&] {
    shown = {transfer->lblSoftVersion->text(), transfer->lblProtocol->text(), transfer->lblLoopsInUse->text(),
             transfer->lblMaxZones->text(), transfer->lblName->text(), transfer->lblService->text()};
    infoVisible = !transfer->lblInformation->isHidden() && transfer->lblCentre->isHidden();
  });
  EXPECT_EQ(Upload(), false);
  EXPECT_TRUE(infoVisible);
  EXPECT_EQ(shown, QStringList({QString::fromLatin1(c.version), c.protocolName, QString::number(c.loops),
                                QString::number(c.zones), c.readsName ? "North Block" : "Not Available",
                                c.readsName ? "999" : "Not Available"}));
  EXPECT_EQ(transfer->Session()->LoopsInUse, c.loopsInUse);
  EXPECT_EQ(transfer->Session()->ZonesInUse, c.zonesInUse);
  EXPECT_EQ(panel.ReceivedCount(0x66), c.readsName ? 1 : 0);
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_TRUE(LogLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelInformation,
    ::testing::Values(InfoCase{"Software759Warns", "759 A", 5, 200, 0, 0, true, false, "Apollo", 5, 200},
                      InfoCase{"Software760", "760 A", 5, 200, 0, 0, false, false, "Apollo", 5, 200},
                      InfoCase{"NoNumberWarnsAndSkipsName", "V8.1A", 5, 200, 0, 0, true, false, "Apollo", 5, 200},
                      InfoCase{"Software813", "813 A", 2, 200, 5, 2, false, false, "Maltrex", 2, 200},
                      InfoCase{"Software814ReadsName", "814 A", 5, 100, 5, 3, false, true, "Brennic", 5, 100},
                      InfoCase{"UnknownProtocol", "834 A", 1, 250, 1, 0, false, true, "Unknown", 1, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// Too short an information reply is ignored: the dialog keeps searching and sends nothing
// more; Abort closes it and the port.
TEST_F(TransferTest, ShortInformationReplyKeepsSearching) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetHandler(0x2C, [](const SimulatedPanel::Frame&) { return std::optional<QByteArray>(QByteArray(16, '1')); });
  QTimer::singleShot(300, [this] { transfer->butAbort->click(); });
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C"}));
  EXPECT_EQ(transfer->lblCentre->text(), "Searching for Panel...");
  EXPECT_FALSE(transfer->butTransfer->isEnabled());
  EXPECT_FALSE(comms->Port->IsOpen());
}

// The port cannot be opened: a clear message, and the dialog ends.
TEST_F(TransferTest, PortThatCannotBeOpened) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  comms->Port->SetDeviceName(folder.File("no-such-port"));
  MessageScript::Current().ExpectContaining("The port could not be opened.", mrOk);
  EXPECT_EQ(Download(), QDialog::Accepted);
  EXPECT_EQ(panel.ReceivedCount(), 0);
}

}  // namespace
