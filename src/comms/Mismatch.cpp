/*
 * Keeps a non-modal, always-on-top tool window that lists mismatch locations, one line per Add,
 * each built by LineFor. Clear empties the list, and Lines reads the lines back in their order.
 * Closing only hides the window, so the lines stay until Clear. The first instance made is
 * published in frmMismatch.
 */
#include "Mismatch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMismatch* frmMismatch = nullptr;

TfrmMismatch::TfrmMismatch(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      lblTop(new QLabel(QStringLiteral("The panel reported mismatches at the following locations: -"), this)),
      lbxMismatches(new QListWidget(this)),
      butClose(new QPushButton(QStringLiteral("&Close"), this)) {
  setObjectName(QStringLiteral("frmMismatch"));
  setWindowTitle(QStringLiteral("Panel Mismatch Report"));
  setMinimumSize(289, 180);
  // It comes up beside the main window after a send, which keeps the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating);
  lblTop->setObjectName(QStringLiteral("lblTop"));
  lbxMismatches->setObjectName(QStringLiteral("lbxMismatches"));
  lbxMismatches->setSelectionMode(QAbstractItemView::SingleSelection);
  butClose->setObjectName(QStringLiteral("butClose"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTop);
  layout->addWidget(lbxMismatches, 1);
  // Close stays centred at the bottom whatever the window's width.
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(butClose);
  bottom->addStretch();
  layout->addLayout(bottom);
  connect(butClose, &QPushButton::clicked, this, [this] { butCloseClick(); });
  // Later instances leave frmMismatch on the first; the destructor clears it only for that one.
  if (!frmMismatch) frmMismatch = this;
}

TfrmMismatch::~TfrmMismatch() {
  if (frmMismatch == this) frmMismatch = nullptr;
}

QString TfrmMismatch::LineFor(quint8 loop, quint16 address) {
  // Loop 0 is the peripheral loop; any other number is printed as a loop number.
  if (loop == 0) return QStringLiteral("Mismatch on Peripheral Loop at address %1.").arg(address);
  return QStringLiteral("Mismatch on Loop %1 at address %2.").arg(loop).arg(address);
}

void TfrmMismatch::Clear() { lbxMismatches->clear(); }

void TfrmMismatch::Add(quint8 loop, quint16 address) { lbxMismatches->addItem(LineFor(loop, address)); }

QStringList TfrmMismatch::Lines() const {
  QStringList out;
  for (int i = 0; i < lbxMismatches->count(); ++i) out << lbxMismatches->item(i)->text();
  return out;
}

void TfrmMismatch::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centres over the parent each time it is shown and puts the focus on Close.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  butClose->setFocus();
}

// Hides rather than destroys the window, so its lines are kept.
void TfrmMismatch::butCloseClick() { hide(); }
