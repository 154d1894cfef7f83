#include "CustPreview.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "Application.h"
#include "BandReport.h"
#include "Editors.h"
#include "Globals.h"
#include "Printer.h"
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
  if (preview_) return preview_;
  previewPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  previewPrinter_->setOutputFormat(QPrinter::PdfFormat);
  preview_ = new QPrintPreviewWidget(previewPrinter_.get(), this);
  preview_->setObjectName(QStringLiteral("QRPreview"));
  ui->layMain->addWidget(preview_, 1);
  // The view is resized after the window (the zoom to width follows it): the page's top
  // is brought back into view each time.
  pageView_ = preview_->findChild<QGraphicsView*>();
  if (pageView_) pageView_->installEventFilter(this);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &TfrmCustPreview::PaintReport);
  return preview_;
}

void TfrmCustPreview::LayOut(TBandReport* report, TReportType type) {
  // Laid out once, with the chosen printer's page; an error reaches the caller from here.
  TReportLayout pages = report->Layout(Printer().PageLayoutFor(*report));
  report_ = report;
  type_ = type;
  layout_ = std::move(pages);
  Preview()->updatePreview();
  // The spinner stops at the last page.
  ui->spnPage->setMaximum(std::max(1, Preview()->pageCount()));
}

void TfrmCustPreview::ShowReport(TBandReport* report, TReportType type) {
  LayOut(report, type);
  Preview()->setCurrentPage(1);
  show();
  raise();
  ShowPageTop(ui->spnPage->value());
}

void TfrmCustPreview::ShowReportAgain(TBandReport* report, TReportType type) {
  const bool sameReport = type == type_;
  LayOut(report, type);
  if (!sameReport) ui->spnPage->setValue(1);
  Preview()->setCurrentPage(ui->spnPage->value());
  ShowPageTop(ui->spnPage->value());
}

void TfrmCustPreview::PaintReport(QPrinter* printer) {
  if (report_) TBandReport::Paint(layout_, *printer);
}

QList<QGraphicsItem*> TfrmCustPreview::PageItems() const {
  QList<QGraphicsItem*> pages;
  if (!pageView_ || !pageView_->scene()) return pages;
  // Each page is a top-level item of the control's view.
  for (QGraphicsItem* item : pageView_->scene()->items())
    if (!item->parentItem()) pages << item;
  std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
    return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
  });
  return pages;
}

void TfrmCustPreview::ShowPageTop(int page) {
  const QList<QGraphicsItem*> pages = PageItems();
  if (page < 1 || page > pages.size()) return;
  const QPoint top = pageView_->mapFromScene(pages[page - 1]->sceneBoundingRect().topLeft());
  QScrollBar* bar = pageView_->verticalScrollBar();
  bar->setValue(bar->value() + top.y() - 10);
}

bool TfrmCustPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageView_ && event->type() == QEvent::Resize)
    // After the preview control has fitted the page to the new size.
    QMetaObject::invokeMethod(
        this, [this] { ShowPageTop(ui->spnPage->value()); }, Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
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
  ShowPageTop(ui->spnPage->value());
}

void TfrmCustPreview::butPrintClick() {
  if (!report_) return;
  // The engineer may have edited the configuration while this window was up: the open
  // editor is stored first, so the report prints what was typed, and setting it up
  // (which refills the outputs table from the model) loses nothing.
  CommitShownEditor();
  // The report forms are shared with Report Selection, which may have set them up for
  // other reports while this window was up: the report shown is set up again.
  PrintReport(type_);
}

void TfrmCustPreview::spnPageChange(int page) {
  // A page beyond the report's last leaves the view as it is.
  if (page > Preview()->pageCount()) return;
  Preview()->setCurrentPage(page);
  ShowPageTop(page);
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
  for (int n = 1; n <= loops; ++n) AddReportItem(QStringLiteral("Loop %1").arg(n), ReportTypes::LoopReport(n));
  AddReportItem(QStringLiteral("Peripherals"), ReportTypes::Peripherals);
  AddReportItem(QStringLiteral("Output Settings"), ReportTypes::Outputs);
  AddReportItem(QStringLiteral("Ringing Patterns"), ReportTypes::Patterns);
  AddReportItem(QStringLiteral("Zone Text"), ReportTypes::ZoneText);
}

void TfrmSelection::ReportItemClick(QListWidgetItem* item) {
  if (!item) return;
  const uint8_t type = uint8_t(item->data(Qt::UserRole).toInt());
  // The report already shown is shown again too: the configuration may have been
  // edited since it was laid out. A report that cannot be shown says why.
  TApplication::RunGuarded([type] {
    // As the preview's Print: what was typed since is stored before the report is set up.
    CommitShownEditor();
    if (frmCustPreview) {
      frmCustPreview->ui->spnPage->setValue(1);
      frmCustPreview->close();
    }
    PreviewReport(type);
    return true;
  });
}
