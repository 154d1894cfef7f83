/*
 * Maps report types to the global report forms and prepares each form before it is printed or
 * previewed. SetupReport fills the working table the type needs, or sets the row count that the
 * "Report" table's filter compares against. It then titles the form and points repLoop at its
 * loop. PrintReport and PreviewReport call it first, and RefreshPreview repeats it for the report
 * on screen.
 */
#include "ReportSetup.h"

#include <stdexcept>

#include "Application.h"
#include "CustPreview.h"
#include "Database.h"
#include "DatabaseCopies.h"
#include "Globals.h"
#include "Printer.h"
#include "ProductNames.h"
#include "ReportForms.h"
#include "classTPanel.h"

namespace {
// Shared by SetupReport and the filter: "Report" rows whose Index is at most this value pass.
uint32_t rowCount = 0;

const TLYPanel& Panel() {
  if (!CurrentPanel) throw std::runtime_error("There is no configuration to print.");
  return *CurrentPanel;
}

// The "Report" rows that a row-driven type prints.
int RowsOf(TReportType type) {
  const TLYPanel& panel = Panel();
  if (type == ReportTypes::General) return 9;
  if (type == ReportTypes::EventLogic) return panel.EventLogic.Count();
  // Every loop of a configuration has the same address count.
  if (ReportTypes::LoopOfReport(type)) return panel.Loops.Item(1)->Slots.Count();
  if (type == ReportTypes::Peripherals) return panel.PeripheralLoop.Slots.Count();
  // Zone text, and any other type reaching here, counts the zones.
  return panel.Zones.Count();
}
}  // namespace

uint32_t ReportRowCount() { return rowCount; }

bool ReportFilterAccepts(TTable& table) {
  // For example, with rowCount 9, a row with Index 9 passes and one with Index 10 does not.
  return uint32_t(table.FieldByName(QStringLiteral("Index")).AsInteger()) <= rowCount;
}

void InstallReportFilter(TTable& table) {
  table.SetOnFilterRecord(ReportFilterAccepts);
  table.SetFiltered(true);
}

TBandReport* ReportForm(TReportType type) {
  switch (type) {
    case ReportTypes::General: return repGeneral;
    case ReportTypes::EventLogic: return repEventLogic;
    case ReportTypes::Outputs: return repOutputs;
    case ReportTypes::Patterns: return repPatterns;
    case ReportTypes::ZoneText: return repZoneText;
    case ReportTypes::Peripherals: return repLoop;
    // Types 2 to 6, the loop reports, share repLoop; any type above Last gets null.
    default: return type <= ReportTypes::Last ? repLoop : nullptr;
  }
}

void SetupReport(TReportType type) {
  if (frmSelection) frmSelection->CurrentReportType = type;
  // frmSelection records the type even when it is above Last, which then returns with nothing set
  // up.
  if (type > ReportTypes::Last) return;
  if (type == ReportTypes::Outputs) {
    FillOutputsTable();
  } else if (type == ReportTypes::Patterns) {
    TrepPatterns::FillReportTable();
  } else {
    rowCount = uint32_t(RowsOf(type));
    if (!WorkingTables) throw std::runtime_error("The report table is not open.");
    TTable& report = WorkingTables->tblReport;
    // The filter is switched off and on so that it is applied again with the new rowCount.
    report.SetFiltered(false);
    report.SetFiltered(true);
  }
  TBandReport* form = ReportForm(type);
  if (!form) throw std::runtime_error("The report forms have not been created.");
  form->ReportTitle = QString::fromLatin1(ProductCaption);
  // A loop report sets Tag to its loop and the peripheral type sets it to 0; every other type
  // leaves Tag as it was last set.
  if (const int loop = ReportTypes::LoopOfReport(type)) repLoop->Tag = loop;
  if (type == ReportTypes::Peripherals) repLoop->Tag = 0;
}

void PrintReport(TReportType type) {
  SetupReport(type);
  TBandReport* form = ReportForm(type);
  if (!form) return;
  const QString error = Printer().Print(*form, 1);
  // A non-empty message from the printer object becomes an exception, which stops PrintSelected's
  // remaining jobs.
  if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
}

void PreviewReport(TReportType type) {
  SetupReport(type);
  TBandReport* form = ReportForm(type);
  if (!form || !frmCustPreview) return;
  frmCustPreview->ShowReport(form, type);
}

void RefreshPreview() {
  if (!frmCustPreview || !frmCustPreview->isVisible()) return;
  TReportType type = frmCustPreview->ReportType();
  // A loop the configuration no longer has: its general settings, where a preview starts.
  const int loop = ReportTypes::LoopOfReport(type);
  // For example, loop 4's report, after a configuration with three loops is read, falls back to
  // General.
  if (loop && (!CurrentPanel || loop > CurrentPanel->Loops.Count()))
    type = ReportTypes::General;
  if (frmSelection) frmSelection->FillReportList();
  try {
    SetupReport(type);
    frmCustPreview->ShowReportAgain(ReportForm(type), type);
  } catch (...) {
    // Nothing of a configuration that is gone stays shown, or printable.
    frmCustPreview->close();
    TApplication::ShowException(std::current_exception());
  }
}
