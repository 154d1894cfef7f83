// The list of ringing patterns in use.
#include <gtest/gtest.h>

#include <memory>

#include "Globals.h"
#include "UsedPatterns.h"
#include "classTPanel.h"

namespace {

class UsedPatternsTest : public ::testing::Test {
 protected:
  // Installs a two-loop Apollo panel as CurrentPanel; the tests then read the panel's patterns
  // through panel_, so AddUsedPattern acts on this panel. Clearing first means each test starts
  // from an empty global list.
  void SetUp() override {
    panel_ = std::make_unique<TLYPanel>(PanelTypes::TwoLoop, LoopProtocols::Apollo);
    CurrentPanel = panel_.get();
    ClearUsedPatterns();
  }
  // Clears the global pointer before panel_ is destroyed with the fixture, and empties the list
  // for the next test.
  void TearDown() override {
    CurrentPanel = nullptr;
    ClearUsedPatterns();
  }
  std::unique_ptr<TLYPanel> panel_;
};

// Zero and negative numbers are ignored even with reset. A second 7 is listed only once.
TEST_F(UsedPatternsTest, IgnoresZeroNegativeAndDuplicates) {
  AddUsedPattern(0, true);
  AddUsedPattern(-3, true);
  EXPECT_TRUE(UsedPatterns.isEmpty());
  AddUsedPattern(7, false);
  AddUsedPattern(7, false);
  EXPECT_EQ(UsedPatterns, TUsedPatterns{7});
  EXPECT_EQ(panel_->RingingPatterns.Item(7)->Count(), 0) << "without reset the pattern is untouched";
}

// Reset on a pattern not yet listed leaves it with exactly one setting, (1, 200, 0, 0).
TEST_F(UsedPatternsTest, ResetMakesTheNewPatternAllOn) {
  AddUsedPattern(12, true);
  TRingingPattern* p = panel_->RingingPatterns.Item(12);
  ASSERT_EQ(p->Count(), 1);
  EXPECT_EQ(*p->Get(0), TZonalSetting(1, 200, 0, 0));
}

// Reset only applies to a new entry: the three settings made by SetRange survive the second call
// for 5.
TEST_F(UsedPatternsTest, ListedPatternKeepsItsSettingsAlsoWithReset) {
  AddUsedPattern(5, false);
  TRingingPattern* p = panel_->RingingPatterns.Item(5);
  p->SetRange(10, 20, 3, 30);
  AddUsedPattern(5, true);
  EXPECT_EQ(p->Count(), 3);
  EXPECT_EQ(UsedPatterns, TUsedPatterns{5});
}

// When the model throws EModelRangeError for 201, the list stays empty.
TEST_F(UsedPatternsTest, PatternTheModelRefusesIsNotListed) {
  EXPECT_THROW(AddUsedPattern(201, true), EModelRangeError);
  EXPECT_TRUE(UsedPatterns.isEmpty());
}

// The sort is numeric: 9, 2, 150, 4 become 2, 4, 9, 150.
TEST_F(UsedPatternsTest, SortAndClear) {
  for (int p : {9, 2, 150, 4}) AddUsedPattern(p, false);
  SortUsedPatterns();
  EXPECT_EQ(UsedPatterns, (TUsedPatterns{2, 4, 9, 150}));
  ClearUsedPatterns();
  EXPECT_TRUE(UsedPatterns.isEmpty());
}

}  // namespace
