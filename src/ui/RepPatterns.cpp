/*
 * Prints the ringing patterns through the "RP Report" working table. FillReportTable writes one
 * text row per zonal setting, and Prepare reads that table back into a list held by the RowCount
 * and Row callbacks. Filling therefore has to happen before Prepare.
 */
#include "Constants.h"
#include "Database.h"
#include "Globals.h"
#include "ReportForms.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

#include <memory>
#include <stdexcept>

namespace {
// The table's field names in column order; both AppendReportRow and Prepare index by this list.
const QStringList kFields{QStringLiteral("PatternNo"), QStringLiteral("StartZone"), QStringLiteral("EndZone"),
                          QStringLiteral("Mode"), QStringLiteral("TimeDelay")};

TTable& ReportTable() {
  if (!WorkingTables) throw std::runtime_error("The report table is not open.");
  return WorkingTables->tblRPReport;
}

void AppendReportRow(TTable& table, const QStringList& values) {
  table.Append();
  // value() gives an empty string past the end of the list, so an empty list writes a row with
  // every field blank.
  for (int i = 0; i < kFields.size(); ++i) table.FieldByName(kFields[i]).SetAsString(ToAnsi(values.value(i)));
  table.Post();
}
}  // namespace

QString ZonalModeText(int mode) {
  if (mode >= 0 && mode < int(ZonalModeNames.size())) return QString::fromLatin1(ZonalModeNames[size_t(mode)]);
  return QString::number(mode);
}

TrepPatterns::TrepPatterns() {
  Title = QStringLiteral("Ringing Patterns");
  Columns = {{QStringLiteral("Pattern No"), 25, Qt::AlignRight},
             {QStringLiteral("Start Zone"), 25, Qt::AlignRight},
             {QStringLiteral("End Zone"), 25, Qt::AlignRight},
             {QStringLiteral("Mode"), 45},
             {QStringLiteral("Time Delay"), 25, Qt::AlignRight}};
}

void TrepPatterns::FillReportTable() {
  if (!CurrentPanel) throw std::runtime_error("There is no configuration to print.");
  TTable& table = ReportTable();
  TTableWalk walk(table, TTableWalk::Fill);
  const TRingingPatterns& patterns = CurrentPanel->RingingPatterns;
  for (int p = 1; p <= patterns.Count(); ++p) {
    const TRingingPattern& pattern = *patterns.Item(p);
    // A pattern with no settings adds neither rows nor the blank separator row.
    if (pattern.Count() == 0) continue;
    for (int i = 0; i < pattern.Count(); ++i) {
      const TZonalSetting& s = *pattern.Get(i);
      // For example, pattern 3 with two settings gives a row starting "3", then one starting with
      // an empty cell, then the blank row.
      AppendReportRow(table, {i == 0 ? QString::number(p) : QString(), QString::number(s.StartZone),
                              QString::number(s.EndZone), ZonalModeText(s.Mode), QString::number(s.Delay)});
    }
    AppendReportRow(table, {});
  }
}

void TrepPatterns::Prepare() {
  TTable& table = ReportTable();
  auto rows = std::make_shared<QVector<QStringList>>();
  for (table.First(); !table.Eof(); table.Next()) {
    QStringList cells;
    for (const QString& f : kFields) cells << ToQString(table.FieldByName(f).AsString());
    *rows << cells;
  }
  table.First();
  RowCount = [rows] { return int(rows->size()); };
  Row = [rows](int r) { return rows->value(r); };
}
