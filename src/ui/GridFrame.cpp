/*
 * Shared pieces of the grid editors: heading creation and styling, a deferred EN54 delay warning,
 * and column fitting. Column fitting measures captions, a chosen set of rows and minimum character
 * counts. TGridFrame either builds its own heading, grid and layout, or adopts those of a form
 * through AdoptGrid. Either way it swallows context-menu requests.
 */
#include "GridFrame.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include <QTimer>

#include "Messages.h"
#include "TableModel.h"
#include "TimeDelays.h"

QLabel* MakeEditorHeading(const QString& text, QWidget* parent) {
  auto* heading = new QLabel(text, parent);
  heading->setObjectName("lblHeading");
  StyleEditorHeading(heading);
  return heading;
}

void WarnIfAboveEN54(QObject* context, int seconds) {
  // The message is queued with zero delay on the context's thread. It appears once the current
  // event (the cell commit) has finished, and it is dropped if the context is destroyed first.
  if (seconds > EN54MaxTimeDelay)
    QTimer::singleShot(0, context, [] { MessageDlg(EN54DelayWarning, MsgType::Warning, mbOK); });
}

void StyleEditorHeading(QLabel* heading) {
  QFont f = heading->font();
  f.setBold(true);
  // The heading is four points larger than the font it started with.
  f.setPointSize(f.pointSize() + 4);
  heading->setFont(f);
  heading->setAlignment(Qt::AlignCenter);
}

namespace {
// The width a column's cells ask for on the rows measured.
int ContentWidth(QTableView* grid, int column, const QList<int>& rows) {
  QAbstractItemModel* model = grid->model();
  QStyleOptionViewItem option;
  option.initFrom(grid);
  option.font = grid->font();
  option.fontMetrics = grid->fontMetrics();
  option.features |= grid->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
  int width = 0;
  for (int row : rows) {
    const QModelIndex index = model->index(row, column);
    width = std::max(width, grid->itemDelegateForIndex(index)->sizeHint(option, index).width());
  }
  // One pixel is added for the grid line when grid lines are shown.
  return width + (grid->showGrid() ? 1 : 0);
}
}  // namespace

void FitColumnsToCaptions(QTableView* grid, const QHash<QString, int>& minChars, int sampleRows) {
  QHeaderView* header = grid->horizontalHeader();
  QAbstractItemModel* model = grid->model();
  if (!model) return;
  const int rowCount = model->rowCount();
  QList<int> rows;
  // With sampleRows 7 and 1000 rows, rows 0 to 2 (7/2 = 3) and 996 to 999 (the other 4) are
  // measured. A negative sampleRows, or no more rows than the sample, measures every row.
  if (sampleRows < 0 || rowCount <= sampleRows) {
    for (int r = 0; r < rowCount; ++r) rows << r;
  } else {
    for (int r = 0; r < sampleRows / 2; ++r) rows << r;
    for (int r = rowCount - (sampleRows - sampleRows / 2); r < rowCount; ++r) rows << r;
  }
  const int charWidth = grid->fontMetrics().averageCharWidth();
  for (int c = 0; c < header->count(); ++c) {
    const QString caption = model->headerData(c, Qt::Horizontal).toString();
    const int chars = minChars.value(caption, 0);
    // A column is widened to the largest of the caption hint, the measured content, minChars times
    // the average character width, and the header's minimum. A caption missing from minChars
    // counts as 0 characters.
    header->resizeSection(c, std::max({header->sectionSizeHint(c), ContentWidth(grid, c, rows), chars * charWidth,
                                       header->minimumSectionSize()}));
  }
}

TGridFrame::TGridFrame(const char* frameName, const char* gridName, const QString& heading,
                       QWidget* parent)
    : QFrame(parent) {
  setObjectName(frameName);
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  heading_ = MakeEditorHeading(heading, this);
  grid_ = new QTableView(this);
  grid_->setObjectName(gridName);
  // The grid's accessible name is the heading text.
  grid_->setAccessibleName(heading);
  grid_->setTabKeyNavigation(true);
  grid_->setWordWrap(true);
  layout_ = new QVBoxLayout(this);
  layout_->addWidget(heading_);
  // Stretch factor 1 gives the grid all spare height below the heading.
  layout_->addWidget(grid_, 1);
}

// Heading, grid and layout stay null until AdoptGrid is called. Layout() stays null for a frame
// built this way.
TGridFrame::TGridFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
}

void TGridFrame::AdoptGrid(QTableView* grid, QLabel* heading) {
  grid_ = grid;
  heading_ = heading;
  StyleEditorHeading(heading_);
  grid_->setAccessibleName(heading_->text());
}

// The model is not owned here. The view only refers to it.
void TGridFrame::BindGrid(TTableModel* source) { grid_->setModel(source); }

void TGridFrame::contextMenuEvent(QContextMenuEvent* event) {
  // FrameContextPopup: the frame has no context menu of its own.
  event->accept();
}
