#pragma once
// The per-input actions of an unexpanded multi-input device: one row per input of the
// device at the loop editor's current row, each with its action chosen from all 13.
// Closing the dialog writes every action into the configuration at once and the first
// one also into the loop editor's row.
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TTableModel;
namespace Ui {
class TfrmInputActionUi;
}

class TfrmInputAction : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmInputAction(QWidget* parent = nullptr);
  ~TfrmInputAction() override;

  // Fills "Input Actions" from the loop editor's current row and the configuration.
  void FormShow();
  // Writes the rows back: the first into the loop editor's row, every one into the model.
  void FormClose();

  QLabel* lblTitle2;
  QTableView* grdActions;
  QPushButton* butOK;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  Ui::TfrmInputActionUi* ui_;
  TTableModel* tdsActions_;
};

// Created with the editors, freed with the main window.
extern TfrmInputAction* frmInputAction;
