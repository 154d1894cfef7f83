#include "GridFrame.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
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
  if (seconds > EN54MaxTimeDelay)
    QTimer::singleShot(0, context, [] { MessageDlg(EN54DelayWarning, MsgType::Warning, mbOK); });
}

void StyleEditorHeading(QLabel* heading) {
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  heading->setFont(f);
  heading->setAlignment(Qt::AlignCenter);
}

void FitColumnsToCaptions(QTableView* grid, const QHash<QString, int>& minChars) {
  QHeaderView* header = grid->horizontalHeader();
  QAbstractItemModel* model = grid->model();
  if (!model) return;
  const int charWidth = grid->fontMetrics().averageCharWidth();
  for (int c = 0; c < header->count(); ++c) {
    const QString caption = model->headerData(c, Qt::Horizontal).toString();
    const int chars = minChars.value(caption, 0);
    const int contents = static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c);
    header->resizeSection(c, std::max({header->sectionSizeHint(c), contents, chars * charWidth,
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
  grid_->setAccessibleName(heading);
  grid_->setTabKeyNavigation(true);
  grid_->setWordWrap(true);
  layout_ = new QVBoxLayout(this);
  layout_->addWidget(heading_);
  layout_->addWidget(grid_, 1);
}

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

void TGridFrame::BindGrid(TTableModel* source) { grid_->setModel(source); }

void TGridFrame::contextMenuEvent(QContextMenuEvent* event) {
  // FrameContextPopup: the frame has no context menu of its own.
  event->accept();
}
