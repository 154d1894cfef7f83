#pragma once
// The downloaded event log: the table "Log" that holds one row per entry in the
// order of arrival, the decoding of a panel record into such a row, the filters
// (all events, fires, faults) and the display texts of the loop columns that the
// grid, the exports and the printed report share.
#include <QtGlobal>
#include <QList>

#include "AnsiString.h"
#include "EventLogText.h"
#include "TableSchema.h"

class TTable;

namespace EventLogFields {
inline const QString EventNo = QStringLiteral("EventNo");
inline const QString Date = QStringLiteral("Date");
inline const QString Time = QStringLiteral("Time");
inline const QString Panel = QStringLiteral("Panel");
inline const QString Description = QStringLiteral("Description");
inline const QString Loop = QStringLiteral("Loop");
inline const QString Address = QStringLiteral("Address");
inline const QString Sub = QStringLiteral("Sub");
inline const QString Value = QStringLiteral("Value");
inline const QString Type = QStringLiteral("Type");
}  // namespace EventLogFields

inline constexpr int EventDescriptionWidth = 40;

// One row of "Log".
struct TEventLogRow {
  quint16 EventNo = 0;
  AnsiString Date;  // "dd/mm", empty for an entry that is not valid
  AnsiString Time;  // hours and minutes, empty for an entry that is not valid
  quint16 Panel = 0;
  AnsiString Description;  // at most 40 characters
  quint16 Loop = 0;
  quint16 Address = 0;
  quint16 Sub = 0;
  quint16 Value = 0;
  quint16 Type = 0;
  bool operator==(const TEventLogRow&) const = default;
};

// The row of one panel record. An entry with a known type but a bad date or time
// reads "[Invalid event <value>]"; every entry that is not valid, but an unused one,
// carries the record's bytes 3 to 12 in hex after " - " and has its numbers zeroed.
TEventLogRow DecodeLogEntry(const TLogEntryRecord& record);

// "Log": its file lives in the program folder and is created afresh for each download.
const TTableSchema& EventLogSchema();
void AppendEventLogRow(TTable& table, const TEventLogRow& row);
TEventLogRow ReadEventLogRow(TTable& table);  // the row under the cursor
// The rows that pass the table's current filter, in order; the cursor is kept.
QList<TEventLogRow> EventLogRows(TTable& table);

enum class TEventLogFilter { All = 0, Fires = 1, Faults = 2 };
bool PassesEventFilter(TEventLogFilter filter, quint16 type);
// Applies the filter to the table (grid, exports and report follow it).
void SetEventLogFilter(TTable& table, TEventLogFilter filter);

// How a grid row is marked: only the all-events view marks fires and faults.
enum class TEventMark { Normal, Fire, Fault };
TEventMark EventRowMark(TEventLogFilter filter, quint16 type);

// "Loop n" for a device loop, "Peripheral" for loop 6, nothing for 0.
AnsiString LoopDisplayText(quint16 loop);
// The address or sub-address, nothing when the row concerns no loop.
AnsiString LoopNumberDisplayText(quint16 loop, quint16 number);
