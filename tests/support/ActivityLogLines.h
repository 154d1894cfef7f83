#pragma once
// The activity log's records as "<code> <text>", oldest first, for comparing in tests.
#include <QStringList>

#include "AnsiString.h"
#include "Table.h"

inline QStringList ActivityLogLines(TTable& log) {
  QStringList out;
  for (log.First(); !log.Eof(); log.Next())
    out << QStringLiteral("%1 %2").arg(log.FieldByName("Activity").AsInteger())
               .arg(ToQString(log.FieldByName("Description").AsString()));
  return out;
}
