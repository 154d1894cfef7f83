#include "InputRefusal.h"

#include <QPoint>
#include <QToolTip>
#include <QWidget>

TInputRefusals& TInputRefusals::Instance() {
  static TInputRefusals refusals;
  return refusals;
}

void ShowInputRefusal(QWidget* field, const QString& reason) {
  if (!field) return;
  // The tip belongs to the field's parent: a cell's control is gone soon after its
  // value was refused, while the tip is still read.
  QWidget* owner = field->parentWidget() ? field->parentWidget() : field;
  QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), reason, owner);
  emit TInputRefusals::Instance().Refused(field, reason);
}
