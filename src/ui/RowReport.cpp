/*
 * Collects the "Index" value of every row of the working report table into indexes_, in table
 * order, and the base class's RowCount and Row hooks read that list, so row r prints RowCells of
 * the r-th number. Prepare must run before any row is asked for.
 */
#include "RowReport.h"

#include <stdexcept>

#include "Database.h"
#include "Globals.h"
#include "ModelError.h"
#include "ReportSetup.h"
#include "classTPanel.h"

TRowReport::TRowReport() {
  RowCount = [this] { return int(indexes_.size()); };
  // QVector::value gives 0 for a row past the list rather than failing.
  Row = [this](int row) { return RowCells(indexes_.value(row)); };
}

const TLYPanel& TRowReport::Panel() {
  if (!CurrentPanel) throw std::runtime_error("There is no configuration to print.");
  return *CurrentPanel;
}

void TRowReport::Prepare() {
  indexes_.clear();
  if (!WorkingTables) throw std::runtime_error("The report table is not open.");
  TTable& table = WorkingTables->tblReport;
  for (table.First(); !table.Eof(); table.Next()) indexes_ << table.FieldByName(QStringLiteral("Index")).AsInteger();
  // Rewinding leaves the table at its first row for whatever reads it next.
  table.First();
  // A table with too few numbers would print a short report without a word.
  const int wanted = int(ReportRowCount());
  if (indexes_.size() < wanted)
    throw std::runtime_error(QStringLiteral("The report table \"Report\" holds %1 rows; this report needs %2.")
                                 .arg(indexes_.size())
                                 .arg(wanted)
                                 .toStdString());
}

QString Number2(int n) { return QString::asprintf("%2d", n); }
