#pragma once
// The splash window shown while the program creates its forms: the logo from the
// program folder inside a white frame line, and the maker's label.
#include <QImage>
#include <QWidget>

class QLabel;

class TfrmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmSplash(QWidget* parent = nullptr);

  // The logo of a program folder: "logo.bmp" first, else "logo.jpg", else none.
  // A file that cannot be read as a picture gives the empty picture too.
  static QImage LoadLogo(const QString& folder);
  // The picture shown (null when the picture area is empty).
  QImage Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QLabel* Image;
  QLabel* lblMaker;
};

extern TfrmSplash* frmSplash;
