#pragma once
// The start-up dialog: a new configuration (panel type and device manufacturer) or an
// existing file. At start-up it offers both; later File > New shows only the new choice.
#include <QDialog>

#include "Constants.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TfrmStartup : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStartup(QWidget* parent = nullptr);

  // The protocol row of a manufacturer name: the first row of the loop-protocol
  // table whose name equals it exactly; null when none does.
  static const TLpProtocolDetails* ProtocolOfManufacturer(const QString& name);

  QRadioButton* rbxNew;
  QRadioButton* rbxOpen;
  QLabel* lblType;
  QComboBox* cbxType;
  QLabel* lblManufacturer;
  QComboBox* cbxManufacturer;
  QLabel* Image1;
  QLabel* Image2;
  QGroupBox* grpChoice;
  QPushButton* butOk;
  QPushButton* butCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void butOkClick();
  void rbxNewClick();

 private:
  bool firstShow_ = true;
};

extern TfrmStartup* frmStartup;
