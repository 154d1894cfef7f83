#include "PrintSetup.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSpinBox>

#include "Printer.h"
#include "ui_PrintSetup.h"

TfrmPrintSetup* frmPrintSetup = nullptr;

namespace {
constexpr int MinCopies = 1;
}

TfrmPrintSetup::TfrmPrintSetup(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmPrintSetup>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("frmPrintSetup"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
  cbxPrinters = ui_->cbxPrinters;
  spnCopies = ui_->spnCopies;
  butOk = ui_->butOk;
  butCancel = ui_->butCancel;
  // The spin's value changes only as a number is taken (Enter, leaving the field, a
  // step, OK), never while it is typed: a nought typed first stays, "05" is 5 copies.
  connect(spnCopies, &QSpinBox::valueChanged, this, [this] { spnCopiesChange(); });
  spnCopies->installEventFilter(this);
  connect(butOk, &QPushButton::clicked, this, [this] { butOkClick(); });
  connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
  if (!frmPrintSetup) frmPrintSetup = this;
}

TfrmPrintSetup::~TfrmPrintSetup() {
  if (frmPrintSetup == this) frmPrintSetup = nullptr;
}

void TfrmPrintSetup::FormCreate() {
  // Made at start, before the printers are looked for: the list is filled with what is
  // known by then, and each show reads it afresh.
  if (!Printer().Known()) return;
  const QStringList printers = Printer().Printers();
  if (printers.isEmpty()) return;
  cbxPrinters->addItems(printers);
  cbxPrinters->setCurrentIndex(Printer().PrinterIndex());
}

void TfrmPrintSetup::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  FormShow();
}

void TfrmPrintSetup::FormShow() {
  // Printers installed since the start show up too.
  const QStringList printers = Printer().Printers();
  QStringList listed;
  for (int i = 0; i < cbxPrinters->count(); ++i) listed << cbxPrinters->itemText(i);
  if (listed != printers) {
    cbxPrinters->clear();
    cbxPrinters->addItems(printers);
  }
  spnCopies->setValue(Printer().Copies());
  cbxPrinters->setCurrentIndex(Printer().PrinterIndex());
}

void TfrmPrintSetup::spnCopiesChange() {
  if (spnCopies->value() < MinCopies) spnCopies->setValue(MinCopies);
}

void TfrmPrintSetup::spnCopiesExit() { spnCopiesChange(); }

bool TfrmPrintSetup::eventFilter(QObject* watched, QEvent* e) {
  if (watched == spnCopies && e->type() == QEvent::FocusOut) spnCopiesExit();
  return QDialog::eventFilter(watched, e);
}

void TfrmPrintSetup::butOkClick() {
  // A number of copies typed out of range is refused at its field; the dialog stays.
  const std::optional<int> copies = spnCopies->NumberToStore();
  if (!copies) return;
  Printer().SetCopies(qMax(MinCopies, *copies));
  // Without an installed printer there is nothing to choose; the copies still count.
  if (cbxPrinters->currentIndex() >= 0) Printer().SetPrinterIndex(cbxPrinters->currentIndex());
  accept();
}
