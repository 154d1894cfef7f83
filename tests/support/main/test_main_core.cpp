// Test main for widget-free tests: a QCoreApplication, the strict message script and the
// hang guard.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TestRunGuards.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  InstallTestRunGuards(::testing::UnitTest::GetInstance()->listeners());
  return RUN_ALL_TESTS();
}
