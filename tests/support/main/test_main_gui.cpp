// Test main for tests that show widgets (offscreen unless the run gives a platform): a
// QApplication, the strict message script and the hang guard.
#include <gtest/gtest.h>

#include <QApplication>

#include "TestRunGuards.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  InstallTestRunGuards(::testing::UnitTest::GetInstance()->listeners());
  return RUN_ALL_TESTS();
}
