#pragma once
// A band report: a title on the first page, a column header at the top of every page,
// one detail row per row of its source, a summary after the last row and a page footer
// on every page. It paints on any paged device (a printer, the preview's printer, a PDF
// writer), so printing, preview and the tests share one path.
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPagedPaintDevice;

// One column of the column-header and detail bands. Widths are in millimetres; a column
// of width 0 is hidden and prints nothing, heading included.
struct TReportColumn {
  QString Caption;
  double Width = 20;
  Qt::Alignment Align = Qt::AlignLeft;
  bool BoldDetail = false;  // the detail cells in bold (a label column)
};

// A heading printed above a run of neighbouring columns (for example "Sounder" over two).
struct TReportColumnGroup {
  QString Caption;
  int FirstColumn = 0;
  int ColumnCount = 1;
};

struct TReportTextLine {
  QString Text;
  bool Bold = false;
};

struct TReportPageFooter {
  bool Visible = true;
  bool Line = false;             // a horizontal line above the footer
  QStringList LeftItems;         // printed left to right at the left (a key)
  QString Centre;                // printed centred (a date), empty for none
  QString PagePrefix = QStringLiteral("Page ");  // before the page number, at the right
  bool PageNumber = true;
};

class TBandReport {
 public:
  TBandReport() = default;
  virtual ~TBandReport() = default;

  // The name of the print job.
  QString ReportTitle;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  QMarginsF MarginsMm{12.7, 12.7, 12.7, 12.7};
  QString FontFamily = QStringLiteral("Arial");
  double FontPointSize = 10;

  // Title band (first page only).
  QString Title;
  bool TitleBold = true;
  bool TitleUnderline = false;
  double TitlePointSize = 12;
  Qt::Alignment TitleAlign = Qt::AlignHCenter;

  // Column-header band (every page); printed when any visible column has a caption.
  QVector<TReportColumn> Columns;
  QVector<TReportColumnGroup> ColumnGroups;

  // Detail band: rows 0 .. RowCount-1, each one text per column.
  std::function<int()> RowCount;
  std::function<QStringList(int row)> Row;

  // Summary band (after the last row): lines as given.
  QVector<TReportTextLine> Summary;

  TReportPageFooter PageFooter;

  // Called before the report paints: reports that compute their bands from a model
  // do it here, so that a preview that repaints sees the model as it is then.
  virtual void Prepare() {}

  // Sets the device to A4 with this report's orientation and margins.
  void ApplyPageLayout(QPagedPaintDevice& device) const;
  // Paints every page on the device; returns the number of pages, 0 when the device
  // could not be painted on (a printer that cannot be opened).
  int Render(QPagedPaintDevice& device);
  // Renders into a PDF file; false when the file cannot be written.
  bool RenderPdf(const QString& fileName);
};
