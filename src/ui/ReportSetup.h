#pragma once
// The configuration's reports by number: setting up the report form of a type, and
// printing or previewing it.
#include <cstdint>

class TBandReport;
class TTable;

// 0 general settings, 1 event logic, 2..6 loops 1..5, 7 outputs, 8 peripheral loop,
// 9 ringing patterns, 10 zone text; higher values are not reports.
using TReportType = uint8_t;
namespace ReportTypes {
inline constexpr TReportType General = 0;
inline constexpr TReportType EventLogic = 1;
inline constexpr TReportType Loop1 = 2;
inline constexpr TReportType Outputs = 7;
inline constexpr TReportType Peripherals = 8;
inline constexpr TReportType Patterns = 9;
inline constexpr TReportType ZoneText = 10;
inline constexpr TReportType Last = 10;
// The loops a configuration has at most, each with a report of its own.
inline constexpr int MostLoops = 5;

// The report of loop 1 to 5.
constexpr TReportType LoopReport(int loop) { return TReportType(Loop1 + loop - 1); }
// The loop 1 to 5 whose report the type is; 0 for every other type.
constexpr int LoopOfReport(TReportType type) {
  return type >= Loop1 && type < Loop1 + MostLoops ? type - Loop1 + 1 : 0;
}
}  // namespace ReportTypes

// The number of "Report" rows the current report prints.
uint32_t ReportRowCount();
// The "Report" table's record filter: rows whose Index is not above ReportRowCount.
bool ReportFilterAccepts(TTable& table);
// Installs that filter on the table and switches it on.
void InstallReportFilter(TTable& table);

// The report form of a type; null above 10.
TBandReport* ReportForm(TReportType type);
// Prepares the form of the type: its rows, tables, title and loop.
void SetupReport(TReportType type);
// Sets up and prints the report as one job on the chosen printer; throws with the
// reason when the job fails.
void PrintReport(TReportType type);
// Sets up the report and shows it in the preview window; an error of the set-up or of
// painting the report reaches the caller.
void PreviewReport(TReportType type);
// The preview, while it is up, shows the configuration that is open: after a
// configuration has been built or read in place of the last, or read over from a
// panel, its list is made again from the configuration's loops and the report shown is
// laid out again, where it was; a loop the configuration no longer has gives way to
// the general settings. A report that cannot be laid out closes the preview and says why.
void RefreshPreview();
