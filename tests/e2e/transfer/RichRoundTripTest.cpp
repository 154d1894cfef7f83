// A rich configuration of every loop protocol (every catalogue type on every loop and
// the peripheral loop), sent to the simulated panel and received back into an empty
// configuration. Every device comes back as the catalogue type it was sent as (less
// the specification bits, which no panel reports), and the rest differs only in the
// kinds of field that the panel's records do not carry.
#include <QRegularExpression>
#include <QSet>

#include "DeviceCatalogue.h"
#include "DeviceLookups.h"
#include "PanelDeviceFamilies.h"
#include "PanelDiff.h"
#include "RichConfiguration.h"
#include "ShippedCatalogueFixture.h"
#include "UnkeptDevicesNote.h"

namespace {

// What no record carries, on every protocol.
const QStringList kNeverCarried{
    // A record carries input 1's band only, and only for the band types of its protocol.
    "input N HasSensBand",
    "input N SensBand",
    // ... and input 1's levels only: the later inputs come back as the loop editor
    // places them for the type.
    "input N AlarmLevel",
    "input N PreAlarmLevel",
    // Output levels and modes travel only for the sounders whose setting byte holds them.
    "output N Level",
    "output N Mode",
    // Peripheral modules: only input 1's levels travel and no band at all; a module's
    // inputs come back as the loop editor places them for the type.
    "peripheral input N AlarmLevel",
    "peripheral input N HasSensBand",
    "peripheral input N PreAlarmLevel",
    "peripheral input N SensBand",
    "peripheral output N Level",
    "peripheral output N Mode",
    // The general texts that are no part of the panel's name and service record.
    "settings ProjectNumber",
    "settings SiteLocation",
};

struct RichCase {
  const char* name;
  const TLpProtocolDetails& protocol;
  uint32_t catalogueProtocol;
  QStringList alsoLost;  // kinds lost on this protocol besides kNeverCarried
  // The receive names the outputs of sensors' base sounders, whose level and mode it
  // could not read back.
  bool toldDefaults = false;
};
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

// A difference without its place and values: "loop 2 address 7 input 3 SensBand: 4 -> 0"
// is "input N SensBand".
QString Kind(const QString& line) {
  static const QRegularExpression place(QStringLiteral("^(peripheral loop|loop \\d+)( address \\d+)? ?"));
  static const QRegularExpression values(QStringLiteral(":.*$"));
  static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
  const bool peripheral = line.startsWith(QStringLiteral("peripheral"));
  QString kind = line;
  kind.remove(place).remove(values).replace(number, QStringLiteral("N"));
  return peripheral ? QStringLiteral("peripheral ") + kind : kind;
}

class RichRoundTrip : public ShippedCatalogueTest, public ::testing::WithParamInterface<RichCase> {};

TEST_P(RichRoundTrip, ComesBackAsTheCatalogueTypesSentLessWhatTheRecordsDoNotCarry) {
  const RichCase& c = GetParam();
  TLYPanel& source = NewPanel(PanelTypes::FiveLoop, c.protocol);
  RichConfiguration::Fill(source, catalogue, c.protocol, c.catalogueProtocol);
  // The panel reports the family of each device it has.
  TellPanelDeviceFamilies(panel, catalogue, c.catalogueProtocol);
  panel.SetSoftware(834, 'C');
  MessageScript::Current().Expect(kOverwritePanel, mrYes);
  EXPECT_FALSE(Upload());
  ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
  std::unique_ptr<TLYPanel> sent = TakeCurrentPanel();
  NewPanel(PanelTypes::FiveLoop, c.protocol);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  if (c.toldDefaults)
    MessageScript::Current().ExpectContaining(QStringLiteral("The panel does not hold the level and mode of these outputs"));
  ExpectUnkeptDevicesNote(*sent, sent->Loops.Count());
  EXPECT_EQ(Download(), QDialog::Accepted);
  ASSERT_EQ(transfer->lblProgress->text(), "Download Complete");

  QStringList wrongTypes;
  auto types = [&](const TLoop& before, const TLoop& after, const QString& name) {
    for (int a = 1; a <= before.Slots.Count(); ++a) {
      const quint32 was = before.Item(a)->DBRef, is = after.Item(a)->DBRef;
      const quint32 expected = was == TDevice::EXPANDED_SLOT ? was : was & ~0x3Fu;
      if (is != expected || (is != 0 && is != TDevice::EXPANDED_SLOT && !inputs.contains(is)))
        wrongTypes << QStringLiteral("%1 address %2: %3 -> %4").arg(name).arg(a).arg(was, 0, 16).arg(is, 0, 16);
    }
  };
  for (int l = 1; l <= sent->Loops.Count(); ++l)
    types(*sent->Loops.Item(l), *CurrentPanel->Loops.Item(l), QStringLiteral("loop %1").arg(l));
  types(sent->PeripheralLoop, CurrentPanel->PeripheralLoop, QStringLiteral("peripheral loop"));
  EXPECT_TRUE(wrongTypes.isEmpty()) << wrongTypes.join('\n').toStdString();

  QMap<QString, QString> lost;  // kind -> first difference of that kind
  for (const QString& line : PanelDiff(*sent, *CurrentPanel))
    if (!lost.contains(Kind(line))) lost.insert(Kind(line), line);
  QStringList expected = kNeverCarried + c.alsoLost;
  expected.sort();
  EXPECT_EQ(lost.keys(), expected) << QStringList(lost.values()).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, RichRoundTrip,
    ::testing::Values(
        // A sounder's specification holds its level on Apollo family 3 and protocol-5
        // family 2; the panel keeps the level in the record, not in the type.
        RichCase{"Apollo", LoopProtocols::Apollo, 0, {"DBRef specification"}, true},
        RichCase{"Hochiki", LoopProtocols::Hochiki, 2, {}},
        RichCase{"Nittan", LoopProtocols::Nittan, 3, {}},
        RichCase{"Maltrex", LoopProtocols::Maltrex, 5, {"DBRef specification"}},
        RichCase{"Tovan", LoopProtocols::Tovan, 6, {"DBRef specification"}},
        RichCase{"Brennic", LoopProtocols::Brennic, 8, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
