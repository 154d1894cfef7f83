// The dialog's searching and ready states: what the panel's information shows, the
// counts in use, the old-software warning and the name and service read.
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "ReplyClock.h"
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

// A reply too short to read, to the information request or (from software 814) to the
// name and service request, is no answer: the dialog asks again, and after the prompt
// period the engineer hears "Panel not responding." as of a silent panel. Abort ends the
// dialog without Transfer ever offered; nothing is logged and nothing changes.
struct ShortStartReplyCase {
  const char* name;
  bool toPC;
  quint8 command;    // the request answered short
  int length;        // the data it is answered with
  int infoRequests;  // information requests the panel sees
};
void PrintTo(const ShortStartReplyCase& c, std::ostream* os) { *os << c.name; }

class ShortStartReply : public TransferTest, public ::testing::WithParamInterface<ShortStartReplyCase> {};

TEST_P(ShortStartReply, IsAskedForAgainAndEndsInPanelNotResponding) {
  const ShortStartReplyCase& c = GetParam();
  constexpr int kPromptPeriod = 3;
  TLYPanel& model = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  *model.Zones.Item(1) = "Reception";
  const auto before = ClonePanel(model);
  panel.SetSoftware(834);
  panel.ShortReply[c.command] = c.length;
  // The replies before the short one keep their time; the short one is timed out.
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, comms->Mgr, [&](const SimulatedPanel::Frame& f) {
    if (f.command == c.command) comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  });
  comms->PromptPeriod = kPromptPeriod;
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  if (c.toPC)
    EXPECT_EQ(Download(), QDialog::Accepted);
  else
    EXPECT_FALSE(Upload());
  EXPECT_FALSE(transfer->isVisible());
  EXPECT_EQ(robot.transferPresses, 0) << "Transfer was offered";
  EXPECT_FALSE(transfer->butTransfer->isEnabled());
  EXPECT_EQ(panel.ReceivedCount(PanelInfoCommand::ID), c.infoRequests);
  EXPECT_EQ(panel.ReceivedCount(c.command), kPromptPeriod);  // the request and its resends
  EXPECT_EQ(panel.ReceivedCount(), c.infoRequests + (c.command == PanelInfoCommand::ID ? 0 : kPromptPeriod));
  EXPECT_EQ(transfer->lblName->text(), "Not Available");
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_EQ(PanelDiff(*before, model), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ShortStartReply,
    ::testing::Values(ShortStartReplyCase{"InformationToThePanel", false, PanelInfoCommand::ID, 16, 3},
                      ShortStartReplyCase{"InformationToThePC", true, PanelInfoCommand::ID, 16, 3},
                      ShortStartReplyCase{"EmptyInformation", false, PanelInfoCommand::ID, 0, 3},
                      ShortStartReplyCase{"NameAndServiceToThePanel", false, 0x66, 40, 1},
                      ShortStartReplyCase{"NameAndServiceToThePC", true, 0x66, 40, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// From software 814 the name and service number are asked for before Transfer is
// offered; a panel silent to that request, or answering it short, is asked again and
// again until the engineer gives up. All that time the information box shows something:
// sampled at every request asked again and while "Panel not responding." is up (Retry
// once, then Abort), it is never blank.
struct NameServiceWaitCase {
  const char* name;
  bool toPC;
  bool silent;  // else the reply is too short to read
};
void PrintTo(const NameServiceWaitCase& c, std::ostream* os) { *os << c.name; }

class NameServiceWait : public TransferTest, public ::testing::WithParamInterface<NameServiceWaitCase> {
 protected:
  // The texts the information box shows, as the engineer sees them.
  QStringList InformationShown() const {
    QStringList shown;
    if (transfer->grpInformation->isHidden()) return shown;
    for (const QLabel* label : transfer->grpInformation->findChildren<QLabel*>())
      if (!label->isHidden() && !label->text().trimmed().isEmpty()) shown << label->text();
    return shown;
  }
};

TEST_P(NameServiceWait, TheInformationBoxIsNeverBlank) {
  const NameServiceWaitCase& c = GetParam();
  constexpr int kPromptPeriod = 3;
  constexpr quint8 kNameService = 0x66;
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(834);
  if (!c.silent) panel.ShortReply[kNameService] = 40;
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);  // short from the name request on
  comms->PromptPeriod = kPromptPeriod;
  QList<QStringList> samples;
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [&](const SimulatedPanel::Frame& frame) {
    if (frame.command != kNameService) return;
    comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
    // Silent from the name request on: its information has been answered.
    if (c.silent) panel.SetFailure(SimulatedPanel::Failure::Silent);
    samples << InformationShown();
  });
  const QString notResponding = QString::fromLatin1(kPanelNotResponding);
  MessageScript::Current()
      .ExpectHeld(notResponding, mrRetry, [&] { samples << InformationShown(); })
      .ExpectHeld(notResponding, mrAbort, [&] { samples << InformationShown(); });
  if (c.toPC)
    EXPECT_EQ(Download(), QDialog::Accepted);
  else
    EXPECT_FALSE(Upload());
  EXPECT_EQ(robot.transferPresses, 0) << "Transfer was offered";
  EXPECT_EQ(panel.ReceivedCount(kNameService), 2 * kPromptPeriod);
  ASSERT_EQ(samples.size(), 2 * kPromptPeriod + 2);
  for (int i = 0; i < samples.size(); ++i) EXPECT_FALSE(samples[i].isEmpty()) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Replies, NameServiceWait,
                         ::testing::Values(NameServiceWaitCase{"SilentToThePanel", false, true},
                                           NameServiceWaitCase{"SilentToThePC", true, true},
                                           NameServiceWaitCase{"ShortToThePanel", false, false},
                                           NameServiceWaitCase{"ShortToThePC", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A short information reply that the panel follows with a whole one on the request asked
// again: the dialog reads the whole one and offers Transfer, and nobody is asked anything.
TEST_F(TransferTest, ShortInformationReplyThenAWholeOneOffersTransfer) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  panel.SetSoftware(813);
  panel.ShortReply[PanelInfoCommand::ID] = 16;
  // The request asked again is answered in full, and that reply keeps its time.
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [this] {
    if (panel.ReceivedCount() != 2) return;
    panel.ShortReply.clear();
    comms->Mgr->SetRxTimeout(kReplyInTimeMs);
  });
  comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  comms->PromptPeriod = 3;
  robot.pressTransfer = false;  // look, then abort
  bool offered = false;
  QObject::connect(transfer.get(), &QDialog::finished, [&] { offered = transfer->butTransfer->isEnabled(); });
  EXPECT_FALSE(Upload());
  EXPECT_TRUE(offered);
  EXPECT_EQ(panel.RequestSummary(), QStringList({"2C*2"}));
  EXPECT_EQ(transfer->lblSoftVersion->text(), "813 A");
  EXPECT_TRUE(transfer->lblCentre->isHidden());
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
