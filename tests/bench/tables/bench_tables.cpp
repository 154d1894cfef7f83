// Times the table layer on the work the editors do most: filling "Loop Devices" with
// the 199 rows of a protocol-5 loop and reading them back, one post of a single
// edited row, and opening plus closing all working tables. Prints the figures.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "Database.h"
#include "ProgramFolder.h"

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void FillLoop(TTable& t) {
  t.DisableControls();
  t.EmptyTable();
  for (int a = 1; a <= 199; ++a) {
    t.Append();
    t.FieldByName("Loop No").SetAsInteger(1);
    t.FieldByName("Address").SetAsInteger(a);
    t.FieldByName("Description").SetAsString("Corridor " + QByteArray::number(a));
    t.FieldByName("Device Type").SetAsString("OS-M100 Optical Smoke Sensor");
    t.FieldByName("DBRef").SetAsInteger(0x14085000 + a);
    t.FieldByName("Zone").SetAsInteger(1 + a % 200);
    t.FieldByName("Event").SetAsInteger(0);
    t.FieldByName("Group").SetAsInteger(0);
    t.FieldByName("Inputs").SetAsInteger(1);
    t.FieldByName("Expanded").SetAsBoolean(false);
    t.FieldByName("Input Action").SetAsString("Zone Fire");
    t.FieldByName("PreAlarm Level").SetAsInteger(3);
    t.FieldByName("Alarm Level").SetAsInteger(4);
    t.FieldByName("Sens Band").SetAsInteger(0);
    t.FieldByName("Outputs").SetAsInteger(0);
    t.Post();
  }
  t.First();
  t.EnableControls();
}

long ReadLoop(TTable& t) {
  long sum = 0;
  for (t.First(); !t.Eof(); t.Next())
    sum += t.FieldByName("Address").AsInteger() + t.FieldByName("Zone").AsInteger() +
           t.FieldByName("Description").AsString().size() + t.FieldByName("Input Action").AsString().size();
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  ProgramFolder::SetPath(dir.path());
  for (const char* f : {"SupportedDevices.db", "ContactDetails.db", "Report.db"})
    if (!QFile::copy(QDir(OSTLE_BIN_DIR).filePath(f), QDir(dir.path()).filePath(f))) {
      std::fprintf(stderr, "the shipped tables are not built (%s)\n", f);
      return 1;
    }

  const int runs = 20;
  double openClose = 0, openCloseWorst = 0, fill = 0, fillWorst = 0, read = 0, post = 0;
  long check = 0;
  for (int i = 0; i < runs; ++i) {
    TWorkingTables w;
    QElapsedTimer t;
    t.start();
    OpenWorkingTables();
    const double open = Ms(t);

    t.restart();
    FillLoop(w.tblDevices);
    const double f = Ms(t);
    fill += f;
    fillWorst = std::max(fillWorst, f);

    t.restart();
    check += ReadLoop(w.tblDevices);
    read += Ms(t);

    // One edited row posted, as a grid cell edit does.
    t.restart();
    const int posts = 199;
    for (int r = 1; r <= posts; ++r) {
      w.tblDevices.SetRecNo(r);
      w.tblDevices.Edit();
      w.tblDevices.FieldByName("Zone").SetAsInteger(r % 200 + 1);
      w.tblDevices.Post();
    }
    post += Ms(t) / posts;

    t.restart();
    CloseWorkingTables();
    const double oc = open + Ms(t);
    openClose += oc;
    openCloseWorst = std::max(openCloseWorst, oc);
    if (getenv("BENCH_VERBOSE")) std::printf("run %d: open+close %.3f ms\n", i, oc);
  }
  std::printf("Loop Devices, 199 rows filled:     %.3f ms (worst %.3f ms)\n", fill / runs, fillWorst);
  std::printf("Loop Devices, 199 rows read back:  %.3f ms\n", read / runs);
  std::printf("Fill plus read back:               %.3f ms  (target < 10 ms)\n", (fill + read) / runs);
  std::printf("One row edited and posted:         %.4f ms  (target < 0.1 ms)\n", post / runs);
  std::printf("Open plus close all working tables: %.3f ms (worst %.3f ms)  (target < 100 ms)\n",
              openClose / runs, openCloseWorst);
  std::printf("(checksum %ld, %d runs)\n", check, runs);
  return 0;
}
