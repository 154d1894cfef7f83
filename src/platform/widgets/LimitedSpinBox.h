#pragma once
// A number field that never turns a typed number into another one. A plain spin box
// drops the key that would take the number past its maximum, so "900" typed into a
// field of 1 to 200 is kept as 90; it takes each number the typing passes on the way
// as its value ("45" rubbed out again leaves 4), and a field left empty gets that
// value back without a word. Here every digit typed stays, the value changes only when
// a number is taken (Enter, leaving the field, a step), and a number outside the
// limits or an empty field is refused when it is taken, with the reason shown at the
// field, and the field's value from before the typing stays.
//
// Whoever keeps the field's number reads it through NumberToStore(), never value(): a
// dialog's OK or close and a switch to another record all refuse the typed text there,
// and stop.
#include <QSpinBox>
#include <optional>

class TLimitedSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit TLimitedSpinBox(QWidget* parent = nullptr);

  // "900 is out of range: enter a number from 1 to 200."
  static QString RangeRefusal(const QString& typed, int min, int max);
  // "No number is entered: enter a number from 1 to 200."
  static QString BlankRefusal(int min, int max);
  // Why the text now typed cannot be taken; empty when it is a number within the limits.
  QString TypedRefusal() const;
  // The number typed, now the field's value. None when it is refused: the reason is
  // shown at the field and the value the field held before the typing is put back. A
  // cell's control takes its number so before the cell is written; a field on its own
  // does it when it is left or Enter is pressed.
  std::optional<int> TakeTyped();
  // The number to keep. None when the typed text is refused, now or as the click
  // still under way took the focus from the field: the field then shows its value from
  // before the typing, the reason is shown at it, it has the focus again, and the
  // reader keeps what it had (a dialog stays open, the record shown stays).
  std::optional<int> NumberToStore();
  // The value now shown is the one to put back after a refusal.
  void KeepAsEntered() { entered_ = value(); }
  // A grid cell's control: the grid's delegate takes the number when it commits, so
  // the field does not refuse on its own when it is left or Enter is pressed, and keeps
  // the text typed where it loses the focus without a commit (a menu opened).
  void SetInCell(bool inCell) { inCell_ = inCell; }

 signals:
  // An up or down step (button, arrow key, wheel) changed the value.
  void Stepped();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Watches for the release of the mouse button whose press took the focus away.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PutBackEntered();
  void HoldRefusalForTheClick(const QString& reason);

  int entered_ = 0;
  bool inCell_ = false;
  // A press elsewhere took the focus and the text was refused: the click that press
  // begins (OK, Close, another record) must not go on as if the number had been taken.
  bool refusedByClick_ = false;
  // Its reason, shown once the click has been handled and only if the window is still
  // there: a click on Cancel closes the window and nothing is said.
  QString heldReason_;
};
