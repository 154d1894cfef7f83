#include "Splashscreen.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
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
  lblMaker->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
  lblMaker->setAttribute(Qt::WA_TranslucentBackground);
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
