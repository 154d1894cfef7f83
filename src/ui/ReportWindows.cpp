#include "ReportWindows.h"

#include "CustPreview.h"
#include "ReportForms.h"
#include "Printer.h"
#include "ReportGen.h"
#include "Utilities.h"

void CreateReportWindows(QWidget* mainWindow) {
  // The model asks for the printer that printing would use (its print commands need
  // one); until the printers are known there is none, and asking does not wait.
  SetPrinterNameHook([] { return Printer().KnownPrinterName(); });
  frmReportGen = new TfrmReportGen(mainWindow);
  CreateReportForms();
  CreatePreviewForms(mainWindow);
}

void FreeReportWindows() {
  FreePreviewForms();
  FreeReportForms();
  delete frmReportGen;
  SetPrinterNameHook({});
}
