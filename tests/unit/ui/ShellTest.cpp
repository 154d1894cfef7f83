// The application's exception display and the file-dialog filters of the message seam.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Application.h"
#include "MessageBoxes.h"
#include "MessageScript.h"

namespace {
TEST(ExceptionDisplayTest, AnExceptionEscapingAHandlerIsShownAsAnErrorAndTheLoopGoesOn) {
  MessageScript::Current()
      .ExpectExactly("Table \"Zones\" cannot be opened.", MsgType::Error, mbOK, mrOk)
      .ExpectExactly("An unexpected error occurred.", MsgType::Error, mbOK, mrOk);
  EXPECT_FALSE(TApplication::RunGuarded(
      []() -> bool { throw std::runtime_error("Table \"Zones\" cannot be opened."); }));
  EXPECT_FALSE(TApplication::RunGuarded([]() -> bool { throw 42; }));
  EXPECT_TRUE(TApplication::RunGuarded([] { return true; }));
}

struct FilterCase {
  const char* ours;
  const char* qt;
};

TEST(FileFilterTest, PairsOfDescriptionAndPatternBecomeQtFilters) {
  const FilterCase cases[] = {
      {"Panel Configuration Files|*.lyf", "Panel Configuration Files (*.lyf)"},
      {"Text|*.txt|CSV files|*.csv", "Text (*.txt);;CSV files (*.csv)"},
      {"Pictures|*.bmp;*.jpg|All|*.*", "Pictures (*.bmp *.jpg);;All (*.*)"},
      {"", ""},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(QtFileFilter(c.ours), c.qt) << c.ours;
}
}  // namespace
