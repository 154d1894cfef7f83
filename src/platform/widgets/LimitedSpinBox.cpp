#include "LimitedSpinBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <utility>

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

void TLimitedSpinBox::PutBackEntered() {
  setValue(entered_);
  // setValue leaves the text alone when the value does not change.
  lineEdit()->setText(textFromValue(value()));
}

bool TLimitedSpinBox::RefuseOutOfRange() {
  if (!TypedOutOfRange()) return false;
  const QString typed = cleanText();
  PutBackEntered();
  ShowInputRefusal(this, RangeRefusal(typed, minimum(), maximum()));
  return true;
}

std::optional<int> TLimitedSpinBox::NumberToStore() {
  const bool refused = RefuseOutOfRange() || std::exchange(refusedByClick_, false);
  if (!refused) return value();
  // The engineer is taken back to the number, its reason shown beside it.
  setFocus(Qt::OtherFocusReason);
  selectAll();
  return std::nullopt;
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

void TLimitedSpinBox::HoldRefusalForTheClick() {
  // The press gave the focus away before the pressed control acts, which it does on
  // the release: the refusal holds until that release has been handled.
  refusedByClick_ = true;
  qApp->installEventFilter(this);
}

bool TLimitedSpinBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && refusedByClick_) {
    qApp->removeEventFilter(this);
    // Seen here before the control it reaches acts on it; the hold ends once it has.
    QTimer::singleShot(0, this, [this] { refusedByClick_ = false; });
  }
  return QSpinBox::eventFilter(watched, event);
}

void TLimitedSpinBox::focusOutEvent(QFocusEvent* event) {
  if (!inCell_) {
    // Hidden already while the window system still counts it as shown.
    if (window()->isHidden() || !window()->isVisible()) {
      // The window is going away (cancelled, or closed after whoever closed it read
      // the field): nothing reads the number any more, and nothing is left to tell.
      if (TypedOutOfRange()) PutBackEntered();
    } else if (RefuseOutOfRange() && event->reason() == Qt::MouseFocusReason) {
      HoldRefusalForTheClick();
    }
  }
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
