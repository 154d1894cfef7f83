#pragma once
// The recent-events table "RELog": the live display's newest event-log entries, made
// afresh in the program folder at each opening; rows stay in the order appended.
#include "LiveSession.h"
#include "TableSchema.h"

class TTable;

const TTableSchema& RecentEventsSchema();
// Empties the table and appends the rows in order.
void FillRecentEvents(TTable& table, const QList<TRecentEvent>& rows);
