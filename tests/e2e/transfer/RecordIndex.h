#pragma once
// A record's number as the panel's requests and replies carry it: two bytes, low first.
#include <QByteArray>

inline QByteArray RecordIndex(int n) { return QByteArray(1, char(n & 0xFF)) + char(n >> 8); }
