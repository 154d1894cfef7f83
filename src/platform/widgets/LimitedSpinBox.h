#pragma once
// A number field that never turns a typed number into another one. A plain spin box
// drops the key that would take the number past its maximum, so "900" typed into a
// field of 1 to 200 is kept as 90. Here every digit typed stays; a number outside the
// limits is refused when it is committed, with the limits shown at the field, and the
// field's value from before the typing stays.
//
// While such a number is still typed, value() holds the last number in range that the
// typing passed ("120" typed over 7 in a field of 1 to 99 leaves 12). So whoever keeps
// the field's number reads it through NumberToStore(), never value(): a dialog's OK or
// close and a switch to another record all refuse the typed number there, and stop.
#include <QSpinBox>
#include <optional>

class TLimitedSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit TLimitedSpinBox(QWidget* parent = nullptr);

  // "900 is out of range: enter a number from 1 to 200."
  static QString RangeRefusal(const QString& typed, int min, int max);
  // The text typed is a number outside the limits.
  bool TypedOutOfRange() const;
  // When it is: shows the limits at the field, puts back the value the field held
  // before the typing began and answers true. A cell's control calls it before it
  // writes; a field on its own does it when it is left or Enter is pressed.
  bool RefuseOutOfRange();
  // The number to keep. None when the typed number is refused, now or as the click
  // still under way took the focus from the field: the field then shows its value from
  // before the typing, the reason stays shown at it, it has the focus again, and the
  // reader keeps what it had (a dialog stays open, the record shown stays).
  std::optional<int> NumberToStore();
  // The value now shown is the one to put back after a refusal.
  void KeepAsEntered() { entered_ = value(); }
  // A grid cell's control: the grid's delegate refuses when it commits, so the field
  // does not refuse on its own when it is left or Enter is pressed.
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
  void HoldRefusalForTheClick();

  int entered_ = 0;
  bool inCell_ = false;
  // A press elsewhere took the focus and the number was refused: the click that press
  // begins (OK, Close, another record) must not go on as if the number had been taken.
  bool refusedByClick_ = false;
};
