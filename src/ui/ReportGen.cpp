/*
 * The report selection dialog's boxes decide what PrintSelected sends. showEvent enables loop
 * boxes up to the open configuration's loop count. The check-all buttons and AnySelected look only
 * at enabled boxes. OK closes the dialog and then prints under TApplication::RunGuarded.
 */
#include "ReportGen.h"

#include <QCheckBox>

#include "Application.h"
#include "Globals.h"
#include "Printer.h"
#include "ReportSetup.h"
#include "classTPanel.h"
#include "ui_ReportGen.h"

TfrmReportGen* frmReportGen = nullptr;

TfrmReportGen::TfrmReportGen(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmReportGen>()) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  connect(ui->butCheckAll, &QPushButton::clicked, this, &TfrmReportGen::butCheckAllClick);
  connect(ui->butUncheckAll, &QPushButton::clicked, this, &TfrmReportGen::butUncheckAllClick);
  connect(ui->butOk, &QPushButton::clicked, this, &TfrmReportGen::butOkClick);
  connect(ui->butCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmReportGen::~TfrmReportGen() {
  if (frmReportGen == this) frmReportGen = nullptr;
}

QList<QCheckBox*> TfrmReportGen::Boxes() const {
  return {ui->cbLoop1, ui->cbLoop2,    ui->cbLoop3,   ui->cbLoop4,   ui->cbLoop5,     ui->cbPeripherals,
          ui->cbGeneral, ui->cbZoneText, ui->cbOutputs, ui->cbPatterns, ui->cbEventLogic};
}

void TfrmReportGen::showEvent(QShowEvent* event) {
  // With no configuration open, only loop 1 stays enabled. With three loops, boxes 2 and 3 are
  // enabled and 4 and 5 are disabled.
  const int loops = CurrentPanel ? CurrentPanel->Loops.Count() : 1;
  const QList<QCheckBox*> loopBoxes{ui->cbLoop2, ui->cbLoop3, ui->cbLoop4, ui->cbLoop5};
  ui->cbLoop1->setEnabled(true);
  // A disabled box can keep a tick from an earlier show. It is ignored anyway, since every check
  // also tests isEnabled.
  for (int n = 2; n <= 5; ++n) loopBoxes[n - 2]->setEnabled(loops >= n);
  QDialog::showEvent(event);
}

bool TfrmReportGen::AnySelected() const {
  for (const QCheckBox* b : Boxes())
    if (b->isEnabled() && b->isChecked()) return true;
  return false;
}

void TfrmReportGen::butCheckAllClick() {
  for (QCheckBox* b : Boxes())
    if (b->isEnabled()) b->setChecked(true);
}

void TfrmReportGen::butUncheckAllClick() {
  for (QCheckBox* b : Boxes())
    if (b->isEnabled()) b->setChecked(false);
}

void TfrmReportGen::PrintSelected() {
  if (!AnySelected()) return;
  auto ticked = [](const QCheckBox* b) { return b->isEnabled() && b->isChecked(); };
  const QList<QCheckBox*> loops{ui->cbLoop1, ui->cbLoop2, ui->cbLoop3, ui->cbLoop4, ui->cbLoop5};
  // Each pass prints the full selection in a fixed order, each report as its own one-copy job. Two
  // copies therefore give general, event logic, loops, peripherals, patterns, outputs, zone text,
  // and then the same again.
  for (int copy = 1; copy <= Printer().Copies(); ++copy) {
    if (ticked(ui->cbGeneral)) PrintReport(ReportTypes::General);
    if (ticked(ui->cbEventLogic)) PrintReport(ReportTypes::EventLogic);
    for (int n = 1; n <= ReportTypes::MostLoops; ++n)
      if (ticked(loops[n - 1])) PrintReport(ReportTypes::LoopReport(n));
    if (ticked(ui->cbPeripherals)) PrintReport(ReportTypes::Peripherals);
    if (ticked(ui->cbPatterns)) PrintReport(ReportTypes::Patterns);
    if (ticked(ui->cbOutputs)) PrintReport(ReportTypes::Outputs);
    if (ticked(ui->cbZoneText)) PrintReport(ReportTypes::ZoneText);
  }
}

void TfrmReportGen::butOkClick() {
  // accept() comes first, so the dialog is gone before printing starts. An exception from a job
  // leaves the lambda and reaches RunGuarded, stopping the remaining jobs.
  accept();
  TApplication::RunGuarded([this] {
    PrintSelected();
    return true;
  });
}
