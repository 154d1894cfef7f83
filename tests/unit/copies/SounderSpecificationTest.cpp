// Storing a sounder's level rewrites the specification bits of its device type.
#include <gtest/gtest.h>

#include "SounderSpecification.h"

namespace {

uint32_t MakeDBRef(int protocol, int family, int baseType, int rawType, int spec) {
  return (uint32_t(protocol) << 26) | (uint32_t(family) << 19) | (uint32_t(baseType) << 14) |
         (uint32_t(rawType) << 6) | uint32_t(spec);
}

struct SpecCase {
  const char* name;
  int protocol;
  int family;
  int baseType;
  int spec;
  int level;
  int expectedSpec;
};

class SpecificationRewrite : public ::testing::TestWithParam<SpecCase> {};

TEST_P(SpecificationRewrite, KeepsEveryOtherFieldAndSixBits) {
  const SpecCase& c = GetParam();
  const uint32_t before = MakeDBRef(c.protocol, c.family, c.baseType, 0xA5, c.spec);
  const uint32_t after = SpecificationForLevel(before, uint8_t(c.protocol), c.level);
  EXPECT_EQ(int(after & 0x3F), c.expectedSpec);
  EXPECT_EQ(after & ~0x3Fu, before & ~0x3Fu) << "only the specification bits may change";
}

const SpecCase kSpecCases[] = {
    // Apollo sounders of family 3: the level, or the level + 7 in the second range.
    {"ApolloSpec9Level2", 0, 3, 2, 9, 2, 9},
    {"ApolloSpec4Level6", 0, 3, 2, 4, 6, 6},
    {"ApolloSpec7Level1", 0, 3, 2, 7, 1, 1},
    {"ApolloSpec8Level7", 0, 3, 2, 8, 7, 14},
    {"ApolloSpec0Unchanged", 0, 3, 2, 0, 5, 0},
    {"ApolloFamily2Unchanged", 0, 2, 2, 4, 6, 4},
    {"ApolloNotSounderUnchanged", 0, 3, 6, 4, 6, 4},
    // Protocol 5 sounders of family 2: groups of three specifications.
    {"P5Spec1Level3", 5, 2, 2, 1, 3, 3},
    {"P5Spec3Level1", 5, 2, 2, 3, 1, 1},
    {"P5Spec4Level2", 5, 2, 2, 4, 2, 5},
    {"P5Spec6Level3", 5, 2, 2, 6, 3, 6},
    {"P5Spec7Level1", 5, 2, 2, 7, 1, 7},
    {"P5Spec63Level3", 5, 2, 2, 63, 3, 63},
    {"P5Spec61Level1", 5, 2, 2, 61, 1, 61},
    // A level beyond the group would reach past 63 into the raw type: kept as it was.
    {"P5Spec62Level7Overflow", 5, 2, 2, 62, 7, 62},
    {"P5Spec63Level4Overflow", 5, 2, 2, 63, 4, 63},
    {"P5Spec0Unchanged", 5, 2, 2, 0, 2, 0},
    {"P5Family3Unchanged", 5, 3, 2, 4, 2, 4},
    // Other protocols never rewrite.
    {"HochikiUnchanged", 2, 3, 2, 4, 6, 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpecificationRewrite, ::testing::ValuesIn(kSpecCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
