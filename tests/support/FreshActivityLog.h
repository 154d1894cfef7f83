#pragma once
// A communications module's activity log for a test: "ALog" made afresh in the test's
// program folder, in the order of its index as the program keeps it, and handed to the
// module, which writes to it from then on.
#include "TableSchemas.h"
#include "Tovancomms.h"

inline void GiveFreshActivityLog(TComms& comms, TTable& alog) {
  alog.CreateTable();
  alog.Open();
  alog.SetIndexName(ALogIndexName);
  comms.SetLogTable(&alog);
}
