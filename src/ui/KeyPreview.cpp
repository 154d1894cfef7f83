#include "KeyPreview.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "CellControlDelegate.h"

namespace {

// A control that edits text (a field, or an in-cell editor of a grid) keeps the keys it
// claims: Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste its text, Delete deletes.
bool EditsText(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(w);
  return combo && combo->isEditable();
}

}  // namespace

TKeyPreview::TKeyPreview(QWidget* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
  if (qApp) qApp->removeEventFilter(this);
}

QAction* TKeyPreview::ActionForKey(const QKeyEvent* key) const {
  if (!window_) return nullptr;
  const QKeySequence pressed(key->keyCombination());
  const auto actions = window_->findChildren<QAction*>();
  for (QAction* a : actions) {
    if (!a->isEnabled()) continue;
    const auto shortcuts = a->shortcuts();
    for (const QKeySequence& s : shortcuts)
      if (s.matches(pressed) == QKeySequence::ExactMatch) return a;
  }
  return nullptr;
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || !window_) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != window_ || EditsText(w)) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // A control open in a grid's cell keeps its editing keys (its delegate claims them).
  if ((IsInCellControl(w) && IsCellEditingKey(key)) || !ActionForKey(key)) return false;
  // Swallow the override request unanswered: the control does not claim the key,
  // so the shortcut map gives it to the window's action.
  key->ignore();
  return true;
}
