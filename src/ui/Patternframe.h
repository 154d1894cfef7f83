#pragma once
// The ringing-pattern editor: the patterns in use and, in "Zonal Settings", the zonal
// settings of the one shown (CurrentPattern). For now the list and the plain grid; the
// apply, optimise, all on/off and remove commands come later.
#include "GridFrame.h"

class QListWidget;

class TfrmPatEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmPatEdit(QWidget* parent = nullptr);
  // Lists UsedPatterns in ascending order, shows the lowest one and the frame.
  void FillPatternList();
  // Shows the pattern of that list line (0-based).
  void SelectPattern(int index);
  // Fills "Zonal Settings" from pattern CurrentPattern.
  void LoadZonalSettings();

  QListWidget* lbxPatterns;
  QTableView* grdZonalSettings;

 private slots:
  void lbPatternsListClick(int index);
};
