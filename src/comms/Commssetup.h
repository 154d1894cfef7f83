#pragma once
// The "Setup" dialog: serial port, panel network address, modem initialisation string
// and whether remote evacuation is allowed. LoadComPort and SaveComPort keep the port
// number in the per-user registry and need no instance of the dialog.
#include <QDialog>

#include "AnsiString.h"
#include "LimitedSpinBox.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmCommsSetup : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCommsSetup(QWidget* parent = nullptr);

  // "Setup"/"Com Port" (the COM number minus one) into Comms->Port; COM1 without it.
  static void LoadComPort();
  static void SaveComPort();
  // The COM numbers whose device can be opened now (missing and busy ones are not).
  static QList<int> AvailablePorts();

  QComboBox* cbxComPort;
  TLimitedSpinBox* spnNetAddr;
  QLineEdit* edtAT;
  QPushButton* butDefault;
  QCheckBox* cbxRemoteEvac;
  QPushButton* butOK;
  QPushButton* butCancel;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  void butOKClick();

  // What the dialog found when it was shown; Cancel puts all of it back.
  struct Saved {
    int comNumber = 1;
    quint8 netAddress = 1;
    int modelNetAddress = -1;  // -1: no configuration loaded
    AnsiString modemConfig;
    bool remoteEvacuation = false;
  } saved_;
};
