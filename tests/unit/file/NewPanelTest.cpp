// A new, empty configuration for each panel type and protocol row.
#include <QFile>

#include "ConfigFile.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "MessageScript.h"
#include "NewPanel.h"
#include "UsedPatterns.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

struct PanelCase {
  const char* name;
  int panelType;
  uint8_t protocol, variant;
  int loops, slotCount, onboard;
  const char* protocolName;
};

// Each case starts from FileTest's clean globals and recording main window, so the counters
// checked below count only this creation.
class CreatePanelTest : public FileTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(CreatePanelTest, BuildsTheModelAndSetsWhatFollows) {
  const PanelCase& c = GetParam();
  // CreatePanel() with no arguments reads the panel type, protocol and variant from these globals,
  // so they must be set before the call.
  PanelType = c.panelType;
  ProtocolId = c.protocol;
  ProtocolVariant = c.variant;
  CommsNetAddress = 17;
  ASSERT_TRUE(CreatePanel());
  ASSERT_NE(CurrentPanel, nullptr);
  EXPECT_EQ(CurrentPanel->Loops.Count(), c.loops);
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Slots.Count(), c.slotCount);
  EXPECT_EQ(CurrentPanel->OnboardOutputs.Count(), c.onboard);
  EXPECT_EQ(ProtocolName, c.protocolName);
  EXPECT_EQ(MaxLoops, c.loops);
  EXPECT_EQ(ActiveLoops, c.loops);
  EXPECT_EQ(CurrentPanel->Settings.NetworkAddress, 17);
  EXPECT_EQ(window.MismatchHidden, 1);
  // LoopEnabled starts all true, so a false proves the call was made; for TwoLoopHochiki loop 2
  // stays true and loops 3 to 5 become false.
  for (int loop = 2; loop <= 5; ++loop) EXPECT_EQ(window.LoopEnabled[loop], loop <= c.loops) << loop;
  // Patterns 1 to 4 (or 6), each the single run of every zone "ON".
  TUsedPatterns expected;
  // One used pattern for each onboard output: 1 to 4 for the one- and two-loop panels, 1 to 6 for
  // the five-loop panels.
  for (int p = 1; p <= c.onboard; ++p) expected.append(static_cast<uint16_t>(p));
  EXPECT_EQ(UsedPatterns, expected);
  // The loop runs to 7 so that the patterns above the onboard count are seen to stay empty, e.g. 5
  // to 7 when there are 4 outputs.
  for (int p = 1; p <= 7; ++p) {
    const TRingingPattern& rp = *CurrentPanel->RingingPatterns.Item(p);
    if (p <= c.onboard) {
      ASSERT_EQ(rp.Count(), 1) << p;
      EXPECT_TRUE(*rp.Get(0) == TZonalSetting(1, 200, 0, 0)) << p;
    } else {
      EXPECT_EQ(rp.Count(), 0) << p;
    }
  }
  // This is true here, with the printer-name hook as the fixture leaves it;
  // PrintActionsOnlyWithAPrinter covers the empty name.
  EXPECT_EQ(window.PrintEnabled, std::optional<bool>(true));
}

// Panel type 3 and panel type 5 both give five loops; protocol 5 gives Brennic with variant 3 and
// Tovan with variant 1, so for that protocol the variant chooses the row.
INSTANTIATE_TEST_SUITE_P(
    NewPanel, CreatePanelTest,
    ::testing::Values(PanelCase{"OneLoopApollo", 1, 0, 0, 1, 126, 4, "Apollo"},
                      PanelCase{"TwoLoopHochiki", 2, 2, 0, 2, 127, 4, "Hochiki"},
                      PanelCase{"FiveLoopNittanFromTheDialog", 3, 3, 0, 5, 127, 6, "Nittan"},
                      PanelCase{"FiveLoopBrennicFromAFile", 5, 5, 3, 5, 199, 6, "Brennic"},
                      PanelCase{"FiveLoopTovan", 3, 5, 1, 5, 199, 6, "Tovan"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each creation overwrites PrintEnabled, so the second call's true comes from the non-empty
// printer name and not from the first call.
TEST_F(CreatePanelTest, PrintActionsOnlyWithAPrinter) {
  SetPrinterNameHook([] { return QString(); });
  PanelType = 1;
  ASSERT_TRUE(CreatePanel());
  EXPECT_EQ(window.PrintEnabled, std::optional<bool>(false));
  SetPrinterNameHook([] { return QString("Office laser"); });
  ASSERT_TRUE(CreatePanel());
  EXPECT_EQ(window.PrintEnabled, std::optional<bool>(true));
}

// The second creation replaces the model and rebuilds the pattern list, dropping the 40 added by
// hand, and disables loops 2 to 5 for the one-loop panel.
TEST_F(CreatePanelTest, ReplacesThePreviousModelAndItsPatternList) {
  PanelType = 3;
  ProtocolId = 5;
  ASSERT_TRUE(CreatePanel());
  UsedPatterns.append(40);
  PanelType = 1;
  ProtocolId = 0;
  ASSERT_TRUE(CreatePanel());
  EXPECT_EQ(CurrentPanel->Loops.Count(), 1);
  EXPECT_EQ(UsedPatterns, TUsedPatterns({1, 2, 3, 4}));
  for (int loop = 2; loop <= 5; ++loop) EXPECT_FALSE(window.LoopEnabled[loop]);
}

TEST_F(CreatePanelTest, ARowWithoutAModelIsRefusedAndTheOldModelKept) {
  PanelType = 1;
  ProtocolId = 0;
  ASSERT_TRUE(CreatePanel());
  TLYPanel* before = CurrentPanel;
  // Protocol 5 is refused with variant 4 although variants 1 and 3 have models; protocols 1, 4 and
  // 6 are refused with variant 0.
  for (auto [id, variant] : {std::pair{1, 0}, std::pair{4, 0}, std::pair{5, 4}, std::pair{6, 0}}) {
    ProtocolId = static_cast<uint8_t>(id);
    ProtocolVariant = static_cast<uint8_t>(variant);
    MessageScript::Current().Expect(
        QString("No configuration can be made for loop protocol %1, variant %2.").arg(id).arg(variant));
    EXPECT_FALSE(CreatePanel());
    // A refused row leaves the same model object and the protocol name from the Apollo creation.
    EXPECT_EQ(CurrentPanel, before);
    EXPECT_EQ(ProtocolName, "Apollo");
  }
}

TEST_F(CreatePanelTest, WorksWithoutAMainWindow) {
  // With no window linked, creation still succeeds and still sets the loop globals.
  MainWindowLink = nullptr;
  PanelType = 2;
  ProtocolId = 3;
  EXPECT_TRUE(CreatePanel());
  EXPECT_EQ(MaxLoops, 2);
}

}  // namespace

namespace {
// Apollo, Hochiki and Nittan have one row for every variant: a configuration keeps the
// variant it was made or read with, and saves it back unchanged.
TEST_F(CreatePanelTest, TheVariantOfAOneRowProtocolIsKept) {
  PanelType = 2;
  ProtocolId = 0;
  ProtocolVariant = 3;
  ASSERT_TRUE(CreatePanel());
  EXPECT_EQ(ProtocolVariant, 3);
  EXPECT_EQ(ProtocolName, "Apollo");

  // Through the file: saved with variant 3, read back, saved again.
  const QString first = TempPath("first.lyf");
  ASSERT_TRUE(SaveConfigFile(first));
  // The variant is reset and a fresh model is built, so the 3 seen after loading can only have
  // come from the file.
  ProtocolVariant = 0;
  ASSERT_TRUE(CreatePanel());
  ASSERT_TRUE(LoadConfigFile(first));
  EXPECT_EQ(ProtocolVariant, 3);
  const QString second = TempPath("second.lyf");
  ASSERT_TRUE(SaveConfigFile(second));
  QFile a(first), b(second);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray again = b.readAll();
  // The second save must match the first byte for byte.
  EXPECT_EQ(again, a.readAll());
  EXPECT_TRUE(again.contains("variant=3")) << again.left(400).toStdString();
}
}  // namespace
