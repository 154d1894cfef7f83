// Test main for widget-free tests: a QCoreApplication and the strict message script.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "MessageScript.h"

namespace {
class ScriptListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { MessageScript::Install(); }
  void OnTestEnd(const ::testing::TestInfo&) override { MessageScript::Current().VerifyAllShown(); }
};
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScriptListener);
  return RUN_ALL_TESTS();
}
