#include "BandReport.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPageSize>
#include <algorithm>

namespace {

// Paints the bands page by page; all positions are in device pixels.
class TBandPainter {
 public:
  TBandPainter(TBandReport& report, QPagedPaintDevice& device, QPainter& painter)
      : report_(report), device_(device), painter_(painter) {
    mm_ = device.logicalDpiX() / 25.4;
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    width_ = paint.width();
    height_ = paint.height();
    normal_ = MakeFont(report.FontPointSize, false);
    bold_ = MakeFont(report.FontPointSize, true);
    lineHeight_ = QFontMetricsF(normal_, &device).height() * 1.25;
    FitColumns();
  }

  int Run() {
    StartPage(true);
    const int rows = report_.RowCount ? report_.RowCount() : 0;
    for (int r = 0; r < rows; ++r) {
      const QStringList cells = report_.Row ? report_.Row(r) : QStringList();
      EnsureRoom(lineHeight_);
      DrawCells(cells);
    }
    if (!report_.Summary.isEmpty()) {
      y_ += lineHeight_ * 0.5;
      for (const TReportTextLine& line : report_.Summary) {
        EnsureRoom(lineHeight_);
        painter_.setFont(line.Bold ? bold_ : normal_);
        painter_.drawText(QRectF(0, y_, width_, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                          line.Text);
        y_ += lineHeight_;
      }
    }
    DrawFooter();
    return page_;
  }

 private:
  QFont MakeFont(double points, bool bold) const {
    QFont f(report_.FontFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
  }

  // Every heading is printed whole, wrapped at its blanks: a column narrower than the
  // longest word of its heading is widened, and
  // when the columns then overrun the page, the room is taken from the columns that
  // have more than their heading needs, in proportion to what they have over.
  void FitColumns() {
    const QFontMetricsF metrics(bold_, &device_);
    QVector<double> need;
    double total = 0;
    double slack = 0;
    for (const TReportColumn& c : report_.Columns) {
      const double given = c.Width * mm_;
      double heading = 0;
      if (c.Width > 0)
        for (const QString& word : c.Caption.split(QChar(' '), Qt::SkipEmptyParts))
          heading = std::max(heading, metrics.horizontalAdvance(word) + 2.5 * mm_);
      colWidth_ << std::max(given, heading);
      need << heading;
      total += colWidth_.last();
      slack += colWidth_.last() - heading;
    }
    const double over = total - width_;
    if (over <= 0 || slack <= 0) return;
    const double share = std::min(1.0, over / slack);
    for (int i = 0; i < colWidth_.size(); ++i) colWidth_[i] -= (colWidth_[i] - need[i]) * share;
  }

  double FooterHeight() const { return report_.PageFooter.Visible ? lineHeight_ * 1.6 : 0; }

  void EnsureRoom(double h) {
    if (y_ + h <= height_ - FooterHeight()) return;
    DrawFooter();
    device_.newPage();
    StartPage(false);
  }

  void StartPage(bool first) {
    ++page_;
    y_ = 0;
    if (first && !report_.Title.isEmpty()) {
      QFont f = MakeFont(report_.TitlePointSize, report_.TitleBold);
      f.setUnderline(report_.TitleUnderline);
      painter_.setFont(f);
      const double h = QFontMetricsF(f, &device_).height() * 1.6;
      painter_.drawText(QRectF(0, y_, width_, h), report_.TitleAlign | Qt::AlignVCenter,
                        report_.Title);
      y_ += h + lineHeight_ * 0.3;
    }
    DrawColumnHeader();
  }

  double ColumnLeft(int column) const {
    double x = 0;
    for (int i = 0; i < column; ++i) x += colWidth_[i];
    return x;
  }

  void DrawColumnHeader() {
    bool any = false;
    for (const TReportColumn& c : report_.Columns)
      if (c.Width > 0 && !c.Caption.isEmpty()) any = true;
    if (!any) return;
    painter_.setFont(bold_);
    for (const TReportColumnGroup& g : report_.ColumnGroups) {
      double w = 0;
      for (int i = g.FirstColumn; i < g.FirstColumn + g.ColumnCount && i < report_.Columns.size(); ++i)
        w += colWidth_[i];
      if (w <= 0 || g.Caption.isEmpty()) continue;
      painter_.drawText(QRectF(ColumnLeft(g.FirstColumn), y_, w, lineHeight_),
                        Qt::AlignHCenter | Qt::AlignVCenter, g.Caption);
    }
    if (!report_.ColumnGroups.isEmpty()) y_ += lineHeight_;
    // The headings row is as tall as its most wrapped heading.
    const QFontMetricsF metrics(bold_, &device_);
    double height = lineHeight_;
    for (int i = 0; i < report_.Columns.size(); ++i) {
      if (colWidth_[i] <= 0 || report_.Columns[i].Caption.isEmpty()) continue;
      const QRectF r = metrics.boundingRect(QRectF(0, 0, colWidth_[i] - 2 * mm_, 1e6), Qt::TextWordWrap,
                                            report_.Columns[i].Caption);
      height = std::max(height, r.height() + lineHeight_ * 0.25);
    }
    double x = 0;
    for (int i = 0; i < report_.Columns.size(); ++i) {
      const TReportColumn& c = report_.Columns[i];
      if (colWidth_[i] > 0 && !c.Caption.isEmpty())
        painter_.drawText(QRectF(x + mm_, y_, colWidth_[i] - 2 * mm_, height),
                          c.Align | Qt::AlignBottom | Qt::TextWordWrap, c.Caption);
      x += colWidth_[i];
    }
    y_ += height;
    painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
    y_ += lineHeight_ * 0.25;
  }

  void DrawCells(const QStringList& cells) {
    double x = 0;
    for (int i = 0; i < report_.Columns.size(); ++i) {
      const TReportColumn& c = report_.Columns[i];
      const double w = colWidth_[i];
      if (w > 0 && i < cells.size() && !cells[i].isEmpty()) {
        const QFont& f = c.BoldDetail ? bold_ : normal_;
        painter_.setFont(f);
        // Leave a small gap between neighbouring columns.
        const QRectF cell(x + mm_, y_, w - 2 * mm_, lineHeight_);
        const QString text =
            QFontMetricsF(f, &device_).elidedText(cells[i], Qt::ElideRight, cell.width() + 0.5);
        painter_.drawText(cell, c.Align | Qt::AlignVCenter, text);
      }
      x += w;
    }
    y_ += lineHeight_;
  }

  void DrawFooter() {
    const TReportPageFooter& f = report_.PageFooter;
    if (!f.Visible) return;
    const double top = height_ - lineHeight_ * 1.2;
    painter_.setFont(normal_);
    if (f.Line) painter_.drawLine(QPointF(0, top - lineHeight_ * 0.2), QPointF(width_, top - lineHeight_ * 0.2));
    const QRectF band(0, top, width_, lineHeight_);
    double x = 0;
    QFontMetricsF metrics(normal_, &device_);
    for (const QString& item : f.LeftItems) {
      painter_.drawText(QRectF(x, top, width_ - x, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, item);
      x += metrics.horizontalAdvance(item) + 2 * mm_;
    }
    if (!f.Centre.isEmpty()) painter_.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, f.Centre);
    if (f.PageNumber)
      painter_.drawText(band, Qt::AlignRight | Qt::AlignVCenter, f.PagePrefix + QString::number(page_));
  }

  TBandReport& report_;
  QPagedPaintDevice& device_;
  QPainter& painter_;
  double mm_ = 1;
  double width_ = 0;
  double height_ = 0;
  double y_ = 0;
  double lineHeight_ = 10;
  int page_ = 0;
  QVector<double> colWidth_;  // in device pixels, after fitting
  QFont normal_;
  QFont bold_;
};

}  // namespace

void TBandReport::ApplyPageLayout(QPagedPaintDevice& device) const {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), Orientation, MarginsMm,
                                   QPageLayout::Millimeter));
}

int TBandReport::Render(QPagedPaintDevice& device) {
  Prepare();
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  TBandPainter bands(*this, device, painter);
  const int pages = bands.Run();
  painter.end();
  return pages;
}

bool TBandReport::RenderPdf(const QString& fileName) {
  QPdfWriter writer(fileName);
  writer.setResolution(300);
  writer.setTitle(ReportTitle);
  ApplyPageLayout(writer);
  return Render(writer) > 0;
}
