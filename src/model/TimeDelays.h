#pragma once
// Time delays of ringing-pattern settings and logic sequences, in seconds.

inline constexpr int MaxTimeDelay = 1800;
// Above this a delay no longer meets EN54; the engineer is warned but may keep it.
inline constexpr int EN54MaxTimeDelay = 600;
inline constexpr const char* EN54DelayWarning = "This time delay exceeds the EN54 requirement!";

// A ringing-pattern delay as the engineer sets it: to the nearest multiple of 10 (a
// remainder of 5 to 9 rounds up), within 0 to MaxTimeDelay.
int RoundTimeDelay(int seconds);
