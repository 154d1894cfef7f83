#include "Patternframe.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "Constants.h"
#include "DatabaseCopies.h"
#include "Globals.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

TfrmPatEdit::TfrmPatEdit(QWidget* parent)
    : TGridFrame("frmPatEdit1", "grdZonalSettings", QStringLiteral("Ringing Patterns Editor"), parent) {
  grdZonalSettings = Grid();
  lbxPatterns = new QListWidget(this);
  lbxPatterns->setObjectName("lbxPatterns");
  lbxPatterns->setMaximumHeight(120);
  Layout()->insertWidget(1, lbxPatterns);
  connect(lbxPatterns, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) lbPatternsListClick(row);
  });
}

void TfrmPatEdit::FillPatternList() {
  SortUsedPatterns();
  const QSignalBlocker block(lbxPatterns);
  lbxPatterns->clear();
  for (uint16_t n : UsedPatterns) lbxPatterns->addItem(QString::number(n));
  SelectPattern(0);
  show();
}

void TfrmPatEdit::SelectPattern(int index) {
  QListWidgetItem* item = lbxPatterns->item(index);
  CurrentPattern = item ? item->text().toInt() : 0;
  LoadZonalSettings();
}

void TfrmPatEdit::LoadZonalSettings() {
  TTable& table = ZonalSettingsTable();
  TTableWalk walk(table, TTableWalk::Fill);
  if (CurrentPattern == 0) return;
  const TRingingPattern* pattern = CurrentPanel->RingingPatterns.Item(CurrentPattern);
  for (int i = 0; i < pattern->Count(); ++i) {
    const TZonalSetting* s = pattern->Get(i);
    table.Append();
    table.FieldByName(ZonalSettingsFields::StartZone).SetAsInteger(s->StartZone);
    table.FieldByName(ZonalSettingsFields::EndZone).SetAsInteger(s->EndZone);
    table.FieldByName(ZonalSettingsFields::Mode)
        .SetAsString(s->Mode < ZonalModeNames.size() ? ZonalModeNames[s->Mode] : "");
    SetNumberInRange(table, ZonalSettingsFields::TimeDelay, s->Delay);
    table.Post();
  }
}

void TfrmPatEdit::lbPatternsListClick(int index) {
  // The settings of the pattern being left go to the model first.
  StoreZonalSettingsTable();
  SelectPattern(index);
}
