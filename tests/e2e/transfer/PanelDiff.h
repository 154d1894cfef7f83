#pragma once
// Every field in which two configurations of the same shape differ, one line each,
// e.g. "loop 1 address 4 DBRef family: 0 -> 1".
#include <QStringList>

class TLYPanel;

QStringList PanelDiff(const TLYPanel& before, const TLYPanel& after);
