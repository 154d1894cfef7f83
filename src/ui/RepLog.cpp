/*
 * Prints the event log as a band report. Each Prepare takes a snapshot of the rows from the Rows
 * callback, and the RowCount and Row callbacks then read that snapshot.
 */
#include "RepLog.h"

#include <QDateTime>
#include <QLocale>

#include "Printer.h"

TrepLog* repLog = nullptr;

TrepLog::TrepLog() {
  ReportTitle = QStringLiteral("Event Log");
  Title = QStringLiteral("Panel Event Log");
  TitleBold = true;
  TitlePointSize = 12;
  FontPointSize = 10;
  // Widths in mm within the 184.6 mm of an A4 page between 12.7 mm margins.
  Columns = {
      {QStringLiteral("Entry No"), 17, Qt::AlignRight},
      {QStringLiteral("Date"), 13, Qt::AlignLeft},
      {QStringLiteral("Time"), 13, Qt::AlignLeft},
      {QStringLiteral("Panel"), 12, Qt::AlignRight},
      {QStringLiteral("Event"), 78, Qt::AlignLeft},
      {QStringLiteral("Loop"), 20, Qt::AlignLeft},
      {QStringLiteral("Address"), 16, Qt::AlignRight},
      {QStringLiteral("Sub"), 10, Qt::AlignRight},
  };
  // Both callbacks read rows_, so they see only what the last Prepare captured. With Rows unset,
  // the snapshot is empty and no detail rows print.
  RowCount = [this] { return int(rows_.size()); };
  Row = [this](int row) { return Cells(rows_.at(row)); };
}

QStringList TrepLog::Cells(const TEventLogRow& r) {
  return {QString::number(r.EventNo), ToQString(r.Date), ToQString(r.Time), QString::number(r.Panel),
          ToQString(r.Description), ToQString(LoopDisplayText(r.Loop)),
          ToQString(LoopNumberDisplayText(r.Loop, r.Address)), ToQString(LoopNumberDisplayText(r.Loop, r.Sub))};
}

void TrepLog::Prepare() {
  rows_ = Rows ? Rows() : QList<TEventLogRow>{};
  // The footer centre shows when the report was prepared, in the locale's short date-time format.
  PageFooter.Centre = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

QString TrepLog::Print() {
  // Without a printer, the reason comes back as text and no job is started.
  if (!Printer().HasPrinter()) return QStringLiteral("No printer is installed.");
  return Printer().Print(*this, Printer().Copies());
}
