#include "ReportWindows.h"

#include "CustPreview.h"
#include "ReportForms.h"
#include "ReportGen.h"

void CreateReportWindows(QWidget* mainWindow) {
  frmReportGen = new TfrmReportGen(mainWindow);
  CreateReportForms();
  CreatePreviewForms(mainWindow);
}

void FreeReportWindows() {
  FreePreviewForms();
  FreeReportForms();
  delete frmReportGen;
}
