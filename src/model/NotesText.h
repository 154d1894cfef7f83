#pragma once
// The configuration keeps its free notes as one text in which every line of the
// notes memo is followed by '~'.
#include <QList>

#include "AnsiString.h"

// The notes text of memo lines: each line followed by '~', nothing between them.
AnsiString NotesFromLines(const QList<AnsiString>& lines);
// The memo lines of a notes text: each '~' ends a line; characters after the last
// '~' are not a line.
QList<AnsiString> NotesToLines(const AnsiString& notes);
