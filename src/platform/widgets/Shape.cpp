#include "Shape.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrush(const QColor& c) {
  if (brush_ == c) return;
  brush_ = c;
  update();
}

void TShape::SetPen(const QColor& c) {
  pen_ = c;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, Rounded);
  p.setPen(pen_);
  p.setBrush(brush_);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (Rounded)
    p.drawRoundedRect(r, 5, 5);
  else
    p.drawRect(r);
}

void TShape::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (OnMouseDown) OnMouseDown(this);
}

void TShape::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (OnMouseUp) OnMouseUp(this, e->position().toPoint());
}

TIndicatorLight::TIndicatorLight(const QColor& litColour, QWidget* parent) : QWidget(parent), lit_(litColour) {
  // The light paints every pixel of its own, so a change (a flashing fire light) repaints
  // the light alone and not the front behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TIndicatorLight::SetOn(bool on) {
  if (on_ == on) return;
  on_ = on;
  update();
}

void TIndicatorLight::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::gray);
  p.setBrush(Colour());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
