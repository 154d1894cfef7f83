#pragma once
// A file-size limit (ulimit -f) ends a process that writes past it with the signal
// SIGXFSZ, unless the process ignores that signal: the write then fails with EFBIG
// ("File too large"), and every writer (configuration files, exports, tables) reports
// it as it reports a full disk, keeping the old file. Called once, at start.
void TreatFileSizeLimitAsWriteError();
