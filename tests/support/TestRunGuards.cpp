#include "TestRunGuards.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "MessageScript.h"
#include "WaitFor.h"

// The leak check of the sanitizers' runtime, when the executable is linked with it.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace {

int TestHangSeconds() {
  bool ok = false;
  const int fromEnvironment = qEnvironmentVariableIntValue("OSTLE_TEST_HANG_SECONDS", &ok);
  if (ok && fromEnvironment > 0) return fromEnvironment;
  return Patient(60000) / 1000;
}

class ScriptListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { MessageScript::Install(); }
  void OnTestEnd(const ::testing::TestInfo&) override { MessageScript::Current().VerifyAllShown(); }
};

// A thread of its own watches the clock, since a hung test holds the GUI thread. It is
// armed for each test and, after the last one, for the process's own end (the leak check
// and the windows' destruction run then). Its state lives as long as the process, since
// the thread outlives the listeners, which the test framework deletes at exit.
class HangWatch {
 public:
  explicit HangWatch(int limitSeconds) : limit_(limitSeconds) { std::thread([this] { Watch(); }).detach(); }

  void Arm(std::string what) {
    std::lock_guard lock(mutex_);
    what_ = std::move(what);
    deadline_ = Clock::now() + std::chrono::seconds(limit_);
    armed_ = true;
    changed_.notify_one();
  }
  void Disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
    changed_.notify_one();
  }

 private:
  using Clock = std::chrono::steady_clock;

  [[noreturn]] void Watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!armed_) {
        changed_.wait(lock);
      } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                 Clock::now() >= deadline_) {
        std::fprintf(stderr, "\n%s did not end within %d s: stopped as hung.\n", what_.c_str(), limit_);
        std::fflush(stderr);
        _exit(124);
      }
    }
  }

  const int limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  std::string what_;
  Clock::time_point deadline_{};
};

class HangGuard : public ::testing::EmptyTestEventListener {
 public:
  HangGuard() : watch_(*(theWatch = new HangWatch(TestHangSeconds()))) {}

 private:
  void OnTestStart(const ::testing::TestInfo& info) override {
    watch_.Arm(std::string(info.test_suite_name()) + "." + info.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { watch_.Disarm(); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { watch_.Arm("the end of the test process"); }

  static inline HangWatch* theWatch = nullptr;  // never freed: its thread runs until the process ends
  HangWatch& watch_;
};
}  // namespace

void InstallTestRunGuards(testing::TestEventListeners& listeners) {
  listeners.Append(new ScriptListener);
  listeners.Append(new HangGuard);
}

int RunTestsThenCheckLeaks(int& argc, char** argv, QCoreApplication* (*makeApp)(int& argc, char** argv),
                           void (*installMore)(testing::TestEventListeners&)) {
  int failed = 0;
  {
    const std::unique_ptr<QCoreApplication> app(makeApp(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestRunGuards(::testing::UnitTest::GetInstance()->listeners());
    if (installMore) installMore(::testing::UnitTest::GetInstance()->listeners());
    failed = RUN_ALL_TESTS();
  }
  if (__lsan_do_leak_check) __lsan_do_leak_check();  // in a build without it, nothing
  return failed;
}
