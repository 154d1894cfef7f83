// Fixed-width texts and the time-of-day text.
#include <gtest/gtest.h>

#include <QLocale>

#include "Utilities.h"

namespace {

// A count of zero gives an empty string, and NUL and 0xFF bytes each count as one character, so
// the result length always equals the count. SpaceString behaves as a repeat of blanks.
TEST(RepeatChar, CountsEveryByteIncludingNul) {
  EXPECT_EQ(RepeatChar('x', 0), AnsiString());
  const AnsiString nuls = RepeatChar('\0', 8);
  EXPECT_EQ(nuls.size(), 8);
  EXPECT_EQ(nuls, AnsiString(8, '\0'));
  EXPECT_EQ(RepeatChar('\xFF', 255), AnsiString(255, '\xFF'));
  EXPECT_EQ(SpaceString(0), AnsiString());
  EXPECT_EQ(SpaceString(3), AnsiString("   "));
}

// Both padding suites share this case type. The name field labels each instantiation, so every
// name in a suite must be unique and a valid identifier.
struct PadCase {
  const char* name;
  AnsiString text;
  char ch;  // 0 for PadLeft, which always pads with blanks
  int width;
  AnsiString expected;
};
// Makes a failing case print its name instead of a raw byte dump of the struct.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class PadRightTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadRightTest, PadsButNeverCuts) {
  const PadCase& c = GetParam();
  // The copy lets the test check that PadRight returns a new string and leaves its argument
  // unchanged.
  const AnsiString before = c.text;
  // The cast happens in the test itself, so the WidthCutToByte case reaches PadRight already
  // reduced to a width of 4.
  EXPECT_EQ(PadRight(c.text, c.ch, static_cast<uint8_t>(c.width)), c.expected);
  EXPECT_EQ(c.text, before);
}

// The lambda turns each case's name into the test's suffix, for example
// Cases/PadRightTest.NulFiller/NulFiller.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadRightTest,
    ::testing::Values(
        PadCase{"TwoToFive", "ab", ' ', 5, "ab   "},
        PadCase{"LongerThanWidth", "ABCDEFGHIJKLMNOPQRSTUVWXY", ' ', 20,
                "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        PadCase{"ExactWidth", "abcde", ' ', 5, "abcde"},
        PadCase{"EmptyToForty", "", ' ', 40, AnsiString(40, ' ')},
        PadCase{"EmptyToZero", "", ' ', 0, ""},
        PadCase{"NulFiller", "ab", '\0', 4, AnsiString("ab\0\0", 4)},
        PadCase{"OtherFiller", "7", '-', 3, "7--"},
        // a width given as a wider value is cut to its low byte: 260 -> 4
        PadCase{"WidthCutToByte", "ab", '.', 260, "ab.."}),
    [](const auto& info) { return std::string(info.param.name); });

class PadLeftTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadLeftTest, RightAlignsButNeverCuts) {
  const PadCase& c = GetParam();
  // PadLeft takes no filler, so the ch field of these cases is ignored.
  EXPECT_EQ(PadLeft(c.text, static_cast<uint8_t>(c.width)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadLeftTest,
    ::testing::Values(PadCase{"OneDigitToThree", "7", 0, 3, "  7"},
                      PadCase{"LongerThanWidth", "12345", 0, 3, "12345"},
                      PadCase{"ExactWidth", "123", 0, 3, "123"},
                      PadCase{"EmptyToFour", "", 0, 4, "    "},
                      PadCase{"ZeroWidth", "ab", 0, 0, "ab"},
                      // a NUL inside the text is kept, not taken as its end
                      PadCase{"KeepsNul", AnsiString("a\0b", 3), 0, 5, AnsiString("  a\0b", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeCase {
  const char* name;
  uint32_t minutes;
  const char* text;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class MinutesToTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

// Hours are the whole minutes divided by 60 and minutes are the remainder, both zero-padded to two
// digits. The hours may grow wider, as in 6000 giving 100:00.
TEST_P(MinutesToTimeTextTest, HoursAndMinutesOfAtLeastTwoDigits) {
  const TimeCase& c = GetParam();
  // The separator is passed explicitly, so these results do not depend on the current locale.
  EXPECT_EQ(MinutesToTimeText(c.minutes, ':'), AnsiString(c.text));
}

// For the largest case, 4294967295 / 60 = 71582788 with remainder 15, which gives 71582788:15.
INSTANTIATE_TEST_SUITE_P(Cases, MinutesToTimeTextTest,
                         ::testing::Values(TimeCase{"Midnight", 0, "00:00"},
                                           TimeCase{"OneMinute", 1, "00:01"},
                                           TimeCase{"OneHourFive", 65, "01:05"},
                                           TimeCase{"LastMinuteOfDay", 1439, "23:59"},
                                           TimeCase{"FullDay", 1440, "24:00"},
                                           TimeCase{"HundredHours", 6000, "100:00"},
                                           // no upper bound, unsigned arithmetic
                                           TimeCase{"Largest", 0xFFFFFFFFu, "71582788:15"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Restores the default locale after a test that changes it.
class LocaleTest : public ::testing::Test {
 protected:
  // The locale is restored even after a failed expectation, so later tests see the default they
  // started with.
  void TearDown() override { QLocale::setDefault(saved_); }
  // A default-constructed QLocale holds the default in effect when the fixture is created.
  QLocale saved_;
};

TEST_F(LocaleTest, SeparatorComesFromTheLocale) {
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(TimeSeparator(), ':');
  // The one-argument call takes its separator from the default locale, so changing that default
  // changes this text.
  EXPECT_EQ(MinutesToTimeText(65), AnsiString("01:05"));

  // Finnish writes the time as 1.05.
  QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
  // After the default is changed, both calls must follow the new locale with no other setup.
  EXPECT_EQ(TimeSeparator(), '.');
  EXPECT_EQ(MinutesToTimeText(65), AnsiString("01.05"));
}

}  // namespace
