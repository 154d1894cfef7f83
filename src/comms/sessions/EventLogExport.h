#pragma once
// The event log saved as a file: a fixed-column text file, a CSV file or an HTML
// page, every line ending in CR LF. The rows given are those that pass the
// window's filter; only the HTML page names the filter (in its heading).
#include <QList>
#include <QString>

#include "EventLogTable.h"

enum class TEventLogFormat { Text, Csv, Html };

// Control characters of the panel's texts are written as blanks, here and in the HTML page.
AnsiString EventLogTextExport(const QList<TEventLogRow>& rows);
// Fields holding a comma, a quote or a line break are quoted, quotes doubled.
AnsiString EventLogCsvExport(const QList<TEventLogRow>& rows);
// Panel texts are escaped and the page declares its character set.
AnsiString EventLogHtmlExport(const QList<TEventLogRow>& rows, TEventLogFilter filter);
AnsiString EventLogExport(TEventLogFormat format, const QList<TEventLogRow>& rows,
                          TEventLogFilter filter);

// The layout of the filter chosen in the save dialog (counted from 0) among "Text",
// "CSV (Comma delimited)" and "Web Page": the second CSV, the third HTML, any other text.
TEventLogFormat EventLogFormatOfFilter(int filterIndex);

// Writes the file whole or not at all; the reason when it cannot, else empty.
QString SaveEventLog(const QString& fileName, TEventLogFormat format,
                     const QList<TEventLogRow>& rows, TEventLogFilter filter);
