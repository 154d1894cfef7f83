// A whole configuration survives the file and the editors: for every loop protocol
// and panel type, a richly filled model is saved, reopened and saved again (the same
// bytes, the same model), then every editor is shown and left and the configuration
// saved once more (still the same bytes).
#include "ConfigFile.h"
#include "EditorsFixture.h"
#include "ModelDump.h"
#include "OutOfRangeConfiguration.h"
#include "TableSchemas.h"

namespace {

struct RoundTripCase {
  const char* name;
  TLpProtocolDetails protocol;
  uint32_t catalogueProto;  // the protocol number of this row's devices in the catalogue
  int panelType;            // 1 the 1-loop, 2 the 2-loop, 3 the 5-loop panel
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// One catalogue row as the shipped table "SupportedDevices" holds it.
struct CatalogueType {
  uint32_t DBRef;
  int Inputs;
  int Outputs;
  bool Expandable;
  bool CanBS;
};

// The catalogue rows of one protocol number, in table order.
QList<CatalogueType> CatalogueTypes(uint32_t proto) {
  TTable& t = WorkingTables->tblSupportedDevices;
  const int dbref = t.FieldByName(SupportedDevicesFields::DBRef).Index();
  const int inputs = t.FieldByName(SupportedDevicesFields::Inputs).Index();
  const int outputs = t.FieldByName(SupportedDevicesFields::Outputs).Index();
  const int expandable = t.FieldByName(SupportedDevicesFields::Expandable).Index();
  const int canBS = t.FieldByName(SupportedDevicesFields::CanBS).Index();
  QList<CatalogueType> types;
  for (int r = 0; r < t.RecordCount(); ++r) {
    const auto ref = static_cast<uint32_t>(t.ValueAt(r, dbref).toLongLong());
    if (ref >> 26 != proto) continue;
    types.append({ref, t.ValueAt(r, inputs).toInt(), t.ValueAt(r, outputs).toInt(),
                  t.ValueAt(r, expandable).toBool(), t.ValueAt(r, canBS).toBool()});
  }
  return types;
}

// The lines in which two model dumps differ, "- before" then "+ after", so that a
// failure names the values that changed rather than two whole configurations.
std::string DumpDiff(const std::string& before, const std::string& after) {
  const QStringList a = QString::fromStdString(before).split('\n');
  const QStringList b = QString::fromStdString(after).split('\n');
  QStringList out;
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const QString x = a.value(i), y = b.value(i);
    if (x != y) out << "- " + x << "+ " + y;
  }
  return out.join('\n').toStdString();
}

// What a configuration file cannot hold, applied to the model: a peripheral-loop
// module without inputs or outputs is stored as its text, zone, event and group only
// (a record carries a device type only with points), and the peripheral modules'
// outputs store no level or mode, so the defaults come back.
void ForgetWhatTheFileCannotHold(TLYPanel& p) {
  for (int a = 1; a <= p.PeripheralLoop.Slots.Count(); ++a) {
    TAddressSlot& s = *p.PeripheralLoop.Item(a);
    if (s.DBRef != 0 && s.InputPoints.Count() == 0 && s.OutputPoints.Count() == 0) s.Set(0, 0, 0, 0, 0, false, false);
    for (int o = 1; o <= s.OutputPoints.Count(); ++o) {
      s.OutputPoints.Item(o)->Level = TOutputPoint{}.Level;
      s.OutputPoints.Item(o)->Mode = TOutputPoint{}.Mode;
    }
  }
}

uint8_t RawOf(uint32_t dbref) { return uint8_t((dbref >> 6) & 0xFF); }
uint8_t BaseOf(uint32_t dbref) { return uint8_t((dbref >> 14) & 0x1F); }

// Places every catalogue type of the loop once from `first` on, each with its own
// zone, event, group, text and point values; an expandable type is placed expanded
// over one address per input. Returns the next free address.
int PlaceCatalogue(TLoop& loop, const QList<CatalogueType>& types, int first, int seed, int maxAddress) {
  int a = first;
  for (const CatalogueType& type : types) {
    const int span = type.Expandable ? std::max(type.Inputs, 1) : 1;
    if (a + span - 1 > maxAddress) break;
    TAddressSlot& s = *loop.Item(a);
    const bool expanded = type.Expandable;
    s.Set(type.DBRef, RawOf(type.DBRef), BaseOf(type.DBRef), uint8_t(expanded ? 1 : type.Inputs),
          uint8_t(type.Outputs), expanded, type.CanBS);
    s.Description = "Dev " + AnsiString::number(seed) + "-" + AnsiString::number(a);
    s.Zone = uint16_t(1 + (a * 7 + seed) % 200);
    s.Event = uint16_t(300 + a + seed);
    s.Group = uint8_t((a + seed) % 50);
    for (int i = 1; i <= s.InputPoints.Count(); ++i) {
      TInputPoint& in = *s.InputPoints.Item(i);
      in.Action = uint8_t(2 + (a + i) % 9);
      in.AlarmLevel = uint8_t(1 + (a + i) % 5);
      in.PreAlarmLevel = uint8_t((a + i) % 3);
      if (TLYPanel::IsSensBandType(s.BaseType)) {
        in.Action = 2;  // a sensor input raises a zone fire
        in.HasSensBand = true;
        in.SensBand = uint8_t(1 + (a + i) % 5);
      } else if (i > 1 && i == s.InputPoints.Count()) {
        in.HasSensBand = true;  // a band on the last input only: the earlier ones stay without
      }
    }
    for (int o = 1; o <= s.OutputPoints.Count(); ++o) {
      TOutputPoint& out = *s.OutputPoints.Item(o);
      out.PrimaryEvent = uint16_t(1000 + a * 3 + o);
      out.PulseEvent = uint16_t(2000 + a + o);
      out.Pattern = uint8_t(1 + (a + o) % 12);
      out.Evac = (a + o) % 2 == 0;
      out.Silence = (a + o) % 3 == 0;
      out.Pulse = (a + o) % 2 == 1;
      out.Level = uint8_t(1 + (a + o) % 7);
      out.Mode = uint8_t(1 + (a + o) % 5);
    }
    for (int k = 1; k < span; ++k) {
      TAddressSlot& t = *loop.Item(a + k);
      t.Set(TDevice::EXPANDED_SLOT, RawOf(type.DBRef), BaseOf(type.DBRef), 1, 0, true, false);
      t.Description = "Input " + AnsiString::number(a + k);
      t.Zone = uint16_t(1 + (a + k) % 200);
      t.InputPoints.Item(1)->Action = uint8_t(3 + k);
    }
    a += span;
  }
  return a;
}

void FillRichly(TLYPanel& p, const RoundTripCase& c) {
  p.Settings.ProjectNumber = "P-4471";
  p.Settings.ProjectName = "Riverside General";
  p.Settings.ServicePhoneNo = "01632 960123";
  p.Settings.SiteLocation = "Block C, level 2";
  const QList<CatalogueType> types = CatalogueTypes(c.catalogueProto);
  for (int l = 1; l <= p.Loops.Count(); ++l) {
    TLoop& loop = *p.Loops.Item(l);
    // Every type at the loop's start, a second run further on, a sensor at the last address.
    PlaceCatalogue(loop, types, 1, l, c.protocol.MaxAddress);
    PlaceCatalogue(loop, types, 60 + l, 10 * l, c.protocol.MaxAddress);
    PlaceCatalogue(loop, types.mid(0, 1), c.protocol.MaxAddress, l, c.protocol.MaxAddress);
  }
  PlaceCatalogue(p.PeripheralLoop, CatalogueTypes(15), 1, 99, LoopProtocols::Peripheral.MaxAddress);
  for (int o = 1; o <= p.OnboardOutputs.Count(); ++o) {
    TOutputPoint& out = *p.OnboardOutputs.Item(o);
    out.PrimaryEvent = uint16_t(o * 11);
    out.PulseEvent = uint16_t(o * 13);
    out.Pattern = uint8_t(o);
    out.Evac = o % 2 == 0;
  }
  for (int n = 1; n <= 12; ++n) p.RingingPatterns.Item(n)->SetRange(1, 200, 0, 0);
  p.RingingPatterns.Item(4)->SetRange(5, 9, 2, 30);
  p.RingingPatterns.Item(4)->SetRange(150, 200, 5, 600);
  p.RingingPatterns.Item(7)->SetRange(20, 40, 3, 1800);
  p.RingingPatterns.Item(7)->SetRange(41, 60, 1, 90);
  p.RingingPatterns.Item(7)->SetRange(100, 120, 4, 0);
  p.RingingPatterns.Item(200)->SetRange(20, 40, 3, 1800);
  // Zone texts of the full 20 characters, and shorter ones.
  for (int z : {1, 2, 99, 150, 200}) *p.Zones.Item(z) = ("Zone " + AnsiString::number(z) + " east wing stair").left(20);
  *p.Zones.Item(3) = "Plant room";
  for (int s : {1, 2, 20, 21, 59, 60}) {
    TLogicSequence& seq = *p.EventLogic.Item(s);
    seq.Logic = uint8_t(s % 3);
    seq.TimeDelay = uint16_t(s * 10);
    seq.EffectEvent = uint16_t(s + 500);
    seq.SetCause(1, uint16_t(s));
    seq.SetCause(2, uint16_t(s + 40));
    seq.SetCause(10, 800);
  }
}

class WholeConfigurationRoundTrip : public EditorsFixture, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(WholeConfigurationRoundTrip, SavedReopenedAndLookedThroughStaysTheSame) {
  const RoundTripCase& c = GetParam();
  NewConfiguration(c.panelType, c.protocol);
  ASSERT_FALSE(CatalogueTypes(c.catalogueProto).isEmpty()) << "the shipped catalogue has this protocol's types";
  FillRichly(*CurrentPanel, c);
  // The general options editor shows the filled configuration, as after a receive.
  EditorState = 255;
  ShowGeneralEditor(false);
  const int loops = CurrentPanel->Loops.Count();

  const QString first = tables_->Folder->File("first.lyf");
  ASSERT_TRUE(SaveConfigFile(first));
  ForgetWhatTheFileCannotHold(*CurrentPanel);
  const std::string filled = DumpPanel(*CurrentPanel);
  NewConfiguration(1, LoopProtocols::Apollo);  // another configuration in between
  ASSERT_TRUE(OpenAsOpenDoes(first));
  EXPECT_EQ(DumpDiff(filled, DumpPanel(*CurrentPanel)), "") << "the reopened model is the saved one";
  const QString second = tables_->Folder->File("second.lyf");
  ASSERT_TRUE(SaveConfigFile(second));
  EXPECT_EQ(FileBytes(second), FileBytes(first)) << "saved, reopened and saved: the same file";

  OutOfRange::VisitEveryEditor(*window_, loops);
  const QString third = tables_->Folder->File("third.lyf");
  ASSERT_TRUE(SaveConfigFile(third));
  EXPECT_EQ(FileBytes(third).toHex(' '), FileBytes(first).toHex(' ')) << "looking through every editor changed nothing";
  EXPECT_EQ(DumpDiff(filled, DumpPanel(*CurrentPanel)), "");
}

// Protocol numbers of the catalogue: 0 Apollo, 2 Hochiki, 3 Nittan, 5 Maltrex,
// 6 Tovan, 8 Brennic.
const RoundTripCase kRoundTripCases[] = {
    {"Apollo1Loop", LoopProtocols::Apollo, 0, 1},    {"Apollo2Loop", LoopProtocols::Apollo, 0, 2},
    {"Apollo5Loop", LoopProtocols::Apollo, 0, 3},    {"Hochiki1Loop", LoopProtocols::Hochiki, 2, 1},
    {"Hochiki2Loop", LoopProtocols::Hochiki, 2, 2},  {"Hochiki5Loop", LoopProtocols::Hochiki, 2, 3},
    {"Nittan1Loop", LoopProtocols::Nittan, 3, 1},    {"Nittan2Loop", LoopProtocols::Nittan, 3, 2},
    {"Nittan5Loop", LoopProtocols::Nittan, 3, 3},    {"Maltrex1Loop", LoopProtocols::Maltrex, 5, 1},
    {"Maltrex2Loop", LoopProtocols::Maltrex, 5, 2},  {"Maltrex5Loop", LoopProtocols::Maltrex, 5, 3},
    {"Tovan1Loop", LoopProtocols::Tovan, 6, 1},      {"Tovan2Loop", LoopProtocols::Tovan, 6, 2},
    {"Tovan5Loop", LoopProtocols::Tovan, 6, 3},      {"Brennic1Loop", LoopProtocols::Brennic, 8, 1},
    {"Brennic2Loop", LoopProtocols::Brennic, 8, 2},  {"Brennic5Loop", LoopProtocols::Brennic, 8, 3},
};
INSTANTIATE_TEST_SUITE_P(EveryProtocolAndPanel, WholeConfigurationRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
