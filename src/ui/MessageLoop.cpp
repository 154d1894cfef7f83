#include "MessageLoop.h"

#include <QApplication>

#include "Main.h"
#include "ShutdownSignals.h"

int RunMessageLoop(TfrmMain& window, TShutdownSignals& shutdown) {
  // Every event loop returns, also those of modal dialogs; one opened on the way out
  // returns at once, so nothing waits for an answer.
  const auto connection =
      QObject::connect(&shutdown, &TShutdownSignals::Requested, qApp, [] { QCoreApplication::exit(0); });
  // A signal read while the start still ran its own loops (a message box) has ended those.
  const int result = shutdown.Received() ? 0 : QApplication::exec();
  QObject::disconnect(connection);
  if (!shutdown.Received()) return result;
  window.EndWithoutQuestions(shutdown.Received());
  return 0;
}
