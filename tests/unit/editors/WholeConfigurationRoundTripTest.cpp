// A whole configuration survives the file and the editors: for every loop protocol
// and panel type, a richly filled model is saved, reopened and saved again (the same
// bytes, the same model), then every editor is shown and left and the configuration
// saved once more (still the same bytes).
#include "ConfigFile.h"
#include "EditorsFixture.h"
#include "MessageScript.h"
#include "ModelDump.h"
#include "OutOfRangeConfiguration.h"
#include "RichConfiguration.h"

namespace {

struct RoundTripCase {
  const char* name;
  TLpProtocolDetails protocol;
  uint32_t catalogueProto;  // the protocol number of this row's devices in the catalogue
  int panelType;            // 1 the 1-loop, 2 the 2-loop, 3 the 5-loop panel
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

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

class WholeConfigurationRoundTrip : public EditorsFixture, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(WholeConfigurationRoundTrip, SavedReopenedAndLookedThroughStaysTheSame) {
  const RoundTripCase& c = GetParam();
  NewConfiguration(c.panelType, c.protocol);
  TTable& catalogue = WorkingTables->tblSupportedDevices;
  ASSERT_FALSE(RichConfiguration::CatalogueTypes(catalogue, c.catalogueProto).isEmpty())
      << "the shipped catalogue has this protocol's types";
  RichConfiguration::Fill(*CurrentPanel, catalogue, c.protocol, c.catalogueProto);
  // The general options editor shows the filled configuration, as after a receive.
  EditorState = 255;
  ShowGeneralEditor(false);
  const int loops = CurrentPanel->Loops.Count();

  const QString first = tables_->Folder->File("first.lyf");
  // The engineer is told which modules the file cannot keep.
  MessageScript::Current().ExpectContaining(
      "a configuration file does not keep the type of a device without inputs and outputs");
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
