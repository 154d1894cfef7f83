#pragma once
// Watches how often a widget is drawn while an exchange runs, and for a progress bar the
// value it showed when last drawn; for a window, how often it was laid out. A widget that
// follows the exchange is drawn a few times a second, not for every record: the bound
// grows with the time the exchange took, so a slow, busy machine only widens it.
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "RedrawHold.h"

class DrawingWatch : public QObject {
 public:
  explicit DrawingWatch(QWidget* widget) : widget_(widget) {
    widget->installEventFilter(this);
    clock_.start();
  }
  ~DrawingWatch() override {
    if (widget_) widget_->removeEventFilter(this);
  }
  DrawingWatch(const DrawingWatch&) = delete;
  DrawingWatch& operator=(const DrawingWatch&) = delete;

  int Paints() const { return paints_; }
  int Layouts() const { return layouts_; }
  // The progress bar's value as last drawn (-1: not drawn yet).
  int LastDrawnValue() const { return lastValue_; }
  // One drawing a hold period since the watch began, and `more` besides (showing the
  // window, the start and the end of each exchange).
  int Most(int more) const { return more + int(clock_.elapsed() / TRedrawHold::kPeriodMs); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == widget_) {
      if (e->type() == QEvent::Paint) {
        ++paints_;
        if (auto* bar = qobject_cast<QProgressBar*>(widget_.data())) lastValue_ = bar->value();
      } else if (e->type() == QEvent::LayoutRequest) {
        ++layouts_;
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  QElapsedTimer clock_;
  int paints_ = 0;
  int layouts_ = 0;
  int lastValue_ = -1;
};
