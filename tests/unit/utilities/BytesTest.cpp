// Splitting and joining bytes, the range test and the bit test.
#include <gtest/gtest.h>

#include "Utilities.h"

namespace {

// `value` is 32-bit so cases can carry bits above 15.
struct SplitCase {
  const char* name;
  uint32_t value;
  uint8_t hi;
  uint8_t lo;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// HiByte gets the whole value, while LoByte is handed only the low 8 bits through the cast, so the
// truncation there is the cast's doing.
TEST_P(SplitTest, HiAndLoByteGiveBits8To15And0To7) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(HiByte(c.value), c.hi);
  EXPECT_EQ(LoByte(static_cast<uint8_t>(c.value)), c.lo);
}

// 999 = 3 * 256 + 231, hence high byte 3 and low byte 231.
INSTANTIATE_TEST_SUITE_P(
    Values, SplitTest,
    ::testing::Values(SplitCase{"Word", 0x1234, 0x12, 0x34},
                      // the entry-number split of the event-log request
                      SplitCase{"LogEntry999", 999, 3, 231}, SplitCase{"Zero", 0, 0, 0},
                      SplitCase{"AllOnes16", 0xFFFF, 0xFF, 0xFF},
                      // bits above 15 are dropped, not folded into the high byte
                      SplitCase{"HigherBitsIgnored", 0xABCD1234, 0x12, 0x34},
                      SplitCase{"OnlyHigherBits", 0xFFFF0000, 0x00, 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoByte, WiderValueIsCutToItsLowByte) {
  const int wide = 0x1FF;
  // 0x1FF is cut to 0xFF by the conversion to uint8_t before LoByte sees it.
  EXPECT_EQ(LoByte(static_cast<uint8_t>(wide)), 0xFF);
}

struct WordJoinCase {
  const char* name;
  uint8_t high;
  uint8_t low;
  uint16_t word;
};
void PrintTo(const WordJoinCase& c, std::ostream* os) { *os << c.name; }

class BytesToWordTest : public ::testing::TestWithParam<WordJoinCase> {};

// The first byte is the high one: (0x12, 0x34) gives 0x1234.
TEST_P(BytesToWordTest, ReadsHighByteFirst) {
  const WordJoinCase& c = GetParam();
  EXPECT_EQ(BytesToWord(c.high, c.low), c.word);
  // Splitting the word again gives the two bytes back.
  EXPECT_EQ(HiByte(c.word), c.high);
  EXPECT_EQ(LoByte(static_cast<uint8_t>(c.word)), c.low);
}

INSTANTIATE_TEST_SUITE_P(Values, BytesToWordTest,
                         ::testing::Values(WordJoinCase{"Zero", 0, 0, 0},
                                           WordJoinCase{"Max", 0xFF, 0xFF, 65535},
                                           WordJoinCase{"HighOnly", 0x01, 0x00, 256},
                                           WordJoinCase{"LowOnly", 0x00, 0xFF, 255},
                                           WordJoinCase{"Mixed", 0x12, 0x34, 0x1234}),
                         [](const auto& info) { return std::string(info.param.name); });

// Floats, so the cases can probe how exact the comparison is near large whole numbers.
struct RangeCase {
  const char* name;
  float value, low, high;
  bool inside;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class IsInRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(IsInRangeTest, BothEndsIncluded) {
  const RangeCase& c = GetParam();
  // Both bounds count as inside. When low is above high no value passes, as in EmptyRange.
  EXPECT_EQ(IsInRange(c.value, c.low, c.high), c.inside);
}

// 16777216 is 2^24, and 16777215 and 16777214 are exact floats too, so these comparisons are not
// disturbed by rounding.
INSTANTIATE_TEST_SUITE_P(
    Bounds, IsInRangeTest,
    ::testing::Values(RangeCase{"SinglePoint", 5, 5, 5, true},
                      RangeCase{"JustBelowLow", 4.9f, 5, 10, false},
                      RangeCase{"AtLow", 5, 5, 10, true},
                      RangeCase{"Inside", 7, 5, 10, true},
                      RangeCase{"AtHigh", 10, 5, 10, true},
                      RangeCase{"JustAboveHigh", 10.1f, 5, 10, false},
                      RangeCase{"EmptyRange", 7, 10, 5, false},
                      RangeCase{"NegativeBounds", -3, -5, -1, true},
                      // whole numbers stay exact up to 2^24
                      RangeCase{"LargeWholeAtHigh", 16777216, 0, 16777216, true},
                      RangeCase{"LargeWholeAboveHigh", 16777215, 0, 16777214, false}),
    [](const auto& info) { return std::string(info.param.name); });

// `bit` is a byte, so bit numbers up to 255 can be asked for; `set` is the expected 0 or 1.
struct BitCase {
  const char* name;
  int32_t value;
  uint8_t bit;
  int set;
};
void PrintTo(const BitCase& c, std::ostream* os) { *os << c.name; }

class TestBitTest : public ::testing::TestWithParam<BitCase> {};

TEST_P(TestBitTest, GivesTheBitAsZeroOrOne) {
  const BitCase& c = GetParam();
  EXPECT_EQ(TestBit(c.value, c.bit), c.set);
}

// 0x80000000 cast to int32_t is the most negative value, whose only set bit is 31. -1 has every
// bit set, so it shows bit 30 and the out-of-range bits 32 and 255.
INSTANTIATE_TEST_SUITE_P(
    Bits, TestBitTest,
    ::testing::Values(BitCase{"SignBitSet", static_cast<int32_t>(0x80000000), 31, 1},
                      BitCase{"SignBitClearOnPositive", 0x7FFFFFFF, 31, 0},
                      BitCase{"Bit1OfFive", 5, 1, 0}, BitCase{"Bit0OfFive", 5, 0, 1},
                      BitCase{"Bit2OfFive", 5, 2, 1},
                      BitCase{"Bit30OfMinusOne", -1, 30, 1},
                      BitCase{"Bit7OfByte", 0x80, 7, 1},
                      // a bit number beyond the value gives 0, not an undefined shift
                      BitCase{"Bit32", -1, 32, 0}, BitCase{"Bit255", -1, 255, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
