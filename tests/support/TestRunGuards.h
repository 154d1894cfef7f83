#pragma once
// What every test executable's main installs around each test: the strict message script,
// and a bound on each test's time. A test executable runs as shares of its tests, one
// process a share, so a hang is bounded test by test: a share of many tests gets as long
// as its tests together, and a hung test ends its process naming itself instead of
// leaving the whole run to CTest's timeout.
namespace testing {
class TestEventListeners;
}

// Appends the message script's listener and the hang guard to the listeners. A test still
// running after a minute (stretched by the build's patience) is taken as hung; the
// environment's OSTLE_TEST_HANG_SECONDS replaces the figure.
void InstallTestRunGuards(testing::TestEventListeners& listeners);
