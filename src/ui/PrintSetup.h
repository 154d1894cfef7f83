#pragma once
// The printer set-up dialog: chooses the printer and the number of copies of the
// program's printer object, which every report then uses. It keeps no state of its
// own: OK writes both into the printer object, Cancel changes nothing.
#include <QDialog>
#include <memory>

#include "LimitedSpinBox.h"

namespace Ui {
class TfrmPrintSetup;
}
class QComboBox;
class QPushButton;

class TfrmPrintSetup : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPrintSetup(QWidget* parent = nullptr);
  ~TfrmPrintSetup() override;

  QComboBox* cbxPrinters;
  TLimitedSpinBox* spnCopies;
  QPushButton* butOk;
  QPushButton* butCancel;

  void FormCreate();
  void FormShow();
  void spnCopiesChange();
  void spnCopiesExit();
  void butOkClick();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::unique_ptr<Ui::TfrmPrintSetup> ui_;
};

extern TfrmPrintSetup* frmPrintSetup;
