/*
 * Builds a borderless frame that expands to fill its space and paints its whole background in the
 * palette's active Dark colour.
 */
#include "Shadowframe.h"

#include <QPalette>

TfrmShadow::TfrmShadow(QWidget* parent) : QFrame(parent) {
  setObjectName("frmShadow1");
  setFrameShape(QFrame::NoFrame);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The system's button-shadow colour.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Dark));
  setPalette(pal);
  setAutoFillBackground(true);
}
