#pragma once
// Texts of the configuration, the file and the wire are single-byte strings.
// The whole program holds them as QByteArray (Latin-1 bytes) and converts to
// QString only where a text meets a widget or a message.
#include <QByteArray>
#include <QString>

using AnsiString = QByteArray;

inline QString ToQString(const AnsiString& s) { return QString::fromLatin1(s); }
inline AnsiString ToAnsi(const QString& s) { return s.toLatin1(); }
