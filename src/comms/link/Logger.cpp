/*
 * Writes activity-log records into the table handed to TLogger, trimming the oldest so the table
 * never grows past MAX_RECORDS, and counts each record the table refuses, keeping the last reason.
 * TMissedLogWatch remembers the count at its start and turns any rise into one message for the
 * engineer.
 */
#include "Logger.h"

#include <QDate>
#include <QTime>

#include "Table.h"
#include "TableSchemas.h"

AnsiString TLogger::PanelSummary(const AnsiString& software, const AnsiString& protocol,
                                 const AnsiString& loops, const AnsiString& zones) {
  return "SOFT:" + software + " PROT:" + protocol + " LOOPS:" + loops + " ZONES:" + zones;
}

bool TLogger::LogPanelSummary(quint8 activity, const AnsiString& software,
                              const AnsiString& protocol, const AnsiString& loops,
                              const AnsiString& zones) {
  return LogActivity(activity, PanelSummary(software, protocol, loops, zones));
}

bool TLogger::LogActivity(quint8 activity, const AnsiString& description) {
  // With no table at all the call returns false without counting a miss, so nothing is reported.
  if (!table_) return false;
  if (!table_->Active()) {
    Miss(QString("The activity log \"%1\" is not open.").arg(table_->FileName()));
    return false;
  }
  try {
    // Full: the first records in the table's order (oldest date, time, index) go,
    // without the log's rows being read.
    table_->KeepLastRows(MAX_RECORDS - 1);
    table_->Append();
    table_->FieldByName(ALogFields::Date).SetAsDate(QDate::currentDate());
    table_->FieldByName(ALogFields::Time).SetAsTime(QTime::currentTime());
    table_->FieldByName(ALogFields::Activity).SetAsInteger(activity);
    table_->FieldByName(ALogFields::Description).SetAsString(description.left(MAX_DESCRIPTION));
    table_->Post();
  } catch (const ETableError& e) {
    table_->Cancel();  // the refused record does not stay pending for the next one
    Miss(e.Message());
    return false;
  }
  return true;
}

void TLogger::Miss(const QString& reason) {
  // Only the newest reason is kept; earlier ones are overwritten.
  ++missed_;
  missedReason_ = reason;
}

QString TMissedLogWatch::Take() {
  // Example: started at 2 with the count now 3, the text is returned and start moves to 3, so a
  // second call returns empty.
  if (!log_ || log_->Missed() == start_) return {};
  start_ = log_->Missed();
  return QStringLiteral("This activity was not logged:\n") + log_->MissedReason();
}
