#pragma once
// The largest configuration a panel takes: every address of five 199-address loops
// holds a 2-input/2-output I/O unit, the peripheral loop alternates 16-output and
// 8-input modules, every zone has a 20-character text, every ringing pattern is cut
// into 200 runs, every logic sequence is in use, the site texts are as long as their
// fields take and the notes run to 65,000 characters.
#include <QString>
#include <memory>

class TLYPanel;

// runsPerPattern: the runs each ringing pattern is cut into (200 at the limit, one a
// zone; fewer for measuring how opening grows with them).
std::unique_ptr<TLYPanel> BuildLargestPanel(int runsPerPattern = 200);

// Builds the configuration and writes it through the program's own writer; false
// when it could not be written.
bool WriteLargestConfiguration(const QString& path, int runsPerPattern = 200);
