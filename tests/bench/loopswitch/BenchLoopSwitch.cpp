// Times the loop editor's switch between two full 199-address loops of a protocol-5
// configuration: committing the loop left, filling "Loop Devices", binding the grid
// and painting it. Prints min/median/max of the switches against the 50 ms goal.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "Editors.h"
#include "Globals.h"
#include "Loopframe.h"
#include "Main.h"
#include "NewPanel.h"
#include "Utilities.h"
#include "WorkingTablesFolder.h"
#include "classTPanel.h"

namespace {

constexpr uint32_t Ref(uint32_t base, uint32_t raw) { return 5u << 26 | 1u << 19 | base << 14 | raw << 6; }

// Sensors at 1 to 99, relays at 101 to 199, every one with a description.
void FillLoop(TLoop& loop) {
  for (int a = 1; a <= loop.Slots.Count(); ++a) {
    TAddressSlot& s = *loop.Item(a);
    if (a == 100) continue;
    const bool sensor = a < 100;
    s.Set(sensor ? Ref(6, 80) : Ref(9, 85), sensor ? 80 : 85, sensor ? 6 : 9, sensor ? 1 : 0, sensor ? 0 : 1,
          false, false);
    s.Description = "Corridor " + QByteArray::number(a);
    s.Zone = static_cast<uint16_t>(1 + a % 200);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(2, atoi(argv[1])) : 40;
  TWorkingTablesFolder tables(false);
  TfrmMain window;
  frmMain = &window;
  LoadingConfig = true;
  InstallNewPanel(BuildNewPanel(2, LoopProtocols::Maltrex, 1));
  window.EnableConfigurationCommands();
  NoConfigLoaded = false;
  LoadingConfig = false;
  EditorState = 255;
  FillLoop(*CurrentPanel->Loops.Item(1));
  FillLoop(*CurrentPanel->Loops.Item(2));
  window.resize(1280, 900);
  window.show();
  ShowLoopEditor(1, false);
  QApplication::processEvents();

  std::vector<double> ms, fills;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    ShowLoopEditor(static_cast<uint8_t>(2 - i % 2), true);
    fills.push_back(double(t.nsecsElapsed()) / 1e6);
    window.LoopEditor().grdDevices->viewport()->repaint();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    QApplication::processEvents();
  }

  std::printf("Loop editor switch between two 199-address loops:\n");
  const TRunStats sw = Summarise(ms);
  ReportGoal("  switch (commit, fill, bind and paint)", sw, "ms", "worst at most 50 ms", sw.max <= 50, 2);
  std::printf("  of which commit, fill and bind: %s\n", qPrintable(StatsText(Summarise(fills), "ms", 2)));
  frmMain = nullptr;
  NoConfigLoaded = true;
  window.close();
  FreeCurrentPanel();
  return 0;
}
