/*
 * Computes each grid cell's limits from the device, its type's capabilities and the loop place.
 * Small helpers read DBRef fields and clamp counts into bytes. Each function stands alone.
 * OffersInputAction reuses ActionChoice so that the dialog's check and the grid's offer always
 * agree.
 */
#include "LoopCellLimits.h"

#include <algorithm>

#include "DeviceRules.h"
#include "InputActions.h"
#include "Utilities.h"
#include "classLoopDevices.h"

namespace {

bool SpecificationIsZero(uint32_t dbref) { return GetDBRefField(dbref, DBRefField::Specification) == 0; }

// Clamping before the cast stops large counts from wrapping: 300 becomes 255, which the later
// Clamp narrows to 99.
uint8_t ToByte(int n) { return static_cast<uint8_t>(std::clamp(n, 0, 255)); }

QStringList AllActions() {
  QStringList items;
  for (const char* t : InputActionTexts) items << QString::fromLatin1(t);
  return items;
}

}  // namespace

TSpinLimits OutputsLimits(const TDevice& device, const TDeviceCapabilities& type, const TLoopPlace& place) {
  // By default the range is fixed at the device's current output count and is read-only.
  int lo = device.OutputPoints.Count(), hi = lo;
  bool editable = false;
  const uint8_t p = place.Protocol;
  if (device.BaseType == BaseTypes::IO) {
    // For I/O units the range is 0 up to the type's outputs, but it can be edited only when the
    // specification bits are zero.
    editable = SpecificationIsZero(device.DBRef);
    lo = 0;
    hi = type.Outputs;
  } else if (place.LoopNo >= 1 && place.LoopNo <= 5 && (p == 2 || p == 0 || p == 5)) {
    // A base sounder or ancillary LED that the type may carry is chosen with the count.
    if (device.IsSensor() && type.Outputs > 0) {
      editable = true;
      lo = 0;
      hi = type.Outputs;
    } else if (device.BaseType == BaseTypes::SDR && p == 2 && type.Outputs > 1 && type.CanBS) {
      // A protocol-2 SDR able to carry a base sounder keeps at least one output.
      editable = true;
      lo = 1;
      hi = type.Outputs;
    } else if (device.BaseType == BaseTypes::MCP && p == 5 && type.BSFitted) {
      // A protocol-5 MCP whose type has the base sounder fitted may choose 0 up to the type's
      // outputs.
      editable = true;
      lo = 0;
      hi = type.Outputs;
    }
  }
  // ReadOnly is the inverse of editable, and both bounds are capped at 99.
  return {Clamp(ToByte(lo), 0, 99), Clamp(ToByte(hi), 0, 99), !editable};
}

TSpinLimits OutputsLimitsOnRowChange(int rowOutputs, bool wasReadOnly) {
  // For example, a row with 3 outputs gives 1..1 with the previous read-only state; a row with 0
  // gives 0..0 read-only.
  if (rowOutputs != 0) return {1, 1, wasReadOnly};
  return {0, 0, true};
}

TSpinLimits InputsLimits(const TDevice& device, const TDeviceCapabilities& type, const TLoopPlace& place) {
  const uint8_t count = Clamp(ToByte(device.InputPoints.Count()), 0, 99);
  // With no inputs the cell is fixed at 0.
  if (count == 0) return {0, 0, true};
  // A sensor on a device loop always has exactly one input, and this cannot be changed.
  if (place.IsDeviceLoop() && IsSensorBaseType(device.BaseType)) return {1, 1, true};
  // Only unexpanded types with two or more inputs and no specification bits can be edited;
  // otherwise the cell shows 1..Inputs read-only.
  const bool editable = !device.Expanded && type.Inputs >= 2 && SpecificationIsZero(device.DBRef);
  return {1, type.Inputs, !editable};
}

TSpinLimits SensBandLimits(const TDevice& device, const TLoopPlace& place) {
  // On the peripheral loop, on loops beyond LoopCount, or with no base type, the sensitivity band
  // is fixed at 0.
  if (!place.IsDeviceLoop() || device.BaseType == 0) return {0, 0, true};
  if (device.BaseType == BaseTypes::OTH) return {0, 5, false};
  if (place.Protocol == 2 && device.BaseType == BaseTypes::MLT) return {0, 2, false};
  // Protocol-0 family-3 devices other than SDRs: an MCP is fixed at 3, any other base may choose 1
  // to 5.
  if (place.Protocol == 0 && GetDBRefField(device.DBRef, DBRefField::Family) == 3 &&
      device.BaseType != BaseTypes::SDR)
    return device.BaseType == BaseTypes::MCP ? TSpinLimits{3, 3, false} : TSpinLimits{1, 5, false};
  return {0, 0, true};
}

TLevelLimits LevelLimits(const TDevice& device, const TDeviceCapabilities& type, const TLoopPlace& place,
                         int rowPre, int rowFire) {
  if (place.IsDeviceLoop() && IsSensorBaseType(device.BaseType) && type.DBRef != 0)
    return {{type.MinAV, rowFire, false}, {rowPre, type.MaxAV, false}};
  // Anything else gets the default limits, 0..0 read-only for both.
  return {};
}

TActionChoice ActionChoice(const TDevice& device) {
  const bool inputs = device.HasInputs();
  // This check comes before the base-type-0 case, so an unexpanded multi-input device always gets
  // the ellipsis with no items.
  if (device.InputPoints.Count() >= 2 && !device.Expanded) return {true, false, {}};
  auto one = [](int code, bool readOnly) {
    return TActionChoice{false, readOnly, {QString::fromLatin1(InputActionText(code))}};
  };
  if (device.BaseType == 0) return one(0, true);
  if (inputs) {
    if (IsSensorBaseType(device.BaseType))
      return {false, false, {QString::fromLatin1(InputActionText(2)), QString::fromLatin1(InputActionText(9))}};
    if (device.BaseType == BaseTypes::SHOP) return one(2, true);
    // Raw type 126 is held at code 1, read-only.
    if (device.RawType == 126) return one(1, true);
    return {false, false, AllActions()};
  }
  // Devices without inputs: relays may choose code 0 or 1, and every other base is fixed at code
  // 1.
  if (device.BaseType == BaseTypes::RLY)
    return {false, false, {QString::fromLatin1(InputActionText(0)), QString::fromLatin1(InputActionText(1))}};
  return one(1, true);
}

bool OffersInputAction(const TDevice& device, int code) {
  const TActionChoice choice = ActionChoice(device);
  // The ellipsis counts as offering every code.
  return choice.Ellipsis || choice.Items.contains(QString::fromLatin1(InputActionText(code)));
}

TBaseSounderChoice BaseSounderChoice(const TDeviceCapabilities& type, uint8_t loopProtocol, bool insertMode) {
  TBaseSounderChoice c;
  switch (loopProtocol) {
    case 0:
      c.Items = {"does not have an Ancillary Base Sounder.", "has an Ancillary Base Sounder fitted."};
      break;
    case 5:
      c.Items = {"does not have an Ancillary LED", "has an Ancillary LED fitted."};
      break;
    default:
      c.Items = {"does not have a Base Sounder.", "has a Base Sounder fitted."};
      break;
  }
  // The choice is shown only in insert mode for types that can carry a base sounder; the selection
  // mirrors whether the type has one fitted. The item texts are set by the protocol: 0, 5, or any
  // other.
  if (insertMode && type.CanBS) {
    c.Shown = true;
    c.Selected = type.BSFitted ? 1 : 0;
  }
  return c;
}
