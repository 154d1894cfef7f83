/*
 * Builds the loop model's containers: the panel's onboard outputs from a kinds text, a device's
 * type and points, one fixed block of address slots per loop, and the loops of one protocol. Every
 * Item lookup checks the 1-based number with CheckItemRange before indexing.
 */
#include "classLoopDevices.h"

#include "DeviceRules.h"

// ---- TOnboardOutputs ----

TOnboardOutputs::TOnboardOutputs(const char* kinds) {
  // The loop stops at the terminating NUL, and a null kinds text gives no outputs. "SSR" gives
  // outputs 1 and 2 as sounders with Silence and Pulse set, and output 3 as a relay with both
  // false.
  for (int i = 1; kinds && kinds[i - 1] != '\0'; ++i) {
    Add();
    TOutputPoint* p = Item(i);
    p->Pattern = static_cast<uint8_t>(i);
    const bool sounder = kinds[i - 1] == 'S';
    p->Silence = sounder;
    p->Pulse = sounder;
  }
}

// ---- TDevice ----

void TDevice::Set(uint32_t dbref, uint8_t rawType, uint8_t baseType, uint8_t inputs,
                  uint8_t outputs, bool expanded, bool baseSounder) {
  DBRef = dbref;
  RawType = rawType;
  BaseType = baseType;
  // Reset discards the old points, so every earlier input and output setting returns to its
  // default.
  InputPoints.Reset(inputs);
  OutputPoints.Reset(outputs);
  Expanded = expanded;
  BaseSounder = baseSounder;
  Reserved = 0;
  FaultWarning = false;
}

bool TDevice::IsSensor() const { return IsSensorBaseType(BaseType); }

// ---- TLoopAddressSlots, TLoop, TLoops ----

TLoopAddressSlots::TLoopAddressSlots(int count)
    : count_(count > 0 ? count : 0), items_(std::make_unique<TAddressSlot[]>(size_t(count_))) {}

TAddressSlot* TLoopAddressSlots::Item(int n) const {
  CheckItemRange(n, 1, Count(), RangeText::Address);
  return &items_[n - 1];
}

TLoop::TLoop(const TLpProtocolDetails& row)
    : Protocol(row.Protocol), Variant(row.Variant), Slots(row.MaxAddress) {}

TLoop::TLoop(uint8_t protocol, uint8_t variant, int slotCount)
    : Protocol(protocol), Variant(variant), Slots(slotCount) {}

TLoops::TLoops(const TLpProtocolDetails& row, int count)
    : Protocol(row.Protocol), Variant(row.Variant) {
  for (int i = 0; i < count; ++i) items_.push_back(std::make_unique<TLoop>(row));
}

TLoop* TLoops::Item(int n) const {
  CheckItemRange(n, 1, Count(), RangeText::Loop);
  return items_[n - 1].get();
}
