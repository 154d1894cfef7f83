#pragma once
// The loop editor's buffer for Cut, Copy and Paste of devices: copies of a run of
// consecutive address slots, written back into a loop at another start address.
#include <cstdint>
#include <memory>

#include "classLoopDevices.h"

class TCopyboard {
 public:
  TCopyboard();

  // The held run: slots 1..HeldCount in the order of their source addresses,
  // with the source loop's Protocol and Variant. Empty slots and the second
  // address of an expanded device are held as they are.
  const TLoop& Held() const { return *held_; }
  int HeldCount() const { return held_->Slots.Count(); }

  // Replaces the held run by copies of the loop's slots first..last (swapped when
  // first is above last). An invalid address throws " is an invalid address." and
  // leaves the board as it was. The source loop is not changed.
  void CopyRange(const TLoop& loop, int first, int last);

  // Writes the held run into the loop from start upward. False, without a message
  // and without a change, when it does not fit (start below 1 or running past the
  // last slot); false after showing the rule's message when a placement is
  // refused. An empty board pastes nothing and returns true. The board keeps its
  // run, so it can be pasted again.
  bool PasteAt(TLoop& loop, int start);

  // Whether the held devices are of the device types this loop offers (its protocol and
  // variant); an empty board fits every loop.
  bool HoldsTypesOf(const TLoop& loop) const;

  // Refuses, with a message that says why, devices copied from a loop of another
  // protocol. Then checks every held device against CheckDevicePlacement at the address
  // it would take; shows the first refusal (information, OK) and returns false. Held slots
  // without a device (empty, or the second address of an expanded device) are not
  // checked.
  bool CanPlaceAt(const TLoop& loop, int start);

  // Makes the target an exact copy of the source: device type, points, description,
  // zone, event, group, Reserved and FaultWarning.
  static void CopyDeviceRecord(const TAddressSlot& source, TAddressSlot& target);

 private:
  std::unique_ptr<TLoop> held_;
};
