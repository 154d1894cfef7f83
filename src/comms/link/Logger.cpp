#include "Logger.h"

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
  if (!table_) return false;
  (void)activity;
  (void)description;
  return false;
}
