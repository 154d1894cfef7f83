#include "CellControlDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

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

QWidget* TCellControlDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
  const TCellControl c = rule_(index);
  if (c.ReadOnly) return nullptr;
  if (c.Type == TCellControl::Combo) {
    auto* combo = new QComboBox(parent);
    combo->setFrame(false);
    for (const auto& [text, value] : c.Choices) combo->addItem(text, value);
    combo->setProperty("preselect", c.Preselect);
    return combo;
  }
  if (c.Type == TCellControl::Text) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (c.MaxLength > 0) edit->setMaxLength(c.MaxLength);
    return edit;
  }
  auto* spin = new QSpinBox(parent);
  spin->setFrame(false);
  spin->setRange(c.Min, c.Max);
  spin->setSingleStep(c.Step);
  if (c.MaxLength > 0) spin->findChild<QLineEdit*>()->setMaxLength(c.MaxLength);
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
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    spin->setValue(value.toInt());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(value.toString());
  }
}

void TCellControlDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
  QVariant value;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->currentIndex() < 0) return;
    value = combo->currentData();
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    spin->interpretText();
    value = spin->value();
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    value = edit->text();
  } else {
    return;
  }
  if (commit_)
    commit_(index, value);
  else
    model->setData(index, value, Qt::EditRole);
}

bool TCellControlDelegate::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(watched);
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
