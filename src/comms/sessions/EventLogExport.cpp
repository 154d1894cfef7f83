/*
 * Turns event-log rows into the bytes of a text, CSV or HTML file and saves them whole. The text
 * file and the HTML page share TextLine, so their columns match; the HTML page escapes each
 * finished line, while CSV quotes each field on its own. EventLogExport picks the builder from the
 * format, EventLogFormatOfFilter maps the save dialog's filter index to a format, and SaveEventLog
 * runs the export and hands the result to SaveFileWhole.
 */
#include "EventLogExport.h"

#include <iterator>

#include "Utilities.h"
#include "WholeFileSave.h"

namespace {

const char* const CRLF = "\r\n";
const char* const ColumnHeader =
    "Entry  Date  Time  Panel  Event                                    Loop  Addr  Sub";

// Panel bytes can put control characters (a line feed, NUL, a tab) into a description;
// written raw they would split the row or corrupt the file, so each becomes a blank.
AnsiString Printable(AnsiString text) {
  // Bytes are compared as unsigned char so that bytes from 0x80 (Latin-1 letters) are kept; as a
  // signed char they would be negative and blanked by the test below 0x20.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F) c = ' ';
  return text;
}

// One row of the text file and of the HTML page's preformatted block. The loop text
// is written whole, as the grid shows it; a longer one pushes that row's last columns on.
AnsiString TextLine(const TEventLogRow& row) {
  AnsiString line;
  // Column widths in order: entry 5, date 7, time 6, panel 6, two blanks, description
  // EventDescriptionWidth, a blank, loop 6, address 6, sub 5.
  line += PadLeft(AnsiString::number(row.EventNo), 5);
  line += PadLeft(row.Date, 7);
  line += PadLeft(row.Time, 6);
  line += PadLeft(AnsiString::number(row.Panel), 6);
  line += "  ";
  // The description is cut before it is padded, so it never shifts the later columns; only the
  // loop text, which is not cut, can.
  line += PadRight(Printable(row.Description.left(EventDescriptionWidth)), ' ', EventDescriptionWidth);
  line += " ";
  line += PadRight(LoopDisplayText(row.Loop), ' ', 6);
  line += PadLeft(LoopNumberDisplayText(row.Loop, row.Address), 6);
  line += PadLeft(LoopNumberDisplayText(row.Loop, row.Sub), 5);
  return line;
}

AnsiString CsvField(const AnsiString& field) {
  // A field with none of comma, quote, CR or LF is written as it stands. Otherwise it is quoted
  // and each inner quote doubled: x"y becomes "x""y". A line break inside a quoted field is kept.
  if (!field.contains(',') && !field.contains('"') && !field.contains('\r') && !field.contains('\n'))
    return field;
  AnsiString quoted = field;
  quoted.replace("\"", "\"\"");
  return "\"" + quoted + "\"";
}

AnsiString HtmlEscaped(const AnsiString& text) {
  AnsiString out;
  out.reserve(text.size());
  for (char c : text) {
    // Each of the four characters grows to several bytes, so the reserved size is only a floor.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

AnsiString EventLogTextExport(const QList<TEventLogRow>& rows) {
  AnsiString out;
  out += "PANEL EVENT LOG";
  out += CRLF;
  out += "---------------";
  out += CRLF;
  out += CRLF;
  out += CRLF;
  out += ColumnHeader;
  out += CRLF;
  out += CRLF;
  // Every row ends in CR LF, the last included; no rows gives the heading block alone.
  for (const TEventLogRow& row : rows) out += TextLine(row) + CRLF;
  return out;
}

AnsiString EventLogCsvExport(const QList<TEventLogRow>& rows) {
  AnsiString out;
  // Seven commas make eight empty fields, so every heading line has as many columns as a data row.
  for (const char* line : {"PANEL EVENT LOG,,,,,,,", ",,,,,,,", ",,,,,,,", ",,,,,,,",
                           "Entry,Date,Time,Panel,Event,Loop,Addr,Sub", ",,,,,,,"}) {
    out += line;
    out += CRLF;
  }
  for (const TEventLogRow& row : rows) {
    const AnsiString fields[] = {
        AnsiString::number(row.EventNo), row.Date, row.Time, AnsiString::number(row.Panel),
        row.Description, LoopDisplayText(row.Loop), LoopNumberDisplayText(row.Loop, row.Address),
        LoopNumberDisplayText(row.Loop, row.Sub)};
    AnsiString line;
    for (int i = 0; i < int(std::size(fields)); ++i) {
      if (i > 0) line += ",";
      line += CsvField(fields[i]);
    }
    out += line + CRLF;
  }
  return out;
}

AnsiString EventLogHtmlExport(const QList<TEventLogRow>& rows, TEventLogFilter filter) {
  AnsiString out;
  out += "<html>";
  out += CRLF;
  // The panel's texts are single-byte Latin-1.
  out += "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
         "<title>Panel Event Log</title></head>";
  out += CRLF;
  out += "<body BGCOLOR = lightblue>";
  out += CRLF;
  out += "  <font SIZE = 12pt><center>Panel Event Log";
  // Only Fires and Faults add a word to the heading; All leaves it bare.
  if (filter == TEventLogFilter::Fires) out += " (FIRES)";
  if (filter == TEventLogFilter::Faults) out += " (FAULTS)";
  out += "</center></font>";
  out += CRLF;
  for (const char* line : {"  <hr>", "  <br>", "  <br>", "  <pre>"}) {
    out += line;
    out += CRLF;
  }
  out += ColumnHeader;
  out += "<br>";
  out += CRLF;
  // Escaping the whole line keeps the columns: only the panel's texts can hold
  // a special character.
  for (const TEventLogRow& row : rows) out += HtmlEscaped(TextLine(row)) + CRLF;
  out += "</pre></body>";
  out += CRLF;
  out += "</html>";
  return out;
}

AnsiString EventLogExport(TEventLogFormat format, const QList<TEventLogRow>& rows,
                          TEventLogFilter filter) {
  // Text breaks out of the switch, so a value outside the three also falls through to the text
  // file.
  switch (format) {
    case TEventLogFormat::Csv: return EventLogCsvExport(rows);
    case TEventLogFormat::Html: return EventLogHtmlExport(rows, filter);
    case TEventLogFormat::Text: break;
  }
  return EventLogTextExport(rows);
}

TEventLogFormat EventLogFormatOfFilter(int filterIndex) {
  switch (filterIndex) {
    case 1: return TEventLogFormat::Csv;
    case 2: return TEventLogFormat::Html;
    default: return TEventLogFormat::Text;
  }
}

QString SaveEventLog(const QString& fileName, TEventLogFormat format,
                     const QList<TEventLogRow>& rows, TEventLogFilter filter) {
  QString error;
  if (SaveFileWhole(fileName, EventLogExport(format, rows, filter), error)) return {};
  // A failure that SaveFileWhole gives no reason for still returns a message, so an empty result
  // always means the file was written.
  return error.isEmpty() ? QStringLiteral("The file could not be written.") : error;
}
