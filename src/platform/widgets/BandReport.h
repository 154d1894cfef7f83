#pragma once
// A band report: a title on the first page, a column header at the top of every page,
// one detail row per row of its source, a summary after the last row and a page footer
// on every page. It paints on any paged device (a printer, the preview's printer, a PDF
// writer), so printing, preview and the tests share one path.
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPagedPaintDevice;

// A report's pages laid out once for one page size and margins: what each page prints,
// placed in a unit of its own (1/1200 inch from the top left of the printable area) with
// text measured at that resolution. Every device (the preview, a printer, a PDF file)
// paints the same pages, whatever its own resolution.
struct TReportLayout {
  static constexpr double Dpi = 1200;

  struct Item {
    bool Line = false;  // a line from Rect's top left to its bottom right, else a text
    QRectF Rect;
    int Flags = 0;      // the text's alignment
    QString Text;
    int Font = 0;       // index into Fonts
  };
  struct Page {
    QVector<Item> Items;
    int FirstRow = 0;   // the detail rows this page prints
    int RowCount = 0;
  };

  QPageLayout PageLayout;
  QVector<QFont> Fonts;  // point sizes as printed
  QVector<Page> Pages;
};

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

  // A4 with this report's orientation and margins.
  QPageLayout PageLayout() const;
  // Sets the device to A4 with this report's orientation and margins.
  void ApplyPageLayout(QPagedPaintDevice& device) const;
  // Lays every page out for this page size and margins (after Prepare). Detail texts
  // wider than their column wrap at blanks onto further lines of the row.
  TReportLayout Layout(const QPageLayout& page);
  // Paints laid-out pages on the device, whose page layout it sets to the layout's;
  // returns the number of pages, 0 when the device could not be painted on (a printer
  // that cannot be opened).
  static int Paint(const TReportLayout& layout, QPagedPaintDevice& device);
  // Lays the pages out for the device's page layout and paints them.
  int Render(QPagedPaintDevice& device);
  // Renders into a PDF file; false when the file cannot be written.
  bool RenderPdf(const QString& fileName);
};
