#pragma once
// The product's own names as the engineer sees them in captions and the title.

// The main window's caption, also the tail of "New File - " and "<file> - " captions.
inline constexpr const char* ProductCaption = "Ostle 6.23A";
// The application's title (task bar, message captions of plain messages).
inline constexpr const char* ApplicationTitle = "LY Configuration tool v6.23A";
inline constexpr const char* ProductVersion = "6.23A";
