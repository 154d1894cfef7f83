#pragma once
// What every test executable's main installs around each test: the strict message script,
// and a bound on each test's time. A test executable runs as shares of its tests, one
// process a share, so a hang is bounded test by test: a share of many tests gets as long
// as its tests together, and a hung test ends its process naming itself instead of
// leaving the whole run to CTest's timeout.
class QCoreApplication;
namespace testing {
class TestEventListeners;
}

// Appends the message script's listener and the hang guard to the listeners. A test still
// running after a minute (stretched by the build's patience) is taken as hung; the
// environment's OSTLE_TEST_HANG_SECONDS replaces the figure.
void InstallTestRunGuards(testing::TestEventListeners& listeners);

// A test executable's main: runs its tests (as the command line and the environment pick
// them) under the application object `makeApp` makes, with the guards above, then the
// sanitizers' leak check once the application object is gone; returns the process's
// exit status. The check runs while Qt's own threads (the D-Bus connection manager's,
// started by the accessibility bridge and the menu bar under a desktop session) still
// run and hold what they hold: at the exit they are torn down while the check looks, and
// what a thread half torn down held would be reported as lost. What the program leaks
// is as unreachable now as at the exit; the check does not run again there.
// `installMore`, when given, adds listeners of the executable's own after the guards.
int RunTestsThenCheckLeaks(int& argc, char** argv, QCoreApplication* (*makeApp)(int& argc, char** argv),
                           void (*installMore)(testing::TestEventListeners&) = nullptr);
