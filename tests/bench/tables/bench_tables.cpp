// Times the table layer on the work the editors do most: filling "Loop Devices" with
// the 199 rows of a protocol-5 loop and reading them back, one post of a single
// edited row, and opening plus closing all working tables. Prints min/median/max over
// the runs and each goal.   bench_tables [runs]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "BenchReport.h"
#include "Database.h"
#include "ProgramFolder.h"

namespace {

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void FillLoop(TTable& t) {
  // Controls stay disabled for the whole fill and are enabled again at the end, and the table is
  // emptied first, so every run holds exactly 199 rows whatever the previous run left.
  t.DisableControls();
  t.EmptyTable();
  for (int a = 1; a <= 199; ++a) {
    t.Append();
    t.FieldByName("Loop No").SetAsInteger(1);
    t.FieldByName("Address").SetAsInteger(a);
    t.FieldByName("Description").SetAsString("Corridor " + QByteArray::number(a));
    t.FieldByName("Device Type").SetAsString("OS-M100 Optical Smoke Sensor");
    t.FieldByName("DBRef").SetAsInteger(0x14085000 + a);
    // Zone 1 + a % 200 runs from 2 (address 1) to 200 (address 199), so it never wraps within this
    // loop.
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
  // The cursor is left on the first row before controls are enabled again.
  t.First();
  t.EnableControls();
}

// Every row's fields are summed so that the reads do real work; the sum goes into the checksum
// printed at the end.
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

  // With no argument 20 runs are made; a non-numeric or negative argument gives atoi 0 or less,
  // which is raised to 1.
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  std::vector<double> fillRead, posted, openClose;
  long check = 0;
  for (int i = 0; i < runs; ++i) {
    TWorkingTables w;
    QElapsedTimer t;
    t.start();
    OpenWorkingTables();
    const double open = Ms(t);

    t.restart();
    FillLoop(w.tblDevices);
    check += ReadLoop(w.tblDevices);
    fillRead.push_back(Ms(t));

    // One edited row posted, as a grid cell edit does.
    t.restart();
    const int posts = 199;
    for (int r = 1; r <= posts; ++r) {
      w.tblDevices.SetRecNo(r);
      w.tblDevices.Edit();
      // This is the same formula the fill used for the row's address, so row 5 is again set to
      // zone 6.
      w.tblDevices.FieldByName("Zone").SetAsInteger(r % 200 + 1);
      w.tblDevices.Post();
    }
    // The total is divided by the 199 posts to give the time for a single post.
    posted.push_back(Ms(t) / posts);

    t.restart();
    CloseWorkingTables();
    openClose.push_back(open + Ms(t));
  }
  // Each series is reduced to its min, median and max, and each goal is judged on the median.
  const TRunStats fr = Summarise(fillRead), po = Summarise(posted), oc = Summarise(openClose);
  ReportGoal("Loop Devices, 199 rows filled and read back", fr, "ms", "median under 10 ms", fr.median < 10, 3);
  ReportGoal("One row edited and posted", po, "ms", "median under 0.1 ms", po.median < 0.1, 4);
  ReportGoal("Open plus close all working tables", oc, "ms", "median under 100 ms", oc.median < 100, 3);
  std::printf("(checksum %ld)\n", check);
  return 0;
}
