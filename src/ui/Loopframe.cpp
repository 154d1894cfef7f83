#include "Loopframe.h"

#include <QLabel>

#include "DatabaseCopies.h"
#include "Globals.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

namespace {

// The action shown for the first input, or for a device without inputs.
AnsiString RowInputAction(const TAddressSlot& slot) {
  if (slot.HasInputs()) return InputActionText(slot.InputPoints.Item(1)->Action);
  if (slot.BaseType == 0) return InputActionText(0);
  if (slot.BaseType == BaseTypes::RLY) return InputActionText(slot.GetFaultWarning() ? 1 : 0);
  return InputActionText(1);
}

void AppendLoopRow(TTable& t, uint8_t loopNo, int address, const TAddressSlot& slot) {
  t.Append();
  t.FieldByName(LoopDevicesFields::LoopNo).SetAsInteger(loopNo);
  t.FieldByName(LoopDevicesFields::Address).SetAsInteger(address);
  TField& description = t.FieldByName(LoopDevicesFields::Description);
  description.SetAsString(slot.Description.left(description.Def().Size));
  t.FieldByName(LoopDevicesFields::DeviceType).SetAsString(DeviceDisplayName(slot.DBRef));
  t.FieldByName(LoopDevicesFields::DBRef).SetAsInteger(static_cast<int32_t>(slot.DBRef));
  SetNumberInRange(t, LoopDevicesFields::Zone, slot.Zone);
  SetNumberInRange(t, LoopDevicesFields::Event, slot.Event);
  t.FieldByName(LoopDevicesFields::Group).SetAsInteger(slot.Group);
  t.FieldByName(LoopDevicesFields::Inputs).SetAsInteger(slot.InputPoints.Count());
  t.FieldByName(LoopDevicesFields::Expanded).SetAsBoolean(slot.Expanded);
  t.FieldByName(LoopDevicesFields::InputAction).SetAsString(RowInputAction(slot));
  int pre = 0, fire = 0, band = 0;
  if (slot.HasInputs()) {
    const TInputPoint& in = *slot.InputPoints.Item(1);
    pre = in.PreAlarmLevel;
    fire = in.AlarmLevel;
    band = in.HasSensBand ? in.SensBand : 0;
  }
  t.FieldByName(LoopDevicesFields::PreAlarmLevel).SetAsInteger(pre);
  t.FieldByName(LoopDevicesFields::AlarmLevel).SetAsInteger(fire);
  t.FieldByName(LoopDevicesFields::SensBand).SetAsInteger(band);
  t.FieldByName(LoopDevicesFields::Outputs).SetAsInteger(slot.OutputPoints.Count());
  t.Post();
}

}  // namespace

TfrmLoopEdit::TfrmLoopEdit(QWidget* parent)
    : TGridFrame("frmLoopEdit1", "grdDevices", QStringLiteral("Device Loop Editor"), parent) {
  grdDevices = Grid();
}

void TfrmLoopEdit::EditLoop(uint8_t n) {
  EditorState = EditorNumbers::LoopDevices;
  SelectLoop(n);
  LoadLoopTable(static_cast<uint8_t>(CurrentLoop));
  Heading()->setText(CurrentLoop > 0 ? QStringLiteral("Device Loop Editor - Loop %1").arg(CurrentLoop)
                                     : QStringLiteral("Device Loop Editor - Peripheral Loop"));
  show();
}

void TfrmLoopEdit::SelectLoop(uint8_t n) {
  if (n >= 1 && n <= CurrentPanel->Loops.Count()) {
    loop_ = CurrentPanel->Loops.Item(n);
    CurrentLoop = n;
  } else {
    loop_ = &CurrentPanel->PeripheralLoop;
    CurrentLoop = 0;
  }
}

void TfrmLoopEdit::LoadLoopTable(uint8_t n) {
  TTable& table = LoopDevicesTable();
  TTableWalk walk(table, TTableWalk::Fill);
  for (int a = 1; a <= loop_->Slots.Count(); ++a) AppendLoopRow(table, n, a, *loop_->Item(a));
}
