// The loop editor's device commands: the mode buttons, insert (expanded or not, over
// other devices), remove, cut, copy, paste and the diagnostic popup. Each writes the
// configuration's slots at once and then rewrites the rows concerned.
#include "Loopframe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "DeviceInsert.h"
#include "DeviceLookups.h"
#include "DeviceRules.h"
#include "Globals.h"
#include "Messages.h"
#include "Utilities.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

namespace {

constexpr const char* kOverwriteQuestion = "Overwrite existing device(s) ?";
constexpr const char* kExpandedQuestion = "Do you want this device in expanded mode?";

uint8_t BaseTypeOf(uint32_t dbref) { return static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::BaseType)); }

// Why a type of several inputs and outputs is not placed on a protocol-5 loop.
QString MultiPointRefusal(int inputs, int outputs) {
  return QStringLiteral("This device has %1 input(s) and %2 output(s): on this loop a module can only have one "
                        "input or one output.")
      .arg(inputs)
      .arg(outputs);
}

}  // namespace

namespace {

// While an own operation walks the table's rows the grid stays where it is; on every
// way out the table's cursor returns to the grid's row.
class TOwnCursorMoves {
 public:
  TOwnCursorMoves(bool& busy, TTable& table, int address) : busy_(busy), table_(table), address_(address) {
    if (table_.State() == TDataSetState::Edit || table_.State() == TDataSetState::Insert) table_.Post();
    busy_ = true;
  }
  ~TOwnCursorMoves() {
    try {
      if (table_.Active() && address_ > 0) table_.SetRecNo(address_);
    } catch (...) {
    }
    busy_ = false;
  }

 private:
  bool& busy_;
  TTable& table_;
  int address_;
};

}  // namespace

void TfrmLoopEdit::ShowModeColours() {
  auto paint = [](QPushButton* b, bool current) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, current ? b->palette().color(QPalette::Highlight)
                                         : QApplication::palette().color(QPalette::Button));
    p.setColor(QPalette::ButtonText, current ? Qt::white : Qt::black);
    b->setAutoFillBackground(true);
    b->setPalette(p);
  };
  paint(butInsert, mode_ == InsertMode);
  paint(butRemove, mode_ == RemoveMode);
}

void TfrmLoopEdit::butInsertClick() {
  mode_ = InsertMode;
  ShowModeColours();
  UpdateBaseSounderChoice(cbDeviceTypes->currentIndex());
}

void TfrmLoopEdit::butRemoveClick() {
  mode_ = RemoveMode;
  ShowModeColours();
  UpdateBaseSounderChoice(cbDeviceTypes->currentIndex());
}

void TfrmLoopEdit::UpdateBaseSounderChoice(int index) {
  const TLoop* loop = ShownLoop();
  if (index < 0 || index >= types_.Count() || !loop) {
    // Nothing chosen (an empty list): no choice left over from another loop.
    lblWhich->hide();
    cbBaseSounder->hide();
    return;
  }
  const TBaseSounderChoice choice =
      BaseSounderChoice(types_.At(index).Capabilities, loop->Protocol, mode_ == InsertMode);
  cbBaseSounder->clear();
  cbBaseSounder->addItems(choice.Items);
  cbBaseSounder->setCurrentIndex(choice.Selected);
  lblWhich->setVisible(choice.Shown);
  cbBaseSounder->setVisible(choice.Shown);
}

void TfrmLoopEdit::InsertOrRemoveAtCursor() {
  const TLoop* loop = ShownLoop();
  if (!loop || loop->Slots.Count() == 0) return;
  if (mode_ == RemoveMode) {
    RemoveDevice(false);
    return;
  }
  const int index = cbDeviceTypes->currentIndex();
  if (index < 0 || index >= types_.Count()) return;  // nothing to insert
  const TDeviceCapabilities type = types_.At(index).Capabilities;
  const int address = CurrentAddress();
  AnsiString message;
  if (!CheckDevicePlacement(*loop, BaseTypeOf(type.DBRef), address, message)) {
    MessageDlg(ToQString(message), MsgType::Information, mbOK);
    return;
  }
  InsertDevice(address, type);
}

bool TfrmLoopEdit::AskExpandedMode(int address, bool ask) {
  const int index = cbDeviceTypes->currentIndex();
  const int inputs = index >= 0 && index < types_.Count() ? types_.At(index).Capabilities.Inputs : 0;
  const TLoop* loop = ShownLoop();
  if (inputs <= 1 || !loop || address + inputs - 1 > loop->Slots.Count()) return false;
  if (!ask) return true;
  return MessageDlg(kExpandedQuestion, MsgType::Confirmation, mbYesNo) == mrYes;
}

void TfrmLoopEdit::InsertDevice(int start, TDeviceCapabilities type) {
  const TLoop* loop = ShownLoop();
  if (!loop) return;
  TOwnCursorMoves moves(busy_, Table(), CurrentAddress());
  const TBaseSounderPick choice{!cbBaseSounder->isHidden(), cbBaseSounder->currentIndex() == 1};
  const TInsertPlan plan = PlanInsert(type, loop->Protocol, choice, [&] { return AskExpandedMode(start, true); });
  if (plan.Refused) {
    // A protocol-5 loop takes no module of several points: the engineer is told.
    MessageDlg(MultiPointRefusal(plan.Type.Inputs, plan.Type.Outputs), MsgType::Information, mbOK);
    return;
  }
  const int last = start + plan.Addresses - 1;
  if (!AddressesFree(start, last) && MessageDlg(kOverwriteQuestion, MsgType::Confirmation, mbYesNo) != mrYes) return;
  for (int a = start; a <= last; ++a) PlaceDevice(a, a != start, plan.Type);
}

void TfrmLoopEdit::PlaceDevice(int address, bool second, const TDeviceCapabilities& type) {
  TAddressSlot& slot = SlotAt(address);
  if (slot.DBRef != 0) RemoveDeviceAt(address, false);
  PlaceDeviceType(slot, type, second);
  ShowAddress(address, false);
}

void TfrmLoopEdit::ClearAddress(int address, bool clearDetails) {
  TAddressSlot& slot = SlotAt(address);
  slot.Set(0, 0, 0, 0, 0, false, false);
  if (clearDetails) {
    slot.Description.clear();
    slot.Zone = 1;
    slot.Group = 0;
    slot.Event = 0;
  }
  ShowAddress(address, clearDetails);
}

void TfrmLoopEdit::RemoveDeviceAt(int address, bool clearDetails) {
  const int first = FirstAddressOfDevice(address), last = LastAddressOfDevice(first);
  for (int a = first; a <= last; ++a) ClearAddress(a, clearDetails);
}

void TfrmLoopEdit::RemoveDevice(bool clearDetails) {
  const TLoop* loop = ShownLoop();
  if (!loop || loop->Slots.Count() == 0) return;
  TOwnCursorMoves moves(busy_, Table(), CurrentAddress());
  RemoveDeviceAt(CurrentAddress(), clearDetails);
}

void TfrmLoopEdit::CopyDevices() {
  const TLoop* loop = ShownLoop();
  if (!loop || loop->Slots.Count() == 0) return;
  CommitOpenCellEdit(grdDevices);  // a cell still being typed in travels with the copy
  TOwnCursorMoves moves(busy_, Table(), CurrentAddress());
  const int first = FirstAddressOfDevice(CurrentAddress()), last = LastAddressOfDevice(first);
  // The board takes the devices as the configuration holds them, with the cell edits
  // not yet stored; the configuration itself is not touched, so its rows are stored
  // later exactly as they would have been without the copy.
  TLoop taken(loop->Protocol, loop->Variant, last - first + 1);
  for (int a = first; a <= last; ++a) {
    TAddressSlot& copy = *taken.Item(a - first + 1);
    TCopyboard::CopyDeviceRecord(SlotAt(a), copy);
    Table().SetRecNo(a);
    StoreDeviceRow(copy);
  }
  copyboard_.CopyRange(taken, 1, taken.Slots.Count());
}

void TfrmLoopEdit::CutDevices() {
  CopyDevices();
  RemoveDevice(true);
}

void TfrmLoopEdit::PasteDevices() {
  TLoop* loop = ShownLoop();
  if (!loop || loop->Slots.Count() == 0) return;
  const int a = CurrentAddress();
  const int last = a + copyboard_.HeldCount() - 1;
  if (copyboard_.HeldCount() == 0) return;
  if (last > loop->Slots.Count()) {
    QApplication::beep();
    return;
  }
  // A paste that the placement rule refuses changes nothing: it is checked before any
  // device at the target addresses is removed.
  if (!copyboard_.CanPlaceAt(*loop, a)) return;
  if (!AddressesFree(a, last) && MessageDlg(kOverwriteQuestion, MsgType::Confirmation, mbYesNo) != mrYes) return;
  TOwnCursorMoves moves(busy_, Table(), a);
  for (int t = a; t <= last; ++t)
    if (SlotAt(t).DBRef != 0) RemoveDeviceAt(t, false);
  if (!copyboard_.PasteAt(*loop, a)) return;
  // A device whose span reached into the pasted run from below lost its tail: its
  // rows were rewritten by the removal above.
  for (int t = a; t <= last; ++t) ShowAddress(t, true);
}

QString TfrmLoopEdit::DiagnosticText() const {
  const int address = CurrentAddress();
  const uint32_t dbref = ShownLoop() && address > 0 ? SlotAt(address).DBRef : 0;
  const auto base = GetDBRefField(dbref, DBRefField::BaseType);
  return QStringLiteral("Address: %1\n%2\n\nDBRef: %3  Family: %4  Raw Type: %5  Base Type: %6 [%7]  PC Spec: %8")
      .arg(address)
      .arg(QString(30, '-'))
      .arg(dbref)
      .arg(GetDBRefField(dbref, DBRefField::Family))
      .arg(GetDBRefField(dbref, DBRefField::RawType))
      .arg(base)
      .arg(QString::fromLatin1(BaseTypeName(static_cast<uint8_t>(base))))
      .arg(GetDBRefField(dbref, DBRefField::Specification));
}

void TfrmLoopEdit::ShowDiagnostics() { MessageDlg(DiagnosticText(), MsgType::Custom, mbOK); }

