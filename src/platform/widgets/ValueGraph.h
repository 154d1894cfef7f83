#pragma once
// A scrolling value graph: each new value moves the trace on by a step; the oldest
// values scroll out at the left. Values are drawn between 0 (bottom) and a top value.
#include <QColor>
#include <QList>
#include <QWidget>

class TValueGraph : public QWidget {
  Q_OBJECT
 public:
  explicit TValueGraph(QWidget* parent = nullptr);

  int StepSize = 10;
  int GridSize = 20;
  int TopValue = 120;
  bool ShowGrid = true;
  QColor Background = QColor(0, 128, 0);
  QColor GridColour = QColor(0, 255, 0);

  struct Point { int value; QColor colour; };
  void AddValue(int value, const QColor& colour);
  void SetShowGrid(bool show);
  const QList<Point>& Points() const { return points_; }
  int Capacity() const { return width() / StepSize + 1; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QList<Point> points_;
};
