#pragma once
// An activity log ("ALog.db") made afresh in a folder with a number of records, written
// in one engine transaction: posted one by one, 15,000 records would only measure the
// disk. Record i reads "old i", dated 2020-01-01 onward, a second apart, so the log's
// index orders the records as written. Header only: it needs the model's table schemas.
#include <QDate>
#include <QString>
#include <QTime>

#include "Table.h"
#include "TableSchemas.h"

inline void FillActivityLog(const QString& folder, int records) {
  TTable log(TableSchemas::ALog());
  log.SetFolder(folder);
  log.CreateTable();
  log.SetRowsOnDemand(true);  // the rows go to the file alone
  log.Open();
  log.BeginWrites();
  for (int i = 0; i < records; ++i) {
    log.Append();
    log.FieldByName(ALogFields::Date).SetAsDate(QDate(2020, 1, 1).addDays(i / 1000));
    log.FieldByName(ALogFields::Time).SetAsTime(QTime(0, 0).addSecs(i % 1000));
    log.FieldByName(ALogFields::Activity).SetAsInteger(1);
    log.FieldByName(ALogFields::Description).SetAsString(QStringLiteral("old %1").arg(i).toLatin1());
    log.Post();
  }
  log.EndWrites();
}
