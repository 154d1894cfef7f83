#include "LimitedSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "InputRefusal.h"

namespace {

// Digits only, and no more than an int holds: anything else is no number at all.
constexpr int kMaxDigits = 9;

bool AllDigits(const QString& text) {
  if (text.isEmpty() || text.size() > kMaxDigits) return false;
  for (QChar c : text)
    if (!c.isDigit() || c.unicode() > 0x7F) return false;
  return true;
}

}  // namespace

TLimitedSpinBox::TLimitedSpinBox(QWidget* parent) : QSpinBox(parent) {}

QString TLimitedSpinBox::RangeRefusal(const QString& typed, int min, int max) {
  return QStringLiteral("%1 is out of range: enter a number from %2 to %3.").arg(typed).arg(min).arg(max);
}

bool TLimitedSpinBox::TypedOutOfRange() const {
  const QString typed = cleanText();
  if (!AllDigits(typed)) return false;
  const int n = typed.toInt();
  return n < minimum() || n > maximum();
}

bool TLimitedSpinBox::RefuseOutOfRange() {
  if (!TypedOutOfRange()) return false;
  const QString typed = cleanText();
  setValue(entered_);
  // setValue leaves the text alone when the value does not change.
  lineEdit()->setText(textFromValue(value()));
  ShowInputRefusal(this, RangeRefusal(typed, minimum(), maximum()));
  return true;
}

QValidator::State TLimitedSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state != QValidator::Invalid) return state;
  // A number past the limits stays as typed, to be refused whole when committed.
  return AllDigits(input.trimmed()) ? QValidator::Intermediate : state;
}

void TLimitedSpinBox::stepBy(int steps) {
  const int before = value();
  QSpinBox::stepBy(steps);
  if (value() != before) emit Stepped();
}

void TLimitedSpinBox::focusInEvent(QFocusEvent* event) {
  KeepAsEntered();
  QSpinBox::focusInEvent(event);
}

void TLimitedSpinBox::focusOutEvent(QFocusEvent* event) {
  if (!inCell_) RefuseOutOfRange();
  QSpinBox::focusOutEvent(event);
}

void TLimitedSpinBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && TypedOutOfRange()) {
    // The spin's own Enter would put its last value in range in place of the number
    // typed. In a cell the grid commits next and refuses the number; a field on its
    // own refuses it now, and Enter goes no further (no dialog's default button).
    if (!inCell_) RefuseOutOfRange();
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}
