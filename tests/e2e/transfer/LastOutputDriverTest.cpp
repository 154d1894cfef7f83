// The last output driver tells a receive how many output records the panel holds; without
// it the receive reads up to record 400. A panel holding records up to 450 whose reply to
// that request comes cut short (no data, or one or two bytes of it): asked again, a
// whole reply brings every record; a reply cut every time still lets the receive go on,
// and its end says that the records past 400 may not have come, naming the devices that
// lack outputs, each keeping its outputs.
#include "NotReceivedText.h"
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "TransferFixture.h"

namespace {

// Relay output modules of four outputs at peripheral addresses 1 to 111: with the six
// onboard records, output records 1 to 450.
constexpr int kModules = 111;
constexpr int kLastRecord = 6 + 4 * kModules;
static_assert(kLastRecord == 450);

struct CutDriverCase {
  const char* name;
  int dataBytes;   // what the cut reply keeps of "d" and the record number
  bool everyCopy;  // every time it is asked, or only the first
};
void PrintTo(const CutDriverCase& c, std::ostream* os) { *os << c.name; }

bool AsksLastOutputDriver(const SimulatedPanel::Frame& f) { return f.command == 0x4E && f.data == QByteArray("d\0\0", 3); }

class LastOutputDriverCut : public TransferTest, public ::testing::WithParamInterface<CutDriverCase> {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    panel.SetSoftware(834);
    TLYPanel& site = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    for (int n = 1; n <= 6; ++n) site.RingingPatterns.Item(n)->SetRange(1, 200, 0, 0);
    for (int a = 1; a <= kModules; ++a) {
      TAddressSlot* m = PlaceDevice(site.PeripheralLoop, a, 13, 0, 0, 4, PackDBRef(15, 0, 0, 0, 13));
      for (int o = 1; o <= 4; ++o) m->OutputPoints.Item(o)->PrimaryEvent = quint16(a * 4 + o);
    }
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
    ASSERT_EQ(panel.Outputs.lastKey(), kLastRecord);
    FreeCurrentPanel();
    clean = Receive(QString());
    ASSERT_EQ(clean->PeripheralLoop.Item(kModules)->OutputPoints.Item(4)->PrimaryEvent, kModules * 4 + 4);
  }

  std::unique_ptr<TLYPanel> Receive(const QString& warning) {
    NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    return ReceiveAndTake(warning);
  }

  std::unique_ptr<TLYPanel> clean;
};

TEST_P(LastOutputDriverCut, EveryRecordIsReceivedOrTheEndSaysWhichMayNotHaveCome) {
  const CutDriverCase& c = GetParam();
  panel.ClearRecords();  // the requests of this receive only
  int asked = 0;
  panel.SetHandler(0x4E, [&](const SimulatedPanel::Frame& f) -> std::optional<QByteArray> {
    if (!AsksLastOutputDriver(f)) return std::nullopt;  // from the panel's memory
    if (++asked > 1 && !c.everyCopy) return std::nullopt;
    return QByteArray("d").append(char(kLastRecord & 0xFF)).append(char(kLastRecord >> 8)).left(c.dataBytes);
  });
  if (!c.everyCopy) {
    const std::unique_ptr<TLYPanel> got = Receive(QString());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(panel.CountRequests(0x4E, 'd'), 2 + kLastRecord);
    EXPECT_EQ(PanelDiff(*clean, *got), QStringList());
    return;
  }
  // Records 399 and 400 are outputs 1 and 2 of module 99; modules 100 to 111 get none.
  QString told = QString::fromLatin1(kNotReceivedHead) +
                 "the panel's last output record number, so output records past 400 may not have been received\n"
                 "outputs of 13 devices, at:\n";
  for (int a = 99; a <= 108; ++a) told += QStringLiteral("peripheral loop, address %1\n").arg(a);
  told += QStringLiteral("and 3 more devices\n") + kNotReceivedTail;
  const std::unique_ptr<TLYPanel> got = Receive(told);
  EXPECT_EQ(asked, TTransferSession::LAST_OUTPUT_DRIVER_ASKS);
  EXPECT_EQ(panel.CountRequests(0x4E, 'd'), TTransferSession::LAST_OUTPUT_DRIVER_ASKS + 400);
  // Every module keeps its four outputs and no input; the outputs not asked for have
  // their defaults, and nothing else differs.
  const std::unique_ptr<TLYPanel> expected = ClonePanel(*clean);
  for (int a = 99; a <= kModules; ++a)
    for (int o = a == 99 ? 3 : 1; o <= 4; ++o) *expected->PeripheralLoop.Item(a)->OutputPoints.Item(o) = TOutputPoint{};
  EXPECT_EQ(PanelDiff(*expected, *got), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Replies, LastOutputDriverCut,
                         ::testing::Values(CutDriverCase{"NoDataOnce", 0, false}, CutDriverCase{"OneByteOnce", 1, false},
                                           CutDriverCase{"TwoBytesOnce", 2, false},
                                           CutDriverCase{"NoDataEveryTime", 0, true},
                                           CutDriverCase{"OneByteEveryTime", 1, true},
                                           CutDriverCase{"TwoBytesEveryTime", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
