#include "BandReport.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPageSize>
#include <algorithm>

namespace {

// Text is measured on an image of the layout's resolution, never on the device that
// paints: a screen-resolution preview rounds font heights differently from a printer,
// and would break pages elsewhere.
const QPaintDevice* MetricsDevice() {
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(TReportLayout::Dpi / 0.0254);
    i.setDotsPerMeterX(dotsPerMetre);
    i.setDotsPerMeterY(dotsPerMetre);
    return i;
  }();
  return &image;
}

// A text split at its blanks into lines no wider than width; a word wider than that
// is split between its characters.
QStringList WrapText(const QString& text, const QFontMetricsF& metrics, double width) {
  if (metrics.horizontalAdvance(text) <= width) return {text};
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QChar(' '), Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + QChar(' ') + word;
    if (metrics.horizontalAdvance(joined) <= width) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    line = word;
    while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
      qsizetype n = line.size() - 1;
      while (n > 1 && metrics.horizontalAdvance(line.left(n)) > width) --n;
      lines << line.left(n);
      line = line.mid(n);
    }
  }
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

enum ReportFont { NormalFont, BoldFont, TitleFont };

// Lays the bands out page by page; all positions are in layout units.
class TBandLayout {
 public:
  TBandLayout(TBandReport& report, const QPageLayout& page) : report_(report) {
    layout_.PageLayout = page;
    mm_ = TReportLayout::Dpi / 25.4;
    const QRect paint = page.paintRectPixels(int(TReportLayout::Dpi));
    width_ = paint.width();
    height_ = paint.height();
    QFont title = MakeFont(report.TitlePointSize, report.TitleBold);
    title.setUnderline(report.TitleUnderline);
    layout_.Fonts = {MakeFont(report.FontPointSize, false), MakeFont(report.FontPointSize, true), title};
    lineHeight_ = Metrics(NormalFont).height() * 1.25;
    FitColumns();
  }

  TReportLayout Run() {
    StartPage(true);
    const int rows = report_.RowCount ? report_.RowCount() : 0;
    for (int r = 0; r < rows; ++r) {
      const QStringList cells = report_.Row ? report_.Row(r) : QStringList();
      AddRow(r, cells);
    }
    if (!report_.Summary.isEmpty()) {
      y_ += lineHeight_ * 0.5;
      for (const TReportTextLine& line : report_.Summary) {
        EnsureRoom(lineHeight_, rows);
        Text(QRectF(0, y_, width_, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, line.Text,
             line.Bold ? BoldFont : NormalFont);
        y_ += lineHeight_;
      }
    }
    Footer();
    return std::move(layout_);
  }

 private:
  QFont MakeFont(double points, bool bold) const {
    QFont f(report_.FontFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
  }
  QFontMetricsF Metrics(ReportFont font) const { return QFontMetricsF(layout_.Fonts[font], MetricsDevice()); }

  TReportLayout::Page& Current() { return layout_.Pages.last(); }
  void Text(const QRectF& rect, int flags, const QString& text, ReportFont font) {
    TReportLayout::Item item;
    item.Rect = rect;
    item.Flags = flags;
    item.Text = text;
    item.Font = font;
    Current().Items << item;
  }
  void Line(const QPointF& from, const QPointF& to) {
    TReportLayout::Item item;
    item.Line = true;
    item.Rect = QRectF(from, to);
    Current().Items << item;
  }

  // Every heading is printed whole, wrapped at its blanks: a column narrower than the
  // longest word of its heading is widened, and
  // when the columns then overrun the page, the room is taken from the columns that
  // have more than their heading needs, in proportion to what they have over.
  void FitColumns() {
    const QFontMetricsF metrics = Metrics(BoldFont);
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

  // The room a column leaves for its text: a small gap to each neighbour.
  QRectF CellBox(int column, double top, double height) const {
    return QRectF(ColumnLeft(column) + mm_, top, colWidth_[column] - 2 * mm_, height);
  }

  double FooterHeight() const { return report_.PageFooter.Visible ? lineHeight_ * 1.6 : 0; }

  // Starts a new page when h does not fit above the footer; nextRow is the first
  // detail row the new page would print.
  void EnsureRoom(double h, int nextRow) {
    if (y_ + h <= height_ - FooterHeight()) return;
    Footer();
    StartPage(false);
    Current().FirstRow = nextRow;
  }

  void StartPage(bool first) {
    layout_.Pages.append(TReportLayout::Page{});
    y_ = 0;
    if (first && !report_.Title.isEmpty()) {
      const double h = Metrics(TitleFont).height() * 1.6;
      Text(QRectF(0, y_, width_, h), report_.TitleAlign | Qt::AlignVCenter, report_.Title, TitleFont);
      y_ += h + lineHeight_ * 0.3;
    }
    ColumnHeader();
  }

  double ColumnLeft(int column) const {
    double x = 0;
    for (int i = 0; i < column; ++i) x += colWidth_[i];
    return x;
  }

  void ColumnHeader() {
    bool any = false;
    for (const TReportColumn& c : report_.Columns)
      if (c.Width > 0 && !c.Caption.isEmpty()) any = true;
    if (!any) return;
    for (const TReportColumnGroup& g : report_.ColumnGroups) {
      double w = 0;
      for (int i = g.FirstColumn; i < g.FirstColumn + g.ColumnCount && i < report_.Columns.size(); ++i)
        w += colWidth_[i];
      if (w <= 0 || g.Caption.isEmpty()) continue;
      Text(QRectF(ColumnLeft(g.FirstColumn), y_, w, lineHeight_), Qt::AlignHCenter | Qt::AlignVCenter, g.Caption,
           BoldFont);
    }
    if (!report_.ColumnGroups.isEmpty()) y_ += lineHeight_;
    // The headings row is as tall as its most wrapped heading; headings sit on its foot.
    const QFontMetricsF metrics = Metrics(BoldFont);
    const double headingLine = metrics.height();
    QVector<QStringList> headings;
    double height = lineHeight_;
    for (int i = 0; i < report_.Columns.size(); ++i) {
      const TReportColumn& c = report_.Columns[i];
      headings << (colWidth_[i] > 0 && !c.Caption.isEmpty() ? WrapText(c.Caption, metrics, colWidth_[i] - 2 * mm_)
                                                             : QStringList());
      height = std::max(height, headings.last().size() * headingLine + lineHeight_ * 0.25);
    }
    for (int i = 0; i < headings.size(); ++i) {
      const QStringList& lines = headings[i];
      for (int k = 0; k < lines.size(); ++k) {
        const double top = y_ + height - (lines.size() - k) * headingLine;
        Text(CellBox(i, top, headingLine), report_.Columns[i].Align | Qt::AlignVCenter, lines[k], BoldFont);
      }
    }
    y_ += height;
    Line(QPointF(0, y_), QPointF(width_, y_));
    y_ += lineHeight_ * 0.25;
  }

  void AddRow(int row, const QStringList& cells) {
    // A text wider than its column goes on in further lines of the row, never cut.
    QVector<QStringList> lines(report_.Columns.size());
    qsizetype count = 1;
    for (int i = 0; i < report_.Columns.size(); ++i) {
      if (colWidth_[i] <= 0 || i >= cells.size() || cells[i].isEmpty()) continue;
      const ReportFont font = report_.Columns[i].BoldDetail ? BoldFont : NormalFont;
      lines[i] = WrapText(cells[i], Metrics(font), colWidth_[i] - 2 * mm_);
      count = std::max(count, lines[i].size());
    }
    EnsureRoom(lineHeight_ * double(count), row);
    for (int i = 0; i < report_.Columns.size(); ++i) {
      const ReportFont font = report_.Columns[i].BoldDetail ? BoldFont : NormalFont;
      for (int k = 0; k < lines[i].size(); ++k)
        Text(CellBox(i, y_ + k * lineHeight_, lineHeight_), report_.Columns[i].Align | Qt::AlignVCenter,
             lines[i][k], font);
    }
    ++Current().RowCount;
    y_ += lineHeight_ * double(count);
  }

  void Footer() {
    const TReportPageFooter& f = report_.PageFooter;
    if (!f.Visible) return;
    const double top = height_ - lineHeight_ * 1.2;
    if (f.Line) Line(QPointF(0, top - lineHeight_ * 0.2), QPointF(width_, top - lineHeight_ * 0.2));
    const QRectF band(0, top, width_, lineHeight_);
    double x = 0;
    const QFontMetricsF metrics = Metrics(NormalFont);
    for (const QString& item : f.LeftItems) {
      Text(QRectF(x, top, width_ - x, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, item, NormalFont);
      x += metrics.horizontalAdvance(item) + 2 * mm_;
    }
    if (!f.Centre.isEmpty()) Text(band, Qt::AlignHCenter | Qt::AlignVCenter, f.Centre, NormalFont);
    if (f.PageNumber)
      Text(band, Qt::AlignRight | Qt::AlignVCenter, f.PagePrefix + QString::number(layout_.Pages.size()),
           NormalFont);
  }

  TBandReport& report_;
  TReportLayout layout_;
  double mm_ = 1;
  double width_ = 0;
  double height_ = 0;
  double y_ = 0;
  double lineHeight_ = 10;
  QVector<double> colWidth_;  // after fitting
};

}  // namespace

QPageLayout TBandReport::PageLayout() const {
  return QPageLayout(QPageSize(QPageSize::A4), Orientation, MarginsMm, QPageLayout::Millimeter);
}

void TBandReport::ApplyPageLayout(QPagedPaintDevice& device) const { device.setPageLayout(PageLayout()); }

TReportLayout TBandReport::Layout(const QPageLayout& page) {
  Prepare();
  return TBandLayout(*this, page).Run();
}

int TBandReport::Paint(const TReportLayout& layout, QPagedPaintDevice& device) {
  device.setPageLayout(layout.PageLayout);
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // The pages are drawn in layout units scaled to the device; the fonts are scaled the
  // other way, so that text keeps its printed size and the widths it was laid out with.
  const double sx = device.logicalDpiX() / TReportLayout::Dpi;
  const double sy = device.logicalDpiY() / TReportLayout::Dpi;
  QVector<QFont> fonts;
  for (QFont f : layout.Fonts) {
    f.setPointSizeF(f.pointSizeF() / sy);
    fonts << f;
  }
  for (int p = 0; p < layout.Pages.size(); ++p) {
    if (p > 0) device.newPage();
    painter.save();
    painter.scale(sx, sy);
    for (const TReportLayout::Item& item : layout.Pages[p].Items) {
      if (item.Line) {
        painter.drawLine(item.Rect.topLeft(), item.Rect.bottomRight());
      } else {
        painter.setFont(fonts.value(item.Font));
        painter.drawText(item.Rect, item.Flags | Qt::TextDontClip, item.Text);
      }
    }
    painter.restore();
  }
  painter.end();
  return int(layout.Pages.size());
}

int TBandReport::Render(QPagedPaintDevice& device) { return Paint(Layout(device.pageLayout()), device); }

bool TBandReport::RenderPdf(const QString& fileName) {
  QPdfWriter writer(fileName);
  writer.setResolution(300);
  writer.setTitle(ReportTitle);
  ApplyPageLayout(writer);
  return Render(writer) > 0;
}
