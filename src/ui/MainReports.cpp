// The main window's side of the reports: Print opens the report selection, Print
// Preview shows the general settings with the report list beside them.
#include "Application.h"
#include "CustPreview.h"
#include "Editors.h"
#include "Globals.h"
#include "Main.h"
#include "ReportGen.h"
#include "ReportSetup.h"

void TfrmMain::actPreviewExecute() {
  TApplication::RunGuarded([] {
    CommitShownEditor();
    if (frmSelection) frmSelection->FillReportList();
    PreviewReport(ReportTypes::General);
    return true;
  });
}

void TfrmMain::actPrintExecute() {
  TApplication::RunGuarded([] {
    CommitShownEditor();
    if (frmReportGen) frmReportGen->exec();
    return true;
  });
}
