// The decoding of log records into rows, the filters, and the three exports of a
// fixture log byte for byte under each filter.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "EventLogExport.h"
#include "EventLogTable.h"
#include "Table.h"
#include "TempProgramFolder.h"

namespace {

// Turns a case's hex text into the record bytes. The adjacent literals of a case join into one
// string at compile time, and the grouping only mirrors the layout given in the comment on the
// record field.
QByteArray Record(const char* hex) { return QByteArray::fromHex(hex); }

// One decoder case: a named raw record and the row it must decode to, compared field by field by
// the test below.
struct DecodeCase {
  const char* name;
  const char* record;  // hex: no(2) panel loop addr sub value type minutes(2) daymonth(2)
  // Fields are in the order EventNo, Date, Time, Panel, Description, Loop, Address, Sub, Value,
  // Type. Dates pack day*100+month and times are minutes, so ValidZeroPadded's 0x0191 = 401 gives
  // "04/01" and 0x0041 = 65 gives "01:05". Its description pads the value to three digits and the
  // text to 40 characters (18 + 22). A bad date or time names the value byte and lists seven bytes
  // from the panel byte on. An unknown type names the type in decimal (0x96 = 150) and lists six
  // bytes.
  TEventLogRow row;
};
// Lets gtest print the case's name instead of dumping the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// 3112 = 0x0C28 (31 December), 0x059F = 1439 (23:59), 0x05A0 = 1440.
const DecodeCase kDecodes[] = {
    {"ValidFire", "0007" "02" "01" "1F" "00" "2A" "05" "059F" "0C28",
     {7, "31/12", "23:59", 2, "Fire Alarm", 1, 31, 0, 42, 5}},
    {"ValidZeroPadded", "0001" "01" "06" "03" "01" "05" "1B" "0041" "0191",
     {1, "04/01", "01:05", 1, "Zone Disabled  005" + QByteArray(22, ' '), 6, 3, 1, 5, 27}},
    {"DayZero", "0002" "01" "01" "02" "00" "07" "05" "0000" "000C",
     {2, "", "", 0, "[Invalid event 7] - 01 01 02 00 07 05 00", 0, 0, 0, 0, 0}},
    {"Day32", "0003" "01" "01" "02" "00" "07" "05" "0000" "0C81",
     {3, "", "", 0, "[Invalid event 7] - 01 01 02 00 07 05 00", 0, 0, 0, 0, 0}},
    {"Month13", "0004" "01" "01" "02" "00" "09" "10" "0000" "00D5",
     {4, "", "", 0, "[Invalid event 9] - 01 01 02 00 09 10 00", 0, 0, 0, 0, 0}},
    {"Minutes1440", "0005" "01" "00" "00" "00" "00" "06" "05A0" "0C28",
     {5, "", "", 0, "[Invalid event 0] - 01 00 00 00 00 06 05", 0, 0, 0, 0, 0}},
    {"UnknownType", "0006" "01" "00" "00" "00" "00" "96" "0000" "0C28",
     {6, "", "", 0, "[Unknown event: 150] - 01 00 00 00 00 96", 0, 0, 0, 0, 0}},
    {"Unused", "01F4" "00" "00" "00" "00" "00" "00" "0000" "0000",
     {500, "", "", 0, "[Unused]", 0, 0, 0, 0, 0}},
};

class DecodeLogEntryCase : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLogEntryCase, GivesTheRowOfTheRecord) {
  // Fixes the default locale so that any locale-dependent formatting in the decoder gives the same
  // text on every machine.
  QLocale::setDefault(QLocale::c());
  const DecodeCase& c = GetParam();
  const auto record = TLogEntryRecord::Decode(Record(c.record));
  // Stops here if the bytes do not form a record at all, since dereferencing an empty result below
  // would be undefined.
  ASSERT_TRUE(record);
  const TEventLogRow row = DecodeLogEntry(*record);
  // Each field is compared on its own so that a failure names the field that differs.
  EXPECT_EQ(row.EventNo, c.row.EventNo);
  EXPECT_EQ(row.Date, c.row.Date);
  EXPECT_EQ(row.Time, c.row.Time);
  EXPECT_EQ(row.Panel, c.row.Panel);
  EXPECT_EQ(row.Description, c.row.Description);
  EXPECT_EQ(row.Loop, c.row.Loop);
  EXPECT_EQ(row.Address, c.row.Address);
  EXPECT_EQ(row.Sub, c.row.Sub);
  EXPECT_EQ(row.Value, c.row.Value);
  EXPECT_EQ(row.Type, c.row.Type);
}
// The lambda uses each case's name as the test-name suffix.
INSTANTIATE_TEST_SUITE_P(EventLog, DecodeLogEntryCase, ::testing::ValuesIn(kDecodes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A fixture log and its exports ---------------------------------------------------

const QList<TEventLogRow> kFixture = {
    {1, "25/12", "08:30", 1, "Fire Alarm", 1, 12, 0, 3, 5},
    {2, "25/12", "08:31", 1, "NO REPLY", 6, 126, 2, 0, 15},
    {3, "26/12", "10:00", 2, "Panel reset", 0, 0, 0, 0, 8},
    {4, "", "", 0, "[Unused]", 0, 0, 0, 0, 0},
    {5, "01/01", "00:00", 12, "Zone <1> & \"A\", B", 5, 7, 1, 1, 48},
};

// The text file's line of each fixture row (also the HTML page's, unescaped).
const char* const kTextLines[] = {
    "    1  25/12 08:30     1  Fire Alarm                               Loop 1    12    0",
    "    2  25/12 08:31     1  NO REPLY                                 Peripheral   126    2",
    "    3  26/12 10:00     2  Panel reset                                               ",
    "    4                  0  [Unused]                                                  ",
    "    5  01/01 00:00    12  Zone <1> & \"A\", B                        Loop 5     7    1",
};
// An address or loop of 0 leaves the Loop, Addr and Sub columns empty. Loop 6 is written as
// "Peripheral". A description holding a quote or comma is quoted, with inner quotes doubled.
const char* const kCsvLines[] = {
    "1,25/12,08:30,1,Fire Alarm,Loop 1,12,0",
    "2,25/12,08:31,1,NO REPLY,Peripheral,126,2",
    "3,26/12,10:00,2,Panel reset,,,",
    "4,,,0,[Unused],,,",
    "5,01/01,00:00,12,\"Zone <1> & \"\"A\"\", B\",Loop 5,7,1",
};
// The page pads the description to width before escaping it. The escaped row 5 keeps the text
// line's trailing spaces and so is wider by the entities' extra characters.
const char* const kHtmlLines[] = {
    kTextLines[0], kTextLines[1], kTextLines[2], kTextLines[3],
    "    5  01/01 00:00    12  Zone &lt;1&gt; &amp; &quot;A&quot;, B                        Loop 5     7    1",
};

struct FilterCase {
  const char* name;
  TEventLogFilter filter;
  // Expected rows in the order the table returns them. Faults picks types 15 and 48, Fires only
  // type 5; types 0 and 8 appear only under All.
  QList<int> rows;  // indexes into the fixture
  // The HTML page's centred heading for this filter.
  const char* heading;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

const FilterCase kFilters[] = {
    {"All", TEventLogFilter::All, {0, 1, 2, 3, 4}, "Panel Event Log"},
    {"Fires", TEventLogFilter::Fires, {0}, "Panel Event Log (FIRES)"},
    {"Faults", TEventLogFilter::Faults, {1, 4}, "Panel Event Log (FAULTS)"},
};

// Each case gets its own temporary program folder, which holds the table files and the saved
// exports.
class EventLogExportCase : public ::testing::TestWithParam<FilterCase> {
 protected:
  TempProgramFolder folder;
};

// Every line, the last included, ends in CR LF, as the exports do.
QByteArray Lines(const QList<QByteArray>& lines) {
  QByteArray out;
  for (const QByteArray& l : lines) out += l + "\r\n";
  return out;
}

TEST_P(EventLogExportCase, WritesTheFilteredRowsByteForByte) {
  const FilterCase& c = GetParam();
  TTable log(EventLogSchema());
  // The folder is set before CreateTable, so the table file is made in the temporary folder.
  log.SetFolder(folder.Path());
  log.CreateTable();
  log.Open();
  for (const TEventLogRow& row : kFixture) AppendEventLogRow(log, row);
  // The filter applies to the table, and EventLogRows reads back only the rows that pass it.
  SetEventLogFilter(log, c.filter);
  const QList<TEventLogRow> rows = EventLogRows(log);
  ASSERT_EQ(rows.size(), c.rows.size());
  // The index streamed after the assertion tells which returned row differs.
  for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], kFixture[c.rows[i]]) << i;

  // Text header: title, underline, two blank lines, column headings, blank line.
  QList<QByteArray> text = {"PANEL EVENT LOG", "---------------", "", "",
                            "Entry  Date  Time  Panel  Event                                    Loop  Addr  Sub", ""};
  // Each CSV header line is padded with commas to the eight columns of the data rows.
  QList<QByteArray> csv = {"PANEL EVENT LOG,,,,,,,", ",,,,,,,", ",,,,,,,", ",,,,,,,",
                           "Entry,Date,Time,Panel,Event,Loop,Addr,Sub", ",,,,,,,"};
  // Only the heading line depends on the filter. The column-heading line ends in <br>, the data
  // rows do not.
  QList<QByteArray> html = {
      "<html>",
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
      "<title>Panel Event Log</title></head>",
      "<body BGCOLOR = lightblue>",
      QByteArray("  <font SIZE = 12pt><center>") + c.heading + "</center></font>",
      "  <hr>", "  <br>", "  <br>", "  <pre>",
      "Entry  Date  Time  Panel  Event                                    Loop  Addr  Sub<br>"};
  for (int i : c.rows) {
    text << kTextLines[i];
    csv << kCsvLines[i];
    html << kHtmlLines[i];
  }
  html << "</pre></body>";
  EXPECT_EQ(EventLogTextExport(rows), Lines(text));
  EXPECT_EQ(EventLogCsvExport(rows), Lines(csv));
  // The closing tag follows the last CR LF with no line break of its own.
  EXPECT_EQ(EventLogHtmlExport(rows, c.filter), Lines(html) + "</html>");

  // Written whole to the file the engineer chose, in the layout asked for.
  for (TEventLogFormat format : {TEventLogFormat::Text, TEventLogFormat::Csv, TEventLogFormat::Html}) {
    // The format number goes into the name, so the three saves do not overwrite one another.
    const QString file = folder.File(QStringLiteral("log%1").arg(int(format)));
    // An empty message means the save succeeded.
    ASSERT_EQ(SaveEventLog(file, format, rows, c.filter), QString());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must hold exactly the bytes EventLogExport gives for that format.
    EXPECT_EQ(f.readAll(), EventLogExport(format, rows, c.filter)) << int(format);
  }
}
INSTANTIATE_TEST_SUITE_P(EventLog, EventLogExportCase, ::testing::ValuesIn(kFilters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventLogExport, FormatFollowsTheChosenFilterAndAFileThatCannotBeWrittenSaysWhy) {
  EXPECT_EQ(EventLogFormatOfFilter(0), TEventLogFormat::Text);
  EXPECT_EQ(EventLogFormatOfFilter(1), TEventLogFormat::Csv);
  EXPECT_EQ(EventLogFormatOfFilter(2), TEventLogFormat::Html);
  // An index past the three formats falls back to Text.
  EXPECT_EQ(EventLogFormatOfFilter(3), TEventLogFormat::Text);
  QTemporaryDir dir;
  // The folder does not exist, so the file cannot be created.
  const QString missing = dir.filePath("no such folder/log.txt");
  EXPECT_FALSE(SaveEventLog(missing, TEventLogFormat::Text, kFixture, TEventLogFilter::All).isEmpty());
  // A failed save leaves no file behind.
  EXPECT_FALSE(QFile::exists(missing));
}

// Control characters that panel bytes put into a description would split a row of the
// text file or the page, or put NUL bytes into them: they are written as blanks there,
// while the CSV file quotes the text as it is. The loop text is written whole.
TEST(EventLogExport, ControlCharactersAreBlanksAndTheLoopTextIsWhole) {
  // The explicit length of 22 keeps the embedded NUL and the bytes after it.
  const QByteArray raw("Line\nfeed\rNUL\0tab\tdel\x7f", 22);
  // Loop 255 must come out as "Loop 255" in full, and loop 6 as "Peripheral".
  const QList<TEventLogRow> rows = {{9, "02/02", "12:00", 1, raw, 255, 3, 0, 0, 5},
                                    {10, "02/02", "12:01", 1, "Fire Alarm", 6, 126, 0, 0, 5}};
  // Each control byte and the DEL became one blank, and the padding still counts 40 characters.
  const QByteArray line9 =
      "    9  02/02 12:00     1  Line feed NUL tab del                    Loop 255     3    0";
  const QByteArray line10 =
      "   10  02/02 12:01     1  Fire Alarm                               Peripheral   126    0";

  struct Written {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> rowLines;
  };
  const Written files[] = {
      {"text", EventLogTextExport(rows), {line9, line10}},
      {"html", EventLogHtmlExport(rows, TEventLogFilter::All), {line9, line10}},
  };
  for (const Written& w : files) {
    SCOPED_TRACE(w.name);
    const QList<QByteArray> lines = w.bytes.split('\n');
    // Every piece before the last must end in CR, so each LF in the output belongs to a CR LF
    // pair.
    for (const QByteArray& l : lines.mid(0, lines.size() - 1)) EXPECT_TRUE(l.endsWith('\r')) << l.constData();
    for (const char c : w.bytes) {
      const auto b = static_cast<unsigned char>(c);
      // Below 0x20 only CR and LF may appear; 0x7F never. Bytes above 0x7F are not checked.
      EXPECT_TRUE(b >= 0x20 ? b != 0x7F : (b == '\r' || b == '\n')) << "byte " << int(b);
    }
    for (const QByteArray& row : w.rowLines) EXPECT_TRUE(w.bytes.contains(row + "\r\n")) << row.constData();
  }
  const QByteArray csv = EventLogCsvExport(rows);
  // CSV keeps the raw bytes, control characters included, inside the quotes.
  EXPECT_TRUE(csv.contains("9,02/02,12:00,1,\"" + raw + "\",Loop 255,3,0\r\n"));
  EXPECT_TRUE(csv.contains("10,02/02,12:01,1,Fire Alarm,Peripheral,126,0\r\n"));
}

TEST(EventLogTable, FiltersMarksAndLoopTexts) {
  for (int type = 0; type < 256; ++type) {
    const auto t = static_cast<quint16>(type);
    EXPECT_TRUE(PassesEventFilter(TEventLogFilter::All, t));
    EXPECT_EQ(PassesEventFilter(TEventLogFilter::Fires, t), type == 5);
    EXPECT_EQ(PassesEventFilter(TEventLogFilter::Faults, t), IsFaultEvent(uint8_t(type)));
    // Only the all-events view marks rows.
    EXPECT_EQ(EventRowMark(TEventLogFilter::Faults, t), TEventMark::Normal);
    EXPECT_EQ(EventRowMark(TEventLogFilter::Fires, t), TEventMark::Normal);
  }
  EXPECT_EQ(EventRowMark(TEventLogFilter::All, 5), TEventMark::Fire);
  EXPECT_EQ(EventRowMark(TEventLogFilter::All, 50), TEventMark::Fault);
  EXPECT_EQ(EventRowMark(TEventLogFilter::All, 41), TEventMark::Normal);

  EXPECT_EQ(LoopDisplayText(0), "");
  EXPECT_EQ(LoopDisplayText(3), "Loop 3");
  EXPECT_EQ(LoopDisplayText(6), "Peripheral");
  EXPECT_EQ(LoopDisplayText(9), "Loop 9");
  EXPECT_EQ(LoopNumberDisplayText(0, 12), "");
  EXPECT_EQ(LoopNumberDisplayText(6, 0), "0");
}

}  // namespace
