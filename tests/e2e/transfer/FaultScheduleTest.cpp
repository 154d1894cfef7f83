// The class of faults, not only the cases: receives, sends, event-log downloads and
// text retrievals against a panel following seeded random fault schedules (each reply
// on time, late, answered twice, lost or cut short, or overtaken by a late one; a slow
// panel answering several copies late; for replies that name their record, another
// record's reply or the reply again long after; log entries cut short; each resend
// answered or not; now and then a record read never answered whole), reading a
// configuration in which every record differs from its neighbours. Every
// result equals the clean one field for field, or the receive ends naming exactly the
// records that did not come and differs from the clean one only in those. A few dozen schedules here; the long
// form is build/bench/bench_faults. A failure names its seed; OSTLE_FAULT_SEED=<seed>
// runs that schedule alone.
#include <gtest/gtest.h>

#include "FaultScheduleRig.h"
#include "TempProgramFolder.h"

namespace {

constexpr int kSchedulesPerOperation = 6;

class FaultSchedules : public ::testing::TestWithParam<int> {};

std::string OperationTestName(int op) {
  static const char* const names[] = {"Receive", "Send", "EventLog", "TextRetrieval"};
  return names[op];
}

TEST_P(FaultSchedules, EveryResultIsTheCleanOneOrSaysWhatDidNotCome) {
  const int op = GetParam();
  QList<quint32> seeds;
  bool onlyOne = false;
  const quint32 chosen = qEnvironmentVariableIntValue("OSTLE_FAULT_SEED", &onlyOne);
  if (onlyOne) {
    if (int(chosen % FaultScheduleRig::kOperations) != op) GTEST_SKIP() << "the seed is another operation's";
    seeds << chosen;
  } else {
    for (int i = 1; i <= kSchedulesPerOperation; ++i) seeds << quint32(op + i * FaultScheduleRig::kOperations);
  }
  TempProgramFolder folder;
  FaultScheduleRig rig;
  QString why;
  ASSERT_TRUE(rig.Start(&why, FaultScheduleRig::Operation(op))) << why.toStdString();
  int faults = 0;
  int incomplete = 0;
  for (const quint32 seed : seeds) {
    const FaultScheduleRig::Outcome out = rig.Run(seed);
    faults += int(out.faults.size());
    incomplete += out.incomplete;
    EXPECT_TRUE(out.ok) << "schedule " << seed << " (rerun: OSTLE_FAULT_SEED=" << seed << ") of the "
                        << FaultScheduleRig::Name(FaultScheduleRig::Operation(op)) << ": "
                        << out.detail.toStdString() << "\n faults:\n  " << out.faults.join("\n  ").toStdString();
  }
  EXPECT_GT(faults, 0) << "the schedules gave no fault";
  // Some receives lose records for good, so that the list of what did not come is checked.
  if (op == int(FaultScheduleRig::Operation::Receive) && !onlyOne)
    EXPECT_GT(incomplete, 0) << "no receive ended incomplete";
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultSchedules, ::testing::Range(0, FaultScheduleRig::kOperations),
                         [](const auto& info) { return OperationTestName(info.param); });

}  // namespace
