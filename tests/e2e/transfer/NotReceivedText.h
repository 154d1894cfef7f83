#pragma once
// The beginning and the end of the note a receive ends with when records did not come.
inline constexpr const char* kNotReceivedHead =
    "Some of the panel's replies could not be read, and the receive went on without them. "
    "These were not received:\n\n";
inline constexpr const char* kNotReceivedTail =
    "\nThe configuration received is not complete: receive it again before it is saved or sent to a panel.";
