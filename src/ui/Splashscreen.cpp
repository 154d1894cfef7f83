#include "Splashscreen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "JpegPicture.h"
#include "ProgramFolder.h"

TfrmSplash* frmSplash = nullptr;

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  setFixedSize(422, 402);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);

  picture_ = LoadLogo(ProgramFolder::Path());
  Image = new QLabel(this);
  Image->setObjectName("Image");
  Image->setGeometry(1, 1, 420, 400);
  Image->setScaledContents(true);
  if (!picture_.isNull()) Image->setPixmap(QPixmap::fromImage(picture_));

  lblMaker = new QLabel(QStringLiteral("by Brennic"), this);
  lblMaker->setObjectName("lblMaker");
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(16);
  f.setBold(true);
  lblMaker->setFont(f);
  // Red text over the picture: a label paints no background of its own. (A style sheet
  // would do the same at the price of the style-sheet engine on the way to the first
  // window.)
  QPalette red = lblMaker->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lblMaker->setPalette(red);
  lblMaker->setAutoFillBackground(false);
  lblMaker->adjustSize();
  lblMaker->move(303, 368);
}

QImage TfrmSplash::LoadLogo(const QString& folder) {
  const QDir dir(folder);
  const QString bmp = dir.filePath(QStringLiteral("logo.bmp"));
  if (QFileInfo::exists(bmp)) return QImage(bmp, "BMP");
  const QString jpg = dir.filePath(QStringLiteral("logo.jpg"));
  if (QFileInfo::exists(jpg)) return LoadJpegPicture(jpg);
  return QImage();
}

void TfrmSplash::paintEvent(QPaintEvent*) {
  // The frame line: a white outline over the whole window, not filled.
  QPainter p(this);
  p.setPen(Qt::white);
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
