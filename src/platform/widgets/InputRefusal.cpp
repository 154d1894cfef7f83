#include "InputRefusal.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kNoteMargin = 3;

// The grid whose cell the control is open in, or null for a field of its own.
QAbstractItemView* GridOfCellControl(const QWidget* field) {
  QWidget* viewport = field->parentWidget();
  auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
  return view && view->viewport() == viewport ? view : nullptr;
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
  // Below the field (the cell, where it is now), or above it where the window ends
  // first; never past the window's sides.
  void Place() {
    QWidget* window = parentWidget();
    QRect at = field_;
    if (grid_ && cell_.isValid()) {
      const QRect cell = grid_->visualRect(cell_);
      if (cell.isValid()) at = QRect(grid_->viewport()->mapTo(window, cell.topLeft()), cell.size());
    }
    setMaximumWidth(qMax(1, window->width() - 2 * kNoteMargin));
    adjustSize();
    const int x = qBound(0, at.left(), qMax(0, window->width() - width()));
    int y = at.bottom() + 1;
    if (y + height() > window->height()) y = qMax(0, at.top() - height());
    move(x, y);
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
