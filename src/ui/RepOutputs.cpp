/*
 * Prints the "Outputs" working table, one row per record, in the outputs editor's texts. Prepare
 * first fits the two sounder columns to the protocol. It then walks the table once, turning each
 * record into cells through the field names in BoundFields, and keeps the result for RowCount and
 * Row. Finally it puts the table back on its first record and resets the sounder fields'
 * visibility.
 */
#include <memory>
#include <stdexcept>

#include "Database.h"
#include "Globals.h"
#include "OutputsDisplayTexts.h"
#include "ReportForms.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

namespace {
// The detail columns: the "Outputs" field each prints. The last two are the sounder
// columns, bound by ArrangeSounderColumns.
enum { kSounder1 = 10, kSounder2 = 11 };

// Throws when the working tables are not open. Prepare and RestoreOutputsFieldVisibility both go
// through here.
TTable& Outputs() {
  if (!WorkingTables) throw std::runtime_error("The outputs table is not open.");
  return WorkingTables->tblOutputs;
}

// The text the outputs editor shows for the field of the current row.
QString CellText(TTable& table, const TOutputRow& row, const QString& field) {
  // Checked for every cell, so with no configuration open Prepare throws on the first record,
  // before any row is kept.
  if (!CurrentPanel) throw std::runtime_error("There is no configuration to print.");
  const TLYPanel& panel = *CurrentPanel;
  // These six names are worked out from the row and, mostly, the open configuration. Any other
  // name prints the table field's own display text.
  if (field == QLatin1String("Loop")) return ToQString(OutputLocationText(row, panel));
  if (field == QLatin1String("Pulse")) return ToQString(OutputCanPulseText(row));
  if (field == QLatin1String("Sounder Vol")) return ToQString(OutputSounderVolText(row, panel));
  if (field == QLatin1String("Sounder Freq")) return ToQString(OutputSounderFreqText(row, panel));
  if (field == QLatin1String("Level")) return ToQString(OutputLevelText(row, panel));
  if (field == QLatin1String("Mode")) return ToQString(OutputModeText(row, panel));
  return table.FieldByName(field).DisplayText();
}
}  // namespace

TrepOutputs::TrepOutputs() {
  // In the same order as Columns, so kSounder1 and kSounder2 index the same column in both lists.
  // The level and mode binding is the starting one.
  BoundFields = {QStringLiteral("Output No."), QStringLiteral("Loop"), QStringLiteral("Address"),
                 QStringLiteral("SubAddr"), QStringLiteral("Silence"), QStringLiteral("Evac"),
                 QStringLiteral("Pulse"), QStringLiteral("Pattern"), QStringLiteral("Primary Event"),
                 QStringLiteral("Pulse Event"), QStringLiteral("Level"), QStringLiteral("Mode")};
  Title = QStringLiteral("Output Details");
  FontPointSize = 8;
  Columns = {{QStringLiteral("Output No."), 17, Qt::AlignRight},
             {QStringLiteral("Location"), 21},
             {QStringLiteral("Address"), 15, Qt::AlignRight},
             {QStringLiteral("Sub Addr"), 15, Qt::AlignRight},
             {QStringLiteral("Output Type"), 20},
             {QStringLiteral("Evac"), 10},
             {QStringLiteral("Pulse"), 11},
             {QStringLiteral("Ringing Pattern"), 18, Qt::AlignRight},
             {QStringLiteral("Continuous Event"), 20, Qt::AlignRight},
             {QStringLiteral("Pulse Event"), 14, Qt::AlignRight},
             {QStringLiteral("Level"), 12},
             {QStringLiteral("Mode"), 11}};
  ColumnGroups = {{QStringLiteral("Sounder"), kSounder1, 2}};
}

void TrepOutputs::ArrangeSounderColumns() {
  TReportColumn& first = Columns[kSounder1];
  TReportColumn& second = Columns[kSounder2];
  // Protocols 0 and 5 bind level and mode, and protocol 2 binds volume and frequency. Any other
  // protocol keeps the captions and bindings from the previous print, but its two columns get zero
  // width and the group caption is emptied.
  if (ProtocolId == 0 || ProtocolId == 5) {
    first.Caption = QStringLiteral("Level");
    second.Caption = QStringLiteral("Mode");
    BoundFields[kSounder1] = QStringLiteral("Level");
    BoundFields[kSounder2] = QStringLiteral("Mode");
  } else if (ProtocolId == 2) {
    first.Caption = QStringLiteral("Volume");
    second.Caption = QStringLiteral("Freq");
    BoundFields[kSounder1] = QStringLiteral("Sounder Vol");
    BoundFields[kSounder2] = QStringLiteral("Sounder Freq");
  }
  const bool shown = ProtocolId == 0 || ProtocolId == 5 || ProtocolId == 2;
  first.Width = shown ? 12 : 0;
  second.Width = shown ? 11 : 0;
  ColumnGroups[0].Caption = shown ? QStringLiteral("Sounder") : QString();
}

void TrepOutputs::RestoreOutputsFieldVisibility() {
  TTable& table = Outputs();
  const bool levelMode = ProtocolId == 0 || ProtocolId == 5;
  table.FieldByName(QStringLiteral("Level")).SetVisible(levelMode);
  table.FieldByName(QStringLiteral("Mode")).SetVisible(levelMode);
  table.FieldByName(QStringLiteral("Sounder Vol")).SetVisible(!levelMode && ProtocolId == 2);
  table.FieldByName(QStringLiteral("Sounder Freq")).SetVisible(!levelMode && ProtocolId == 2);
}

void TrepOutputs::Prepare() {
  ArrangeSounderColumns();
  TTable& table = Outputs();
  // Held by a shared pointer, so the RowCount and Row lambdas keep the rows alive after Prepare
  // returns. Each later Prepare swaps in a fresh list.
  auto rows = std::make_shared<QVector<QStringList>>();
  for (table.First(); !table.Eof(); table.Next()) {
    QStringList cells;
    const TOutputRow row = ReadOutputRow(table);
    for (const QString& f : BoundFields) cells << CellText(table, row, f);
    *rows << cells;
  }
  // The walk leaves the cursor past the last record; this puts the table back on its first one.
  table.First();
  RestoreOutputsFieldVisibility();
  RowCount = [rows] { return int(rows->size()); };
  // value() gives an empty row for an index outside the list instead of throwing.
  Row = [rows](int r) { return rows->value(r); };
}
