/*
 * Edits the panel's event-logic sequences in a grid over a working table, one in-cell control per
 * kind of column. SetupGrid runs after the table is filled. It hides the sequences beyond the
 * panel's stored count, then sets up columns, delegates and per-row colours, and sizes the frame.
 * Leaving the editor turns that filter off again. Test stores the shown page first and then checks
 * the model. Clear empties the model and refills the table from it.
 */
#include "Evlogicframe.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "DatabaseCopies.h"
#include "Globals.h"
#include "LogicCheck.h"
#include "Messages.h"
#include "TableModel.h"
#include "TimeDelays.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"
#include "ui_Evlogicframe.h"

namespace {

// Upper bound of the cause and new-event spins, so each of those cells takes 0 to 800.
constexpr int kMaxEvent = 800;
const QColor kUnusedText(0x80, 0x80, 0x80);
const QColor kCurrentRowBackground(0x00, 0x00, 0x80);

// How many logic sequences the current panel's software version stores. The row filter and the
// logic test both use it, so they always agree.
int KeptSequences() { return StoredLogicSequenceCount(CurrentPanel->Settings.SoftwareVersion.Number); }

}  // namespace

TfrmEvLogEdit::TfrmEvLogEdit(QWidget* parent) : TGridFrame(parent), ui_(std::make_unique<Ui::TfrmEvLogEdit>()) {
  ui_->setupUi(this);
  AdoptGrid(ui_->grdEvLogic, ui_->lblHeading);
  grdEvLogic = ui_->grdEvLogic;
  btnTest = ui_->btnTest;
  btnClear = ui_->btnClear;
  wwcbLogic = new TCellControlDelegate(
      [](const QModelIndex&) { return TCellControl::ComboOf(QStringList{"NONE", "AND", "OR"}); }, this);
  wwcbLogic->setObjectName("wwcbLogic");
  wwseCause = new TCellControlDelegate([](const QModelIndex&) { return TCellControl::SpinOf(0, kMaxEvent); }, this);
  wwseCause->setObjectName("wwseCause");
  // No width limit of its own: a delay typed past the range is refused whole, never cut.
  wwseDelay =
      new TCellControlDelegate([](const QModelIndex&) { return TCellControl::SpinOf(0, MaxTimeDelay); }, this);
  wwseDelay->setObjectName("wwseDelay");
  // The delay spin commits through DelayEdited, so the EN54 warning is raised only for a value the
  // table accepted.
  wwseDelay->SetCommit([this](const QModelIndex& i, const QVariant& v) { DelayEdited(i.row(), v.toInt()); });
  connect(btnTest, &QPushButton::clicked, this, &TfrmEvLogEdit::btnTestClick);
  connect(btnClear, &QPushButton::clicked, this, &TfrmEvLogEdit::btnClearClick);
}

TfrmEvLogEdit::~TfrmEvLogEdit() = default;

void TfrmEvLogEdit::SetupGrid() {
  auto* source = qobject_cast<TTableModel*>(grdEvLogic->model());
  if (!source) return;
  // Only the sequences the panel keeps are offered: an edit of any other would be lost.
  TTable& table = *source->Table();
  const int kept = KeptSequences();
  // A row stays visible when its Sequence is at most kept. The filter is switched on only when the
  // panel holds more sequences than that. With kept 20 and 30 sequences, rows 1 to 20 are shown;
  // with kept 40 and 30 sequences, the table is left unfiltered.
  table.SetOnFilterRecord([kept](TTable& t) { return t.FieldByName("Sequence").AsInteger() <= kept; });
  table.SetFiltered(kept < CurrentPanel->EventLogic.Count());

  QList<TTableColumn> columns{GridColumn("Sequence", "Seq", true), GridColumn("Logic")};
  for (int i = 1; i <= 10; ++i)
    columns << GridColumn(QString("Cause %1").arg(i), QString("E %1").arg(i, 2, 10, QChar('0')));
  columns << GridColumn("Time Delay", "Delay") << GridColumn("Effect Event", "New Event");
  source->SetColumns(columns);
  source->SetRoleHook([this](int row, int column, int role) { return CellRole(row, column, role); });
  grdEvLogic->setItemDelegateForColumn(source->ColumnOfField("Logic"), wwcbLogic);
  for (int i = 1; i <= 10; ++i)
    grdEvLogic->setItemDelegateForColumn(source->ColumnOfField(QString("Cause %1").arg(i)), wwseCause);
  // The new event shares the cause spin, so it has the same 0 to 800 range.
  grdEvLogic->setItemDelegateForColumn(source->ColumnOfField("Effect Event"), wwseCause);
  grdEvLogic->setItemDelegateForColumn(source->ColumnOfField("Time Delay"), wwseDelay);
  // The current row is drawn apart: the whole of the row left and entered is redrawn.
  disconnect(rowEnter_);
  rowEnter_ = connect(grdEvLogic->selectionModel(), &QItemSelectionModel::currentRowChanged, grdEvLogic->viewport(),
                      qOverload<>(&QWidget::update));
  FitColumnsToCaptions(grdEvLogic, {{"Seq", 3}, {"Logic", 8}, {"Delay", 6}, {"New Event", 5}});
  // Minimum width is both frame edges, the row header, the vertical scroll bar and every column
  // after fitting, so all columns are visible side by side.
  int width = 2 * grdEvLogic->frameWidth() + grdEvLogic->verticalHeader()->sizeHint().width() +
              grdEvLogic->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < source->columnCount(); ++c) width += grdEvLogic->columnWidth(c);
  grdEvLogic->setMinimumWidth(width);
  show();
}

void TfrmEvLogEdit::setVisible(bool visible) {
  if (!visible)
    if (auto* source = qobject_cast<TTableModel*>(grdEvLogic->model()); source && source->Table())
      source->Table()->SetFiltered(false);
  TGridFrame::setVisible(visible);
}

void TfrmEvLogEdit::DelayEdited(int row, int seconds) {
  auto* source = qobject_cast<TTableModel*>(grdEvLogic->model());
  // Nothing happens when the model refuses the value. The warning only follows a stored delay.
  if (!source || !source->setData(source->index(row, source->ColumnOfField("Time Delay")), seconds)) return;
  WarnIfAboveEN54(this, seconds);
}

QVariant TfrmEvLogEdit::CellRole(int row, int, int role) const {
  // Any other role returns an empty variant, which leaves the model's own data for that role.
  if (role != Qt::ForegroundRole && role != Qt::FontRole && role != Qt::BackgroundRole) return {};
  auto* source = qobject_cast<TTableModel*>(grdEvLogic->model());
  TTable* table = source ? source->Table() : nullptr;
  if (!table) return {};
  const bool current = grdEvLogic->currentIndex().row() == row;
  // Every cell gets a background: navy on the current row, white elsewhere.
  if (role == Qt::BackgroundRole) return current ? QVariant(kCurrentRowBackground) : QVariant(QColor(Qt::white));
  if (current && role == Qt::ForegroundRole) return QColor(Qt::white);
  // A row whose Logic text maps to kind 0 counts as unused. Its text is drawn grey in the normal
  // font, while used rows are bold.
  const bool unused = LogicKindFromText(table->ValueAt(row, table->FieldByName("Logic").Index()).toByteArray()) == 0;
  if (role == Qt::ForegroundRole) return unused ? QVariant(kUnusedText) : QVariant();
  QFont bold = font();
  bold.setBold(true);
  return unused ? QVariant() : QVariant(bold);
}

void TfrmEvLogEdit::btnTestClick() {
  // The grid as shown, a cell still being typed in included, is what is tested.
  StoreGridPage(EditorNumbers::EventLogic);
  // One warning dialog is shown per sequence found. Only when none is found does the all-OK
  // message appear.
  const QList<TLogicDiscrepancy> found = FindSelfTriggeringCauses(CurrentPanel->EventLogic, KeptSequences());
  for (const TLogicDiscrepancy& d : found)
    MessageDlg(QString::fromLatin1(LogicDiscrepancyText(d)), MsgType::Warning, mbOK);
  if (found.isEmpty()) MessageDlg(LogicAllOkText, MsgType::Information, mbOK);
}

void TfrmEvLogEdit::btnClearClick() {
  if (MessageDlg("Are you sure you want to delete all logic sequences?", MsgType::Confirmation, mbYesNo) != mrYes)
    return;
  CurrentPanel->EventLogic.ClearAll();
  // The table is refilled from the cleared model, so the grid shows the emptied sequences.
  FillEventLogicTable();
}
