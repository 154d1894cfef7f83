// Loads and saves the maximal configuration (5 loops full of devices, 200 zone
// texts, many ringing-pattern runs, 60 logic sequences) many times and prints the
// time of each load and each save, min/median/max, against the goal of an editor
// switch: the engineer waits no longer for a file than for a switch.
// Usage: bench_file [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "ConfigFile.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "classTPanel.h"

namespace {
constexpr double kGoalMs = 50;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  QTemporaryDir dir;
  const QString path = dir.filePath("maximal.lyf");
  auto catalogue = MakeTestCatalogue();
  SetDeviceCatalogue(catalogue.get());
  SetCurrentPanel(BuildMaximalPanel());
  PanelType = 3;
  ProtocolId = 5;
  ProtocolVariant = 0;
  ProtocolName = "Maltrex";

  std::vector<double> save, load, write;
  QElapsedTimer t;
  for (int i = 0; i < rounds; ++i) {
    t.start();
    if (!SaveConfigFile(path)) return 1;
    save.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  const qint64 bytes = QFileInfo(path).size();
  for (int i = 0; i < rounds; ++i) {
    t.start();
    if (!LoadConfigFile(path)) return 1;
    load.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  for (int i = 0; i < rounds; ++i) {
    t.start();
    WriteConfigBytes(*CurrentPanel, {ProtocolId, ProtocolVariant, ProtocolName});
    write.push_back(double(t.nsecsElapsed()) / 1e6);
  }

  std::printf("maximal configuration: %lld bytes\n", static_cast<long long>(bytes));
  const TRunStats sv = Summarise(save), ld = Summarise(load);
  const QString goal = QStringLiteral("at most %1 ms each (as an editor switch)").arg(kGoalMs);
  ReportGoal("save (to disk)", sv, "ms", goal, sv.max <= kGoalMs, 3);
  ReportGoal("load (from disk)", ld, "ms", goal, ld.max <= kGoalMs, 3);
  std::printf("write to memory only: %s\n", qPrintable(StatsText(Summarise(write), "ms", 3)));
  FreeCurrentPanel();
  return 0;
}
