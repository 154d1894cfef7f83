#pragma once
// A filled shape (rectangle or rounded rectangle) with an outline, and a tag: the
// keys of the front-panel looks. Mouse presses and releases are reported with the
// release point in the shape's own coordinates.
#include <QColor>
#include <QWidget>
#include <functional>

class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);

  int Tag = -1;
  QColor Brush() const { return brush_; }
  void SetBrush(const QColor& c);
  QColor Pen() const { return pen_; }
  void SetPen(const QColor& c);
  bool Rounded = false;

  std::function<void(TShape*)> OnMouseDown;
  std::function<void(TShape*, QPoint)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QColor brush_ = Qt::lightGray;
  QColor pen_ = Qt::darkGray;
};

// An indicator light: a small bordered panel, black when off and its own colour when lit.
class TIndicatorLight : public QWidget {
  Q_OBJECT
 public:
  explicit TIndicatorLight(const QColor& litColour, QWidget* parent = nullptr);
  QColor LitColour() const { return lit_; }
  QColor Colour() const { return on_ ? lit_ : QColor(Qt::black); }
  bool IsOn() const { return on_; }
  void SetOn(bool on);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor lit_;
  bool on_ = false;
};
