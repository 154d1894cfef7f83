#pragma once
// Widgets that follow a fast exchange (a progress bar, a grid, a status line) are drawn a
// few times a second rather than for every record: a progress bar draws itself at once
// whenever its step shows, and drawing costs far more than the exchange. While held, the
// widgets take their new values without being drawn; when the period ends they are drawn
// once as they stand, and OnRelease runs for what waits until then (a status text, whose
// every change would lay the window out again).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

class TRedrawHold : public QObject {
 public:
  // A few times a second: the eye follows it as smoothly as every record.
  static constexpr int kPeriodMs = 100;

  TRedrawHold(const QList<QWidget*>& widgets, QObject* parent);

  // Holds the widgets' drawing for a period; while held already, nothing more.
  void Hold();
  // Ends a hold at once (at the end of the exchange, so its last state shows).
  void Release();
  bool IsHeld() const { return timer_.isActive(); }

  std::function<void()> OnRelease;

 private:
  void End();

  QList<QPointer<QWidget>> widgets_;
  QTimer timer_;
};
