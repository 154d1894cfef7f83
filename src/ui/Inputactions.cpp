/*
 * A modal dialog that edits one action per input of the device at the loop editor's current row.
 * On show, it fills the "Input Actions" working table. Row 1 comes from that row's Input Action
 * text and the other rows from the configured input points. The grid is then sized to show every
 * row. Closing through done, on OK or otherwise, writes row 1 back to the loop editor's row and
 * each row's action into the device's input points.
 */
#include "Inputactions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "Globals.h"
#include "GridColumns.h"
#include "InputActions.h"
#include "Messages.h"
#include "TableModel.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"
#include "ui_Inputactions.h"

// The destructor clears this pointer only when it points to the dialog being destroyed.
TfrmInputAction* frmInputAction = nullptr;

namespace {

// wwcbActionList: every action, whatever the device.
class TActionListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* combo = new QComboBox(parent);
    combo->setObjectName("wwcbActionList");
    // The combo lists every entry of InputActionTexts in order, whatever the device.
    for (const char* t : InputActionTexts) combo->addItem(QString::fromLatin1(t));
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    // A stored text that is not in the list gives findText -1, which is raised to 0, so the first
    // action is shown.
    combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::EditRole).toString())));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }
};

struct TDevicePlace {
  int LoopNo = 0;
  int Address = 0;
};

TDevicePlace LoopEditorRow() {
  // Reads the current record of the loop devices table, so it depends on that table's position
  // when called.
  TTable& t = LoopDevicesTable();
  return {t.FieldByName("Loop No").AsInteger(), t.FieldByName("Address").AsInteger()};
}

TAddressSlot& SlotOf(const TDevicePlace& place) {
  // Loop number 0 selects the peripheral loop. Any other number is looked up in the panel's loops.
  TLoop& loop = place.LoopNo != 0 ? *CurrentPanel->Loops.Item(place.LoopNo) : CurrentPanel->PeripheralLoop;
  return *loop.Item(place.Address);
}

}  // namespace

TfrmInputAction::TfrmInputAction(QWidget* parent) : QDialog(parent), ui_(new Ui::TfrmInputActionUi) {
  ui_->setupUi(this);
  // A title bar with no window buttons, kept above other windows.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  lblTitle2 = ui_->lblTitle2;
  grdActions = ui_->grdActions;
  butOK = ui_->butOK;
  tdsActions_ = new TTableModel(this);
  tdsActions_->setObjectName("tdsActions");
  tdsActions_->SetErrorHandler([](const QString& text) { MessageDlg(text, MsgType::Error, mbOK); });
  // Column 1 is ActionText, the only editable column.
  grdActions->setItemDelegateForColumn(1, new TActionListDelegate(grdActions));
  grdActions->verticalHeader()->hide();
  connect(butOK, &QPushButton::clicked, this, &QDialog::accept);  // butOKClick
}

TfrmInputAction::~TfrmInputAction() {
  if (frmInputAction == this) frmInputAction = nullptr;
  delete ui_;
}

void TfrmInputAction::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfrmInputAction::done(int result) {
  // FormClose runs before the base class closes the dialog, whatever the result code.
  FormClose();
  QDialog::done(result);
}

void TfrmInputAction::FormShow() {
  TTable& devices = LoopDevicesTable();
  const TDevicePlace place = LoopEditorRow();
  const TAddressSlot& slot = SlotOf(place);
  lblTitle2->setText(place.LoopNo != 0 ? QStringLiteral("Loop %1 Address %2").arg(place.LoopNo).arg(place.Address)
                                       : QStringLiteral("Peripheral Address %1").arg(place.Address));
  TTable& actions = InputActionsTable();
  // View and source are detached while the table is refilled, and reattached once it is complete.
  grdActions->setModel(nullptr);
  tdsActions_->SetTable(nullptr);
  {
    TTableWalk walk(actions, TTableWalk::Fill);
    // Input 1 shows the grid's text, an edit not yet stored included.
    actions.Append();
    actions.FieldByName("InputNo").SetAsInteger(1);
    actions.FieldByName("ActionText").SetAsString(devices.FieldByName("Input Action").AsString());
    actions.Post();
    // Rows 2 onward come from the configuration. A device with one input point gives a single row.
    for (int i = 2; i <= slot.InputPoints.Count(); ++i) {
      actions.Append();
      actions.FieldByName("InputNo").SetAsInteger(i);
      actions.FieldByName("ActionText").SetAsString(InputActionText(slot.InputPoints.Item(i)->Action));
      actions.Post();
    }
  }
  tdsActions_->SetTable(&actions);
  tdsActions_->SetColumns({TTableColumn{"InputNo", "InputNo", {}, true}, TTableColumn{"ActionText", "ActionText", {}, false}});
  grdActions->setModel(tdsActions_);
  // The grid has no scroll bar: it grows to show every input of the device, and the
  // dialog with it.
  SetColumnChars(grdActions, {7, 20});
  grdActions->resizeRowsToContents();
  // Height is the header plus each row's fitted height plus both frame edges. Width is computed
  // the same way from the columns.
  int height = grdActions->horizontalHeader()->sizeHint().height() + 2 * grdActions->frameWidth();
  for (int r = 0; r < tdsActions_->rowCount(); ++r) height += grdActions->rowHeight(r);
  int width = 2 * grdActions->frameWidth();
  for (int c = 0; c < tdsActions_->columnCount(); ++c) width += grdActions->columnWidth(c);
  grdActions->setFixedSize(width, height);
  adjustSize();
}

void TfrmInputAction::FormClose() {
  // An action still open in its cell counts: leaving the cell commits it.
  grdActions->setCurrentIndex(QModelIndex());
  TTable& devices = LoopDevicesTable();
  const TDevicePlace place = LoopEditorRow();
  TAddressSlot& slot = SlotOf(place);
  TTable& actions = InputActionsTable();
  // With no rows nothing is written, not even the loop editor's row.
  if (actions.IsEmpty()) return;
  actions.First();
  // Edit is called only when the device row is not already being edited.
  if (devices.State() != TDataSetState::Edit) devices.Edit();
  devices.FieldByName("Input Action").SetAsString(actions.FieldByName("ActionText").AsString());
  devices.Post();
  // c numbers the rows from 1. Rows beyond the device's input-point count are ignored, and row 1
  // goes to input point 1 as well as to the loop editor's row.
  int c = 1;
  for (actions.First(); !actions.Eof(); actions.Next(), ++c)
    if (c <= slot.InputPoints.Count())
      slot.InputPoints.Item(c)->Action = InputActionCode(actions.FieldByName("ActionText").AsString());
}
