#pragma once
// A small modal about box: the product's name, a caption and a version line,
// centred over the window that asks for it.
#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  TAboutBox(const QString& appName, const QString& caption, const QString& versionLine,
            QWidget* parent = nullptr);
  QString AppName() const;
  QString VersionLine() const;

 private:
  QLabel* lblAppName_;
  QLabel* lblVersion_;
};
