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

using FaultOperation = FaultScheduleRig::Operation;

// Six schedules of each operation (seeds op + 4i, i = 1..6); a send, the longest, in two
// halves, so that each part ends well within a test's time.
struct Part {
  const char* name;
  FaultOperation op;
  int first, last;  // i
};
void PrintTo(const Part& p, std::ostream* os) { *os << p.name; }
const Part kParts[] = {
    {"Receive", FaultOperation::Receive, 1, 6},      {"Send", FaultOperation::Send, 1, 3},
    {"SendMore", FaultOperation::Send, 4, 6},        {"EventLog", FaultOperation::EventLog, 1, 6},
    {"TextRetrieval", FaultOperation::TextRetrieval, 1, 6},
};

class FaultSchedules : public ::testing::TestWithParam<Part> {};

TEST_P(FaultSchedules, EveryResultIsTheCleanOneOrSaysWhatDidNotCome) {
  const Part& part = GetParam();
  const int op = int(part.op);
  QList<quint32> seeds;
  bool onlyOne = false;
  const quint32 chosen = qEnvironmentVariableIntValue("OSTLE_FAULT_SEED", &onlyOne);
  if (onlyOne) {
    if (int(chosen % FaultScheduleRig::kOperations) != op || part.first != 1)
      GTEST_SKIP() << "the seed is another operation's";
    seeds << chosen;
  } else {
    for (int i = part.first; i <= part.last; ++i) seeds << quint32(op + i * FaultScheduleRig::kOperations);
  }
  TempProgramFolder folder;
  FaultScheduleRig rig;
  QString why;
  ASSERT_TRUE(rig.Start(&why, part.op)) << why.toStdString();
  int faults = 0;
  int incomplete = 0;
  for (const quint32 seed : seeds) {
    const FaultScheduleRig::Outcome out = rig.Run(seed);
    faults += int(out.faults.size());
    incomplete += out.incomplete;
    EXPECT_TRUE(out.ok) << "schedule " << seed << " (rerun: OSTLE_FAULT_SEED=" << seed << ") of the "
                        << FaultScheduleRig::Name(part.op) << ": "
                        << out.detail.toStdString() << "\n faults:\n  " << out.faults.join("\n  ").toStdString();
  }
  EXPECT_GT(faults, 0) << "the schedules gave no fault";
  // Some receives lose records for good, so that the list of what did not come is checked.
  if (part.op == FaultOperation::Receive && !onlyOne)
    EXPECT_GT(incomplete, 0) << "no receive ended incomplete";
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultSchedules, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
