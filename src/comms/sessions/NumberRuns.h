#pragma once
// Record numbers in a note to the engineer: rising, with runs of three or more joined.
#include <QString>
#include <QtGlobal>
#include <vector>

// "3", "3, 9", "1 to 200", "2, 5 to 7".
QString NumberRuns(std::vector<quint16> numbers);
