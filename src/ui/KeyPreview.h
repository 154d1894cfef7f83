#pragma once
// Key preview for a window: the window's action shortcuts win over the keys that its
// controls would otherwise keep (Ctrl+X/C/V in a grid reach the window's device
// commands). A control that edits text, a field or an in-cell editor, keeps the keys it
// claims, so the clipboard keys edit its text. Installed on the application; only keys
// typed into controls of that window are looked at, and only enabled actions take a key.
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QWidget;

class TKeyPreview : public QObject {
  Q_OBJECT
 public:
  explicit TKeyPreview(QWidget* window);
  ~TKeyPreview() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The enabled action of the window whose shortcut is this key, or null.
  QAction* ActionForKey(const QKeyEvent* key) const;

 private:
  QPointer<QWidget> window_;
};
