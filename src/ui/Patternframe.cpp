#include "Patternframe.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "Constants.h"
#include "DatabaseCopies.h"
#include "Editors.h"
#include "Globals.h"
#include "Messages.h"
#include "TableModel.h"
#include "TimeDelays.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"
#include "ui_Patternframe.h"

namespace {

constexpr uint8_t kModeOn = 0;
constexpr uint8_t kModeOff = 1;

QStringList ModeNames() {
  QStringList names;
  for (const char* n : ZonalModeNames) names << QString::fromLatin1(n);
  return names;
}

TRingingPattern* Pattern(int n) { return CurrentPanel->RingingPatterns.Item(n); }

}  // namespace

uint8_t CurrentZonalSettingMode() {
  TField& mode = ZonalSettingsTable().FieldByName(ZonalSettingsFields::Mode);
  return mode.IsNull() ? 0 : ZonalModeFromText(mode.AsString());
}

AnsiString ZonalSettingModeName(int setting) {
  const uint8_t mode = Pattern(CurrentPattern)->Setting(setting)->Mode;
  return mode < ZonalModeNames.size() ? AnsiString(ZonalModeNames[mode]) : AnsiString();
}

TfrmPatEdit::TfrmPatEdit(QWidget* parent) : TGridFrame(parent), ui_(std::make_unique<Ui::TfrmPatEdit>()) {
  ui_->setupUi(this);
  AdoptGrid(ui_->grdZonalSettings, ui_->lblHeading);
  grdZonalSettings = ui_->grdZonalSettings;
  lbxPatterns = ui_->lbxPatterns;
  gbxDetails = ui_->gbxDetails;
  butApply = ui_->butApply;
  butOptimise = ui_->butOptimise;
  butRemove = ui_->butRemove;
  butAllOn = ui_->butAllOn;
  butAllOff = ui_->butAllOff;

  wwseZone = new TCellControlDelegate(
      [](const QModelIndex&) { return TCellControl::SpinOf(1, CurrentPanel ? CurrentPanel->Zones.Count() : 200); },
      this);
  wwseZone->setObjectName("wwseZone");
  wwcbMode = new TCellControlDelegate([](const QModelIndex&) { return TCellControl::ComboOf(ModeNames()); }, this);
  wwcbMode->setObjectName("wwcbMode");
  wwcbMode->SetCommit([this](const QModelIndex& i, const QVariant& v) { ModeChosen(i.row(), v.toString()); });
  // No width limit of its own: a delay typed past the range is refused whole, never cut.
  wwseHoldOff = new TCellControlDelegate(
      [](const QModelIndex&) { return TCellControl::SpinOf(0, MaxTimeDelay, 10); }, this);
  wwseHoldOff->setObjectName("wwseHoldOff");
  wwseHoldOff->SetCommit([this](const QModelIndex& i, const QVariant& v) { TimeDelayEdited(i.row(), v.toInt()); });
  for (TCellControlDelegate* d : {wwseZone, wwcbMode, wwseHoldOff}) d->SetEnterMovesOn(true);

  connect(lbxPatterns, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) lbPatternsListClick(row);
  });
  // A click on the line already chosen loads its pattern again (the grid's unapplied
  // rows are stored first, as on any other line).
  lbxPatterns->viewport()->installEventFilter(this);
  connect(lbxPatterns, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = lbxPatterns->row(item);
    if (row >= 0 && row == rowBeforePress_) lbPatternsListClick(row);
  });
  connect(butApply, &QPushButton::clicked, this, &TfrmPatEdit::butApplyClick);
  connect(butOptimise, &QPushButton::clicked, this, &TfrmPatEdit::butOptimiseClick);
  connect(butRemove, &QPushButton::clicked, this, &TfrmPatEdit::butRemoveClick);
  connect(butAllOn, &QPushButton::clicked, this, &TfrmPatEdit::butAllOnClick);
  connect(butAllOff, &QPushButton::clicked, this, &TfrmPatEdit::butAllOffClick);
}

TfrmPatEdit::~TfrmPatEdit() = default;

bool TfrmPatEdit::eventFilter(QObject* watched, QEvent* event) {
  // The line chosen before a click, so that a click on that same line is told apart.
  if (watched == lbxPatterns->viewport() && event->type() == QEvent::MouseButtonPress)
    rowBeforePress_ = lbxPatterns->currentRow();
  return TGridFrame::eventFilter(watched, event);
}

void TfrmPatEdit::FillPatternList() {
  SortUsedPatterns();
  {
    const QSignalBlocker block(lbxPatterns);
    lbxPatterns->clear();
    for (uint16_t n : UsedPatterns) lbxPatterns->addItem(QString::number(n));
    lbxPatterns->setCurrentRow(0);
  }
  auto* source = qobject_cast<TTableModel*>(grdZonalSettings->model());
  if (source) {
    source->SetColumns({GridColumn(ZonalSettingsFields::StartZone), GridColumn(ZonalSettingsFields::EndZone), GridColumn(ZonalSettingsFields::Mode),
                        GridColumn(ZonalSettingsFields::TimeDelay)});
    for (const QString& f : {ZonalSettingsFields::StartZone, ZonalSettingsFields::EndZone})
      grdZonalSettings->setItemDelegateForColumn(source->ColumnOfField(f), wwseZone);
    grdZonalSettings->setItemDelegateForColumn(source->ColumnOfField(ZonalSettingsFields::Mode), wwcbMode);
    grdZonalSettings->setItemDelegateForColumn(source->ColumnOfField(ZonalSettingsFields::TimeDelay), wwseHoldOff);
  }
  SelectPattern(0);
  FitColumnsToCaptions(grdZonalSettings, {{"Mode", 18}});
  show();
}

void TfrmPatEdit::SelectPattern(int index) {
  QListWidgetItem* item = lbxPatterns->item(index);
  const QString text = item ? item->text() : QString();
  gbxDetails->setTitle("Details (Pattern " + text + ")");
  CurrentPattern = text.toInt();
  LoadZonalSettings();
}

void TfrmPatEdit::LoadZonalSettings() {
  TTable& table = ZonalSettingsTable();
  TTableWalk walk(table, TTableWalk::Fill);
  if (CurrentPattern == 0) return;
  // The values go into the table as the pattern holds them: loading never rounds.
  const TRingingPattern* pattern = Pattern(CurrentPattern);
  for (int n = 1; n <= pattern->Count(); ++n) {
    const TZonalSetting* s = pattern->Setting(n);
    table.Append();
    table.FieldByName(ZonalSettingsFields::StartZone).SetAsInteger(s->StartZone);
    table.FieldByName(ZonalSettingsFields::EndZone).SetAsInteger(s->EndZone);
    table.FieldByName(ZonalSettingsFields::Mode).SetAsString(ZonalSettingModeName(n));
    SetNumberInRange(table, ZonalSettingsFields::TimeDelay, s->Delay);
    table.Post();
  }
}

void TfrmPatEdit::lbPatternsListClick(int index) {
  // The settings of the pattern being left go to the model first (a cell still being
  // typed in included).
  StoreGridPage(EditorNumbers::ZonalSettings);
  SelectPattern(index);
}

int TfrmPatEdit::CurrentRow() const {
  const int row = grdZonalSettings->currentIndex().row();
  return row >= 0 ? row : 0;
}

QModelIndex TfrmPatEdit::CellOf(int row, const QString& field) const {
  auto* source = qobject_cast<TTableModel*>(grdZonalSettings->model());
  return source ? source->index(row, source->ColumnOfField(field)) : QModelIndex();
}

int TfrmPatEdit::SettingIndexOfRow(int pattern, int row) const {
  TTable& table = ZonalSettingsTable();
  if (pattern == 0 || row < 0 || row >= table.RecordCount()) return 0;
  const int start = table.ValueAt(row, table.FieldByName(ZonalSettingsFields::StartZone).Index()).toInt();
  const TRingingPattern* p = Pattern(pattern);
  for (int n = 1; n <= p->Count(); ++n)
    if (p->Setting(n)->StartZone == start) return n;
  return 0;
}

void TfrmPatEdit::TimeDelayEdited(int row, int seconds) {
  const int rounded = RoundTimeDelay(seconds);
  const QModelIndex cell = CellOf(row, ZonalSettingsFields::TimeDelay);
  if (!grdZonalSettings->model()->setData(cell, rounded)) return;
  if (const int n = SettingIndexOfRow(CurrentPattern, row))
    Pattern(CurrentPattern)->Setting(n)->SetDelay(static_cast<uint16_t>(rounded));
  WarnIfAboveEN54(this, rounded);
}

void TfrmPatEdit::ModeChosen(int row, const QString& mode) {
  const QModelIndex cell = CellOf(row, ZonalSettingsFields::Mode);
  if (!grdZonalSettings->model()->setData(cell, mode)) return;
  if (const int n = SettingIndexOfRow(CurrentPattern, row))
    Pattern(CurrentPattern)->Setting(n)->SetMode(ZonalModeFromText(mode.toLatin1()));
  // The focus stays in the grid: Tab or Enter, which commit the mode, move on to the
  // next cell, where the engineer goes on typing.
}

void TfrmPatEdit::ApplySetting(bool optimise) {
  if (CurrentPattern == 0) return;
  TTable& table = ZonalSettingsTable();
  if (table.IsEmpty()) return;
  const int row = CurrentRow();
  // The grid is reloaded from the pattern below: a cell still being typed in is written
  // into its row, and the other rows' edits reach the model first, as on a click on
  // another pattern; this row is written by the apply itself.
  CommitShownCellEdit(EditorNumbers::ZonalSettings);
  StoreZonalSettingsTable(row);
  auto value = [&](const QString& f) { return table.ValueAt(row, table.FieldByName(f).Index()); };
  const int start = std::max(1, value(ZonalSettingsFields::StartZone).toInt());
  const int end = std::max(1, value(ZonalSettingsFields::EndZone).toInt());
  const QVariant mode = value(ZonalSettingsFields::Mode);
  const uint8_t modeNo = mode.isNull() ? 0 : ZonalModeFromText(mode.toByteArray());
  TRingingPattern* pattern = Pattern(CurrentPattern);
  pattern->SetRange(static_cast<uint16_t>(start), static_cast<uint16_t>(end), modeNo,
                    static_cast<uint16_t>(value(ZonalSettingsFields::TimeDelay).toInt()));
  if (optimise) pattern->MergeAdjacent();
  LoadZonalSettings();
  lbxPatterns->setFocus();
}

void TfrmPatEdit::SetWholePattern(uint8_t mode) {
  if (CurrentPattern == 0) return;
  Pattern(CurrentPattern)->SetRange(1, static_cast<uint16_t>(CurrentPanel->Zones.Count()), mode, 0);
  LoadZonalSettings();
}

void TfrmPatEdit::butAllOnClick() { SetWholePattern(kModeOn); }
void TfrmPatEdit::butAllOffClick() { SetWholePattern(kModeOff); }

void TfrmPatEdit::butRemoveClick() {
  if (CurrentPattern == 0) return;
  if (CurrentPattern <= CurrentPanel->OnboardOutputs.Count()) {
    MessageDlg("Sorry, this ringing pattern can't be removed!", MsgType::Warning, mbOK);
    lbxPatterns->setFocus();
    return;
  }
  if (MessageDlg("Are you sure you want to delete the selected pattern?", MsgType::Confirmation, mbYesNo) != mrYes) {
    lbxPatterns->setFocus();
    return;
  }
  const int removed = CurrentPattern;
  Pattern(removed)->Clear();
  const QList<QListWidgetItem*> lines = lbxPatterns->findItems(QString::number(removed), Qt::MatchExactly);
  if (!lines.isEmpty()) {
    {
      const QSignalBlocker block(lbxPatterns);
      delete lines.first();
      lbxPatterns->setCurrentRow(0);
    }
    UsedPatterns.removeOne(static_cast<uint16_t>(removed));
    StoreZonalSettingsTable();
    // The outputs table is filled afresh from the model, so that every output that used
    // the removed pattern is found, also when the outputs editor was not shown lately.
    FillOutputsTable();
    ResetOutputsOfRemovedPatterns();
    SelectPattern(0);
  }
  lbxPatterns->setFocus();
}
