// Test main for tests that show widgets (offscreen): a QApplication and the strict
// message script.
#include <gtest/gtest.h>

#include <QApplication>

#include "MessageScript.h"

namespace {
class ScriptListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { MessageScript::Install(); }
  void OnTestEnd(const ::testing::TestInfo&) override { MessageScript::Current().VerifyAllShown(); }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptListener);
  return RUN_ALL_TESTS();
}
