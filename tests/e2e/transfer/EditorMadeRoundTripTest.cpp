// Every device type the loop editor lists, on every loop protocol, placed as the loop
// editor's insert places it (with and without its base sounder, expanded and not) and
// set to what the editors let the engineer set other than the defaults; saved to a file,
// sent to the simulated panel from it, received into a new configuration and into that
// file. Every device comes back as it was sent, less only what the panel holds no field
// for, which the receive names at its end; sending either back leaves the panel's
// records as they were.
#include <QRegularExpression>
#include <QSet>

#include "ConfigFile.h"
#include "DeviceCapabilities.h"
#include "DeviceCatalogue.h"
#include "DeviceInsert.h"
#include "DeviceLookups.h"
#include "DeviceRules.h"
#include "InputActions.h"
#include "OutputsDisplayTexts.h"
#include "PanelCopy.h"
#include "PanelDeviceFamilies.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "ReceivedTypes.h"
#include "ShippedCatalogueFixture.h"
#include "UnkeptDevicesNote.h"
#include "Utilities.h"

namespace {

struct EditorMadeCase {
  const char* name;
  const TLpProtocolDetails& protocol;
  int software;
  bool toldDefaults;  // some sounder outputs have settings the panel does not hold
};
void PrintTo(const EditorMadeCase& c, std::ostream* os) { *os << c.name; }

// The records the panel holds, as written.
struct HeldRecords {
  QMap<SimulatedConfigPanel::Key, QByteArray> Points;
  QMap<int, QByteArray> Outputs;
  QByteArray PatternTable;
  explicit HeldRecords(const SimulatedConfigPanel& p) : Points(p.Points), Outputs(p.Outputs), PatternTable(p.PatternTable) {}
};

QStringList RecordChanges(const HeldRecords& was, const HeldRecords& is) {
  QStringList out;
  for (auto it = was.Points.begin(); it != was.Points.end(); ++it)
    if (is.Points.value(it.key()) != *it)
      out << QStringLiteral("point record %1/%2: %3 -> %4")
                 .arg(it.key().first).arg(it.key().second)
                 .arg(QString::fromLatin1(it->toHex(' ')), QString::fromLatin1(is.Points.value(it.key()).toHex(' ')));
  if (is.Points.size() != was.Points.size()) out << QStringLiteral("point records: %1 -> %2").arg(was.Points.size()).arg(is.Points.size());
  for (auto it = was.Outputs.begin(); it != was.Outputs.end(); ++it)
    if (is.Outputs.value(it.key()) != *it)
      out << QStringLiteral("output record %1: %2 -> %3")
                 .arg(it.key()).arg(QString::fromLatin1(it->toHex(' ')), QString::fromLatin1(is.Outputs.value(it.key()).toHex(' ')));
  if (is.Outputs.size() != was.Outputs.size()) out << QStringLiteral("output records: %1 -> %2").arg(was.Outputs.size()).arg(is.Outputs.size());
  if (is.PatternTable != was.PatternTable) out << QStringLiteral("the ringing-pattern table differs");
  return out;
}

// The device lines of a difference: the loops' and the peripheral loop's.
QStringList DeviceChanges(const TLYPanel& sent, const TLYPanel& received) {
  QStringList lines;
  for (const QString& line : PanelDiff(sent, received))
    if (line.startsWith(QStringLiteral("loop ")) || line.startsWith(QStringLiteral("peripheral loop")))
      lines << line;
  return lines;
}

// A choice that differs from the default one, within what the editor offers.
quint8 OtherThan(quint8 value, quint8 low, quint8 high, int seed) {
  const int span = high - low + 1;
  quint8 v = quint8(low + seed % span);
  if (v == value) v = quint8(low + (seed + 1) % span);
  return v;
}

class EditorMadeRoundTrip : public ShippedCatalogueTest, public ::testing::WithParamInterface<EditorMadeCase> {
 protected:
  void SetUp() override {
    ShippedCatalogueTest::SetUp();
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
      partNos.insert(QString::fromLatin1(catalogue.FieldByName("PartNo").AsString()),
                     quint32(catalogue.FieldByName("DBRef").AsInteger()));
    fileCatalogue = ReadDeviceCatalogue(catalogue);
  }

  struct Made {
    int loop;  // 0: the peripheral loop
    int address;
    quint32 expectedInNew;  // the type a new configuration gets back
  };

  // Every type the loop editor lists for the loop, placed as its insert places it,
  // one variant after another from the loop's first address (on a protocol-5 loop
  // sensors from 1 and modules from 101).
  void MakeInEditor(TLYPanel& p, int loopNumber) {
    TLoop& loop = loopNumber == 0 ? p.PeripheralLoop : *p.Loops.Item(loopNumber);
    TDeviceTypeList list;
    list.Fill(catalogue, loop.Protocol, loop.Variant);
    const bool protocolFive = loop.Protocol == LoopProtocols::Maltrex.Protocol;
    int next[2] = {1, protocolFive ? 101 : 1};
    for (int e = 0; e < list.Count(); ++e) {
      if (list.At(e).IsSeparator()) continue;
      const TDeviceCapabilities type = list.At(e).Capabilities;
      const quint8 base = quint8(GetDBRefField(type.DBRef, DBRefField::BaseType));
      int& address = next[protocolFive && !IsSensorBaseType(base) ? 1 : 0];
      const QList<TBaseSounderPick> choices =
          type.CanBS ? QList<TBaseSounderPick>{{true, false}, {true, true}} : QList<TBaseSounderPick>{{}};
      for (const TBaseSounderPick& choice : choices)
        for (const bool expand : type.Inputs > 1 ? QList<bool>{false, true} : QList<bool>{false}) {
          TInsertPlan plan = PlanInsert(type, loop.Protocol, choice, [&] { return expand; });
          if (plan.Refused) {
            // The loop editor places no module of several points on a protocol-5 loop;
            // a configuration file may still hold one, as the catalogue has it.
            if (expand) continue;
            plan.Type = type;
            plan.Type.MultiInput = plan.Type.CanBS = false;
          }
          AnsiString refused;
          ASSERT_TRUE(CheckDevicePlacement(loop, base, address, refused)) << address;
          ASSERT_LE(address + plan.Addresses - 1, loop.Slots.Count()) << "the loop is full";
          for (int k = 0; k < plan.Addresses; ++k) PlaceDeviceType(*loop.Item(address + k), plan.Type, k > 0);
          for (int k = 0; k < plan.Addresses; ++k) SetWhatTheEditorsAllow(p, loopNumber, address + k, type);
          const QString partNo = ToQString(type.DisplayText).section(' ', 0, 0);
          made.append({loopNumber, address, partNos.value(kReceivedAs.value(partNo))});
          address += plan.Addresses;
        }
    }
  }

  // What the loop editor's grid, its input-action dialog and the outputs editor let
  // the engineer set, each other than the value insert gave it.
  void SetWhatTheEditorsAllow(TLYPanel& p, int loopNumber, int address, const TDeviceCapabilities& type) {
    TLoop& loop = loopNumber == 0 ? p.PeripheralLoop : *p.Loops.Item(loopNumber);
    TAddressSlot& s = *loop.Item(address);
    const int seed = address + 7 * loopNumber;
    const bool onLoop = loopNumber > 0;
    s.Description = "Made " + AnsiString::number(seed);
    s.Zone = quint16(2 + seed % 190);
    s.Event = quint16(100 + seed);
    s.Group = quint8(1 + seed % 49);
    const bool sensor = IsSensorBaseType(s.BaseType);
    for (int i = 1; i <= s.InputPoints.Count(); ++i) {
      TInputPoint& in = *s.InputPoints.Item(i);
      if (s.BaseType == BaseTypes::SHOP || s.RawType == 126) continue;  // read-only choices
      in.Action = sensor ? InputActionCode("Confirmed Fire") : OtherThan(in.Action, 0, 12, seed + i);
      // Panel software before 834 knows a call point's "Zone Fire" as "Confirmed Fire".
      if (s.BaseType == BaseTypes::MCP && p.Settings.SoftwareVersion.Number < 834 && in.Action == 2) in.Action = 3;
    }
    if (s.HasInputs() && s.DBRef != TDevice::EXPANDED_SLOT) {
      TInputPoint& first = *s.InputPoints.Item(1);
      if (onLoop && sensor) {
        first.PreAlarmLevel = OtherThan(first.PreAlarmLevel, type.MinAV, first.AlarmLevel, seed);
        first.AlarmLevel = OtherThan(first.AlarmLevel, first.PreAlarmLevel, type.MaxAV, seed);
      }
      if (onLoop) {
        const quint8 protocol = loop.Protocol;
        if (s.BaseType == BaseTypes::OTH)
          first.SensBand = OtherThan(first.SensBand, 0, 5, seed);
        else if (protocol == LoopProtocols::Hochiki.Protocol && s.BaseType == BaseTypes::MLT)
          first.SensBand = OtherThan(first.SensBand, 0, 2, seed);
        else if (protocol == LoopProtocols::Apollo.Protocol && GetDBRefFamily(s.DBRef) == 3 &&
                 s.BaseType != BaseTypes::SDR && s.BaseType != BaseTypes::MCP)
          first.SensBand = OtherThan(first.SensBand, 1, 5, seed);
      }
    }
    if (!s.HasInputs() && s.BaseType == BaseTypes::RLY) s.SetFaultWarning();
    const quint8 protocol = p.Loops.Protocol;
    for (int o = 1; o <= s.OutputPoints.Count(); ++o) {
      TOutputPoint& out = *s.OutputPoints.Item(o);
      out.PrimaryEvent = quint16(200 + seed + o);
      out.PulseEvent = quint16(500 + seed + o);
      out.Pattern = quint8(1 + (seed + o) % 12);
      out.Evac = !out.Evac;
      if (out.Silence) out.Pulse = !out.Pulse;
      const bool levelColumns = protocol == LoopProtocols::Apollo.Protocol || protocol == LoopProtocols::Maltrex.Protocol;
      if (levelColumns && OutputHasLevelAndMode(p, loopNumber, address)) {
        const bool apollo = protocol == LoopProtocols::Apollo.Protocol;
        out.Level = OtherThan(out.Level, 1, apollo ? 7 : 3, seed + o);
        out.Mode = OtherThan(out.Mode, 1, apollo ? 15 : 32, seed + o);
      } else if (protocol == LoopProtocols::Hochiki.Protocol && OutputHasSounderSettings(p, loopNumber, address, o)) {
        out.Level = OtherThan(out.Level, 1, 10, seed + o);
        out.Mode = OtherThan(out.Mode, 0, 3, seed + o);
      }
    }
  }

  TLYPanel& ReadFile(const QByteArray& bytes) {
    TReadFile file = ReadConfigBytes(bytes, fileCatalogue.get(), 1);
    EXPECT_EQ(file.Error, QString());
    SetCurrentPanel(std::move(file.Model.Panel));
    return *CurrentPanel;
  }

  void Send() {
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    EXPECT_FALSE(Upload());
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
  }

  std::unique_ptr<TListDeviceCatalogue> fileCatalogue;
  QHash<QString, quint32> partNos;
  QList<Made> made;
};

// The outputs a receive's note names, "loop 1, address 14, output 1" a line each.
QSet<QString> NamedOutputs(const QString& note) {
  QSet<QString> named;
  for (const QString& line : note.split(QLatin1Char('\n')))
    if (line.contains(QStringLiteral(", output "))) named.insert(line);
  return named;
}

// The outputs whose level or mode differ, as the note names them.
QSet<QString> OutputsChanged(const QStringList& changes) {
  static const QRegularExpression output(QStringLiteral("^loop (\\d+) address (\\d+) output (\\d+) (Level|Mode):"));
  QSet<QString> changed;
  for (const QString& line : changes)
    if (const QRegularExpressionMatch m = output.match(line); m.hasMatch())
      changed.insert(QStringLiteral("loop %1, address %2, output %3").arg(m.captured(1), m.captured(2), m.captured(3)));
  return changed;
}

TEST_P(EditorMadeRoundTrip, ComesBackAsSentAndSendingItBackChangesNothing) {
  const EditorMadeCase& c = GetParam();
  TLYPanel& source = NewPanel(PanelTypes::OneLoop, c.protocol);
  panel.Zones = 4;  // the zone texts are not what is looked at here
  panel.SetSoftware(c.software, 'C');
  source.Settings.SoftwareVersion.Number = quint16(c.software);
  TellPanelDeviceFamilies(panel, catalogue, DBRefProtocolCode(*source.Loops.Item(1)));
  for (int n = 1; n <= 12; ++n) source.RingingPatterns.Item(n)->SetRange(1, 200, quint8(n % 3), 0);
  MakeInEditor(source, 1);
  MakeInEditor(source, 0);
  if (HasFatalFailure()) return;
  Send();
  const std::unique_ptr<TLYPanel> sent = ClonePanel(*CurrentPanel);
  const HeldRecords held(panel);

  // Into a new configuration: the types a panel reports, the rest as sent but for the
  // outputs whose sounder settings the panel does not hold, which the engineer is told.
  NewPanel(PanelTypes::OneLoop, c.protocol);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  if (c.toldDefaults) MessageScript::Current().ExpectContaining(QStringLiteral("The panel does not hold the "), mrOk);
  ExpectUnkeptDevicesNote(*sent, 1);
  EXPECT_EQ(Download(), QDialog::Accepted);
  ASSERT_EQ(transfer->lblProgress->text(), "Download Complete");
  {
    const std::unique_ptr<TLYPanel> expected = ClonePanel(*sent);
    for (const Made& m : made)
      (m.loop == 0 ? expected->PeripheralLoop : *expected->Loops.Item(m.loop)).Item(m.address)->DBRef = m.expectedInNew;
    QStringList changes = DeviceChanges(*expected, *CurrentPanel);
    const QStringList defaults = MessageScript::Current().Seen().filter(QStringLiteral("The panel does not hold the "));
    const QSet<QString> named = c.toldDefaults && !defaults.isEmpty() ? NamedOutputs(defaults.last()) : QSet<QString>{};
    EXPECT_EQ(OutputsChanged(changes), named);
    EXPECT_EQ(named.isEmpty(), !c.toldDefaults);
    changes.removeIf([](const QString& line) { return line.contains(QStringLiteral(" Level: ")) || line.contains(QStringLiteral(" Mode: ")); });
    EXPECT_EQ(changes, QStringList());
  }
  Send();
  EXPECT_EQ(RecordChanges(held, HeldRecords(panel)), QStringList());

  // Into the file it was sent from: everything as sent, and nothing to tell but the
  // devices whose type the file does not keep, which the receive gets again.
  const TWrittenFile file = WriteConfigBytes(*sent, TFileProtocol{c.protocol.Protocol, c.protocol.Variant, c.protocol.Name});
  ASSERT_EQ(file.Error, QString());
  ReadFile(file.Bytes);
  MessageScript::Current().Expect(kOverwritePC, mrYes);
  ExpectUnkeptDevicesNote(*sent, 1);
  EXPECT_EQ(Download(), QDialog::Accepted);
  ASSERT_EQ(transfer->lblProgress->text(), "Download Complete");
  EXPECT_EQ(DeviceChanges(*sent, *CurrentPanel), QStringList());
  Send();
  EXPECT_EQ(RecordChanges(held, HeldRecords(panel)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, EditorMadeRoundTrip,
    ::testing::Values(EditorMadeCase{"Apollo", LoopProtocols::Apollo, 834, true},
                      EditorMadeCase{"Hochiki", LoopProtocols::Hochiki, 834, false},
                      // Before 824 a Hochiki panel holds no sounder volume or frequency.
                      EditorMadeCase{"Hochiki823", LoopProtocols::Hochiki, 823, true},
                      EditorMadeCase{"Nittan", LoopProtocols::Nittan, 834, false},
                      EditorMadeCase{"Maltrex", LoopProtocols::Maltrex, 834, false},
                      EditorMadeCase{"Tovan", LoopProtocols::Tovan, 834, false},
                      EditorMadeCase{"Kestova", LoopProtocols::Kestova, 834, false},
                      EditorMadeCase{"Brennic", LoopProtocols::Brennic, 834, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
