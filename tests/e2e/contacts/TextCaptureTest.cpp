// The text retrieval wizard against the simulated panel on a pseudo-terminal, for the
// three software families, with short replies, a port that cannot be opened, Cancel
// part way and a silent panel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include "Constants.h"
#include "DrawingWatch.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "SimulatedPanel.h"
#include "TempProgramFolder.h"
#include "TextCapture.h"
#include "Tovancomms.h"
#include "WaitFor.h"
#include "classTPanel.h"

namespace {

using Page = TfrmTextCapture::Page;

// A text of `width` characters, blank-padded.
QByteArray Padded(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }
QByteArray Description(int loop, int address) { return QByteArray("L") + QByteArray::number(loop) + "A" + QByteArray::number(address); }

class TextCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.Start());
    comms.Port->SetDeviceName(sim.DeviceName());
    comms.Mgr->SetRxTimeout(kReplyInTimeMs);
    Serve600(5, LoopProtocols::Apollo.Protocol);
    // 400 to 599: one record per address; its zone is the address modulo 4 (0: none).
    // The detection request reads like the record of loop 1 address 1 and gets it.
    sim.SetHandler(30, [this](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
      const int loop = quint8(f.data.at(3)), address = quint8(f.data.at(5));
      const int width = recordLength == 48 ? 20 : 16;
      QByteArray r(8, '\0');
      r[4] = char(address % 4);
      r += Padded("Zone " + QByteArray::number(address % 4) + " of " + QByteArray::number(address), width);
      r += Padded(Description(loop, address) + " long description text", width);
      return r;
    });
  }
  void Serve600(int zones, int protocol) {
    sim.SetHandler(44, [zones, protocol](const SimulatedPanel::Frame&) -> std::optional<QByteArray> {
      QByteArray info(17, '\0');
      info[3] = 2;
      info[4] = char(zones);
      info[7] = char(protocol);
      return info;
    });
    sim.SetHandler(76, [this](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
      const int zone = quint8(f.data.at(1));
      if (zone == shortZone) return QByteArray("d") + char(zone);  // the zone's number, and no text
      return QByteArray("d") + char(zone) + Padded("Zone text " + QByteArray::number(zone), 20);
    });
    sim.SetHandler(82, [this](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
      // The point record names the loop and address it was asked for.
      if (qMakePair(int(quint8(f.data.at(1))), int(quint8(f.data.at(2)))) == shortPoint)
        return f.data.left(3);  // the loop and address, and no record
      QByteArray r(29, '\0');
      r[1] = f.data.at(1);
      r[2] = f.data.at(2);
      return r + Padded(Description(quint8(f.data.at(1)), quint8(f.data.at(2))), 20);
    });
  }
  void Open(TLYPanel& model) {
    wizard = std::make_unique<TfrmTextCapture>(model);
    wizard->show();
    ASSERT_EQ(wizard->CurrentPage(), Page::wzdWelcome);
    wizard->butNext->click();
    ASSERT_EQ(wizard->CurrentPage(), Page::wzdChooseTask);
  }
  // A guard against a hang, short of the test's own bound: a retrieval of some 400
  // exchanges over the pseudo-terminal, each waiting for the processor several times,
  // takes minutes on a machine loaded several times over under the sanitizers.
  bool WaitForPage(int page, int ms = 50000) {
    return WaitFor([&] { return wizard->CurrentPage() == page; }, ms);
  }

  TempProgramFolder folder;
  SimulatedPanel sim;
  TComms comms;  // becomes Comms
  int recordLength = 48;
  int shortZone = -1;
  QPair<int, int> shortPoint{-1, -1};  // loop byte and address answered too short
  std::unique_ptr<TfrmTextCapture> wizard;
};

// The bar and the status line follow the retrieval a few times a second, not for every
// text: drawing the bar and laying the wizard out again for every status cost far more
// than the exchange. At the end both show where the retrieval ended.
TEST_F(TextCapture, TheBarAndTheStatusLineFollowAFewTimesASecond) {
  TLYPanel model(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  Open(model);
  DrawingWatch bar(wizard->ProgressBar);
  DrawingWatch window(wizard.get());
  wizard->butNext->click();
  ASSERT_TRUE(WaitForPage(Page::wzdComplete));

  EXPECT_EQ(wizard->ProgressBar->value(), wizard->ProgressBar->maximum());
  EXPECT_EQ(wizard->lblStatus->text(), "Retrieving text for peripheral address 126");
  // Beside once a period: the bar when its page is shown and at the end; the wizard when
  // each of the three pages is shown, with the first status, and at the end.
  EXPECT_LE(bar.Paints(), bar.Most(3));
  EXPECT_LE(window.Layouts(), window.Most(8));
}

TEST_F(TextCapture, Family600ReadsZonesEveryLoopAndThePeripheralLoop) {
  TLYPanel model(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  model.Loops.Item(1)->Item(3)->Description = "old";
  Serve600(5, LoopProtocols::Hochiki.Protocol);  // 127 addresses, limited by the model's 126
  Open(model);
  EXPECT_EQ(wizard->cboLoops->currentText(), "Two Loops");
  EXPECT_FALSE(wizard->cboProtocol->isVisibleTo(wizard.get()));
  wizard->cboLoops->setCurrentIndex(4);  // five asked for, the model has two
  wizard->butNext->click();
  EXPECT_EQ(wizard->lblSearching->text(), QString("Searching on COM%1...").arg(comms.Port->ComNumber()));
  ASSERT_TRUE(WaitForPage(Page::wzdComplete));

  EXPECT_EQ(wizard->ProgressBar->maximum(), 126 + 2 * 126 + 5);
  EXPECT_EQ(wizard->ProgressBar->value(), wizard->ProgressBar->maximum());
  EXPECT_EQ(sim.ReceivedCount(76), 5);
  EXPECT_EQ(sim.ReceivedCount(82), 2 * 126 + 126);
  EXPECT_EQ(*model.Zones.Item(5), "Zone text 5");
  EXPECT_EQ(*model.Zones.Item(6), "");
  EXPECT_EQ(model.Loops.Item(1)->Item(3)->Description, "L1A3");
  EXPECT_EQ(model.Loops.Item(2)->Item(126)->Description, "L2A126");
  EXPECT_EQ(model.PeripheralLoop.Item(126)->Description, "L6A126");
  for (const auto& f : sim.Received()) ASSERT_EQ(f.to, comms.NetAddress);
  EXPECT_FALSE(wizard->butBack->isEnabled());
  EXPECT_FALSE(wizard->butCancel->isEnabled());
  wizard->butNext->click();  // Finish
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(wizard->result(), mrCancel);
  EXPECT_FALSE(comms.Port->IsOpen());
}

// The older families, with their record layouts.
struct FamilyCase {
  const char* name;
  int version;        // cboSoftVersion position
  int recordLength;   // the panel's record
  int textWidth;
  bool peripheral;    // the peripheral loop is read
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }
class OlderFamilies : public TextCapture, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(OlderFamilies, ReadRecordsOfTheirLayout) {
  const FamilyCase& c = GetParam();
  recordLength = c.recordLength;
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Hochiki);
  *model.Zones.Item(9) = "untouched";
  Open(model);
  wizard->cboSoftVersion->setCurrentIndex(c.version);
  EXPECT_TRUE(wizard->cboProtocol->isVisibleTo(wizard.get()));
  wizard->cboProtocol->setCurrentText("Nittan");  // 127 addresses
  wizard->butNext->click();
  ASSERT_TRUE(WaitForPage(Page::wzdComplete));

  const int expected = 127 + (c.peripheral ? 126 : 0);
  EXPECT_EQ(wizard->ProgressBar->maximum(), expected);
  EXPECT_EQ(wizard->ProgressBar->value(), expected);
  EXPECT_EQ(sim.ReceivedCount(30), 1 + expected);  // the detection first
  EXPECT_EQ(sim.ReceivedCount(44), 0);
  const QByteArray desc = Padded("L1A10 long description text", c.textWidth).trimmed();
  EXPECT_EQ(model.Loops.Item(1)->Item(10)->Description, desc);
  EXPECT_EQ(model.Loops.Item(1)->Item(127)->Description, Padded("L1A127 long description text", c.textWidth).trimmed());
  // The last record naming a zone wins (peripheral address 123 after loop address
  // 127); a record with zone 0 sets only its description.
  EXPECT_EQ(*model.Zones.Item(3), c.peripheral ? "Zone 3 of 123" : "Zone 3 of 127");
  EXPECT_EQ(model.Loops.Item(1)->Item(8)->Description, Padded("L1A8 long description text", c.textWidth).trimmed());
  EXPECT_EQ(*model.Zones.Item(9), "untouched");
  EXPECT_EQ(model.PeripheralLoop.Item(126)->Description.isEmpty(), !c.peripheral);
}

INSTANTIATE_TEST_SUITE_P(Families, OlderFamilies,
                         ::testing::Values(FamilyCase{"Version500to599", 1, 48, 20, true},
                                           FamilyCase{"Version400to499", 2, 40, 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextCapture, ShortReplyShowsTheErrorPageAndBackLetsAnotherFamilyWork) {
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
  shortZone = 3;
  Open(model);
  wizard->butNext->click();
  ASSERT_TRUE(WaitForPage(Page::wzdAbortWithError));
  EXPECT_EQ(wizard->lblError->text(), "Invalid Response Received From Panel");
  EXPECT_EQ(wizard->lblErrorText->text(),
            "The panel did not respond as expected.\n\nAre you sure that the correct software version was choosen?\n"
            "\nThe reply for zone 3 could not be read. The text of zone 3 and the texts after it were not retrieved: "
            "they keep what the configuration held.");
  EXPECT_EQ(*model.Zones.Item(2), "Zone text 2");  // kept

  wizard->butBack->click();
  EXPECT_EQ(wizard->CurrentPage(), Page::wzdChooseTask);
  EXPECT_FALSE(comms.Port->IsOpen());
  wizard->cboSoftVersion->setCurrentIndex(2);
  recordLength = 40;
  wizard->butNext->click();
  ASSERT_TRUE(WaitForPage(Page::wzdComplete));
  EXPECT_EQ(model.Loops.Item(1)->Item(126)->Description, "L1A126 long desc");
}

TEST_F(TextCapture, ReplyTooShortForTheRecordIsRefused) {
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
  recordLength = 40;  // a 400-499 record where 500-599 needs 48 bytes
  Open(model);
  wizard->cboSoftVersion->setCurrentIndex(1);
  wizard->butNext->click();
  ASSERT_TRUE(WaitForPage(Page::wzdAbortWithError));
  EXPECT_EQ(wizard->lblError->text(), "Invalid Response Received From Panel");
  EXPECT_TRUE(wizard->lblErrorText->text().endsWith("\nThe reply for loop 1 address 1 could not be read. The text of "
                                                    "loop 1 address 1 and the texts after it were not retrieved: they "
                                                    "keep what the configuration held."))
      << wizard->lblErrorText->text().toStdString();
  EXPECT_EQ(model.Loops.Item(1)->Item(1)->Description, "");
}

// A device's reply too short to read stops the retrieval there: the page names the
// address, the texts before it are read and the ones after it keep the file's.
struct ShortPointCase {
  const char* name;
  int loop;  // as on the wire: 6 the peripheral loop
  int address;
  const char* item;
};
void PrintTo(const ShortPointCase& c, std::ostream* os) { *os << c.name; }

class ShortPointReply : public TextCapture, public ::testing::WithParamInterface<ShortPointCase> {};

TEST_P(ShortPointReply, NamesTheAddressAndKeepsTheLaterTexts) {
  const ShortPointCase& c = GetParam();
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
  TLoop& loop = c.loop == 6 ? model.PeripheralLoop : *model.Loops.Item(1);
  loop.Item(c.address)->Description = "file's own";
  loop.Item(c.address + 1)->Description = "file's next";
  shortPoint = {c.loop, c.address};
  Open(model);
  wizard->butNext->click();
  ASSERT_TRUE(WaitForPage(Page::wzdAbortWithError));
  EXPECT_EQ(wizard->lblError->text(), "Invalid Response Received From Panel");
  const QString item = QString::fromLatin1(c.item);
  EXPECT_EQ(wizard->lblErrorText->text(),
            "The panel did not respond as expected.\n\nAre you sure that the correct software version was choosen?\n"
            "\nThe reply for " + item + " could not be read. The text of " + item +
                " and the texts after it were not retrieved: they keep what the configuration held.");
  EXPECT_EQ(loop.Item(c.address - 1)->Description, Description(c.loop, c.address - 1));
  EXPECT_EQ(loop.Item(c.address)->Description, "file's own");
  EXPECT_EQ(loop.Item(c.address + 1)->Description, "file's next");
}

INSTANTIATE_TEST_SUITE_P(TextCapture, ShortPointReply,
                         ::testing::Values(ShortPointCase{"Loop1Address10", 1, 10, "loop 1 address 10"},
                                           ShortPointCase{"PeripheralAddress5", 6, 5, "peripheral address 5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextCapture, APortThatCannotBeOpenedIsReportedOnTheErrorPage) {
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
  comms.Port->SetDeviceName(folder.File("no-such-tty"));
  Open(model);
  wizard->butNext->click();
  ASSERT_EQ(wizard->CurrentPage(), Page::wzdAbortWithError);
  EXPECT_EQ(wizard->lblError->text(), "Unable to Initialise Communications");
  EXPECT_EQ(wizard->lblErrorText->text(),
            QString("The communications port COM%1 could not be opened.\n\nPlease ensure that this port is valid "
                    "and that it is not in use by\nanother application.")
                .arg(comms.Port->ComNumber()));
  wizard->butBack->click();
  EXPECT_EQ(wizard->CurrentPage(), Page::wzdChooseTask);
  EXPECT_TRUE(wizard->butNext->isEnabled());
}

TEST_F(TextCapture, CancelDuringTheRetrievalKeepsTheTextsReadSoFar) {
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
  Open(model);
  wizard->butNext->click();
  ASSERT_TRUE(WaitFor([&] { return sim.ReceivedCount(82) >= 3; }));
  wizard->butCancel->click();
  EXPECT_EQ(wizard->result(), mrCancel);
  EXPECT_FALSE(comms.Port->IsOpen());
  EXPECT_FALSE(comms.Mgr->Enabled());
  EXPECT_EQ(*model.Zones.Item(5), "Zone text 5");
  EXPECT_EQ(model.Loops.Item(1)->Item(1)->Description, "L1A1");
}

TEST_F(TextCapture, GivingUpOnASilentPanelEndsWithAbort) {
  TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
  sim.SetFailure(SimulatedPanel::Failure::Silent);
  comms.Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  Open(model);
  MessageScript::Current().ExpectExactly(QString::fromLatin1(kPanelNotResponding), MsgType::Confirmation,
                                         mbAbortRetry, mrAbort);
  wizard->butNext->click();
  ASSERT_TRUE(WaitFor([&] { return !wizard->isVisible(); }, 10000));
  EXPECT_EQ(wizard->result(), mrAbort);
  EXPECT_FALSE(comms.Port->IsOpen());
}

}  // namespace
