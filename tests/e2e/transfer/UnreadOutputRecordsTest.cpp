// A receive whose output records never come whole: every output-record reply is cut
// short. An output-only device (a loop sounder, a relay, an output module of the
// peripheral loop) still comes back with its type and its outputs and no input, and so
// does a device with inputs and outputs (an I/O unit, a sensor whose base sounder is
// its output) with its inputs; the outputs whose records did not come take what the
// configuration held for the same device, else their defaults; and the end names the
// device as well as the records.
#include "NotReceivedText.h"
#include "PanelCopy.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "ShippedCatalogueFixture.h"

namespace {

// The output records of a one-loop panel before its devices' ones: six onboard records.
constexpr int kOnboardRecords = 6;

struct DeviceWithOutputs {
  const char* name;
  int loop;  // 0: the peripheral loop
  int address;
  quint8 base, raw;
  quint32 dbref;  // a catalogued type
  int inputs, outputs;
  bool baseSounder;  // its output is its base sounder
  // Another catalogued type with outputs, which a configuration may hold at the address.
  quint8 otherBase, otherRaw;
  quint32 otherRef;
  int otherOutputs;
};
void PrintTo(const DeviceWithOutputs& d, std::ostream* os) { *os << d.name; }

enum class Target { NewConfiguration, HoldsTheDevice, HoldsAnotherDevice };
const char* const kTargetNames[] = {"IntoANewConfiguration", "IntoTheConfigurationHoldingIt",
                                    "IntoAConfigurationHoldingAnother"};
void PrintTo(Target t, std::ostream* os) { *os << kTargetNames[int(t)]; }

const DeviceWithOutputs kDevices[] = {
    {"LoopSounder", 1, 6, 2, 13, PackDBRef(0, 1, 0, 13, 2), 0, 1, false, 9, 15, PackDBRef(0, 1, 0, 15, 9), 1},
    {"Relay", 1, 9, 9, 15, PackDBRef(0, 1, 0, 15, 9), 0, 1, false, 2, 13, PackDBRef(0, 1, 0, 13, 2), 1},
    {"PeripheralOutputModule", 0, 126, 13, 0, PackDBRef(15, 0, 0, 0, 13), 0, 4, false, 14, 0,
     PackDBRef(15, 0, 0, 0, 14), 4},
    {"IoUnit", 1, 7, 3, 14, PackDBRef(0, 1, 0, 14, 3), 2, 2, false, 9, 15, PackDBRef(0, 1, 0, 15, 9), 1},
    // The catalogue lists the sensor without outputs: only its record's base-sounder flag
    // tells that it has one.
    {"SensorWithBaseSounder", 1, 8, 6, 10, PackDBRef(0, 1, 0, 10, 6), 1, 1, true, 2, 13, PackDBRef(0, 1, 0, 13, 2), 1},
};

class OutputRecordsCut : public ShippedCatalogueTest,
                         public ::testing::WithParamInterface<std::tuple<DeviceWithOutputs, Target>> {
 protected:
  const DeviceWithOutputs& Device() const { return std::get<0>(GetParam()); }
  Target TargetKind() const { return std::get<1>(GetParam()); }
  static TLoop& LoopOf(TLYPanel& p, int loop) { return loop == 0 ? p.PeripheralLoop : *p.Loops.Item(loop); }
  TAddressSlot& SlotOf(TLYPanel& p) const { return *LoopOf(p, Device().loop).Item(Device().address); }
  QString AddressText() const {
    return Device().loop == 0 ? QStringLiteral("peripheral loop, address %1").arg(Device().address)
                              : QStringLiteral("loop %1, address %2").arg(Device().loop).arg(Device().address);
  }

  // The site the panel holds: the device with settings in every output, a sensor beside
  // it, and the ringing patterns every output names.
  std::unique_ptr<TLYPanel> SendSite() {
    TLYPanel& site = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    for (int n = 1; n <= 6; ++n) site.RingingPatterns.Item(n)->SetRange(1, 200, quint8(n % 3), 0);
    PlaceDevice(*site.Loops.Item(1), 1, 6, 10, 1, 0, PackDBRef(0, 1, 0, 10, 6))->Description = "Hall";
    const DeviceWithOutputs& d = Device();
    TAddressSlot* s =
        PlaceDevice(LoopOf(site, d.loop), d.address, d.base, d.raw, quint8(d.inputs), quint8(d.outputs), d.dbref);
    s->Description = "Under test";
    s->BaseSounder = d.baseSounder;
    for (int i = 1; i <= d.inputs; ++i) s->InputPoints.Item(i)->Action = quint8(3 + i);
    if (d.base == BaseTypes::RLY) s->SetFaultWarning();
    for (int o = 1; o <= d.outputs; ++o) {
      TOutputPoint* out = s->OutputPoints.Item(o);
      out->PrimaryEvent = quint16(100 + o);
      out->PulseEvent = quint16(150 + o);
      out->Pattern = quint8(1 + o);
      out->Evac = false;
      out->Silence = true;
      out->Pulse = o % 2 == 1;
      out->Attribute = quint8(0x30 + o);
    }
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
    return TakeCurrentPanel();
  }

  // The configuration the receive goes into.
  std::unique_ptr<TLYPanel> MakeTarget(const TLYPanel& site) const {
    const DeviceWithOutputs& d = Device();
    if (TargetKind() == Target::HoldsTheDevice) {
      // The same device, its outputs set otherwise than the panel has them.
      std::unique_ptr<TLYPanel> target = ClonePanel(site);
      for (int o = 1; o <= d.outputs; ++o) {
        TOutputPoint* out = SlotOf(*target).OutputPoints.Item(o);
        *out = TOutputPoint{quint16(200 + o), quint16(250 + o), quint8(6 - o), true, false, false, 0x11, 7, 2};
      }
      return target;
    }
    auto target = std::make_unique<TLYPanel>(PanelTypes::OneLoop, LoopProtocols::Apollo);
    if (TargetKind() == Target::HoldsAnotherDevice) {
      TAddressSlot* other =
          PlaceDevice(LoopOf(*target, d.loop), d.address, d.otherBase, d.otherRaw, 0, quint8(d.otherOutputs), d.otherRef);
      for (int o = 1; o <= d.otherOutputs; ++o)
        *other->OutputPoints.Item(o) = TOutputPoint{quint16(300 + o), 0, 5, false, true, true, 0x22, 9, 3};
    }
    return target;
  }

  // A base sounder's level and mode no record carries: the end of a receive names them
  // when the configuration held no such device.
  QStringList DefaultedOutputsNote() const {
    if (!Device().baseSounder || TargetKind() == Target::HoldsTheDevice) return {};
    return {QStringLiteral("The panel does not hold the level and mode of these outputs, so they were received with "
                           "their default values:\n\n%1, output 1\n").arg(AddressText())};
  }

  std::unique_ptr<TLYPanel> ReceiveInto(const TLYPanel& target, const QString& warning) {
    SetCurrentPanel(ClonePanel(target));
    return ReceiveAndTake(warning, DefaultedOutputsNote());
  }
};

TEST_P(OutputRecordsCut, TheDeviceKeepsItsShapeAndIsNamed) {
  const DeviceWithOutputs& d = Device();
  const std::unique_ptr<TLYPanel> site = SendSite();
  const std::unique_ptr<TLYPanel> target = MakeTarget(*site);
  const std::unique_ptr<TLYPanel> clean = ReceiveInto(*target, QString());
  ASSERT_EQ(SlotOf(*clean).InputPoints.Count(), d.inputs);
  ASSERT_EQ(SlotOf(*clean).OutputPoints.Count(), d.outputs);

  // Every output-record reply is cut to five bytes; the last output driver's is whole.
  panel.ShortReply[0x4E] = 5;
  const int records = kOnboardRecords + d.outputs;
  const QString told = QString::fromLatin1(kNotReceivedHead) +
                       QStringLiteral("%1 output records, numbers 1 to %1\n").arg(records) +
                       QStringLiteral("outputs of 1 device, at:\n") + AddressText() + '\n' + kNotReceivedTail;
  const std::unique_ptr<TLYPanel> cut = ReceiveInto(*target, told);

  // Its type, its inputs and its outputs, as on a clean line.
  const TAddressSlot& got = SlotOf(*cut);
  EXPECT_EQ(got.DBRef, SlotOf(*clean).DBRef);
  EXPECT_EQ(got.BaseType, d.base);
  EXPECT_EQ(got.BaseSounder, d.baseSounder);
  EXPECT_EQ(got.InputPoints.Count(), d.inputs);
  ASSERT_EQ(got.OutputPoints.Count(), d.outputs);
  // The outputs as the configuration held them for that device, else their defaults.
  for (int o = 1; o <= d.outputs; ++o) {
    const TOutputPoint expected =
        TargetKind() == Target::HoldsTheDevice ? *SlotOf(*target).OutputPoints.Item(o) : TOutputPoint{};
    EXPECT_EQ(*got.OutputPoints.Item(o), expected) << "output " << o;
  }
  // Nothing else differs from the clean receive but the onboard outputs, whose records
  // did not come either and which keep the configuration's.
  const std::unique_ptr<TLYPanel> expected = ClonePanel(*clean);
  for (int o = 1; o <= d.outputs; ++o) *SlotOf(*expected).OutputPoints.Item(o) = *got.OutputPoints.Item(o);
  for (int o = 1; o <= expected->OnboardOutputs.Count(); ++o)
    *expected->OnboardOutputs.Item(o) = *target->OnboardOutputs.Item(o);
  EXPECT_EQ(PanelDiff(*expected, *cut), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, OutputRecordsCut,
    ::testing::Combine(::testing::ValuesIn(kDevices),
                       ::testing::Values(Target::NewConfiguration, Target::HoldsTheDevice, Target::HoldsAnotherDevice)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + kTargetNames[int(std::get<1>(info.param))];
    });

}  // namespace
