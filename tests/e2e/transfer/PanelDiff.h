#pragma once
// Every field in which two configurations of the same shape differ, one line each,
// e.g. "loop 1 address 4 DBRef family: 0 -> 1".
#include <QStringList>

class TLYPanel;

QStringList PanelDiff(const TLYPanel& before, const TLYPanel& after);

// Whether a line of PanelDiff is about a device's shape: its type, or how many inputs or
// outputs it has.
bool IsDeviceShapeLine(const QString& line);
