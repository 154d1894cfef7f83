/*
 * Sets a table's column widths from character counts. A helper object, a child of the grid found
 * again by its object name, keeps the counts and reapplies them each time the model it follows is
 * reset. SetColumnChars creates or updates that helper, points it at the grid's current model and
 * applies the widths at once. A model set on the grid later is followed only once SetColumnChars
 * runs again.
 */
#include "GridColumns.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace {
class TColumnChars : public QObject {
 public:
  TColumnChars(QTableView* grid, QList<int> chars) : QObject(grid), grid_(grid), chars_(std::move(chars)) {
    setObjectName(Name);
  }
  static constexpr const char* Name = "ColumnChars";
  void SetChars(QList<int> chars) { chars_ = std::move(chars); }
  // The QPointer becomes null if the followed model is deleted, so a later call does not
  // disconnect from a freed model.
  void Follow(QAbstractItemModel* model) {
    if (model == model_) return;
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) connect(model_, &QAbstractItemModel::modelReset, this, &TColumnChars::Apply);
  }
  void Apply() {
    QAbstractItemModel* model = grid_->model();
    if (!model) return;
    // Only columns that are both counted and present in the model are sized; the others keep their
    // widths.
    for (int c = 0; c < std::min<int>(chars_.size(), model->columnCount()); ++c)
      grid_->setColumnWidth(c, ColumnWidthForChars(grid_, chars_[c], model->headerData(c, Qt::Horizontal).toString()));
  }

 private:
  QTableView* grid_;
  QList<int> chars_;
  QPointer<QAbstractItemModel> model_;
};
}  // namespace

int ColumnWidthForChars(const QTableView* grid, int chars, const QString& heading) {
  const QHeaderView* header = grid->horizontalHeader();
  // With a focus frame margin of 2, each side gets 2 + 1, giving 6 pixels in all.
  const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
  const int headMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const QFontMetrics headFm(header->font());
  int headingWidth = 0;
  // A multi-line heading needs only as much width as its widest line.
  for (const QString& line : heading.split(QLatin1Char('\n'))) headingWidth = std::max(headingWidth, headFm.horizontalAdvance(line));
  const int digits = grid->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0')));
  return std::max(digits + cellMargin, headingWidth + headMargin);
}

void SetColumnChars(QTableView* grid, const QList<int>& chars) {
  // The static_cast relies on no other direct child of the grid carrying this object name.
  auto* widths = static_cast<TColumnChars*>(
      grid->findChild<QObject*>(QString::fromLatin1(TColumnChars::Name), Qt::FindDirectChildrenOnly));
  if (!widths)
    widths = new TColumnChars(grid, chars);
  else
    widths->SetChars(chars);
  widths->Follow(grid->model());
  widths->Apply();
}

int GridWidthForColumnChars(const QTableView* grid, const QList<int>& chars, const QStringList& headings) {
  // Room for the vertical scroll bar is counted whether or not it is shown.
  int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
  if (grid->verticalHeader()->isVisibleTo(grid)) width += grid->verticalHeader()->sizeHint().width();
  for (int c = 0; c < chars.size(); ++c) width += ColumnWidthForChars(grid, chars[c], headings.value(c));
  return width;
}
