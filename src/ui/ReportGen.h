#pragma once
// "Report Selection": the engineer ticks the reports to print; OK prints each ticked
// report once per copy of the printer object, every copy a complete set in a fixed order.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmReportGen;
}
class QCheckBox;

class TfrmReportGen : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmReportGen(QWidget* parent = nullptr);
  ~TfrmReportGen() override;

  // True when any enabled box is ticked.
  bool AnySelected() const;
  // Prints the ticked reports, copy by copy; a failed job throws and stops the rest.
  void PrintSelected();

  std::unique_ptr<Ui::TfrmReportGen> ui;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void butCheckAllClick();
  void butUncheckAllClick();
  void butOkClick();
  QList<QCheckBox*> Boxes() const;
};

extern TfrmReportGen* frmReportGen;
