#pragma once
// The printed event log: one detail row per row of the event-log window's table
// that passes its current filter, in the loop columns' display texts.
#include <QList>
#include <functional>

#include "BandReport.h"
#include "EventLogTable.h"

class TrepLog : public TBandReport {
 public:
  TrepLog();
  // Where the rows come from (the event-log window's filtered table).
  std::function<QList<TEventLogRow>()> Rows;
  void Prepare() override;
  // Prints on the printer object's printer with its copies (the set-up dialog
  // chose both); empty when printed, else why not.
  QString Print();

  // The detail cells of one row.
  static QStringList Cells(const TEventLogRow& row);

 private:
  QList<TEventLogRow> rows_;
};

extern TrepLog* repLog;
