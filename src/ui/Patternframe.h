#pragma once
// The ringing-pattern editor: the patterns in use and, in "Zonal Settings", the zonal
// settings of the one shown (CurrentPattern). Apply, Optimise, All Zones ON/OFF,
// Remove, a mode chosen in the grid and a time delay the engineer sets write the model
// at once; other cell edits reach it when another pattern is shown or on the commit.
#include <memory>

#include "AnsiString.h"
#include "CellControlDelegate.h"
#include "GridFrame.h"

class QGroupBox;
class QListWidget;
class QPushButton;
namespace Ui {
class TfrmPatEdit;
}

class TfrmPatEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmPatEdit(QWidget* parent = nullptr);
  ~TfrmPatEdit() override;
  // Lists UsedPatterns in ascending order, binds the controls, shows the lowest
  // pattern and the frame.
  void FillPatternList();
  // Shows the pattern of that list line (0-based).
  void SelectPattern(int index);
  // Fills "Zonal Settings" from pattern CurrentPattern.
  void LoadZonalSettings();
  // Writes the current row over the pattern (start or end zone 0 taken as 1); with
  // optimise, neighbours of equal mode and delay are merged after.
  void ApplySetting(bool optimise);
  // The setting (1-based) of the pattern whose start zone is the grid row's, 0 if none.
  int SettingIndexOfRow(int pattern, int row) const;

  // The engineer's edits of a row's cells, as the in-cell controls commit them.
  void TimeDelayEdited(int row, int seconds);
  void ModeChosen(int row, const QString& mode);

  QListWidget* lbxPatterns;
  QGroupBox* gbxDetails;
  QTableView* grdZonalSettings;
  QPushButton* butApply;
  QPushButton* butOptimise;
  QPushButton* butRemove;
  QPushButton* butAllOn;
  QPushButton* butAllOff;
  TCellControlDelegate* wwseZone;
  TCellControlDelegate* wwcbMode;
  TCellControlDelegate* wwseHoldOff;

 private slots:
  void lbPatternsListClick(int index);
  void butApplyClick() { ApplySetting(false); }
  void butOptimiseClick() { ApplySetting(true); }
  void butAllOnClick();
  void butAllOffClick();
  void butRemoveClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int rowBeforePress_ = -1;
  void SetWholePattern(uint8_t mode);
  int CurrentRow() const;
  QModelIndex CellOf(int row, const QString& field) const;

  std::unique_ptr<Ui::TfrmPatEdit> ui_;
};

// The mode (0 to 7) named by the current row of "Zonal Settings"; 0 for none.
uint8_t CurrentZonalSettingMode();
// The name of setting n's mode in the current pattern.
AnsiString ZonalSettingModeName(int setting);
