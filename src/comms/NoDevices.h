#pragma once
// The red prompt before sending a configuration without a single device: "&Yes" sends
// it anyway (result mrYes), "&No" stops (result mrCancel).
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmNoDevices : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmNoDevices(QWidget* parent = nullptr);
  ~TfrmNoDevices() override;

  QLabel* lblLine1;
  QLabel* lblLine2;
  QPushButton* butYes;
  QPushButton* butNo;
};

extern TfrmNoDevices* frmNoDevices;
