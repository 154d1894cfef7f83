/*
 * Paints a field's background in its palette's tool-tip base colour.
 */
#include "ContactLooks.h"

#include <QPalette>
#include <QWidget>

void MarkRequired(QWidget* field) {
  QPalette p = field->palette();
  p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
  field->setPalette(p);
}
