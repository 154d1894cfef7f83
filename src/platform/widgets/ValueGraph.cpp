/*
 * Keeps the latest values with their colours and paints them as line segments, newest on the
 * right, over an optional grid.
 */
#include "ValueGraph.h"

#include <QPainter>

TValueGraph::TValueGraph(QWidget* parent) : QWidget(parent) {}

void TValueGraph::AddValue(int value, const QColor& colour) {
  points_.append({value, colour});
  while (points_.size() > Capacity() + 1) points_.removeFirst();
  update();
}

void TValueGraph::SetShowGrid(bool show) {
  ShowGrid = show;
  update();
}

void TValueGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Background);
  if (ShowGrid) {
    p.setPen(GridColour.darker(150));
    for (int x = 0; x < width(); x += GridSize) p.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += GridSize) p.drawLine(0, y, width(), y);
  }
  // Values are clamped to 0..TopValue, so 0 lands on the bottom row and TopValue on row 0.
  auto yOf = [this](int v) { return height() - 1 - (qBound(0, v, TopValue) * (height() - 1)) / TopValue; };
  const int n = points_.size();
  for (int i = 1; i < n; ++i) {
    // Segment i ends at width-1-(n-1-i)*StepSize, so the newest point sits on the right edge.
    const int x1 = width() - 1 - (n - i) * StepSize;
    const int x2 = x1 + StepSize;
    p.setPen(points_[i].colour);
    p.drawLine(x1, yOf(points_[i - 1].value), x2, yOf(points_[i].value));
  }
}
