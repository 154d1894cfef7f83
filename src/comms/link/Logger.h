#pragma once
// The activity logger: one record in the activity-log table "ALog" for every link
// action the engineer can see. The table (owned by the main window) keeps at most
// MAX_RECORDS records; the oldest goes first. Nothing reads the log during a run, so
// writing never reads its rows.
#include "AnsiString.h"

class TTable;

class TLogger {
 public:
  static constexpr int MAX_RECORDS = 15000;
  static constexpr int MAX_DESCRIPTION = 80;

  explicit TLogger(TTable* table) : table_(table) {}

  // Appends one record (today's date, the time now, the code, the first 80 characters
  // of the text); false, writing nothing, while the table is not open.
  bool LogActivity(quint8 activity, const AnsiString& description);
  // "SOFT:<v> PROT:<p> LOOPS:<l> ZONES:<z>", written with LogActivity.
  bool LogPanelSummary(quint8 activity, const AnsiString& software, const AnsiString& protocol,
                       const AnsiString& loops, const AnsiString& zones);
  static AnsiString PanelSummary(const AnsiString& software, const AnsiString& protocol,
                                 const AnsiString& loops, const AnsiString& zones);

 private:
  TTable* table_;
};
