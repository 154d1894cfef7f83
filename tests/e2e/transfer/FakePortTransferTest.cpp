// The transfer dialog over a port in memory: the communications module is given a
// fake port instead of the serial port, and the simulated panel sits on the other end
// of it without a pseudo-terminal.
#include "FakeComPort.h"
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "TransferFixture.h"

namespace {

// Runs the transfer dialog end to end over an in-memory port. SetUp wires the fake port's written
// bytes straight into the simulated panel and the panel's replies back through the port, then
// hands the port to the fixture. One test sends a configuration and receives it into a fresh one,
// checking that each field comes back. The other checks that a port that fails to open is reported
// to the engineer and that nothing is written.
class FakePortTransfer : public TransferTest {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeComPort>();
    // The raw pointer is taken before StartOn is given ownership; after the move, fake holds
    // nothing.
    port = fake.get();
    port->AutoDrain = true;
    port->Peer = [this](const QByteArray& bytes) { panel.Feed(bytes); };
    panel.Output = [this](const QByteArray& bytes) { port->Deliver(bytes); };
    StartOn(std::move(fake));
  }
  FakeComPort* port = nullptr;
};

TEST_F(FakePortTransfer, SendThenReceiveGivesTheConfigurationBack) {
  TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  PlaceDevice(*p.Loops.Item(1), 3, BaseTypes::OPT, 1, 1, 0)->Description = "Plant room";
  PlaceDevice(*p.Loops.Item(1), 7, BaseTypes::MCP, 1, 1, 0)->Zone = 2;
  *p.Zones.Item(2) = "Stair B";
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  EXPECT_FALSE(Upload());
  EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  ASSERT_TRUE(panel.Points.contains(SimulatedConfigPanel::Key(1, 3)));
  // Bytes 29 to 38 of the stored point record hold the description, exactly as long as "Plant
  // room".
  EXPECT_EQ(panel.Points.value(SimulatedConfigPanel::Key(1, 3)).mid(29, 10), QByteArray("Plant room"));
  EXPECT_FALSE(port->IsOpen());

  const auto sent = ClonePanel(p);
  TLYPanel& fresh = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(fresh.Loops.Item(1)->Item(3)->Description, "Plant room");
  EXPECT_EQ(fresh.Loops.Item(1)->Item(7)->Zone, 2);
  EXPECT_EQ(*fresh.Zones.Item(2), "Stair B");
  EXPECT_EQ(fresh.Loops.Item(1)->Item(7)->BaseType, BaseTypes::MCP);
  EXPECT_FALSE(port->IsOpen());
  // Exactly one such log line: the download is logged once, not once per record.
  EXPECT_EQ(LogLines().filter("Download Complete.").size(), 1);
}

TEST_F(FakePortTransfer, APortThatCannotBeOpenedIsReportedAndNothingIsSent) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  port->FailOpen = true;
  // The expected text joins the dialog's own sentence with the fake port's open error.
  MessageScript::Current().Expect(QStringLiteral("The port could not be opened.\n\nCannot open fake: no such device"), mrOk);
  Download();
  EXPECT_TRUE(port->Written.isEmpty());
  EXPECT_EQ(panel.ReceivedCount(), 0);
}

}  // namespace
