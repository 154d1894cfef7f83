// Entry point: splash, application, the forms once each, then the message loop.
#include <QElapsedTimer>
#include <QEvent>
#include <QPrinterInfo>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "Application.h"
#include "Main.h"
#include "MessageBoxes.h"
#include "OneInstance.h"
#include "ProductNames.h"
#include "ProgramFolder.h"
#include "Splashscreen.h"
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
      std::printf("startup-dialog-shown ms=%lld caption=%s\n",
                  static_cast<long long>(clock_.elapsed()),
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
}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  TApplication app(argc, argv);
  const bool probe = app.arguments().contains(QStringLiteral("--startup-probe"));

  // 1. The splash window, painted at once.
  frmSplash = new TfrmSplash;
  frmSplash->show();
  frmSplash->repaint();
  app.processEvents();

  // 2. The application: title and the real message boxes.
  QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
  InstallMessageBoxes();
  // The model asks for the printer that printing would use through this hook.
  SetPrinterNameHook([] {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name;
    const QStringList all = QPrinterInfo::availablePrinterNames();
    return all.isEmpty() ? QString() : all.first();
  });

  // One running copy per user and program folder.
  TOneInstance oneInstance(ProgramFolder::Path());
  if (!oneInstance.IsFirst()) {
    delete frmSplash;
    frmSplash = nullptr;
    ShowMessage(QString::fromLatin1(ProductCaption) + QStringLiteral(" is already running."));
    return 0;
  }

  int result = 1;
  try {
    // 3. The data modules Comms and IPanel come first here, once they exist; then the
    //    forms, each once, frmMain first so that it is the main form.
    frmMain = new TfrmMain;
    frmStartup = new TfrmStartup;
    app.setWindowIcon(frmMain->windowIcon());

    StartupProbe startupProbe(clock);
    if (probe) frmStartup->installEventFilter(&startupProbe);

    // 4. The splash goes once every form exists.
    frmSplash->hide();
    delete frmSplash;
    frmSplash = nullptr;

    // 5. The message loop until the main window closes.
    frmMain->showMaximized();
    result = app.exec();
  } catch (...) {
    // An exception during start-up ends the program after it has been shown.
    TApplication::ShowException(std::current_exception());
    result = 1;
  }
  delete frmStartup;
  frmStartup = nullptr;
  delete frmMain;
  frmMain = nullptr;
  delete frmSplash;
  frmSplash = nullptr;
  return result;
}
