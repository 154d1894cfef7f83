/*
 * Builds the loop editor's grid frame, fills the "Loop Devices" table from the slots of the loop
 * shown, and answers the grid's questions about each cell: its control, its limits, its colours
 * and its picture. The table's rows are appended in address order, so row r always stands for
 * address r + 1. Every lookup goes through ShownLoop, and SlotAt throws when no loop is shown. The
 * table's cursor and the grid's current index follow each other through FollowTableCursor and the
 * currentChanged handler, with busy_ stopping the echo between them. The remembered column and the
 * device type list (types_) are kept between calls.
 */
#include "Loopframe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "DatabaseCopies.h"
#include "DeviceRules.h"
#include "Globals.h"
#include "GridColumns.h"
#include "InputActions.h"
#include "Inputactions.h"
#include "LoopCellDelegate.h"
#include "Messages.h"
#include "TableModel.h"
#include "Utilities.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"
#include "ui_Loopframe.h"

namespace {

// The action a row shows for a device without inputs. A fresh load and a rewritten
// row differ for a device with neither inputs nor outputs ("Fault Warning" against
// "<no action>"), as the panel's engineers know it.
int ActionWithoutInputs(const TAddressSlot& slot, bool rewrite) {
  // Base type 0 is no device (CellRole draws such rows grey), so it shows action 0; a relay base
  // shows 1 only while its fault-warning flag is set.
  if (slot.BaseType == 0) return 0;
  if (slot.BaseType == BaseTypes::RLY) return slot.GetFaultWarning() ? 1 : 0;
  // Only a rewritten row with no outputs falls to 0; on a fresh load the same slot reaches the
  // line below and shows 1.
  if (rewrite && slot.OutputPoints.Count() == 0) return 0;
  return 1;
}

// Writes the device part of a slot into the table's row being edited or appended.
void SetDeviceFields(TTable& t, const TAddressSlot& slot, const AnsiString& typeText, bool rewrite) {
  // The type text is cut to the field's defined size so the string always fits the column.
  t.FieldByName("Device Type").SetAsString(typeText.left(t.FieldByName("Device Type").Def().Size));
  t.FieldByName("DBRef").SetAsInteger(static_cast<int32_t>(slot.DBRef));
  t.FieldByName("Inputs").SetAsInteger(slot.InputPoints.Count());
  t.FieldByName("Expanded").SetAsBoolean(slot.Expanded);
  int action = 0, pre = 0, fire = 0, band = 0;
  if (slot.HasInputs()) {
    // Slot items are numbered from 1, so this is the first input; a row shows only that input's
    // action, levels and band, whatever the input count.
    const TInputPoint& in = *slot.InputPoints.Item(1);
    action = in.Action;
    pre = in.PreAlarmLevel;
    fire = in.AlarmLevel;
    // An input without a sensitivity band shows 0 rather than whatever SensBand holds.
    band = in.HasSensBand ? in.SensBand : 0;
  } else {
    action = ActionWithoutInputs(slot, rewrite);
  }
  t.FieldByName("Input Action").SetAsString(InputActionText(action));
  t.FieldByName("PreAlarm Level").SetAsInteger(pre);
  t.FieldByName("Alarm Level").SetAsInteger(fire);
  t.FieldByName("Sens Band").SetAsInteger(band);
  t.FieldByName("Outputs").SetAsInteger(slot.OutputPoints.Count());
}

// Writes the engineer-facing details; the description is cut to its field size, while the group
// goes in unchecked.
void SetDetailFields(TTable& t, const TAddressSlot& slot) {
  TField& description = t.FieldByName(LoopDevicesFields::Description);
  description.SetAsString(slot.Description.left(description.Def().Size));
  // A zone or event beyond the field's range shows at its nearest end; the row's
  // copy of the fill keeps the model's own value unless the engineer edits the row.
  SetNumberInRange(t, LoopDevicesFields::Zone, slot.Zone);
  SetNumberInRange(t, LoopDevicesFields::Event, slot.Event);
  t.FieldByName(LoopDevicesFields::Group).SetAsInteger(slot.Group);
}

// A 12-pixel picture drawn by `draw` on a transparent ground.
template <typename Draw>
QPixmap SmallPicture(Draw draw) {
  // Painting into a transparent 12 by 12 pixmap lets the picture sit on any row background, white,
  // grey or navy.
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  draw(g);
  return p;
}

// imgSounder: a loudspeaker.
QPixmap SounderPicture() {
  return SmallPicture([](QPainter& g) {
    g.setBrush(Qt::black);
    g.drawPolygon(QPolygon({QPoint(1, 4), QPoint(4, 4), QPoint(8, 1), QPoint(8, 11), QPoint(4, 8), QPoint(1, 8)}));
    g.drawArc(QRect(6, 3, 5, 6), -60 * 16, 120 * 16);
  });
}

// imgLED: a red lamp.
QPixmap LEDPicture() {
  return SmallPicture([](QPainter& g) {
    g.setBrush(Qt::red);
    g.drawEllipse(QRect(2, 2, 8, 8));
  });
}

}  // namespace

TfrmLoopEdit::TfrmLoopEdit(QWidget* parent)
    : TGridFrame("frmLoopEdit1", "grdDevices", QStringLiteral("Device Loop Editor"), parent),
      ui_(new Ui::LoopDeviceList) {
  // The designer panel goes in at position 1 of the frame's layout, after the frame's first
  // widget.
  grdDevices = Grid();
  auto* panel = new QWidget(this);
  ui_->setupUi(panel);
  Layout()->insertWidget(1, panel);
  cbDeviceTypes = ui_->cbDeviceTypes;
  cbBaseSounder = ui_->cbBaseSounder;
  lblWhich = ui_->lblWhich;
  butInsert = ui_->butInsert;
  butRemove = ui_->butRemove;
  // The base-sounder choice keeps its room while hidden, so that choosing a device type
  // never moves the grid under the mouse.
  for (QWidget* w : {static_cast<QWidget*>(lblWhich), static_cast<QWidget*>(cbBaseSounder)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->hide();
  }

  // The address column is the rows' only header; rows are as tall as one line of text.
  grdDevices->verticalHeader()->hide();
  grdDevices->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height is one line of the grid's font plus 6 pixels; a 14-pixel font gives 20-pixel rows.
  grdDevices->verticalHeader()->setDefaultSectionSize(grdDevices->fontMetrics().height() + 6);
  grdDevices->setWordWrap(false);
  grdDevices->setSelectionMode(QAbstractItemView::SingleSelection);
  grdDevices->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  // Keys reach the grid itself and mouse double-clicks reach its viewport, so both get the filter
  // that eventFilter tells apart.
  grdDevices->setItemDelegate(new TLoopCellDelegate(this, grdDevices));
  grdDevices->installEventFilter(this);
  grdDevices->viewport()->installEventFilter(this);

  actInsert = new QAction(QStringLiteral("Insert"), this);
  actInsert->setObjectName("actInsert");
  actInsert->setShortcut(Qt::Key_Insert);
  actDelete = new QAction(QStringLiteral("Delete"), this);
  actDelete->setObjectName("actDelete");
  actDelete->setShortcut(Qt::Key_Delete);
  actSelectFocus = new QAction(QStringLiteral("Select Focus"), this);
  actSelectFocus->setObjectName("actSelectFocus");
  actSelectFocus->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
  for (QAction* a : {actInsert, actDelete, actSelectFocus}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);  // only while the frame is shown
    addAction(a);
  }
  // butInsertClick rebuilds and resets the base-sounder list, so it is skipped when that list is
  // already showing in insert mode.
  connect(actInsert, &QAction::triggered, this, [this] {
    // A base-sounder choice already made in insert mode stays.
    if (!(mode_ == InsertMode && !cbBaseSounder->isHidden())) butInsertClick();
    InsertOrRemoveAtCursor();
  });
  // Delete switches to remove mode first, then clears the device under the cursor but keeps its
  // description, zone, event and group.
  connect(actDelete, &QAction::triggered, this, [this] {
    butRemoveClick();
    RemoveDevice(false);
  });
  connect(actSelectFocus, &QAction::triggered, this, [this] {
    if (cbDeviceTypes->hasFocus())
      grdDevices->setFocus();
    else
      cbDeviceTypes->setFocus();
  });
  connect(butInsert, &QPushButton::clicked, this, &TfrmLoopEdit::butInsertClick);
  connect(butRemove, &QPushButton::clicked, this, &TfrmLoopEdit::butRemoveClick);
  // Each change of device type rebuilds the base-sounder choice for that type and the current
  // mode.
  connect(cbDeviceTypes, &QComboBox::currentIndexChanged, this, &TfrmLoopEdit::UpdateBaseSounderChoice);
  // A double-click on the address column acts by the mode; other columns keep their usual editing.
  connect(grdDevices, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.column() == colAddress) InsertOrRemoveAtCursor();
  });
  // Paints the mode buttons for the starting mode, insert.
  ShowModeColours();
}

// ui_ is owned here alone; the panel's widgets belong to the Qt parent chain.
TfrmLoopEdit::~TfrmLoopEdit() { delete ui_; }

TTable& TfrmLoopEdit::Table() const { return LoopDevicesTable(); }

void TfrmLoopEdit::EditLoop(uint8_t n) {
  // SelectLoop runs first because loading the rows reads ShownLoop and the fresh types_ for each
  // row's type text.
  EditorState = EditorNumbers::LoopDevices;
  SelectLoop(n);
  LoadLoopTable(static_cast<uint8_t>(CurrentLoop));
  if (cbDeviceTypes->count() > 0) cbDeviceTypes->setCurrentIndex(0);
  // FillDeviceTypes fills the list with signals blocked and the index is already 0, so no
  // currentIndexChanged arrives; the choice is updated by hand.
  UpdateBaseSounderChoice(cbDeviceTypes->currentIndex());
  Heading()->setText(CurrentLoop > 0 ? QStringLiteral("Device Loop Editor - Loop %1").arg(CurrentLoop)
                                     : QStringLiteral("Device Loop Editor - Peripheral Loop"));
  show();
}

void TfrmLoopEdit::SelectLoop(uint8_t n) {
  // Numbers outside 1 to the panel's loop count fall to the peripheral loop: with 5 loops, n = 7
  // gives 0.
  loopNumber_ = n >= 1 && n <= CurrentPanel->Loops.Count() ? n : 0;
  CurrentLoop = loopNumber_;
  FillDeviceTypes();
}

TLoop* TfrmLoopEdit::ShownLoop() const {
  // loopNumber_ stays -1 until the first SelectLoop, so nothing is shown before then.
  if (!CurrentPanel || loopNumber_ < 0) return nullptr;
  if (loopNumber_ == 0) return &CurrentPanel->PeripheralLoop;
  return loopNumber_ <= CurrentPanel->Loops.Count() ? CurrentPanel->Loops.Item(loopNumber_) : nullptr;
}

void TfrmLoopEdit::FillDeviceTypes() {
  ClearDeviceTypes();
  const TLoop* loop = ShownLoop();
  if (!loop) return;
  // The types come from the supported-devices table for this loop's protocol and variant; signals
  // are blocked so no handler sees a half-filled list.
  types_.Fill(SupportedDevicesTable(), loop->Protocol, loop->Variant);
  const QSignalBlocker quiet(cbDeviceTypes);
  cbDeviceTypes->addItems(types_.Texts());
}

void TfrmLoopEdit::ClearDeviceTypes() {
  const QSignalBlocker quiet(cbDeviceTypes);
  cbDeviceTypes->clear();
  types_.Clear();
}

TDeviceCapabilities TfrmLoopEdit::GetDeviceCapabilities(uint32_t dbref) const {
  return types_.Lookup(dbref, cbDeviceTypes->currentIndex());
}

void TfrmLoopEdit::LoadLoopTable(uint8_t n) {
  TTable& t = Table();
  const TLoop* loop = ShownLoop();
  {
    // The walk is scoped so that it ends before the grid is moved to the first row below.
    TTableWalk walk(t, TTableWalk::Fill);
    // With no loop the table ends up empty; otherwise row r + 1 is appended for address r + 1, the
    // order CurrentAddress, GoToAddress and CellRole count on.
    for (int a = 1; loop && a <= loop->Slots.Count(); ++a) {
      const TAddressSlot& slot = *loop->Item(a);
      t.Append();
      t.FieldByName("Loop No").SetAsInteger(n);
      t.FieldByName("Address").SetAsInteger(a);
      SetDetailFields(t, slot);
      // A fresh load passes rewrite false, which decides the action of a device with neither
      // inputs nor outputs.
      SetDeviceFields(t, slot, GetDeviceCapabilities(slot.DBRef).DisplayText, false);
      t.Post();
    }
  }
  FollowTableCursor(0);
}

// --- rows ---------------------------------------------------------------------------

void TfrmLoopEdit::ShowDeviceRow(const TAddressSlot& slot, bool withDetails) {
  using namespace LoopDevicesFields;
  TTable& t = Table();
  // Edits the table's current record, so the caller must have placed the cursor on the address
  // first, as ShowAddress does.
  t.Edit();
  if (withDetails) SetDetailFields(t, slot);
  SetDeviceFields(t, slot, GetDeviceCapabilities(slot.DBRef).DisplayText, true);
  t.Post();
  // The row shows what the slot now holds: the store leaves the slot alone there, and a
  // detail the engineer typed before (kept without details) still reaches it.
  QStringList written{DeviceType, DBRef, Inputs, Expanded, InputAction, PreAlarmLevel, AlarmLevel, SensBand, Outputs};
  if (withDetails) written << Description << Zone << Event << Group;
  KeepFieldsAsFilled(t, t.CurrentRow(), written);
}

void TfrmLoopEdit::ShowAddress(int address, bool withDetails) {
  // Record numbers and addresses both start at 1, so the address goes straight in as the record
  // number.
  Table().SetRecNo(address);
  ShowDeviceRow(SlotAt(address), withDetails);
}

void TfrmLoopEdit::StoreDeviceRow(TAddressSlot& slot) {
  TTable& t = Table();
  // An open edit is posted first so that the row read below holds what the engineer typed.
  if (t.State() == TDataSetState::Edit || t.State() == TDataSetState::Insert) t.Post();
  // A row the engineer has not edited holds nothing the slot lacks; an edited one goes
  // in by the rule that stores the whole table.
  if (RowEditedSinceFill(t, t.CurrentRow()))
    StoreLoopDeviceRow(slot, ReadLoopDeviceRow(t), CurrentLoop == 0, CurrentPanel->Loops.Protocol);
}

int TfrmLoopEdit::CurrentAddress() const {
  const QModelIndex current = grdDevices->currentIndex();
  const TLoop* loop = ShownLoop();
  const int count = loop ? loop->Slots.Count() : 0;
  if (!current.isValid()) return count > 0 ? 1 : 0;
  // With slots the result is held to 1..count; with none, both the empty case above and this clamp
  // give 0.
  return std::clamp(current.row() + 1, count > 0 ? 1 : 0, count);
}

void TfrmLoopEdit::GoToAddress(int address) {
  if (!grdDevices->model()) return;
  // The row is address - 1 and the column stays the one last chosen, so moving between addresses
  // keeps the engineer's column.
  grdDevices->setCurrentIndex(grdDevices->model()->index(address - 1, currentColumn_));
}

void TfrmLoopEdit::FollowTableCursor(int row) {
  // While busy_ is set, an own operation is moving the table and the grid stays put; rows outside
  // the model are ignored.
  if (busy_ || !grdDevices->model() || row < 0 || row >= grdDevices->model()->rowCount()) return;
  // Setting the same row again would fire currentChanged and send the table back to the row it is
  // already on.
  if (grdDevices->currentIndex().row() == row) return;
  grdDevices->setCurrentIndex(grdDevices->model()->index(row, currentColumn_));
}

TAddressSlot& TfrmLoopEdit::SlotAt(int address) const {
  TLoop* loop = ShownLoop();
  // Without a loop there is no slot to hand back, so a range error on the loop number is thrown;
  // callers must expect it.
  if (!loop) throw EModelRangeError(loopNumber_, RangeText::Loop);
  return *loop->Item(address);
}

int TfrmLoopEdit::FirstAddressOfDevice(int address) const {
  while (address > 1 && SlotAt(address).DBRef == ExpandedSlotDBRef) --address;
  return address;
}

int TfrmLoopEdit::LastAddressOfDevice(int address) const {
  const int count = ShownLoop() ? ShownLoop()->Slots.Count() : 0;
  while (address < count && SlotAt(address + 1).DBRef == ExpandedSlotDBRef) ++address;
  return address;
}

bool TfrmLoopEdit::AddressesFree(int first, int last) const {
  for (int a = first; a <= last; ++a)
    if (SlotAt(a).DBRef != 0) return false;
  return true;
}

// --- grid -----------------------------------------------------------------------------

void TfrmLoopEdit::BindGrid(TTableModel* source) {
  // Columns, widths and signal connections are set up once per model; binding the same model again
  // only refreshes through the base class, so connections are not doubled.
  const bool fresh = grdDevices->model() != source;
  if (source && fresh) {
    Table().FieldByName("Expanded").SetVisible(true);
    auto column = [](const char* field, const char* caption, bool readOnly = false) {
      return TTableColumn{field, caption, {}, readOnly};
    };
    source->SetColumns({column("Address", "Address", true), column("Description", "Description"),
                        column("Device Type", "Device Type", true), column("Zone", "Zone"),
                        column("Event", "Event"), column("Group", "Group"), column("Inputs", "Inputs"),
                        column("Expanded", "Expanded", true), column("Input Action", "Input Action"),
                        column("PreAlarm Level", "Pre"), column("Alarm Level", "Fire"),
                        column("Sens Band", "Sens Band"), column("Outputs", "Outputs")});
    source->SetRoleHook([this](int row, int column, int role) { return CellRole(row, column, role); });
    TGridFrame::BindGrid(source);
    // Widths in characters, as the columns were laid out for the engineers.
    // The action column is 12 characters, or as wide as its longest action where the
    // font needs more for it ("Silence/Resound", bold on a device's row).
    QFont bold = grdDevices->font();
    bold.setBold(true);
    const QFontMetrics boldFm(bold);
    int widest = 0;
    // The widest action is measured in bold, because device rows are drawn bold.
    for (const char* action : InputActionTexts) widest = std::max(widest, boldFm.horizontalAdvance(QLatin1String(action)));
    int actionChars = 12;
    while (grdDevices->fontMetrics().horizontalAdvance(QString(actionChars, QLatin1Char('0'))) < widest) ++actionChars;
    // One width per column, in the order of the Column enum, thirteen in all.
    SetColumnChars(grdDevices, {7, 44, 40, 5, 5, 5, 5, 8, actionChars, 4, 4, 9, 6});
    connect(source, &TTableModel::CurrentRowChanged, this, &TfrmLoopEdit::FollowTableCursor);
    connect(source, &QAbstractItemModel::modelReset, this, [this, source] {
      // After a reset the grid goes back to the table's current row, or to row 0 when the table
      // reports none.
      if (source->Table() && source->Table()->Active()) FollowTableCursor(std::max(source->Table()->CurrentRow(), 0));
    });
    connect(grdDevices->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, source](const QModelIndex& now, const QModelIndex& before) {
              // The column is remembered so that later moves by address keep it.
              if (now.isValid()) currentColumn_ = std::max<int>(now.column(), colAddress);
              TTable* table = source->Table();
              if (!busy_ && now.isValid() && now.row() != before.row() && table && table->Active()) {
                // busy_ is held while the table moves so that its CurrentRowChanged, arriving at
                // FollowTableCursor, does not move the grid back.
                busy_ = true;
                table->SetRecNo(now.row() + 1);
                busy_ = false;
              }
              grdDevices->viewport()->update();  // the current row's colours
            });
  } else {
    TGridFrame::BindGrid(source);
  }
  // Each binding leaves the grid on the table's current record.
  if (source && source->Table() && source->Table()->Active())
    FollowTableCursor(std::max(source->Table()->CurrentRow(), 0));
}

TLoopPlace TfrmLoopEdit::Place() const {
  // The place gives the limit rules the panel's loop protocol, the loop shown and how many loops
  // the panel has.
  return {CurrentPanel->Loops.Protocol, static_cast<uint8_t>(CurrentLoop), CurrentPanel->Loops.Count()};
}

TSpinLimits TfrmLoopEdit::CellLimits(int column, int row) const {
  // Grid rows are 0-based and addresses 1-based; SlotAt throws if no loop is shown.
  const TAddressSlot& slot = SlotAt(row + 1);
  const TDeviceCapabilities type = GetDeviceCapabilities(slot.DBRef);
  TTable& t = Table();
  switch (column) {
    case colInputs: return InputsLimits(slot, type, Place());
    case colOutputs: return OutputsLimits(slot, type, Place());
    case colSensBand: return SensBandLimits(slot, Place());
    case colPre:
    case colFire: {
      // Both levels come from the table rows as typed, not from the slot, so a pre-alarm level
      // just entered already bounds the fire level and the other way round.
      const int pre = t.ValueAt(row, t.FieldByName("PreAlarm Level").Index()).toInt();
      const int fire = t.ValueAt(row, t.FieldByName("Alarm Level").Index()).toInt();
      const TLevelLimits l = LevelLimits(slot, type, Place(), pre, fire);
      return column == colPre ? l.Pre : l.Fire;
    }
    case colZone: return {1, 200, false};
    case colEvent: return {0, 800, false};
    case colGroup: return {0, 50, false};
    default: return {};
  }
}

TActionChoice TfrmLoopEdit::ActionChoiceAt(int row) const { return ActionChoice(SlotAt(row + 1)); }

TCellControl TfrmLoopEdit::CellControl(int column, int row) const {
  TCellControl c;
  switch (column) {
    case colDescription:
      c = TCellControl::TextOf(Table().FieldByName("Description").Def().Size);
      break;
    case colInputAction: {
      const TActionChoice choice = ActionChoiceAt(row);
      c = TCellControl::ComboOf(choice.Items);
      // An action that needs the per-input dialog is chosen there, so its cell does not edit in
      // place.
      c.ReadOnly = choice.ReadOnly || choice.Ellipsis;
      break;
    }
    case colZone:
    case colEvent:
    case colGroup:
    case colInputs:
    case colPre:
    case colFire:
    case colSensBand:
    case colOutputs: {
      const TSpinLimits limits = CellLimits(column, row);
      // The upper bound is raised to the lower one when limits cross: Min 3 and Max 1 give a spin
      // of 3 to 3.
      c = TCellControl::SpinOf(limits.Min, std::max(limits.Min, limits.Max));
      c.ReadOnly = limits.ReadOnly;
      break;
    }
    default:
      c.ReadOnly = true;  // the address, the device type and the expanded flag
      break;
  }
  return c;
}

void TfrmLoopEdit::SetupActionChoice(bool openDialog) {
  const int address = CurrentAddress();
  if (address < 1) return;
  // Nothing opens unless the action needs the dialog, opening was asked for and the dialog object
  // exists.
  if (!ActionChoiceAt(address - 1).Ellipsis || !openDialog || !frmInputAction) return;
  // The table's cursor is put on the address before the dialog opens.
  Table().SetRecNo(address);
  frmInputAction->exec();
}

QVariant TfrmLoopEdit::CellRole(int row, int column, int role) const {
  // Asked for by every paint and every accessibility query, also of the hidden grid
  // after the configuration was replaced: a row the configuration lacks has no colours.
  const TLoop* loop = ShownLoop();
  if (!loop || row < 0 || row >= loop->Slots.Count()) return {};
  const TAddressSlot& slot = *loop->Item(row + 1);
  const bool reserved = slot.DBRef == ExpandedSlotDBRef;
  const bool device = slot.BaseType != 0 && !reserved;
  const bool current = grdDevices->currentIndex().row() == row;
  // On a protocol-5 loop, address 100 is drawn grey while it holds no device.
  const bool greyEmpty = loop->Protocol == 5 && row + 1 == 100 && slot.DBRef == 0;
  switch (role) {
    case Qt::FontRole: {
      if (!(device || reserved)) return {};
      // The static is built from the grid's font on the first call and then shared by every editor
      // for the program's life.
      static const QFont bold = [this] {
        QFont f = grdDevices->font();
        f.setBold(true);
        return f;
      }();
      return bold;
    }
    case Qt::BackgroundRole:
      // The current row is navy with white text, whatever the slot holds.
      if (current) return QColor(0x00, 0x00, 0x80);
      if (reserved || greyEmpty) return QColor(0x80, 0x80, 0x80);
      return QColor(Qt::white);
    case Qt::ForegroundRole:
      if (current || reserved || greyEmpty) return QColor(Qt::white);
      // Rows holding no device, empty or without a base type, get grey text on white.
      return device ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
    case Qt::DecorationRole: {
      if (column != colAddress || CurrentLoop == 0) return {};
      // The row's Outputs, a count edited in the grid and not yet stored included.
      TTable& t = Table();
      const int outputs = t.ValueAt(row, t.FieldByName("Outputs").Index()).toInt();
      const uint8_t protocol = loop->Protocol;
      // Both pictures are drawn once, on the first decoration asked for, and then reused.
      static const QPixmap sounder = SounderPicture(), led = LEDPicture();
      // A sensor or base-sounder slot with outputs shows a sounder, except a protocol-5 call
      // point, which shows the lamp; for example, a sensor on a protocol-2 loop with one output
      // shows the sounder.
      if ((slot.IsSensor() || slot.BaseSounder) && outputs != 0)
        return protocol == 5 && slot.BaseType == BaseTypes::MCP ? led : sounder;
      // A protocol-2 sounder shows a picture only with more than one output and a type that can
      // take a base sounder.
      if (slot.BaseType == BaseTypes::SDR && protocol == 2 && outputs > 1 && GetDeviceCapabilities(slot.DBRef).CanBS)
        return sounder;
      if (slot.BaseType == BaseTypes::MCP && protocol == 5 && outputs != 0) return led;
      return {};
    }
    default: return {};
  }
}

bool TfrmLoopEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdDevices->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // A double-click on the action cell of an unexpanded multi-input device opens its
    // inputs at once, without first opening the cell.
    const QModelIndex at = grdDevices->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (at.isValid() && at.column() == colInputAction && ActionChoiceAt(at.row()).Ellipsis) {
      grdDevices->setCurrentIndex(at);
      // The grid moves to the cell at once, but the modal dialog opens from the event loop after
      // this filter returns; returning true keeps the grid from also opening the cell.
      QTimer::singleShot(0, this, [this] { SetupActionChoice(true); });
      return true;
    }
  }
  if (watched == grdDevices && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only Control, Alt and Shift are compared, so the keypad Enter, which carries the keypad
    // modifier, matches the same as Return.
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        mods == (Qt::ControlModifier | Qt::AltModifier)) {
      // Ctrl+Alt+Enter shows the diagnostic popup for the current address.
      ShowDiagnostics();
      return true;
    }
    // Enter on the action cell of an unexpanded multi-input device opens its inputs.
    const QModelIndex at = grdDevices->currentIndex();
    // Plain Enter on a dialog-only action cell opens the dialog instead of the cell's own editor.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier &&
        at.isValid() && at.column() == colInputAction && ActionChoiceAt(at.row()).Ellipsis) {
      SetupActionChoice(true);
      return true;
    }
  }
  // Every other event goes on to the grid frame's own filter.
  return TGridFrame::eventFilter(watched, event);
}
