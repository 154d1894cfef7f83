#include "CellControlDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "FileTextValidator.h"
#include "LimitedSpinBox.h"

namespace {

// Marks a combo's drop-down list, which the delegate watches only for its keys.
constexpr const char* kCellList = "cellControlList";
// The cell a control was opened on (a QPersistentModelIndex).
constexpr const char* kControlCell = "cellControlCell";

// Whether the grid the control lies on still has it open on its cell: a control the
// grid has closed (its cell left, its table freed) stays until the event loop deletes
// it, and commits nothing more, since it belongs to no cell any more. A control of
// another kind (a button a derived delegate opens) counts as open.
bool OpenInItsGrid(const QWidget* control) {
  const QVariant cell = control->property(kControlCell);
  if (!cell.isValid()) return true;
  const QWidget* viewport = control->parentWidget();
  const auto* grid = viewport ? qobject_cast<const QAbstractItemView*>(viewport->parentWidget()) : nullptr;
  const QPersistentModelIndex index = cell.value<QPersistentModelIndex>();
  return grid && index.isValid() && grid->indexWidget(index) == control;
}

// A line edit's text made acceptable where its validator can; whether it is.
bool AcceptableAfterFixup(QWidget* editor) {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  if (!edit || edit->hasAcceptableInput()) return true;
  if (const QValidator* validator = edit->validator()) {
    QString text = edit->text();
    validator->fixup(text);
    edit->setText(text);
  }
  return edit->hasAcceptableInput();
}

}  // namespace

bool IsCellEditingKey(const QKeyEvent* key) {
  if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
    return true;
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  return plain && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Insert);
}

bool IsInCellControl(const QWidget* widget) {
  // Up through the control's own widgets and the drop-down list it opened (a window of
  // its own, owned by the control) to the grid's viewport.
  for (const QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
    if (w->isWindow() && w->windowType() != Qt::Popup) return false;
    const QWidget* parent = w->parentWidget();
    const auto* view = qobject_cast<const QAbstractItemView*>(parent->parentWidget());
    if (view && parent == view->viewport() && !w->isWindow()) return true;
  }
  return false;
}

TCellControl TCellControl::ComboOf(const QStringList& texts) {
  QList<QPair<QString, QVariant>> choices;
  for (const QString& t : texts) choices << qMakePair(t, QVariant(t));
  return ComboOf(std::move(choices));
}

TCellControl TCellControl::ComboOf(QList<QPair<QString, QVariant>> choices) {
  TCellControl c;
  c.Type = Combo;
  c.Choices = std::move(choices);
  return c;
}

TCellControl TCellControl::SpinOf(int min, int max, int step) {
  TCellControl c;
  c.Type = Spin;
  c.Min = min;
  c.Max = max;
  c.Step = step;
  return c;
}

TCellControl TCellControl::TextOf(int maxLength) {
  TCellControl c;
  c.Type = Text;
  c.MaxLength = maxLength;
  return c;
}

TCellControlDelegate::TCellControlDelegate(Rule rule, QObject* parent)
    : QStyledItemDelegate(parent), rule_(std::move(rule)) {}

QWidget* TCellControlDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QWidget* control = CreateControl(parent, option, index);
  // The cell it opens on, for OpenInItsGrid: the grid's own record of it is private.
  if (control) control->setProperty(kControlCell, QVariant::fromValue(QPersistentModelIndex(index)));
  return control;
}

QWidget* TCellControlDelegate::CreateControl(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
  const TCellControl c = rule_(index);
  if (c.ReadOnly) return nullptr;
  if (c.Type == TCellControl::Combo) {
    auto* combo = new QComboBox(parent);
    combo->setFrame(false);
    for (const auto& [text, value] : c.Choices) combo->addItem(text, value);
    combo->setProperty("preselect", c.Preselect);
    // The list it drops down is a window of its own: its keys are watched there.
    combo->view()->setProperty(kCellList, true);
    combo->view()->installEventFilter(const_cast<TCellControlDelegate*>(this));
    return combo;
  }
  if (c.Type == TCellControl::Text) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (c.MaxLength > 0) edit->setMaxLength(c.MaxLength);
    KeepStorableText(edit);
    return edit;
  }
  // A spin takes every digit typed; a number beyond its range is refused whole.
  auto* spin = new TLimitedSpinBox(parent);
  spin->SetInCell(true);
  spin->setFrame(false);
  spin->setRange(c.Min, c.Max);
  spin->setSingleStep(c.Step);
  return spin;
}

void TCellControlDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::EditRole);
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const int preselect = combo->property("preselect").toInt();
    int at = preselect >= 0 ? preselect : -1;
    for (int i = 0; at < 0 && i < combo->count(); ++i)
      if (combo->itemData(i) == value || combo->itemText(i) == value.toString()) at = i;
    combo->setCurrentIndex(at);
  } else if (auto* spin = qobject_cast<TLimitedSpinBox*>(editor)) {
    spin->setValue(value.toInt());
    spin->KeepAsEntered();
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(value.toString());
  }
}

void TCellControlDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
  QStyledItemDelegate::updateEditorGeometry(editor, option, index);
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int need = combo->sizeHint().width();
    if (need > editor->width()) editor->resize(need, editor->height());
  }
}

std::optional<QVariant> TCellControlDelegate::TakeValue(QWidget* editor) {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->currentIndex() < 0) return std::nullopt;
    return combo->currentData();
  }
  if (auto* spin = qobject_cast<TLimitedSpinBox*>(editor)) {
    const std::optional<int> number = spin->TakeTyped();
    if (!number) return std::nullopt;  // the cell keeps its value
    return *number;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
  return std::nullopt;
}

void TCellControlDelegate::WriteValue(QAbstractItemModel* model, const QModelIndex& index,
                                      const QVariant& value) const {
  if (commit_)
    commit_(index, value);
  else
    model->setData(index, value, Qt::EditRole);
}

void TCellControlDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
  if (const std::optional<QVariant> value = TakeValue(editor)) WriteValue(model, index, *value);
}

bool TCellControlDelegate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsCellEditingKey(static_cast<QKeyEvent*>(event))) {
    event->accept();  // no shortcut: the key goes to the control (or its list) as a key press
    return true;
  }
  // Of an open list nothing else concerns the grid: the combo that owns it commits.
  if (watched->property(kCellList).toBool()) return false;
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A menu holds the keyboard only while it is open, and gives it back to the cell:
    // the cell stays open with what was typed, and the command chosen takes it (or
    // refuses it, saying why) as it would from the cell, instead of it being taken
    // and refused under the menu as the menu opens.
    if (reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason) return false;
  }
  auto* editor = qobject_cast<QWidget*>(watched);
  // A closed control that loses the keyboard (as it is hidden) commits nothing more.
  if (event->type() == QEvent::FocusOut && editor && !OpenInItsGrid(editor)) return false;
  if (event->type() != QEvent::KeyPress || !editor || !editor->parentWidget()) return QStyledItemDelegate::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The editor lies on the grid's viewport.
  auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget());
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (view && plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && enterMovesOn_) {
    emit commitData(editor);
    emit closeEditor(editor, EditNextItem);
    return true;
  }
  if (view && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    // As the item delegate does it, the control takes the key first and the cell commits
    // and closes on the next turn of the event loop; but only while the grid still has
    // the control open: one closed in between (the close of the window frees the table,
    // the keyboard went elsewhere) was committed then, and belongs to no grid any more.
    if (!AcceptableAfterFixup(editor)) return true;
    QTimer::singleShot(0, this, [this, control = QPointer<QWidget>(editor)] {
      if (!control || !OpenInItsGrid(control)) return;
      emit commitData(control);
      emit closeEditor(control, SubmitModelCache);
    });
    return false;
  }
  if (view && plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
      (view->editTriggers() & QAbstractItemView::CurrentChanged)) {
    const QModelIndex at = view->currentIndex();
    const QModelIndex next = at.sibling(at.row() + (key->key() == Qt::Key_Up ? -1 : 1), at.column());
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
    if (next.isValid()) view->setCurrentIndex(next);
    return true;
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

bool CommitOpenCellEdit(QAbstractItemView* grid) {
  if (!grid || !grid->model()) return false;
  const QPersistentModelIndex index = grid->currentIndex();
  // The view's own record of the control open on the cell: a control it no longer
  // knows (closed, or left over from a reset) is never written back.
  QWidget* editor = index.isValid() ? grid->indexWidget(index) : nullptr;
  QAbstractItemDelegate* delegate = editor ? grid->itemDelegateForIndex(index) : nullptr;
  if (!delegate) return false;
  emit delegate->commitData(editor);
  // A commit that reloads the row has closed the control already.
  if (grid->indexWidget(index) == editor) emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}
