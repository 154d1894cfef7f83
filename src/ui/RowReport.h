#pragma once
// A report whose detail rows come from the "Report" table: the table holds the numbers
// 1, 2, 3 ... and, filtered to the current report's row count, each row prints the
// model's item with that number.
#include <QString>
#include <QStringList>
#include <QVector>

#include "BandReport.h"

class TLYPanel;

class TRowReport : public TBandReport {
 public:
  TRowReport();
  void Prepare() override;

 protected:
  // The cells of the row for the item numbered index.
  virtual QStringList RowCells(int index) const = 0;
  // The configuration being printed; throws when there is none.
  static const TLYPanel& Panel();

 private:
  QVector<int> indexes_;
};

// "%2d": a number right-aligned in at least two characters.
QString Number2(int n);
