#include "CustPreview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include "Application.h"
#include "BandReport.h"
#include "Globals.h"
#include "Printer.h"
#include "ProductNames.h"
#include "ReportSetup.h"
#include "classTPanel.h"
#include "ui_CustPreview.h"
#include "ui_Selection.h"

TfrmCustPreview* frmCustPreview = nullptr;
TfrmSelection* frmSelection = nullptr;

namespace {
// The report list stands this wide to the left of the preview.
constexpr int kListWidth = 112;
// Room left at the bottom of the screen when maximised (the task bar).
constexpr int kTaskBar = 28;
}  // namespace

void CreatePreviewForms(QWidget* mainWindow) {
  frmSelection = new TfrmSelection;
  frmCustPreview = new TfrmCustPreview(mainWindow);
}

void FreePreviewForms() {
  delete frmCustPreview;
  delete frmSelection;
}

// ---- TfrmCustPreview -----------------------------------------------------------

TfrmCustPreview::TfrmCustPreview(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TfrmCustPreview>()),
      mainWindow_(mainWindow) {
  ui->setupUi(this);
  connect(ui->butMaximise, &QToolButton::clicked, this, &TfrmCustPreview::butMaximiseClick);
  connect(ui->butZoomFit, &QToolButton::clicked, this, &TfrmCustPreview::butZoomFitClick);
  connect(ui->butZoomWidth, &QToolButton::clicked, this, &TfrmCustPreview::butZoomWidthClick);
  connect(ui->butPrint, &QToolButton::clicked, this, [this] {
    TApplication::RunGuarded([this] {
      butPrintClick();
      return true;
    });
  });
  connect(ui->butClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ui->spnPage, &QSpinBox::valueChanged, this, &TfrmCustPreview::spnPageChange);
}

TfrmCustPreview::~TfrmCustPreview() {
  if (frmCustPreview == this) frmCustPreview = nullptr;
}

QPrintPreviewWidget* TfrmCustPreview::Preview() {
  if (!preview_) {
    preview_ = new QPrintPreviewWidget(this);
    preview_->setObjectName(QStringLiteral("QRPreview"));
    ui->layMain->addWidget(preview_, 1);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &TfrmCustPreview::PaintReport);
  }
  return preview_;
}

void TfrmCustPreview::ShowReport(TBandReport* report) {
  report_ = report;
  paintError_ = nullptr;
  Preview()->updatePreview();
  // An error while painting is not let through the preview control's own code; it
  // reaches the caller from here.
  if (paintError_) {
    const std::exception_ptr error = paintError_;
    paintError_ = nullptr;
    std::rethrow_exception(error);
  }
  Preview()->setCurrentPage(1);
  show();
  raise();
}

void TfrmCustPreview::PaintReport(QPrinter* printer) {
  if (!report_) return;
  try {
    report_->ApplyPageLayout(*printer);
    report_->Render(*printer);
  } catch (...) {
    paintError_ = std::current_exception();
  }
}

void TfrmCustPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ui->aniFocus->setFocus();
  // Re-apply the size mode: flip it, then let the maximise step flip it back.
  maximised_ = !maximised_;
  butMaximiseClick();
  ui->spnPage->setValue(1);
  if (frmSelection) {
    PlaceSelection();
    frmSelection->show();
  }
}

void TfrmCustPreview::closeEvent(QCloseEvent* event) {
  if (frmSelection) frmSelection->close();
  QWidget::closeEvent(event);
}

void TfrmCustPreview::butMaximiseClick() {
  maximised_ = !maximised_;
  if (maximised_) {
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    setGeometry(screen.left() + kListWidth, screen.top(), screen.width() - kListWidth, screen.height() - kTaskBar);
  } else if (mainWindow_) {
    const QRect main = mainWindow_->geometry();
    setGeometry(main.left() + kListWidth, main.top(), main.width() - kListWidth, main.height());
  }
  butZoomWidthClick();
}

void TfrmCustPreview::butZoomFitClick() {
  Preview()->setZoomMode(QPrintPreviewWidget::FitInView);
}

void TfrmCustPreview::butZoomWidthClick() {
  Preview()->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

void TfrmCustPreview::butPrintClick() {
  if (!report_) return;
  report_->ReportTitle = QString::fromLatin1(ProductCaption);
  const QString error = Printer().Print(*report_, 1);
  if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
}

void TfrmCustPreview::spnPageChange(int page) {
  // A page beyond the report's last leaves the view as it is.
  if (page <= Preview()->pageCount()) Preview()->setCurrentPage(page);
}

void TfrmCustPreview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_PageUp) {
    ui->spnPage->stepDown();
  } else if (event->key() == Qt::Key_PageDown) {
    ui->spnPage->stepUp();
  } else {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

void TfrmCustPreview::PlaceSelection() {
  if (!frmSelection) return;
  const QRect g = geometry();
  frmSelection->setGeometry(g.left() - kListWidth, g.top(), kListWidth, g.height());
}

void TfrmCustPreview::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  PlaceSelection();
}

void TfrmCustPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceSelection();
}

// ---- TfrmSelection -------------------------------------------------------------

TfrmSelection::TfrmSelection(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TfrmSelection>()) {
  ui->setupUi(this);
  connect(ui->lstReports, &QListWidget::itemClicked, this, &TfrmSelection::ReportItemClick);
}

TfrmSelection::~TfrmSelection() {
  if (frmSelection == this) frmSelection = nullptr;
}

QListWidgetItem* TfrmSelection::AddReportItem(const QString& text, uint8_t type) {
  auto* item = new QListWidgetItem(text, ui->lstReports);
  item->setData(Qt::UserRole, int(type));
  return item;
}

void TfrmSelection::FillReportList() {
  ui->lstReports->clear();
  AddReportItem(QStringLiteral("General Options"), ReportTypes::General);
  AddReportItem(QStringLiteral("Event Logic"), ReportTypes::EventLogic);
  const int loops = CurrentPanel ? CurrentPanel->Loops.Count() : 0;
  for (int n = 1; n <= loops; ++n) AddReportItem(QStringLiteral("Loop %1").arg(n), uint8_t(n + 1));
  AddReportItem(QStringLiteral("Peripherals"), ReportTypes::Peripherals);
  AddReportItem(QStringLiteral("Output Settings"), ReportTypes::Outputs);
  AddReportItem(QStringLiteral("Ringing Patterns"), ReportTypes::Patterns);
  AddReportItem(QStringLiteral("Zone Text"), ReportTypes::ZoneText);
}

void TfrmSelection::ReportItemClick(QListWidgetItem* item) {
  if (!item) return;
  const uint8_t type = uint8_t(item->data(Qt::UserRole).toInt());
  if (type == CurrentReportType) return;
  // A report that cannot be shown says why.
  TApplication::RunGuarded([type] {
    if (frmCustPreview) {
      frmCustPreview->ui->spnPage->setValue(1);
      frmCustPreview->close();
    }
    PreviewReport(type);
    return true;
  });
}
