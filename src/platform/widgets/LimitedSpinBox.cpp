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

TLimitedSpinBox::TLimitedSpinBox(QWidget* parent) : QSpinBox(parent) {
  // The value is the number taken, never one that the typing passes on its way.
  setKeyboardTracking(false);
}

QString TLimitedSpinBox::RangeRefusal(const QString& typed, int min, int max) {
  return QStringLiteral("%1 is out of range: enter a number from %2 to %3.").arg(typed).arg(min).arg(max);
}

QString TLimitedSpinBox::BlankRefusal(int min, int max) {
  return QStringLiteral("No number is entered: enter a number from %1 to %2.").arg(min).arg(max);
}

QString TLimitedSpinBox::TypedRefusal() const {
  QString text = lineEdit()->text();
  int pos = lineEdit()->cursorPosition();
  if (validate(text, pos) == QValidator::Acceptable) return {};
  const QString typed = cleanText();
  if (AllDigits(typed)) return RangeRefusal(typed, minimum(), maximum());
  // Nothing, or a minus sign alone.
  return BlankRefusal(minimum(), maximum());
}

void TLimitedSpinBox::PutBackEntered() {
  setValue(entered_);
  // setValue leaves the text alone when the value does not change.
  lineEdit()->setText(textFromValue(value()));
}

std::optional<int> TLimitedSpinBox::TakeTyped() {
  const QString reason = TypedRefusal();
  if (!reason.isEmpty()) {
    PutBackEntered();
    ShowInputRefusal(this, reason);
    return std::nullopt;
  }
  interpretText();
  return value();
}

std::optional<int> TLimitedSpinBox::NumberToStore() {
  std::optional<int> number = TakeTyped();
  if (std::exchange(refusedByClick_, false)) number.reset();
  if (number) return number;
  // The engineer is taken back to the number, its reason shown beside it.
  setFocus(Qt::OtherFocusReason);
  selectAll();
  return std::nullopt;
}

QValidator::State TLimitedSpinBox::validate(QString& input, int& pos) const {
  // Digits only, and a minus first where the limits go below 0: a plus sign or a blank
  // is not typed at all.
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    const bool minus = i == 0 && c == QLatin1Char('-') && minimum() < 0;
    if (!minus && !(c.isDigit() && c.unicode() <= 0x7F)) return QValidator::Invalid;
  }
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state != QValidator::Invalid) return state;
  // A number past the limits stays as typed, to be refused whole when it is taken.
  return AllDigits(input) ? QValidator::Intermediate : state;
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

void TLimitedSpinBox::HoldRefusalForTheClick(const QString& reason) {
  // The press gave the focus away before the pressed control acts, which it does on
  // the release: the refusal holds until that release has been handled, and is told
  // then unless the click closed the window (Cancel).
  refusedByClick_ = true;
  heldReason_ = reason;
  qApp->installEventFilter(this);
}

bool TLimitedSpinBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && !heldReason_.isEmpty()) {
    qApp->removeEventFilter(this);
    // Seen here before the control it reaches acts on it; the hold ends once it has.
    QTimer::singleShot(0, this, [this] {
      refusedByClick_ = false;
      const QString reason = std::exchange(heldReason_, QString());
      if (window()->isVisible()) ShowInputRefusal(this, reason);
    });
  }
  return QSpinBox::eventFilter(watched, event);
}

void TLimitedSpinBox::focusOutEvent(QFocusEvent* event) {
  if (inCell_) {
    // The grid takes the cell's number when it commits. Where the focus goes without a
    // commit (a menu opened over the window), the spin's own focus-out would put the
    // value from before back in place of a number it does not take, without a word:
    // the text typed stays, to be taken or refused with the cell.
    const QString typed = lineEdit()->text();
    QSpinBox::focusOutEvent(event);
    if (lineEdit()->text() != typed) lineEdit()->setText(typed);
    return;
  }
  const QString reason = TypedRefusal();
  if (!reason.isEmpty()) {
    PutBackEntered();
    // A window hidden already (while the window system may still count it as shown)
    // is going away, cancelled or closed after whoever closed it read the field:
    // nothing reads the number any more, and nothing is left to tell.
    const bool closing = window()->isHidden() || !window()->isVisible();
    if (!closing && event->reason() == Qt::MouseFocusReason)
      HoldRefusalForTheClick(reason);
    else if (!closing)
      ShowInputRefusal(this, reason);
  }
  QSpinBox::focusOutEvent(event);
}

void TLimitedSpinBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !TypedRefusal().isEmpty()) {
    // The spin's own Enter would put a number in place of the text typed. In a cell the
    // grid commits next and refuses the text; a field on its own refuses it now, and
    // Enter goes no further (no dialog's default button).
    if (!inCell_) TakeTyped();
    event->accept();
    return;
  }
  QSpinBox::keyPressEvent(event);
}
