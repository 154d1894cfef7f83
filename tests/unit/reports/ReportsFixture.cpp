/*
 * Sets up and tears down the report test environment, renders reports to PDF and reads back the
 * text the print preview shows. SetUp builds the pieces in a fixed order: working tables, then a
 * two-loop panel, then the report windows, then a printer list and a print job handler of the
 * test's own. That handler records a short code per report in `jobs` and returns an empty message.
 * PreviewPages redraws each preview page onto a paint device that keeps only the texts and their
 * positions. LinesOf then groups those texts into lines that can be compared with the lines of the
 * rendered PDF.
 */
#include "ReportsFixture.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <algorithm>

#include "CustPreview.h"
#include "ui_CustPreview.h"

#include "Globals.h"
#include "PdfText.h"
#include "Printer.h"
#include "ReportForms.h"
#include "ReportWindows.h"
#include "TestPanel.h"
#include "UsedPatterns.h"

namespace {
// A paint device that keeps the texts drawn on it, each where its baseline starts.
class TextRecordingDevice : public QPaintDevice {
 public:
  // `At` is in device pixels, already mapped through the painter's transform, so pieces from any
  // scene scale compare directly.
  struct Piece {
    QPointF At;
    QString Text;
  };
  QList<Piece> Pieces() const { return engine_.pieces; }
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // The device is a 4000×4000 pixel square at 1200 dpi, the same square PreviewPages renders each
  // page into. Its size in millimetres is 4000*254/1200/10, which is 84 in integer arithmetic.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: case PdmHeight: return 4000;
      case PdmWidthMM: case PdmHeightMM: return 4000 * 254 / 1200 / 10;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 1200;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      pieces.append({painter()->combinedTransform().map(p), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }
    QList<Piece> pieces;
  };
  // It is mutable because the const `paintEngine()` must hand out a non-const pointer to it.
  mutable Engine engine_;
};

// Pieces on one baseline (within a few pixels) make a line.
QStringList LinesOf(QList<TextRecordingDevice::Piece> pieces) {
  std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.At.y() < b.At.y(); });
  QList<QList<TextRecordingDevice::Piece>> rows;
  for (const auto& p : pieces) {
    // A piece starts a new row when it lies more than 3 px below the row's first piece, not its
    // last. So baselines at y 100, 102 and 104 give two rows, because 104 − 100 = 4.
    if (rows.isEmpty() || p.At.y() - rows.last().first().At.y() > 3) rows.append(QList<TextRecordingDevice::Piece>());
    rows.last().append(p);
  }
  QStringList lines;
  for (auto& row : rows) {
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.At.x() < b.At.x(); });
    QStringList texts;
    for (const auto& p : row) texts << p.Text;
    // `simplified()` collapses the joined blanks, and rows that were only whitespace are dropped.
    const QString line = texts.join(' ').simplified();
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

QString JobName(TBandReport& report) {
  if (&report == repGeneral) return "G";
  if (&report == repEventLogic) return "E";
  // A loop report whose Tag is 0 is the peripherals report and records "P"; loop n records "Ln".
  if (&report == repLoop) return repLoop->Tag == 0 ? QString("P") : QString("L%1").arg(repLoop->Tag);
  if (&report == repOutputs) return "O";
  if (&report == repPatterns) return "R";
  if (&report == repZoneText) return "Z";
  return "?";
}
}  // namespace

void ReportsFixture::SetUp() {
  tables_ = std::make_unique<TWorkingTablesFolder>();
  InstallReportFilter(tables_->Tables->tblReport);
  NewPanel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  CreateReportWindows(nullptr);
  SetPrinterListSource([] { return QStringList{"Office Laser"}; });
  SetPrintJobHandler([this](TBandReport& report, const QString&, int) {
    jobs << JobName(report);
    return QString();
  });
}

// Steps undo SetUp in reverse. The copy count goes back to 1 so a test that set copies cannot
// change the next test.
void ReportsFixture::TearDown() {
  SetPrintJobHandler({});
  SetPrinterListSource({});
  Printer().SetCopies(1);
  FreeReportWindows();
  CurrentPanel = nullptr;
  ClearUsedPatterns();
  panel_.reset();
  tables_.reset();
}

void ReportsFixture::NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& protocol) {
  InstallTestPanel(panel_, caps, protocol);
}

TAddressSlot& ReportsFixture::Place(int loop, int address, uint32_t dbref, int inputs, int outputs) {
  return PlaceTestDevice(*panel_, loop, address, dbref, inputs, outputs);
}

QStringList ReportsFixture::RenderPages(TReportType type) {
  SetupReport(type);
  const QString file = out_.filePath(QString("report%1.pdf").arg(type));
  EXPECT_TRUE(ReportForm(type)->RenderPdf(file));
  return PdfPages(file);
}

QStringList ReportsFixture::RenderLines(TReportType type) {
  QStringList lines;
  for (const QString& page : RenderPages(type)) lines << SimplifiedLines(page);
  return lines;
}

QList<QStringList> ReportsFixture::PreviewPages() {
  QList<QStringList> out;
  // With no preview window, or a view without a scene, the result is an empty list rather than a
  // failure.
  if (!frmCustPreview) return out;
  auto* view = frmCustPreview->Preview()->findChild<QGraphicsView*>();
  if (!view || !view->scene()) return out;
  for (QGraphicsItem* page : frmCustPreview->PageItems()) {
    // The view keeps each page as a picture of its own; drawn afresh, its texts show.
    page->setCacheMode(QGraphicsItem::NoCache);
    TextRecordingDevice device;
    QPainter painter(&device);
    // The page's own scene rectangle is scaled into the device's full square, so each page is read
    // on its own.
    view->scene()->render(&painter, QRectF(0, 0, 4000, 4000), page->sceneBoundingRect());
    painter.end();
    out << LinesOf(device.Pieces());
  }
  return out;
}
