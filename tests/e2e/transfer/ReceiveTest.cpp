// Receiving a configuration from the simulated panel, and the round trip of a send and
// a receive.
#include "PanelDiff.h"
#include "PointRecord.h"
#include "TransferFixture.h"
#include "Utilities.h"

namespace {

quint32 Ref(quint8 protocol, quint8 family, quint8 raw, quint8 base, quint8 spec = 0) {
  return PackDBRef(protocol, family, spec, raw, base);
}

// A 5-loop Apollo configuration with one of each kind of device the records carry.
void FillRichConfig(TLYPanel& p, SimulatedConfigPanel& sim) {
  p.Settings.ProjectName = "Riverside General";
  p.Settings.ServicePhoneNo = "01632 960123";
  // Loop 1: XP95 sensors, a Discovery sensor with a band and an ancillary base sounder,
  // a manual call point, an I/O unit, relays and sounder bases.
  TLoop& l1 = *p.Loops.Item(1);
  for (int a = 1; a <= 20; ++a) {
    TAddressSlot* s = PlaceDevice(l1, a, 6, 4, 1, 0, Ref(0, 1, 4, 6));
    s->Zone = quint16(a);
    s->Description = "Sensor " + AnsiString::number(a);
    s->Event = quint16(100 + a);
    s->Group = quint8(a % 50);
    s->InputPoints.Item(1)->AlarmLevel = 3;
    s->InputPoints.Item(1)->PreAlarmLevel = 2;
  }
  TAddressSlot* discovery = PlaceDevice(l1, 21, 6, 5, 1, 1, Ref(0, 3, 5, 6));
  discovery->BaseSounder = true;
  discovery->InputPoints.Item(1)->HasSensBand = true;
  discovery->InputPoints.Item(1)->SensBand = 5;
  discovery->OutputPoints.Item(1)->PrimaryEvent = 21;
  discovery->OutputPoints.Item(1)->Pattern = 4;
  sim.FamilyBits[{1, 21}] = 0x40;
  TAddressSlot* mcp = PlaceDevice(l1, 22, 8, 9, 2, 0, Ref(0, 1, 9, 8));
  mcp->InputPoints.Item(1)->Action = 2;
  mcp->InputPoints.Item(2)->Action = 7;
  TAddressSlot* io = PlaceDevice(l1, 23, 3, 12, 2, 1, Ref(0, 1, 12, 3));
  io->InputPoints.Item(1)->Action = 4;
  io->InputPoints.Item(2)->Action = 5;
  io->OutputPoints.Item(1)->PulseEvent = 300;
  io->OutputPoints.Item(1)->Pulse = true;
  TAddressSlot* relay = PlaceDevice(l1, 24, 9, 7, 0, 2, Ref(0, 1, 7, 9));
  relay->SetFaultWarning();
  relay->OutputPoints.Item(2)->Evac = false;
  relay->OutputPoints.Item(2)->Attribute = 0xA5;
  relay->OutputPoints.Item(2)->Level = 8;  // a relay's level is not sent
  TAddressSlot* sounder = PlaceDevice(l1, 25, 2, 8, 0, 1, Ref(0, 3, 8, 2));
  sounder->OutputPoints.Item(1)->Mode = 5;
  sounder->OutputPoints.Item(1)->Level = 3;
  sounder->OutputPoints.Item(1)->Silence = true;
  sim.FamilyBits[{1, 25}] = 0x40;
  // A sounder base with the ancillary flag and no family bits: specification 1 from 826.
  PlaceDevice(l1, 26, 2, 8, 0, 1, Ref(0, 0, 8, 2))->BaseSounder = true;
  sim.FamilyBits[{1, 26}] = 0;
  // An XP95 heat sensor whose type was stored without its family.
  PlaceDevice(l1, 27, 7, 3, 1, 0, Ref(0, 0, 3, 7));
  // An expanded I/O unit over three addresses, the last one the loop's last.
  TAddressSlot* own = PlaceDevice(l1, 124, 3, 40, 1, 0, Ref(0, 1, 40, 3));
  own->Expanded = true;
  own->InputPoints.Item(1)->Action = 11;
  for (int a : {125, 126}) {
    TAddressSlot* t = l1.Item(a);
    t->Set(TDevice::EXPANDED_SLOT, 40, 3, 1, 0, false, false);  // as the loop editor places it
    t->InputPoints.Item(1)->Action = quint8(a - 112);
    t->Description = "Input " + AnsiString::number(a);
    t->Zone = 9;
  }
  // Loops 2 to 5: a sensor at each end.
  for (int l = 2; l <= 5; ++l) {
    for (int a : {1, 126}) {
      TAddressSlot* s = PlaceDevice(*p.Loops.Item(l), a, 6, 4, 1, 0, Ref(0, 1, 4, 6));
      s->Zone = quint16(40 * l);
      s->Description = "L" + AnsiString::number(l) + " A" + AnsiString::number(a);
    }
  }
  // Peripheral loop: an input module and an output module.
  TAddressSlot* in = PlaceDevice(p.PeripheralLoop, 3, 12, 0, 2, 0, Ref(15, 0, 0, 12));
  in->InputPoints.Item(2)->Action = 6;
  in->Description = "Door";
  TAddressSlot* out = PlaceDevice(p.PeripheralLoop, 126, 13, 0, 0, 1, Ref(15, 0, 0, 13));
  out->OutputPoints.Item(1)->PrimaryEvent = 800;
  out->OutputPoints.Item(1)->Pattern = 6;
  // Onboard outputs.
  for (int o = 1; o <= 6; ++o) p.OnboardOutputs.Item(o)->PrimaryEvent = quint16(o * 11);
  // Ringing patterns 1 to 6 (the onboard outputs use them) and a few more.
  for (int n = 1; n <= 6; ++n) p.RingingPatterns.Item(n)->SetRange(1, 200, 0, 0);
  p.RingingPatterns.Item(4)->SetRange(5, 9, 2, 30);
  p.RingingPatterns.Item(4)->SetRange(150, 200, 5, 600);
  p.RingingPatterns.Item(200)->SetRange(20, 40, 3, 1800);
  // Zone texts and event logic up to the 60 sequences of software 834.
  for (int z : {1, 2, 99, 200}) *p.Zones.Item(z) = "Zone text " + AnsiString::number(z);
  for (int s : {1, 20, 21, 60}) {
    TLogicSequence* seq = p.EventLogic.Item(s);
    seq->Logic = quint8(s % 3);
    seq->TimeDelay = quint16(s * 10);
    seq->EffectEvent = quint16(s + 500);
    seq->SetCause(1, quint16(s));
    seq->SetCause(10, 800);
  }
}

TEST_F(TransferTest, RoundTripAtSoftware834) {
  TLYPanel& source = NewPanel(PanelTypes::FiveLoop, LoopProtocols::Apollo);
  FillRichConfig(source, panel);
  panel.SetSoftware(834, 'C');
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  EXPECT_FALSE(Upload());
  ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
  // CurrentPanel is replaced; keep the source for the comparison.
  std::unique_ptr<TLYPanel> sent = TakeCurrentPanel();
  NewPanel(PanelTypes::FiveLoop, LoopProtocols::Apollo);
  // The catalogue's inputs: two of the I/O unit, none of the relays, sounders and output
  // module, one of the rest.
  transfer->DeviceInputCount = [](quint32 dbref) {
    const auto raw = GetDBRefField(dbref, DBRefField::RawType);
    const auto base = GetDBRefField(dbref, DBRefField::BaseType);
    return raw == 12 ? 2 : raw == 7 || raw == 8 || base == 13 ? 0 : 1;
  };
  QList<int> used;
  transfer->AddUsedPattern = [&](int n) { used << n; };
  // The Discovery sensor's base sounder: no record holds its level and mode.
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .Expect(QStringLiteral("The panel does not hold the level and mode of these outputs, so they were received "
                             "with their default values:\n\nloop 1, address 21, output 1\n"))
      // The relay's second output carries an attribute, which a file does not keep.
      .ExpectContaining(QStringLiteral("a configuration file does not keep (the output attribute):\n\n"
                                       "loop 1, address 24, output 2\n\n"));
  robot.closeWhenDone = true;
  EXPECT_EQ(Download(), QDialog::Accepted);
  ASSERT_EQ(transfer->lblProgress->text(), "Download Complete");

  const QStringList expected{
      // A device without a sensitivity band reads back with band 0 (the model's default is 3).
      "loop 1 address 22 input 1 SensBand: 3 -> 0",
      // A relay's output level is not part of the records; the default comes back.
      "loop 1 address 24 output 2 Level: 8 -> 4",
      // From software 826 a sounder base with the ancillary flag gets specification 1.
      "loop 1 address 26 DBRef specification: 0 -> 1",
      // The panel reports the family of every Apollo device: XP95 unless told otherwise.
      "loop 1 address 27 DBRef family: 0 -> 1",
  };
  QStringList diff = PanelDiff(*sent, *CurrentPanel);
  EXPECT_EQ(diff, expected) << diff.join('\n').toStdString();
  // The patterns in use are registered highest first.
  EXPECT_EQ(used, QList<int>({200, 6, 5, 4, 3, 2, 1}));
}

}  // namespace
