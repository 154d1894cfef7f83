/*
 * Creates the six report forms at start-up and frees them at the end. Each global is set back to
 * null, so SetupReport afterwards throws instead of reaching a deleted form.
 */
#include "ReportForms.h"

TrepGeneral* repGeneral = nullptr;
TrepEventLogic* repEventLogic = nullptr;
TrepLoop* repLoop = nullptr;
TrepOutputs* repOutputs = nullptr;
TrepPatterns* repPatterns = nullptr;
TrepZoneText* repZoneText = nullptr;

void CreateReportForms() {
  repZoneText = new TrepZoneText;
  repEventLogic = new TrepEventLogic;
  repGeneral = new TrepGeneral;
  repLoop = new TrepLoop;
  repOutputs = new TrepOutputs;
  repPatterns = new TrepPatterns;
}

void FreeReportForms() {
  delete repPatterns;
  repPatterns = nullptr;
  delete repOutputs;
  repOutputs = nullptr;
  delete repLoop;
  repLoop = nullptr;
  delete repGeneral;
  repGeneral = nullptr;
  delete repEventLogic;
  repEventLogic = nullptr;
  delete repZoneText;
  repZoneText = nullptr;
}
