// Times, on the largest configuration, opening its file, every switch between the
// editors (commit of the editor left, fill, bind and paint of the one entered) and
// saving it. Each switch is taken several times; min, median and max are printed
// against the goal: every switch within 50 ms, and the first loop switch after the
// window opened no slower than the later ones. It runs itself twice, offscreen and on
// an X display (DISPLAY, or an Xvfb with openbox it starts itself); the goal is judged
// on X.
// Offscreen it also times reading the configuration with its ringing patterns cut
// into 50, 100 and 200 runs, to show how opening grows with them.
//   bench_largest [rounds] [--fixture path]     (default: largest.lyf beside it)
//   bench_largest --write-fixture path          writes the fixture only
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "BenchReport.h"
#include "ConfigFile.h"
#include "Editors.h"
#include "FileCommands.h"
#include "Globals.h"
#include "LargestConfiguration.h"
#include "Main.h"
#include "WorkingTablesFolder.h"
#include "XDisplay.h"
#include "classTPanel.h"

namespace {

constexpr double kGoalMs = 50.0;
constexpr int kFirstSwitchRuns = 5;  // runs whose first loop switch is taken on X
const char* const kFirstSwitchLine = "first loop switch after open";

// One figure's times in ms, taken over the rounds.
struct TFigures {
  std::vector<double> ms;
  TRunStats Stats() const { return Summarise(ms); }
  double Max() const { return Stats().max; }
};

void Print(const char* name, const TFigures& f, bool judged) {
  const TRunStats s = f.Stats();
  std::printf("  %-24s min %7.2f  median %7.2f  max %7.2f ms%s\n", name, s.min, s.median, s.max,
              judged ? (s.max <= kGoalMs ? "" : "  (over 50 ms)") : "");
}

// The time of one action until the window has painted what it shows.
double Timed(TfrmMain& window, const std::function<void()>& action) {
  QElapsedTimer t;
  t.start();
  action();
  window.repaint();
  const double ms = double(t.nsecsElapsed()) / 1e6;
  QApplication::processEvents();
  return ms;
}

int OutputCount(const TLYPanel& panel) {
  int n = panel.OnboardOutputs.Count();
  auto add = [&n](const TLoop& loop) {
    for (int a = 1; a <= loop.Slots.Count(); ++a) n += loop.Item(a)->OutputPoints.Count();
  };
  for (int l = 1; l <= panel.Loops.Count(); ++l) add(*panel.Loops.Item(l));
  add(panel.PeripheralLoop);
  return n;
}

// An engineer opens a file from the start-up dialog or the File menu, so the window
// is up by then: the file is opened once the window manager has mapped, painted and
// activated the window, not while the display is still busy putting it up.
void WaitUntilShown(TfrmMain& window) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 5000 &&
         !(window.windowHandle() && window.windowHandle()->isExposed() && window.isActiveWindow())) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  // What the showing left queued (first paint, enter and focus events) is handled too.
  QElapsedTimer settled;
  settled.start();
  while (settled.elapsed() < 100) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

struct TSwitch {
  const char* Name;
  std::function<void()> Show;
};

// Opening grows with the runs of the ringing patterns: the same configuration with
// its patterns cut into 50, 100 and 200 runs, read by the program's reader.
void MeasureRunsScaling(const QStringList& files, int rounds) {
  std::printf(" Open by runs per ringing pattern (goal: twice the runs, at most about twice the time):\n");
  std::vector<double> medians;
  for (const QString& file : files) {
    TFigures f;
    for (int i = 0; i < std::max(rounds, 5); ++i) {
      QElapsedTimer t;
      t.start();
      if (!LoadConfigFile(file)) std::exit(2);
      f.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const QByteArray name = ("runs " + QFileInfo(file).completeBaseName().section('-', -1)).toLatin1();
    Print(name.constData(), f, false);
    medians.push_back(f.Stats().median);
  }
  if (medians.size() >= 2) {
    const double ratio = medians.back() / medians[medians.size() - 2];
    std::printf("  median ratio of the last two: %.2f  %s\n", ratio, ratio <= 2.2 ? "(linear: met)" : "(NOT met)");
  }
}

// A program's first loop switch happens once per run; firstOnly times just that switch
// and prints it, and earlierFirst brings in those of earlier runs, so the first switch
// is judged on its median over several starts.
int Measure(int argc, char** argv, const QString& fixture, int rounds, const QStringList& scaling, bool firstOnly,
            const std::vector<double>& earlierFirst) {
  QApplication app(argc, argv);
  TWorkingTablesFolder tables(false);
  TfrmMain window;
  frmMain = &window;
  window.resize(1280, 900);
  window.show();
  WaitUntilShown(window);

  // The file goes through the recent-file list, the path the engineer takes without
  // a file dialog; no configuration is loaded yet, so nothing asks to save.
  TFigures open, save;
  auto openFile = [&] {
    UpdateFileHistoryMenu(fixture);
    NoConfigLoaded = true;
    if (!OpenHistoryFile(1)) {
      std::fprintf(stderr, "cannot open %s\n", qPrintable(fixture));
      std::exit(2);
    }
  };
  open.ms.push_back(Timed(window, openFile));

  const std::vector<TSwitch> switches{
      {"loop 1", [] { ShowLoopEditor(1, true); }},          {"loop 2", [] { ShowLoopEditor(2, true); }},
      {"loop 3", [] { ShowLoopEditor(3, true); }},          {"loop 4", [] { ShowLoopEditor(4, true); }},
      {"loop 5", [] { ShowLoopEditor(5, true); }},          {"peripheral loop", [] { ShowLoopEditor(0, true); }},
      {"zone texts", [] { ShowZoneTextEditor(true); }},     {"outputs", [] { ShowOutputsEditor(true); }},
      {"ringing patterns", [] { ShowPatternEditor(true); }}, {"event logic", [] { ShowEventLogicEditor(true); }},
      {"general options", [] { ShowGeneralEditor(true); }}};

  TFigures firstLoop{earlierFirst};
  std::map<int, TFigures> bySwitch;
  TFigures laterLoops;
  for (int r = 0; r < rounds; ++r) {
    for (size_t i = 0; i < switches.size(); ++i) {
      const double ms = Timed(window, switches[i].Show);
      if (r == 0 && i == 0) {
        if (firstOnly) {
          std::printf("%s %.3f\n", kFirstSwitchLine, ms);
          return 0;
        }
        firstLoop.ms.push_back(ms);
        continue;
      }
      bySwitch[int(i)].ms.push_back(ms);
      if (i <= 5) laterLoops.ms.push_back(ms);
    }
    save.ms.push_back(Timed(window, [] { SaveFileCommand(); }));
    open.ms.push_back(Timed(window, openFile));
  }

  std::printf(" Largest configuration: %lld bytes, %d outputs; %d rounds; %s\n",
              static_cast<long long>(QFileInfo(fixture).size()), OutputCount(*CurrentPanel), rounds,
              qPrintable(LoadAverageText()));
  std::printf(" Editor switches (goal: each within %.0f ms):\n", kGoalMs);
  bool met = true;
  Print("first loop 1 after open", firstLoop, true);
  met = met && firstLoop.Max() <= kGoalMs;
  for (const auto& [i, f] : bySwitch) {
    Print(switches[size_t(i)].Name, f, true);
    met = met && f.Max() <= kGoalMs;
  }
  const bool firstNotSlower = firstLoop.Stats().median <= laterLoops.Max();
  std::printf(" First loop switch (median of %d run%s) %.2f ms against the later loop switches' max %.2f ms "
              "(median %.2f ms): %s\n",
              int(firstLoop.ms.size()), firstLoop.ms.size() == 1 ? "" : "s", firstLoop.Stats().median, laterLoops.Max(), laterLoops.Stats().median,
              firstNotSlower ? "not slower" : "SLOWER");
  std::printf(" File:\n");
  Print("open", open, false);
  Print("save", save, false);
  std::printf(" Goal %s\n", met && firstNotSlower ? "met" : "NOT met");
  if (!scaling.isEmpty()) MeasureRunsScaling(scaling, rounds);

  NoConfigLoaded = true;
  frmMain = nullptr;
  window.close();
  FreeCurrentPanel();
  return met && firstNotSlower ? 0 : 1;
}

// Runs this benchmark again in the given environment and passes its output on.
int RunChild(const QString& title, QProcessEnvironment env, const QStringList& args) {
  std::printf("%s:\n", qPrintable(title));
  std::fflush(stdout);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), QStringList{"--measure"} + args);
  if (!child.waitForFinished(-1)) return 2;
  return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 2;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const QString here = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
  QString fixture = here + "/largest.lyf";
  int rounds = 5;
  bool measure = false;
  bool firstOnly = false;
  std::vector<double> earlierFirst;
  QStringList scaling;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--write-fixture" && i + 1 < args.size()) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      QCoreApplication app(argc, argv);
      if (!WriteLargestConfiguration(args[i + 1])) return 1;
      return 0;
    }
    if (args[i] == "--fixture" && i + 1 < args.size())
      fixture = args[++i];
    else if (args[i] == "--measure")
      measure = true;
    else if (args[i] == "--first-switch-only")
      firstOnly = true;
    else if (args[i] == "--first-switches" && i + 1 < args.size())
      for (const QString& ms : args[++i].split(',', Qt::SkipEmptyParts)) earlierFirst.push_back(ms.toDouble());
    else if (args[i] == "--scaling" && i + 1 < args.size())
      scaling = args[++i].split(',');
    else if (args[i].toInt() > 0)
      rounds = std::max(2, args[i].toInt());
  }
  if (measure) return Measure(argc, argv, fixture, rounds, scaling, firstOnly, earlierFirst);

  QCoreApplication app(argc, argv);
  if (!QFileInfo::exists(fixture) && !WriteLargestConfiguration(fixture)) {
    std::printf("cannot write the fixture %s\n", qPrintable(fixture));
    return 2;
  }
  const QStringList childArgs{QString::number(rounds), "--fixture", QFileInfo(fixture).absoluteFilePath()};
  // Settings of the runs stay out of the engineer's own.
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
  QProcessEnvironment offscreen = env;
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  QStringList scalingFiles;
  for (int runs : {50, 100, 200}) {
    scalingFiles << home.filePath(QString("largest-%1.lyf").arg(runs));
    if (!WriteLargestConfiguration(scalingFiles.last(), runs)) return 2;
  }
  RunChild("Offscreen", offscreen, childArgs + QStringList{"--scaling", scalingFiles.join(',')});

  TXDisplay display;
  if (display.Name().isEmpty()) {
    std::printf("X display: %s\n", qPrintable(display.Description()));
    return 1;
  }
  QProcessEnvironment x11 = env;
  x11.insert("QT_QPA_PLATFORM", "xcb");
  x11.insert("DISPLAY", display.Name());
  // The runs before the measured one give their first loop switch only.
  QStringList earlier;
  for (int run = 1; run < kFirstSwitchRuns; ++run) {
    QProcess child;
    child.setProcessEnvironment(x11);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--measure", "--first-switch-only"} + childArgs);
    if (!child.waitForFinished(-1) || child.exitCode() != 0) return 2;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
      if (line.startsWith(kFirstSwitchLine)) earlier << QString::fromLatin1(line.mid(int(qstrlen(kFirstSwitchLine))).trimmed());
  }
  const int onX = RunChild("X display (" + display.Description() + ", judged here)", x11,
                           childArgs + QStringList{"--first-switches", earlier.join(',')});
  return onX;
}
