/*
 * Builds the red warning dialog in code: two bold, centred lines above a centred Yes/No row, modal
 * and kept on top. The first instance built registers itself in the global frmNoDevices, and its
 * destructor clears that pointer, so other code can reuse the one dialog while it exists.
 */
#include "NoDevices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Messages.h"

// Stays null until the first dialog is built, and later dialogs never replace it.
TfrmNoDevices* frmNoDevices = nullptr;

TfrmNoDevices::TfrmNoDevices(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      lblLine1(new QLabel(QStringLiteral("This configuration has no defined devices. "), this)),
      lblLine2(new QLabel(QStringLiteral("Do you really want to send this to the panel ?"), this)),
      butYes(new QPushButton(QStringLiteral("&Yes"), this)),
      butNo(new QPushButton(QStringLiteral("&No"), this)) {
  setObjectName(QStringLiteral("frmNoDevices"));
  setWindowTitle(QStringLiteral("No Defined Devices"));
  setModal(true);
  setAutoFillBackground(true);
  // Auto-fill is on, so the window colour paints the whole background red behind the white text.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::red);
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  lblLine1->setObjectName(QStringLiteral("lblLine1"));
  lblLine2->setObjectName(QStringLiteral("lblLine2"));
  for (QLabel* l : {lblLine1, lblLine2}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
  }
  butYes->setObjectName(QStringLiteral("butYes"));
  butNo->setObjectName(QStringLiteral("butNo"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblLine1);
  layout->addWidget(lblLine2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butYes);
  buttons->addWidget(butNo);
  buttons->addStretch();
  layout->addLayout(buttons);
  // The customised flags give only a title bar with no close button, so these two buttons are the
  // usual ways to answer.
  connect(butYes, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(butNo, &QPushButton::clicked, this, [this] { done(mrCancel); });
  if (!frmNoDevices) frmNoDevices = this;
}

TfrmNoDevices::~TfrmNoDevices() {
  if (frmNoDevices == this) frmNoDevices = nullptr;
}
