// Test main for widget-free tests: a QCoreApplication, the strict message script, the
// hang guard, and the leak check once the application has ended.
#include <QCoreApplication>

#include "TestRunGuards.h"

int main(int argc, char** argv) {
  return RunTestsThenCheckLeaks(argc, argv, [](int& c, char** v) { return new QCoreApplication(c, v); });
}
