#pragma once
// What an engineer would find cut or drawn over in a window: a control whose text is
// wider (or taller) than the control, a grid heading or cell wider than its column, a
// column of a resizable dialog's grid running past the grid's edge, a control reaching
// past its parent's edge, and two sibling controls that overlap.
// Text is measured with the font metrics of the control's own font, so the result
// holds for whatever fonts the display offers.
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// Shows a hidden window for as long as it lives, without the window's own show and hide
// handlers, which may open a panel link: the window is laid out and placed exactly as
// when the engineer opens it.
class TQuietShow : public QObject {
 public:
  explicit TQuietShow(QWidget* window);
  ~TQuietShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  bool shown_ = false;
};

// The faults of one window as it stands now, one line each: "window: control: what".
// A hidden window is shown for the check without its show and hide handlers, so a
// dialog whose opening talks to a panel is checked without a link; every page of its
// tab widgets and wizards is visited in turn.
QStringList LayoutFaults(QWidget* window, const QString& windowName = {});

// The name a fault uses for a control: its object name, else its class and text.
QString ControlName(const QWidget* control);

// The controls that `cover` hides, each by ControlName: the shown, enabled controls of
// its window (what can be clicked or typed into: buttons, fields, lists, grids) whose
// rectangles meet its own. A control inside another is named by the outer one.
QStringList ControlsCoveredBy(const QWidget* cover);
