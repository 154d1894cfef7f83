/*
 * Builds a modal about dialog that stacks a large bold centred name label, a centred version label
 * and a centred OK button that accepts the dialog; the two accessors read their texts back from
 * those labels.
 */
#include "AboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TAboutBox::TAboutBox(const QString& appName, const QString& caption, const QString& versionLine,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("LMDAboutDlg");
  setWindowTitle(caption);
  auto* lay = new QVBoxLayout(this);
  lblAppName_ = new QLabel(appName, this);
  lblAppName_->setObjectName("lblAppName");
  QFont f = lblAppName_->font();
  // The name gets 1.6 times the dialog's default point size, so a 10-point font becomes 16 points.
  f.setPointSizeF(f.pointSizeF() * 1.6);
  f.setBold(true);
  lblAppName_->setFont(f);
  lblAppName_->setAlignment(Qt::AlignCenter);
  lblVersion_ = new QLabel(versionLine, this);
  lblVersion_->setObjectName("lblVersion");
  lblVersion_->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  lay->addWidget(lblAppName_);
  lay->addWidget(lblVersion_);
  lay->addWidget(buttons);
  // Wide enough for the caption in the title bar as well as the texts.
  setMinimumWidth(qMax(320, fontMetrics().horizontalAdvance(caption) + 140));
  setModal(true);
}

// Both accessors return the labels' current texts, which are the constructor's arguments unless a
// label is changed later.
QString TAboutBox::AppName() const { return lblAppName_->text(); }
QString TAboutBox::VersionLine() const { return lblVersion_->text(); }
