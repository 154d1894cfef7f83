#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "ModelDump.h"
#include "classTPanel.h"

namespace {
// The runs of a pattern as (start, end, mode, delay).
using Runs = std::vector<TZonalSetting>;
Runs RunsOf(const TRingingPattern& p) {
  Runs r;
  for (int i = 0; i < p.Count(); ++i) r.push_back(*p.Get(i));
  return r;
}
TZonalSetting R(uint16_t s, uint16_t e, uint8_t m, uint16_t d) { return {s, e, m, d}; }
}  // namespace

TEST(RingingPattern, WorkedExampleStepByStep) {
  TRingingPattern p(200);
  p.SetRange(10, 20, 0, 30);
  EXPECT_EQ((Runs{R(1, 9, 1, 0), R(10, 20, 0, 30), R(21, 200, 1, 0)}), RunsOf(p));
  p.SetRange(15, 25, 2, 0);
  EXPECT_EQ((Runs{R(1, 9, 1, 0), R(10, 14, 0, 30), R(15, 25, 2, 0), R(26, 200, 1, 0)}), RunsOf(p));
  p.SetRange(5, 30, 1, 0);
  EXPECT_EQ((Runs{R(1, 4, 1, 0), R(5, 30, 1, 0), R(31, 200, 1, 0)}), RunsOf(p));
  p.MergeAdjacent();
  EXPECT_EQ((Runs{R(1, 200, 1, 0)}), RunsOf(p));
  EXPECT_STREQ("OFF", ZonalModeNames[p.Setting(1)->GetMode()]);
}

struct SetRangeCase {
  const char* name;
  Runs before;  // written with SetRange in order (empty: a new pattern)
  uint16_t start, end;
  uint8_t mode;
  uint16_t delay;
  Runs after;
};
void PrintTo(const SetRangeCase& c, std::ostream* os) { *os << c.name; }

class SetRangeCases : public ::testing::TestWithParam<SetRangeCase> {};

TEST_P(SetRangeCases, WritesTheRunOverTheList) {
  const SetRangeCase& c = GetParam();
  TRingingPattern p(200);
  for (const TZonalSetting& s : c.before) p.SetRange(s.StartZone, s.EndZone, s.Mode, s.Delay);
  p.SetRange(c.start, c.end, c.mode, c.delay);
  EXPECT_EQ(c.after, RunsOf(p)) << DumpPattern(p);
}

const SetRangeCase kSetRangeCases[] = {
    {"WholeRangeOnEmptyPattern", {}, 1, 200, 5, 40, {R(1, 200, 5, 40)}},
    {"SwappedEnds", {}, 20, 10, 0, 0, {R(1, 9, 1, 0), R(10, 20, 0, 0), R(21, 200, 1, 0)}},
    {"FirstZoneOnly", {}, 1, 1, 0, 0, {R(1, 1, 0, 0), R(2, 200, 1, 0)}},
    {"LastZoneOnly", {}, 200, 200, 0, 0, {R(1, 199, 1, 0), R(200, 200, 0, 0)}},
    {"EqualRunReplaced",
     {R(10, 20, 0, 30)}, 10, 20, 3, 60,
     {R(1, 9, 1, 0), R(10, 20, 3, 60), R(21, 200, 1, 0)}},
    {"CoversSeveralRunsTrimsBothEnds",
     {R(10, 20, 0, 0), R(21, 30, 2, 0), R(31, 40, 3, 0)}, 15, 35, 4, 10,
     {R(1, 9, 1, 0), R(10, 14, 0, 0), R(15, 35, 4, 10), R(36, 40, 3, 0), R(41, 200, 1, 0)}},
    {"CoversRunsExactly",
     {R(10, 20, 0, 0), R(21, 30, 2, 0)}, 10, 30, 5, 0,
     {R(1, 9, 1, 0), R(10, 30, 5, 0), R(31, 200, 1, 0)}},
    {"TouchingNeighboursUntouched",
     {R(10, 20, 0, 0), R(30, 40, 2, 0)}, 21, 29, 6, 0,
     {R(1, 9, 1, 0), R(10, 20, 0, 0), R(21, 29, 6, 0), R(30, 40, 2, 0), R(41, 200, 1, 0)}},
    {"BeyondZoneCountAppended", {}, 201, 210, 0, 0, {R(1, 200, 1, 0), R(201, 210, 0, 0)}},
    {"ZoneZeroInFront", {}, 0, 0, 0, 0, {R(0, 0, 0, 0), R(1, 200, 1, 0)}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetRangeCases, ::testing::ValuesIn(kSetRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many random writes: the runs stay sorted, gap-free over 1..200 and without overlap,
// every zone holds the value of the last write that covered it, and the last write
// is present as one run exactly.
TEST(RingingPattern, RandomWritesKeepTheRunsContiguousAndExact) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> zone(1, 200), mode(0, 7), delay(0, 180);
  for (int round = 0; round < 50; ++round) {
    TRingingPattern p(200);
    std::vector<std::pair<int, int>> expected(201, {1, 0});  // per zone: mode, delay
    const int writes = 1 + round * 4;
    for (int w = 0; w < writes; ++w) {
      int s = zone(rng), e = zone(rng);
      // Short runs now and then, so that runs get split inside as well as trimmed.
      if (w % 3 == 0) e = std::min(200, s + int(rng() % 4));
      const int m = mode(rng), d = delay(rng) * 10;
      p.SetRange(uint16_t(s), uint16_t(e), uint8_t(m), uint16_t(d));
      if (s > e) std::swap(s, e);
      for (int z = s; z <= e; ++z) expected[z] = {m, d};

      ASSERT_GE(p.Count(), 1);
      ASSERT_EQ(1, p.Get(0)->StartZone) << DumpPattern(p);
      ASSERT_EQ(200, p.Get(p.Count() - 1)->EndZone) << DumpPattern(p);
      bool lastWritePresent = false;
      for (int i = 0; i < p.Count(); ++i) {
        const TZonalSetting& r = *p.Get(i);
        ASSERT_LE(r.StartZone, r.EndZone) << DumpPattern(p);
        if (i > 0) {
          ASSERT_EQ(p.Get(i - 1)->EndZone + 1, r.StartZone) << DumpPattern(p);
        }
        for (int z = r.StartZone; z <= r.EndZone; ++z)
          ASSERT_EQ(expected[z], std::make_pair(int(r.Mode), int(r.Delay))) << "zone " << z;
        if (r == TZonalSetting(uint16_t(s), uint16_t(e), uint8_t(m), uint16_t(d)))
          lastWritePresent = true;
      }
      ASSERT_TRUE(lastWritePresent) << s << "-" << e << " " << DumpPattern(p);
    }

    // MergeAdjacent keeps every zone's value and joins equal neighbours only.
    const Runs before = RunsOf(p);
    p.MergeAdjacent();
    int changes = 0;
    for (int z = 2; z <= 200; ++z) changes += expected[z] != expected[z - 1];
    ASSERT_EQ(changes + 1, p.Count()) << DumpPattern(p);
    for (int i = 0; i < p.Count(); ++i) {
      const TZonalSetting& r = *p.Get(i);
      for (int z = r.StartZone; z <= r.EndZone; ++z)
        ASSERT_EQ(expected[z], std::make_pair(int(r.Mode), int(r.Delay)));
      if (i > 0) {
        ASSERT_EQ(p.Get(i - 1)->EndZone + 1, r.StartZone);
        ASSERT_FALSE(p.Get(i - 1)->Mode == r.Mode && p.Get(i - 1)->Delay == r.Delay);
      }
    }
    ASSERT_LE(p.Count(), int(before.size()));
  }
}

// Runs outside 1..ZoneCount (zone 0 in front, zones above 200 at the end) as a
// file or a panel may hand them over: the list stays ascending and without overlap.
// Writing a list of runs at once ends exactly as writing them one by one does: runs
// that ascend (as a file holds them), and every list that does not, which goes the
// slow way: touching, gapped, overlapping, reversed, out of range, onto a used pattern.
struct SetRangesCase {
  const char* name;
  Runs before;
  Runs runs;
};
void PrintTo(const SetRangesCase& c, std::ostream* os) { *os << c.name; }

class SetRangesCases : public ::testing::TestWithParam<SetRangesCase> {};

TEST_P(SetRangesCases, EndAsSetRangeOnEachRun) {
  const SetRangesCase& c = GetParam();
  TRingingPattern atOnce(200), oneByOne(200);
  for (const TZonalSetting& s : c.before) {
    atOnce.SetRange(s.StartZone, s.EndZone, s.Mode, s.Delay);
    oneByOne.SetRange(s.StartZone, s.EndZone, s.Mode, s.Delay);
  }
  atOnce.SetRanges(c.runs);
  for (const TZonalSetting& s : c.runs) oneByOne.SetRange(s.StartZone, s.EndZone, s.Mode, s.Delay);
  EXPECT_EQ(RunsOf(oneByOne), RunsOf(atOnce)) << DumpPattern(atOnce);
}

Runs EveryZoneItsOwnRun() {
  Runs r;
  for (uint16_t z = 1; z <= 200; ++z) r.push_back(R(z, z, uint8_t(z % 8), uint16_t(10 * (z % 3))));
  return r;
}

const SetRangesCase kSetRangesCases[] = {
    {"Nothing", {}, {}},
    {"WholeRange", {}, {R(1, 200, 0, 0)}},
    {"EveryZoneItsOwnRun", {}, EveryZoneItsOwnRun()},
    {"GapsBeforeBetweenAndAfter", {}, {R(5, 9, 0, 10), R(20, 20, 2, 0), R(21, 30, 3, 600)}},
    {"RunsThatEqualOFF", {}, {R(1, 10, 1, 0), R(11, 200, 1, 0)}},
    {"LastZone", {}, {R(150, 200, 4, 0)}},
    {"Overlapping", {}, {R(10, 20, 0, 0), R(15, 30, 2, 0)}},
    {"Descending", {}, {R(50, 60, 0, 0), R(10, 20, 2, 0)}},
    {"Reversed", {}, {R(20, 10, 0, 0), R(30, 40, 2, 0)}},
    {"ZoneZero", {}, {R(0, 0, 0, 0), R(1, 5, 2, 0)}},
    {"BeyondTheZoneCount", {}, {R(1, 5, 2, 0), R(199, 201, 3, 0)}},
    {"OntoAUsedPattern", {R(10, 20, 0, 30)}, {R(1, 5, 2, 0), R(6, 9, 3, 0)}},
};
INSTANTIATE_TEST_SUITE_P(Cases, SetRangesCases, ::testing::ValuesIn(kSetRangesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RingingPattern, RandomListsWrittenAtOnceEndAsOneByOne) {
  std::mt19937 rng(29);
  for (int round = 0; round < 300; ++round) {
    Runs runs;
    // Mostly ascending lists, as files hold them, now and then with a run out of order.
    int zone = 1 + int(rng() % 5);
    while (zone <= 200 && runs.size() < 40) {
      const int end = std::min(200, zone + int(rng() % 12));
      runs.push_back(R(uint16_t(zone), uint16_t(end), uint8_t(rng() % 8), uint16_t(rng() % 3 * 10)));
      zone = end + 1 + int(rng() % 3);
      if (rng() % 25 == 0) zone -= int(rng() % 20);
    }
    TRingingPattern atOnce(200), oneByOne(200);
    atOnce.SetRanges(runs);
    for (const TZonalSetting& s : runs) oneByOne.SetRange(s.StartZone, s.EndZone, s.Mode, s.Delay);
    ASSERT_EQ(RunsOf(oneByOne), RunsOf(atOnce)) << "round " << round << "\n" << DumpPattern(atOnce);
  }
}

TEST(RingingPattern, RunsOutsideTheZoneCountKeepTheListOrdered) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> zone(0, 230);
  for (int round = 0; round < 20; ++round) {
    TRingingPattern p(200);
    for (int w = 0; w < 60; ++w) {
      int s = zone(rng), e = zone(rng);
      const uint8_t m = uint8_t(rng() % 8);
      p.SetRange(uint16_t(s), uint16_t(e), m, 0);
      if (s > e) std::swap(s, e);
      bool present = false;
      for (int i = 0; i < p.Count(); ++i) {
        const TZonalSetting& r = *p.Get(i);
        ASSERT_LE(r.StartZone, r.EndZone) << DumpPattern(p);
        if (i > 0) {
          ASSERT_LT(p.Get(i - 1)->EndZone, r.StartZone) << DumpPattern(p);
        }
        present = present || r == TZonalSetting(uint16_t(s), uint16_t(e), m, 0);
      }
      ASSERT_TRUE(present) << s << "-" << e << " " << DumpPattern(p);
    }
  }
}

TEST(RingingPattern, MergeAdjacentComparesModeAndDelayOnly) {
  TRingingPattern p(200);
  p.SetRange(10, 20, 1, 5);
  const Runs differentDelay = RunsOf(p);
  ASSERT_EQ((Runs{R(1, 9, 1, 0), R(10, 20, 1, 5), R(21, 200, 1, 0)}), differentDelay);
  p.MergeAdjacent();
  EXPECT_EQ(differentDelay, RunsOf(p));

  // A chain of equal runs collapses into its first; a run between keeps its place.
  TRingingPattern q(200);
  q.SetRange(1, 50, 0, 0);
  q.SetRange(51, 60, 3, 0);
  q.SetRange(61, 70, 0, 0);
  q.SetRange(71, 80, 0, 0);
  q.SetRange(81, 200, 0, 0);
  q.MergeAdjacent();
  EXPECT_EQ((Runs{R(1, 50, 0, 0), R(51, 60, 3, 0), R(61, 200, 0, 0)}), RunsOf(q));

  TRingingPattern empty(200);
  empty.MergeAdjacent();
  EXPECT_EQ(0, empty.Count());
}

TEST(RingingPattern, ClearRemoveAndBorrowedSettings) {
  TRingingPatterns patterns(3, 200);
  TRingingPattern& p = *patterns.Item(2);
  p.SetRange(10, 20, 0, 30);
  TZonalSetting* last = p.Setting(3);
  p.Remove(2);  // neighbours are not adjusted
  EXPECT_EQ((Runs{R(1, 9, 1, 0), R(21, 200, 1, 0)}), RunsOf(p));
  EXPECT_EQ(last, p.Setting(2));  // the survivor is the same object
  p.Delete(0);
  EXPECT_EQ((Runs{R(21, 200, 1, 0)}), RunsOf(p));
  p.InsertFirst(1, 20, 4, 0);
  p.Append(201, 201, 5, 0);
  EXPECT_EQ((Runs{R(1, 20, 4, 0), R(21, 200, 1, 0), R(201, 201, 5, 0)}), RunsOf(p));
  patterns.Item(3)->SetRange(1, 1, 0, 0);
  patterns.ClearAll();
  EXPECT_EQ(0, p.Count());
  EXPECT_EQ(0, patterns.Item(3)->Count());
  // An emptied pattern starts again from the whole-range "OFF" run.
  p.SetRange(200, 200, 0, 0);
  EXPECT_EQ((Runs{R(1, 199, 1, 0), R(200, 200, 0, 0)}), RunsOf(p));
  EXPECT_THROW(p.Get(2), std::out_of_range);
}

TEST(ZonesAndLogic, ZoneTextsAndSequences) {
  TZones zones(200);
  *zones.Item(200) = "Plant room";
  EXPECT_EQ(AnsiString("Plant room"), *zones.Item(200));
  zones.ClearAll();
  EXPECT_TRUE(zones.Item(200)->isEmpty());

  TEventLogic logic(60, 10);
  TLogicSequence& s = *logic.Item(60);
  EXPECT_EQ(&s, logic.Get(59));
  EXPECT_FALSE(s.IsUsed());
  s.SetCause(10, 17);  // only the last cause set: in use
  EXPECT_TRUE(s.IsUsed());
  EXPECT_EQ(17, s.GetCause(10));
  s.Clear();
  EXPECT_FALSE(s.IsUsed());
  s.Logic = 2;
  EXPECT_TRUE(s.IsUsed());
  logic.Item(1)->TimeDelay = 30;
  logic.Item(2)->EffectEvent = 800;
  EXPECT_TRUE(logic.Item(1)->IsUsed());
  EXPECT_TRUE(logic.Item(2)->IsUsed());
  logic.ClearAll();
  for (int n = 1; n <= 60; ++n) EXPECT_FALSE(logic.Item(n)->IsUsed()) << n;
  EXPECT_EQ(10, logic.Item(1)->CauseCount);
}
