// Loads and saves the maximal configuration (5 loops full of devices, 200 zone
// texts, many ringing-pattern runs, 60 logic sequences) many times and prints the
// time per load and per save. Usage: bench_file [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "ConfigFile.h"
#include "FileFixtures.h"
#include "Globals.h"
#include "classTPanel.h"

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

  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i)
    if (!SaveConfigFile(path)) return 1;
  const double save = double(t.nsecsElapsed()) / rounds / 1e6;
  const qint64 bytes = QFileInfo(path).size();

  t.restart();
  for (int i = 0; i < rounds; ++i)
    if (!LoadConfigFile(path)) return 1;
  const double load = double(t.nsecsElapsed()) / rounds / 1e6;

  t.restart();
  for (int i = 0; i < rounds; ++i)
    WriteConfigBytes(*CurrentPanel, {ProtocolId, ProtocolVariant, ProtocolName});
  const double write = double(t.nsecsElapsed()) / rounds / 1e6;

  std::printf("maximal configuration: %lld bytes, %d rounds\n", static_cast<long long>(bytes), rounds);
  std::printf("save (to disk): %.3f ms\n", save);
  std::printf("load (from disk): %.3f ms\n", load);
  std::printf("write to memory only: %.3f ms\n", write);
  FreeCurrentPanel();
  return 0;
}
