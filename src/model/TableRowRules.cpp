// The rules that copy one working-table row into the model.
#include <algorithm>

#include "Constants.h"
#include "DatabaseCopies.h"
#include "classLoopDevices.h"

namespace {

// Counts come from small-integer fields; the model holds them as bytes.
uint8_t CountOf(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

constexpr uint8_t kRawTypeHochikiDualOutput = 65;

void MakeBaseSounder(TOutputPoint& out) {
  out.Silence = true;
  out.Pulse = true;
  out.Evac = true;
}

// A loop device (not an I/O unit) whose output count changed: default outputs,
// and the base sounder the protocol implies.
void ResetLoopDeviceOutputs(TAddressSlot& slot, uint8_t outputs, uint8_t protocol) {
  slot.OutputPoints.Reset(outputs);
  if (outputs < 1) {
    // The base sounder (or a call point's LED) was one of the outputs set to none.
    slot.BaseSounder = false;
    return;
  }
  if (protocol == LoopProtocols::Apollo.Protocol) {
    if (slot.IsSensor() || slot.BaseSounder) {
      TOutputPoint* out = slot.OutputPoints.Item(1);
      out->Silence = true;
      out->Pulse = false;
      out->Evac = true;
      slot.BaseSounder = true;
    } else {
      slot.BaseSounder = false;
    }
  } else if (protocol == LoopProtocols::Hochiki.Protocol) {
    if (slot.IsSensor()) {
      MakeBaseSounder(*slot.OutputPoints.Item(1));
      slot.BaseSounder = true;
    } else if (slot.RawType == kRawTypeHochikiDualOutput && outputs > 1) {
      MakeBaseSounder(*slot.OutputPoints.Item(2));
      slot.BaseSounder = true;
    } else {
      slot.BaseSounder = false;
    }
  }
}

// An I/O unit keeps its outputs: new ones copy the one before, surplus ones go.
void ResizeIoUnitOutputs(TAddressSlot& slot, uint8_t outputs) {
  slot.BaseSounder = false;
  TOutputPoints& points = slot.OutputPoints;
  while (points.Count() < outputs) {
    points.Add();
    TOutputPoint* added = points.Item(points.Count());
    if (points.Count() == 1) {
      added->Evac = false;
    } else {
      const TOutputPoint* before = points.Item(points.Count() - 1);
      added->Evac = before->Evac;
      added->Silence = before->Silence;
      added->Pulse = before->Pulse;
    }
  }
  while (points.Count() > outputs) points.RemoveLast();
}

}  // namespace

void StoreLoopDeviceRow(TAddressSlot& slot, const TLoopDeviceRow& row, bool peripheralLoop,
                        uint8_t protocol) {
  const uint8_t inputs = CountOf(row.Inputs);
  const uint8_t outputs = CountOf(row.Outputs);
  slot.Description = row.Description;
  slot.Zone = static_cast<uint16_t>(row.Zone);
  slot.Event = static_cast<uint16_t>(row.Event);
  slot.Group = static_cast<uint8_t>(row.Group);

  // Counts of 0 and 0 never clear the slot: a device leaves its address only through
  // Remove or Cut, which write the slot at once, and a type without inputs and outputs
  // (a peripheral display or printer module) stays what it is.
  if (slot.InputPoints.Count() != inputs) slot.InputPoints.Reset(inputs);
  if (peripheralLoop && slot.OutputPoints.Count() != outputs) slot.OutputPoints.Reset(outputs);

  if (inputs >= 1) {
    slot.Expanded = row.Expanded;
    TInputPoint* in = slot.InputPoints.Item(1);
    in->Action = InputActionCode(row.InputAction);
    in->PreAlarmLevel = static_cast<uint8_t>(row.PreAlarmLevel);
    in->AlarmLevel = static_cast<uint8_t>(row.AlarmLevel);
    in->SensBand = static_cast<uint8_t>(row.SensBand);
  } else {
    slot.Expanded = false;
    // An output-only device shows its fault-warning setting as its input action.
    if (slot.OutputPoints.Count() > 0) {
      if (InputActionCode(row.InputAction) > 0)
        slot.SetFaultWarning();
      else
        slot.ClearFaultWarning();
    }
  }

  if (!peripheralLoop && slot.OutputPoints.Count() != outputs) {
    if (slot.BaseType == BaseTypes::IO)
      ResizeIoUnitOutputs(slot, outputs);
    else
      ResetLoopDeviceOutputs(slot, outputs, protocol);
  }
}

int StoredLogicSequenceCount(uint16_t softwareNumber) {
  // Panel software 814 to 833 holds 20 logic sequences; older and newer ones 60.
  return (softwareNumber >= 814 && softwareNumber <= 833) ? 20 : 60;
}

AnsiString LogicKindText(uint8_t logic) {
  switch (logic) {
    case 1: return "AND";
    case 2: return "OR";
    default: return "NONE";
  }
}

uint8_t LogicKindFromText(const AnsiString& text) {
  const AnsiString upper = text.toUpper();
  if (upper == "AND") return 1;
  if (upper == "OR") return 2;
  return 0;
}

uint8_t ZonalModeFromText(const AnsiString& text) {
  for (size_t i = 0; i < ZonalModeNames.size(); ++i)
    if (text == ZonalModeNames[i]) return static_cast<uint8_t>(i);
  return 0;
}
