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
  // of the text); false, writing nothing, while the table is not open. A record the
  // engine refuses (a read-only, locked or damaged file) is counted as missed and the
  // call returns false: the link action it records goes on regardless.
  bool LogActivity(quint8 activity, const AnsiString& description);
  // "SOFT:<v> PROT:<p> LOOPS:<l> ZONES:<z>", written with LogActivity.
  bool LogPanelSummary(quint8 activity, const AnsiString& software, const AnsiString& protocol,
                       const AnsiString& loops, const AnsiString& zones);
  static AnsiString PanelSummary(const AnsiString& software, const AnsiString& protocol,
                                 const AnsiString& loops, const AnsiString& zones);

  // Records not written so far, and why the last one was not.
  int Missed() const { return missed_; }
  const QString& MissedReason() const { return missedReason_; }

 private:
  void Miss(const QString& reason);
  TTable* table_;
  int missed_ = 0;
  QString missedReason_;
};

// Watches the records of one panel operation (a transfer, a live display, an event-log
// download, a remote connection): at its end, the sentence that tells the engineer that
// its activity was not logged, or nothing when every record was written. Taking the
// text starts the watch afresh, so an end reached twice tells it once.
class TMissedLogWatch {
 public:
  explicit TMissedLogWatch(const TLogger* log) : log_(log), start_(log ? log->Missed() : 0) {}
  QString Take();

 private:
  const TLogger* log_;
  int start_;
};
