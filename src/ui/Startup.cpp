/*
 * Builds the start-up dialog and turns the user's choice into the global settings that a new
 * configuration starts from. showEvent resets the choices on every showing and, from the second
 * showing on, removes the open choice. rbxNewClick enables the panel type and manufacturer only
 * while the new choice is checked. butOkClick writes ProtocolId, ProtocolVariant and PanelType for
 * a new configuration and then accepts; with the open choice it only accepts.
 */
#include "Startup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Globals.h"
#include "MainWindowLink.h"
#include "ProductNames.h"
#include "ToolbarImages.h"

TfrmStartup* frmStartup = nullptr;

namespace {
// The manufacturers offered for a new configuration, in alphabetical order.
const QStringList kManufacturers{"Apollo", "Brennic", "Hochiki", "Maltrex", "Nittan", "Tovan"};
// Combo index i becomes panel type i + 1 in butOkClick, so this order matters.
const QStringList kPanelTypes{"1 Loop", "2 Loop", "5 Loop"};
constexpr int kNewImage = 0;   // of the toolbar's image list
constexpr int kOpenImage = 1;

// The program's own drawings of New and Open: the style's standard icons would search
// the desktop theme on the way to the first window.
QLabel* SmallPicture(QWidget* parent, const char* name, int image) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  // Drawing, unlike Image, makes the icon with no theme name, so the desktop theme is never
  // searched.
  l->setPixmap(ToolbarImages::Drawing(image).pixmap(24, 24));
  l->setFixedSize(28, 28);
  return l;
}
}  // namespace

TfrmStartup::TfrmStartup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmStartup");
  // showEvent sets the title again on the first showing.
  setWindowTitle(QString::fromLatin1(ProductCaption));
  setModal(true);

  grpChoice = new QGroupBox(this);
  grpChoice->setObjectName("grpChoice");
  rbxNew = new QRadioButton(QStringLiteral("New Configuration"), grpChoice);
  rbxNew->setObjectName("rbxNew");
  rbxNew->setChecked(true);
  lblType = new QLabel(QStringLiteral("Maximum Number Of Loops"), grpChoice);
  lblType->setObjectName("lblType");
  cbxType = new QComboBox(grpChoice);
  cbxType->setObjectName("cbxType");
  cbxType->addItems(kPanelTypes);
  lblType->setBuddy(cbxType);
  lblManufacturer = new QLabel(QStringLiteral("Device Manufacturer"), grpChoice);
  lblManufacturer->setObjectName("lblManufacturer");
  cbxManufacturer = new QComboBox(grpChoice);
  cbxManufacturer->setObjectName("cbxManufacturer");
  // Sorting here keeps the combo alphabetical even if the list is edited out of order; index 0 is
  // the first name after sorting.
  QStringList sorted = kManufacturers;
  sorted.sort();
  cbxManufacturer->addItems(sorted);
  lblManufacturer->setBuddy(cbxManufacturer);
  rbxOpen = new QRadioButton(QStringLiteral("Open an existing configuration"), grpChoice);
  rbxOpen->setObjectName("rbxOpen");
  Image1 = SmallPicture(grpChoice, "Image1", kNewImage);
  Image2 = SmallPicture(grpChoice, "Image2", kOpenImage);

  auto* grid = new QGridLayout(grpChoice);
  grid->addWidget(Image1, 0, 0);
  grid->addWidget(rbxNew, 0, 1, 1, 2);
  grid->addWidget(lblType, 1, 1);
  grid->addWidget(cbxType, 1, 2);
  grid->addWidget(lblManufacturer, 2, 1);
  grid->addWidget(cbxManufacturer, 2, 2);
  grid->addWidget(Image2, 3, 0);
  grid->addWidget(rbxOpen, 3, 1, 1, 2);
  grid->setColumnMinimumWidth(1, 160);

  butOk = new QPushButton(QStringLiteral("OK"), this);
  butOk->setObjectName("butOk");
  butOk->setDefault(true);
  butCancel = new QPushButton(QStringLiteral("Cancel"), this);
  butCancel->setObjectName("butCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butOk);
  buttons->addWidget(butCancel);

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(grpChoice);
  lay->addLayout(buttons);
  lay->setSizeConstraint(QLayout::SetFixedSize);  // sized to its contents

  connect(butOk, &QPushButton::clicked, this, &TfrmStartup::butOkClick);
  connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(rbxNew, &QRadioButton::toggled, this, &TfrmStartup::rbxNewClick);
  // Called once so that the enabled state matches the checked new choice from the start.
  rbxNewClick();
}

// A linear search of LoopProtocols::All; with a name missing from the table, butOkClick leaves
// ProtocolId and ProtocolVariant unchanged.
const TLpProtocolDetails* TfrmStartup::ProtocolOfManufacturer(const QString& name) {
  for (const TLpProtocolDetails& row : LoopProtocols::All)
    if (name == QLatin1String(row.Name)) return &row;
  return nullptr;
}

void TfrmStartup::showEvent(QShowEvent* event) {
  // The first showing is the one at start-up; every later showing comes from File > New.
  if (firstShow_) {
    setWindowTitle(QString::fromLatin1(ProductCaption));
    firstShow_ = false;
  } else {
    // File > New: only a new configuration can be chosen.
    setWindowTitle(QStringLiteral("New Project"));
    rbxNew->setChecked(true);
    // Once disabled and hidden, the open choice stays that way; no code here shows it again.
    rbxOpen->setEnabled(false);
    rbxOpen->hide();
    Image2->hide();
  }
  // Shrinks to the choices that are left.
  grpChoice->layout()->invalidate();
  // Activating the group's layout before the dialog's layout lets the fixed-size dialog take its
  // smaller size before it appears.
  grpChoice->layout()->activate();
  layout()->invalidate();
  layout()->activate();
  // Each showing starts from the first panel type and the first manufacturer.
  cbxType->setCurrentIndex(0);
  cbxManufacturer->setCurrentIndex(0);
  // setChecked(true) emits toggled only when the state changes, so this call sets the enabled
  // state on every showing.
  rbxNewClick();
  QDialog::showEvent(event);
}

void TfrmStartup::rbxNewClick() {
  const bool fresh = rbxNew->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lblType), static_cast<QWidget*>(cbxType),
                     static_cast<QWidget*>(lblManufacturer), static_cast<QWidget*>(cbxManufacturer)})
    w->setEnabled(fresh);
}

void TfrmStartup::butOkClick() {
  if (rbxNew->isChecked()) {
    const TLpProtocolDetails* row = ProtocolOfManufacturer(cbxManufacturer->currentText());
    if (row) {
      ProtocolId = row->Protocol;
      ProtocolVariant = row->Variant;
    }
    // Example: "2 Loop" is index 1, giving PanelType 2, and "5 Loop" is index 2, giving PanelType
    // 3.
    PanelType = cbxType->currentIndex() + 1;
    // Only a new configuration renames the main window; with the open choice the caption is left
    // unchanged.
    if (MainWindowLink) MainWindowLink->SetCaption(QStringLiteral("New File - ") + QString::fromLatin1(ProductCaption));
  }
  accept();
}
