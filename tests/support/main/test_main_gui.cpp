// Test main for tests that show widgets (offscreen unless the run gives a platform): a
// QApplication, the strict message script, the hang guard, the record of the tests that
// go through the window system, and the leak check once the application has ended.
#include <QApplication>

#include "TestRunGuards.h"
#include "WindowSystemUse.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return RunTestsThenCheckLeaks(
      argc, argv, [](int& c, char** v) -> QCoreApplication* { return new QApplication(c, v); },
      InstallWindowSystemUseRecord);
}
