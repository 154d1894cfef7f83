// What a configuration file cannot keep of a received configuration is said at the end
// of the receive, not first at a save: a device without inputs and outputs (a display,
// printer or network module of the peripheral loop), whose type the file does not
// write, and an output's attribute, which the file does not store.
#include "PointRecord.h"
#include "ShippedCatalogueFixture.h"

namespace {

const char* const kUnkeptDevices =
    "A configuration file does not keep the type of a device without inputs and outputs, such as a display, printer "
    "or network module of the peripheral loop. These were received:\n\n"
    "peripheral loop, address 9\nperipheral loop, address 10\nperipheral loop, address 11\n\n"
    "Once the configuration is saved and opened again, these addresses have no device, and sending that "
    "configuration removes the devices from the panel.";
const char* const kUnkeptAttributes =
    "The panel holds a setting for these outputs that this program does not show and a configuration file does "
    "not keep (the output attribute):\n\n"
    "onboard output 1\nloop 1, address 3, output 1\n\n"
    "A send of this configuration as it stands returns the setting to the panel unchanged, but once the "
    "configuration is saved and opened again the setting is 0, and the next send writes 0 in its place.";

class UnkeptOnReceive : public ShippedCatalogueTest {
 protected:
  // The catalogue's types of the peripheral loop without inputs and outputs.
  QList<quint32> TypesWithoutPoints() {
    QList<quint32> types;
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
      const auto dbref = quint32(catalogue.FieldByName("DBRef").AsInteger());
      if (((dbref >> 26) & 0xF) == 15 && catalogue.FieldByName("Inputs").AsInteger() == 0 &&
          catalogue.FieldByName("Outputs").AsInteger() == 0)
        types << dbref;
    }
    return types;
  }
  // A 1-loop Apollo configuration with a sounder of one output at loop 1 address 3.
  TLYPanel& Configuration() {
    TLYPanel& p = NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    PlaceDevice(*p.Loops.Item(1), 3, 2, 8, 0, 1);
    panel.SetSoftware(834);
    return p;
  }
};

// Three such modules received: the end names their addresses, and the configuration
// holds them (until it is saved).
TEST_F(UnkeptOnReceive, DevicesWithoutInputsAndOutputsAreNamed) {
  TLYPanel& p = Configuration();
  const QList<quint32> types = TypesWithoutPoints();
  ASSERT_GE(types.size(), 1) << "the catalogue lists a peripheral module without inputs and outputs";
  for (int a = 9; a <= 11; ++a) {
    const quint32 type = types[(a - 9) % types.size()];
    TPointRecord r;
    r.Loop = 6; r.Address = quint8(a); r.Flags = 1; r.PointCount = 0;
    r.BaseType = quint8((type >> 14) & 0x1F); r.RawType = quint8((type >> 6) & 0xFF);
    r.Description = "Module " + AnsiString::number(a);
    panel.Points[{6, a}] = r.Encode();
  }
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .ExpectExactly(QString::fromLatin1(kUnkeptDevices), MsgType::Warning, mbOK, mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  for (int a = 9; a <= 11; ++a) {
    const TAddressSlot& slot = *p.PeripheralLoop.Item(quint8(a));
    EXPECT_NE(slot.DBRef, 0u) << a;
    EXPECT_EQ(slot.InputPoints.Count() + slot.OutputPoints.Count(), 0) << a;
  }
}

// Output records with an attribute: the end names the outputs, and a send from the
// configuration as it stands returns the attribute unchanged.
TEST_F(UnkeptOnReceive, OutputAttributesAreNamed) {
  TLYPanel& p = Configuration();
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Upload();
  ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
  ASSERT_EQ(quint8(panel.Outputs.value(7).at(4)), 1) << "record 7 is loop 1's";
  panel.Outputs[1][8] = char(3);
  panel.Outputs[7][8] = char(9);
  MessageScript::Current()
      .Expect(kOverwritePC, mrYes)
      .ExpectExactly(QString::fromLatin1(kUnkeptAttributes), MsgType::Warning, mbOK, mrOk);
  Download();
  EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(p.OnboardOutputs.Item(1)->Attribute, 3);
  EXPECT_EQ(p.Loops.Item(1)->Item(3)->OutputPoints.Item(1)->Attribute, 9);
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  Upload();
  EXPECT_EQ(quint8(panel.Outputs.value(7).at(8)), 9);
}

}  // namespace
