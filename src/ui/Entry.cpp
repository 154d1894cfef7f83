// Entry point: splash, application, the forms once each, then the message loop.
#include <QElapsedTimer>
#include <QEvent>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "Application.h"
#include "ApplicationContext.h"
#include "Main.h"
#include "MessageLoop.h"
#include "MessageBoxes.h"
#include "OneInstance.h"
#include "PluginPreload.h"
#include "ProductNames.h"
#include "ProgramFolder.h"
#include "ShutdownSignals.h"
#include "Startup.h"
#include "Utilities.h"

namespace {
// "--startup-probe": print one line when the start-up dialog shows, then cancel it and
// close the main window. Used by the start-up test and benchmark.
class StartupProbe : public QObject {
 public:
  explicit StartupProbe(const QElapsedTimer& clock) : clock_(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == frmStartup && event->type() == QEvent::Show && !reported_) {
      reported_ = true;
      std::printf("startup-dialog-shown ms=%lld main-window=%s caption=%s\n",
                  static_cast<long long>(clock_.elapsed()),
                  frmMain && frmMain->isVisible() ? "shown" : "hidden",
                  frmMain ? frmMain->windowTitle().toUtf8().constData() : "");
      std::fflush(stdout);
      QTimer::singleShot(0, frmStartup, [] {
        frmStartup->reject();
        if (frmMain) frmMain->close();
      });
    }
    return false;
  }

 private:
  const QElapsedTimer& clock_;
  bool reported_ = false;
};
// Under the probe every message is printed instead of shown ("message: <text>", line
// breaks as "\n") and answered No, Cancel or OK, so a start that fails can be seen.
int PrintMessage(const MessageRequest& request) {
  std::printf(request.onTop ? "message on top: %s\n" : "message: %s\n", QString(request.text).replace('\n', QStringLiteral("\\n")).toUtf8().constData());
  std::fflush(stdout);
  if (request.buttons & mbNo) return mrNo;
  if (request.buttons & mbCancel) return mrCancel;
  return mrOk;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  TApplication app(argc, argv);
  // The tables' SQLite driver (and SQLite with it) loads beside the splash and the first
  // forms; the main window's constructor then finds it in place.
  TPluginPreload sqlitePreload(QStringLiteral("sqldrivers"), QStringLiteral("libqsqlite"));
  sqlitePreload.start();
  const bool probe = app.arguments().contains(QStringLiteral("--startup-probe"));
  // Every program-wide object is owned here and freed, in its stated order, on every
  // way out of main.
  TApplicationContext context;
  // A logout or shutdown ends the program as Exit does from here on: every event loop
  // returns at once, a message box's or a dialog's of the start as well (the main
  // window's constructor may show one before the message loop runs), and any opened
  // after it returns at once too; the start then goes on to its end without waiting,
  // and the message loop ends the main window without questions.
  TShutdownSignals shutdownSignals;
  QObject::connect(&shutdownSignals, &TShutdownSignals::Requested, &app, [] { QCoreApplication::exit(0); });

  // 1. The splash window, painted at once.
  context.ShowSplash();

  // 2. The application (its title is the caption of plain messages) and the real
  //    message boxes.
  InstallMessageBoxes();
  if (probe) SetMessageHandler(PrintMessage);

  // One running copy per user and program folder.
  TOneInstance oneInstance(ProgramFolder::Path());
  if (!oneInstance.IsFirst()) {
    context.FreeSplash();
    ShowMessageOnTop(QString::fromLatin1(ProductCaption) +
                QStringLiteral(" is already running.\nOnly one copy of the program can run at a time."));
    return 0;
  }

  int result = 1;
  try {
    // 3. The data modules Comms (with its dial-up dialog) and IPanel come first. Then
    //    the forms, each once, frmMain first so that it is the main form. The main
    //    window's close frees Comms.
    context.CreateComms(true);
    context.CreateFrontPanelModule();
    TfrmMain& window = context.CreateMainWindow();
    context.CreateStartupDialog();
    context.CreateTransferForms();
    context.CreateReportWindows();
    context.CreateEventLogForms();
    app.setWindowIcon(window.windowIcon());

    StartupProbe startupProbe(clock);
    if (probe) frmStartup->installEventFilter(&startupProbe);

    // 4. The splash goes once every form exists.
    context.FreeSplash();

    // 5. The message loop until the main window closes.
    window.showMaximized();
    result = RunMessageLoop(window, shutdownSignals);
  } catch (...) {
    // An exception during start-up (a missing table file, a folder in use) ends the
    // program after it has been shown; no window of a half-made start stays up.
    context.FreeSplash();
    TApplication::ShowException(std::current_exception());
    result = 1;
  }
  return result;
}
