#include "InputRefusal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

constexpr int kNoteMargin = 3;
// The most lines a note is wrapped into to find room beside its field.
constexpr int kMostLines = 4;

// The grid whose cell the control is open in, or null for a field of its own.
QAbstractItemView* GridOfCellControl(const QWidget* field) {
  QWidget* viewport = field->parentWidget();
  auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
  return view && view->viewport() == viewport ? view : nullptr;
}

// What the engineer clicks or types into, and (with labels) the texts that name it.
bool MustStayInView(const QWidget* w, bool labels) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return labels && (!label->text().isEmpty() || !label->pixmap().isNull());
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         qobject_cast<const QTabBar*>(w);
}

// Where each such control of the window lies; a control's own parts count as the control.
QList<QRect> ControlsInView(QWidget* window, const QWidget* note, bool labels) {
  QList<QRect> controls;
  QList<QWidget*> pending;
  for (QObject* o : window->children())
    if (auto* w = qobject_cast<QWidget*>(o)) pending << w;
  while (!pending.isEmpty()) {
    QWidget* w = pending.takeLast();
    if (w == note || w->isWindow() || !w->isVisible()) continue;
    if (MustStayInView(w, labels)) {
      controls << QRect(w->mapTo(window, QPoint(0, 0)), w->size());
      continue;
    }
    for (QObject* o : w->children())
      if (auto* child = qobject_cast<QWidget*>(o)) pending << child;
  }
  return controls;
}

// The reason, as a note on the field's window. A tool tip would not stay: any key,
// click or change of focus closes it, and a grid cell's control closes with its cell
// the moment its number is refused, taking a tip of its own with it.
class TRefusalNote : public QLabel {
 public:
  explicit TRefusalNote(QWidget* window) : QLabel(window) {
    setObjectName(QString::fromLatin1(kInputRefusalNote));
    // It lies over the controls below the field and must not take their clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setFrameShape(QFrame::Box);
    setMargin(kNoteMargin);
    setWordWrap(true);
    hide();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
  }

  void Show(const QString& reason, QWidget* field) {
    for (const QMetaObject::Connection& c : following_) disconnect(c);
    following_.clear();
    field_ = QRect(field->mapTo(parentWidget(), QPoint(0, 0)), field->size());
    grid_ = GridOfCellControl(field);
    cell_ = grid_ ? QPersistentModelIndex(grid_->indexAt(field->geometry().center())) : QPersistentModelIndex();
    if (grid_) {
      // The cell's control closes, the grid may scroll on (Tab, Enter): the note stays
      // with the cell.
      for (QScrollBar* bar : {grid_->horizontalScrollBar(), grid_->verticalScrollBar()})
        following_ << connect(bar, &QScrollBar::valueChanged, this, [this] { Place(); });
    }
    setText(reason);
    Place();
    raise();
    show();
    timer_.start(kInputRefusalShownMs);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window shown again does not bring back an old reason.
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
      timer_.stop();
      hide();
    }
    return QLabel::eventFilter(watched, event);
  }

 private:
  // A field's note lies where it hides none of the window's controls, as near the field
  // as there is room: below it, else beside it, else above it (FreePlace). A cell's note
  // lies below the cell, where it is now, over the grid's other cells. With no room
  // anywhere, or in a grid: below the field, or above it where the window ends first;
  // never past the window's sides.
  void Place() {
    QWidget* window = parentWidget();
    QRect at = field_;
    if (grid_ && cell_.isValid()) {
      const QRect cell = grid_->visualRect(cell_);
      if (cell.isValid()) at = QRect(grid_->viewport()->mapTo(window, cell.topLeft()), cell.size());
    }
    setMaximumWidth(qMax(1, window->width() - 2 * kNoteMargin));
    if (!grid_) {
      // Controls and their labels clear if possible, else the controls alone.
      for (bool labels : {true, false}) {
        if (const std::optional<QRect> free = FreePlace(at, ControlsInView(window, this, labels))) {
          setGeometry(*free);
          return;
        }
      }
    }
    adjustSize();
    const int x = qBound(0, at.left(), qMax(0, window->width() - width()));
    int y = at.bottom() + 1;
    if (y + height() > window->height()) y = qMax(0, at.top() - height());
    move(x, y);
  }

  // The nearest place to the field that lies on the window and meets none of the
  // controls: below the field, to its right, above it, to its left, in that order; the
  // text on one line where it fits, else wrapped into more. Below and above, the note
  // begins under the field or as near that as the controls leave room for.
  std::optional<QRect> FreePlace(const QRect& field, const QList<QRect>& controls) const {
    const QRect window = parentWidget()->rect();
    const int frame = 2 * (margin() + frameWidth());
    const int oneLine = fontMetrics().horizontalAdvance(text()) + frame + 1;
    auto isFree = [&](const QRect& r) {
      if (!window.contains(r)) return false;
      for (const QRect& c : controls)
        if (c.intersects(r)) return false;
      return true;
    };
    enum Side { Below, Right, Above, Left };
    for (Side side : {Below, Right, Above, Left}) {
      for (int lines = 1; lines <= kMostLines; ++lines) {
        const int w = qMin(window.width(), (oneLine + lines - 1) / lines + (lines > 1 ? frame : 0));
        const int h = heightForWidth(w);
        if (h <= 0) continue;
        QList<QPoint> tries;
        if (side == Below || side == Above) {
          const int y = side == Below ? field.bottom() + 1 : field.top() - h;
          QList<int> xs{field.left(), window.left(), window.right() + 1 - w};
          for (const QRect& c : controls) xs << c.right() + 1 << c.left() - w;
          std::stable_sort(xs.begin(), xs.end(), [&](int a, int b) { return qAbs(a - field.left()) < qAbs(b - field.left()); });
          for (int x : xs) tries << QPoint(x, y);
        } else {
          const int x = side == Right ? field.right() + 1 : field.left() - w;
          for (int y : {field.top(), field.center().y() - h / 2, field.bottom() + 1 - h}) tries << QPoint(x, y);
        }
        for (const QPoint& p : tries)
          if (const QRect r(p, QSize(w, h)); isFree(r)) return r;
      }
    }
    return std::nullopt;
  }

  QTimer timer_;
  QRect field_;
  QPointer<QAbstractItemView> grid_;
  QPersistentModelIndex cell_;
  QList<QMetaObject::Connection> following_;
};

}  // namespace

TInputRefusals& TInputRefusals::Instance() {
  static TInputRefusals refusals;
  return refusals;
}

void ShowInputRefusal(QWidget* field, const QString& reason) {
  if (!field) return;
  // One note per window, on the window itself: a cell's control is gone soon after its
  // value was refused, while the reason is still read.
  QWidget* window = field->window();
  // Only this file makes a label of that name.
  auto* note = static_cast<TRefusalNote*>(
      window->findChild<QLabel*>(QString::fromLatin1(kInputRefusalNote), Qt::FindDirectChildrenOnly));
  if (!note) note = new TRefusalNote(window);
  note->Show(reason, field);
  emit TInputRefusals::Instance().Refused(field, reason);
}
