#include "KeyPreview.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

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
  if (!w || w->window() != window_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!ActionForKey(key)) return false;
  // Swallow the override request unanswered: the control does not claim the key,
  // so the shortcut map gives it to the window's action.
  key->ignore();
  return true;
}
