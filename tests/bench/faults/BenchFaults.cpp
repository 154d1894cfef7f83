// The long form of the fault-schedule test: runs `schedules` seeded random fault
// schedules (seeds first, first + 1, ...; each seed's operation is the seed modulo 4:
// receive, send, event-log download, text retrieval) against the simulated panel, and
// prints per operation how many results equalled the clean one, how many receives ended
// incomplete naming exactly the records that did not come (and differing from the clean
// one only in those), how many did neither (with their seeds, to be run again
// alone), the faults given and resends made, and the time of a run against the clean
// one's.
//   bench_faults [schedules] [first seed]      (OSTLE_FAULT_SEED=<seed>: that one only)
#include <QApplication>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "FaultScheduleRig.h"
#include "TempProgramFolder.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bool onlyOne = false;
  const quint32 chosen = qEnvironmentVariableIntValue("OSTLE_FAULT_SEED", &onlyOne);
  const int schedules = onlyOne ? 1 : argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  const quint32 first = onlyOne ? chosen : argc > 2 ? quint32(atoll(argv[2])) : 1;
  TempProgramFolder folder;
  FaultScheduleRig rig;
  QString why;
  if (!rig.Start(&why)) {
    std::printf("%s\n", why.toLocal8Bit().constData());
    return 1;
  }
  struct Tally {
    int runs = 0, equal = 0, told = 0, faults = 0, resends = 0;
    std::vector<double> seconds;
    QStringList failed;
  };
  Tally tally[FaultScheduleRig::kOperations];
  PrintLoadAverage("before");
  for (int i = 0; i < schedules; ++i) {
    const quint32 seed = first + quint32(i);
    const FaultScheduleRig::Outcome out = rig.Run(seed);
    Tally& t = tally[int(FaultScheduleRig::OperationOf(seed))];
    ++t.runs;
    t.faults += int(out.faults.size());
    t.resends += out.resends;
    t.seconds.push_back(out.seconds);
    // A schedule run alone shows its faults whatever its result.
    if (onlyOne && out.ok)
      std::printf("schedule %u: %s\n  faults:\n    %s\n", seed, out.incomplete ? "told what did not come" : "equal",
                  out.faults.join("\n    ").toLocal8Bit().constData());
    if (out.ok && out.incomplete) ++t.told;
    else if (out.ok) ++t.equal;
    else {
      t.failed << QString::number(seed);
      std::printf("schedule %u FAILED (rerun: OSTLE_FAULT_SEED=%u): %s\n  faults:\n    %s\n", seed, seed,
                  out.detail.toLocal8Bit().constData(), out.faults.join("\n    ").toLocal8Bit().constData());
    }
    std::fflush(stdout);
  }
  int failures = 0;
  for (int op = 0; op < FaultScheduleRig::kOperations; ++op) {
    const Tally& t = tally[op];
    if (t.runs == 0) continue;
    const auto o = FaultScheduleRig::Operation(op);
    const TRunStats s = Summarise(t.seconds);
    std::printf("%-19s schedules %3d  equal %3d  told what did not come %3d  neither %3d  faults %4d  resends %4d  "
                "(%d requests clean)\n  time: %s (clean %.2f s)\n",
                FaultScheduleRig::Name(o), t.runs, t.equal, t.told, int(t.failed.size()), t.faults, t.resends,
                rig.Requests(o), StatsText(s, "s", 2).toLocal8Bit().constData(), rig.CleanSeconds(o));
    if (!t.failed.isEmpty()) std::printf("  seeds that did neither: %s\n", t.failed.join(' ').toLocal8Bit().constData());
    failures += int(t.failed.size());
  }
  PrintLoadAverage("after");
  return failures == 0 ? 0 : 1;
}
