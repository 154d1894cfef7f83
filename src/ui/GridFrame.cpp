#include "GridFrame.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "TableModel.h"

QLabel* MakeEditorHeading(const QString& text, QWidget* parent) {
  auto* heading = new QLabel(text, parent);
  heading->setObjectName("lblHeading");
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  heading->setFont(f);
  heading->setAlignment(Qt::AlignCenter);
  return heading;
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

void TGridFrame::BindGrid(TTableModel* source) { grid_->setModel(source); }

void TGridFrame::contextMenuEvent(QContextMenuEvent* event) {
  // FrameContextPopup: the frame has no context menu of its own.
  event->accept();
}
