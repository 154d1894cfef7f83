// Taking a device-type reference apart into its fields.
#include <gtest/gtest.h>

#include <bit>

#include "Utilities.h"

namespace {

struct FieldCase {
  const char* name;
  DBRefField field;
  int selector;     // the number the file reader and editors use
  uint32_t bits;    // the field's bits in place
  uint32_t max;     // its largest value
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const FieldCase kFields[] = {
    {"BaseType", DBRefField::BaseType, 1, 0x0007C000u, 31},
    {"RawType", DBRefField::RawType, 2, 0x00003FC0u, 255},
    {"Protocol", DBRefField::Protocol, 3, 0x3C000000u, 15},
    {"Specification", DBRefField::Specification, 4, 0x0000003Fu, 63},
    {"Family", DBRefField::Family, 5, 0x00380000u, 7},
};

class DBRefFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DBRefFieldTest, SelectorNumberIsStable) {
  EXPECT_EQ(static_cast<int>(GetParam().field), GetParam().selector);
}

TEST_P(DBRefFieldTest, ReadsOnlyItsOwnBits) {
  const FieldCase& c = GetParam();
  // Only the field set: its largest value.
  EXPECT_EQ(GetDBRefField(c.bits, c.field), c.max);
  // Every other bit set, the neighbouring fields and the unused bits included.
  EXPECT_EQ(GetDBRefField(~c.bits, c.field), 0u);
  // Each single bit of the field lands at its place after the shift.
  const int shift = std::countr_zero(c.bits);
  for (uint32_t v = 1; v <= c.max; v <<= 1)
    EXPECT_EQ(GetDBRefField(v << shift, c.field), v) << "value " << v;
  // A value that is not all ones, surrounded by set bits.
  const uint32_t pattern = c.max & 0xA5u;
  EXPECT_EQ(GetDBRefField(~c.bits | (pattern << shift), c.field), pattern);
}

TEST_P(DBRefFieldTest, NoDeviceAndExpandedMarker) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(GetDBRefField(0, c.field), 0u);
  EXPECT_EQ(GetDBRefField(0x3FFFFFFFu, c.field), c.max);
}

INSTANTIATE_TEST_SUITE_P(Fields, DBRefFieldTest, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DBRefFields, CoverBits0To21And26To29AndNothingElse) {
  uint32_t all = 0;
  for (const FieldCase& c : kFields) {
    EXPECT_EQ(all & c.bits, 0u) << c.name << " overlaps another field";
    all |= c.bits;
  }
  EXPECT_EQ(all, 0x3C3FFFFFu);
  // The bits that belong to no field change no field.
  for (const FieldCase& c : kFields) EXPECT_EQ(GetDBRefField(0xC3C00000u, c.field), 0u);
}

TEST(DBRefFields, ComposedReference) {
  // protocol 5, family 3, base type 17, raw type 0xA5, specification 42
  const uint32_t dbref = (5u << 26) | (3u << 19) | (17u << 14) | (0xA5u << 6) | 42u;
  EXPECT_EQ(GetDBRefField(dbref, DBRefField::Protocol), 5u);
  EXPECT_EQ(GetDBRefField(dbref, DBRefField::Family), 3u);
  EXPECT_EQ(GetDBRefField(dbref, DBRefField::BaseType), 17u);
  EXPECT_EQ(GetDBRefField(dbref, DBRefField::RawType), 0xA5u);
  EXPECT_EQ(GetDBRefField(dbref, DBRefField::Specification), 42u);
}

TEST(DBRefFields, UnknownSelectorGivesZero) {
  EXPECT_EQ(GetDBRefField(0xFFFFFFFFu, static_cast<DBRefField>(0)), 0u);
  EXPECT_EQ(GetDBRefField(0xFFFFFFFFu, static_cast<DBRefField>(6)), 0u);
}

}  // namespace
