// The input-action table, the frequency letters and the DBRef family.
#include <gtest/gtest.h>

#include "DeviceLookups.h"
#include "InputActions.h"
#include "SounderFrequency.h"

// Codes 0 to 12 round-trip through their texts, so each of the 13 texts is distinct.
TEST(InputActions, TextAndCodeAreInverse) {
  for (int code = 0; code <= 12; ++code)
    EXPECT_EQ(InputActionCode(InputActionText(code)), code) << InputActionText(code).constData();
  EXPECT_EQ(InputActionText(0), "<no action>");
  EXPECT_EQ(InputActionText(1), "Fault Warning");
  EXPECT_EQ(InputActionText(12), "Silence/Resound");
}

TEST(InputActions, UnknownCodeAndTextHaveFixedAnswers) {
  // Any code past 12 gets one fixed text; a text lookup is exact, letter case and trailing space
  // included, and anything unmatched gives 0.
  EXPECT_EQ(InputActionText(13), "Summat up here!");
  EXPECT_EQ(InputActionText(255), "Summat up here!");
  EXPECT_EQ(InputActionCode(""), 0);
  EXPECT_EQ(InputActionCode("zone fire"), 0) << "the comparison is exact";
  EXPECT_EQ(InputActionCode("Zone Fire "), 0);
}

TEST(SounderFrequency, LettersAtoD) {
  // Indexes 0 to 3 are the letters A to D; past D the text is empty, and an empty letter gives 0,
  // the same as "A".
  for (uint8_t i = 0; i < 4; ++i) EXPECT_EQ(FrequencyLetterToIndex(SounderFrequencyText(i)), i);
  EXPECT_EQ(SounderFrequencyText(0), "A");
  EXPECT_EQ(SounderFrequencyText(3), "D");
  EXPECT_EQ(SounderFrequencyText(4), "") << "no letter beyond D";
  EXPECT_EQ(FrequencyLetterToIndex(""), 0);
  EXPECT_EQ(FrequencyLetterToIndex("C"), 2);
}

TEST(DBRefFamily, BitsNineteenToTwentyOne) {
  // The family is bits 19 to 21: all bits set gives 7, and bit 22 and the low 18 bits do not leak
  // in.
  EXPECT_EQ(GetDBRefFamily(0), 0);
  EXPECT_EQ(GetDBRefFamily(3u << 19), 3);
  EXPECT_EQ(GetDBRefFamily(0x3FFFFFFF), 7);
  EXPECT_EQ(GetDBRefFamily((2u << 19) | (1u << 22) | 0x3FFFF), 2) << "neighbouring bits ignored";
}
