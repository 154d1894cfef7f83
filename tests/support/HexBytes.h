#pragma once
// Bytes written as hex text, the way wire traces and file dumps are read.
#include <QByteArray>

inline QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }
