/*
 * Works out how an inserted device type is adjusted, then writes it into address slots. PlanInsert
 * starts from the type's capabilities and applies the base-sounder pick. For a type that is not a
 * sensor it then chooses between refusal, expansion over several addresses, or a single address.
 * PlaceDeviceType fills each slot the plan covers; `second` marks the extra addresses of an
 * expanded device. Raw and base types are always looked up from the type's own DBRef.
 */
#include "DeviceInsert.h"

#include "DeviceLookups.h"
#include "DeviceRules.h"
#include "Utilities.h"
#include "classLoopDevices.h"

namespace {

uint8_t InsertedBaseType(uint32_t dbref) { return static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::BaseType)); }
uint8_t InsertedRawType(uint32_t dbref) { return static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::RawType)); }

}  // namespace

TInsertPlan PlanInsert(TDeviceCapabilities type, uint8_t loopProtocol, const TBaseSounderPick& choice,
                       const std::function<bool()>& expand) {
  TInsertPlan plan;
  const uint8_t base = InsertedBaseType(type.DBRef);
  // A pick that is not shown counts as not fitted, whatever Fitted holds.
  const bool fitted = choice.Shown && choice.Fitted;
  if (IsSensorBaseType(base)) {
    // A sensor is placed as the list offers it: its base sounder (or LED) chosen, never
    // expanded, never refused as a module of several points.
    type.CanBS = fitted;
    if (!fitted) type.Outputs = 0;
  } else {
    if (loopProtocol == 2 && base == BaseTypes::SDR && choice.Shown) {
      type.CanBS = fitted;
      // On protocol 2 an SDR without its sounder is left with one output, whatever Outputs was.
      if (!fitted) type.Outputs = 1;
    } else if (loopProtocol == 5 && base == BaseTypes::MCP && choice.Shown) {
      type.CanBS = fitted;
      type.Outputs = fitted ? 1 : 0;
    }
    // The sum is taken after the pick. A protocol-5 MCP with one input and a fitted pick has one
    // output, a sum of 2, so it stays one unexpanded address. Any other base type with a sum above
    // 1 is refused.
    if (loopProtocol == 5 && type.Inputs + type.Outputs > 1) {
      if (base == BaseTypes::MCP) {
        type.MultiInput = false;
        type.CanBS = fitted;
      } else {
        plan.Refused = true;
      }
    } else if (expand && expand()) {
      plan.Addresses = type.Inputs;
      type.Inputs = 1;
    } else {
      type.MultiInput = false;
      type.CanBS = fitted;
    }
  }
  plan.Type = type;
  return plan;
}

void PlaceDeviceType(TAddressSlot& slot, const TDeviceCapabilities& type, bool second) {
  uint32_t dbref = type.DBRef;
  uint8_t inputs = type.Inputs, outputs = type.Outputs;
  bool expanded = type.MultiInput, baseSounder = type.CanBS;
  if (second) {
    // Extra addresses hold ExpandedSlotDBRef with one input, no outputs and no flags, but their
    // raw and base types still come from type.DBRef.
    dbref = ExpandedSlotDBRef;
    expanded = baseSounder = false;
    inputs = 1;
    outputs = 0;
  }
  slot.Set(dbref, InsertedRawType(type.DBRef), InsertedBaseType(type.DBRef), inputs, outputs, expanded, baseSounder);
  // Points are filled over the counts the slot holds after Set, using one-based Item indexes.
  for (int i = 1; i <= slot.InputPoints.Count(); ++i) *slot.InputPoints.Item(i) = NewInputPoint(type);
  const std::optional<TSounderDefault> sounder = DefaultSounderOutput(type.DBRef);
  for (int o = 1; o <= slot.OutputPoints.Count(); ++o) {
    TOutputPoint& out = *slot.OutputPoints.Item(o);
    out.Silence = type.Silenceable;
    out.Evac = type.Evacuable;
    out.Pulse = type.Pulseable;
    // Without a default sounder, Level and Mode are not assigned.
    if (sounder) {
      out.Level = sounder->Level;
      out.Mode = sounder->Mode;
    }
  }
}
