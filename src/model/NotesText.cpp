/*
 * Joins the notes memo's lines into the one notes text and splits that text back into lines. A
 * line that itself holds '~' comes back as two lines.
 */
#include "NotesText.h"

AnsiString NotesFromLines(const QList<AnsiString>& lines) {
  AnsiString notes;
  for (const AnsiString& line : lines) {
    notes += line;
    notes += '~';
  }
  return notes;
}

QList<AnsiString> NotesToLines(const AnsiString& notes) {
  QList<AnsiString> lines;
  AnsiString line;
  for (char c : notes) {
    if (c == '~') {
      lines.append(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}
