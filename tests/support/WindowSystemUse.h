#pragma once
// Which tests of a window test executable go through the window system: they press keys or
// the mouse (QTest's events, or key events a test sends), or wait for a window to be
// exposed or made active. Only those show anything more on an X display than offscreen
// (focus, the window manager's activation and stacking, key routing), so the run on X
// (scripts/xdisplay-tests) repeats only them; the others ran offscreen already.
//
// With the environment's OSTLE_WINDOW_TESTS naming a folder, each process of the
// offscreen run appends to <folder>/<executable's name> the full names of its tests that
// went through the window system, one a line; the file is made even when none did, so
// that its presence says the executable's tests were recorded. Input outside any test
// (a suite's setting up) writes "*": all the executable's tests are repeated.
// tests/support/on-display reads the file on X and runs only the tests it names.
namespace testing {
class TestEventListeners;
}

// Marks the running test as one that waits on the window system (WaitFor.h's window waits).
void NoteWindowSystemUse();

// Appends the recorder to the listeners and watches the application's input events;
// without OSTLE_WINDOW_TESTS, does nothing.
void InstallWindowSystemUseRecord(testing::TestEventListeners& listeners);
