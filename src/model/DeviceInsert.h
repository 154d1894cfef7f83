#pragma once
// What the loop editor's insert places for the device type chosen in its list: the
// type adjusted by the base-sounder choice and the expansion answer, and the device it
// writes into each address. Widget-free, so that a device built here is the one the
// loop editor builds.
#include <cstdint>
#include <functional>

#include "DeviceCapabilities.h"

class TAddressSlot;

// The base-sounder (or ancillary LED) choice below the device-type list, as it stands
// when the engineer inserts.
struct TBaseSounderPick {
  bool Shown = false;
  bool Fitted = false;  // its second item is selected
};

struct TInsertPlan {
  // The type as placed: MultiInput stands for the device's Expanded flag and CanBS for
  // its Base Sounder flag; Inputs and Outputs are the points of the first address.
  TDeviceCapabilities Type;
  int Addresses = 1;  // the addresses the device takes
  // A protocol-5 loop takes no module of several points: nothing is placed.
  bool Refused = false;
};

// `expand` is asked only for a type that may be expanded and answers whether it is.
TInsertPlan PlanInsert(TDeviceCapabilities type, uint8_t loopProtocol, const TBaseSounderPick& choice,
                       const std::function<bool()>& expand);

// Writes the planned type into a slot: its own address, or (`second`) an address that
// the expanded device takes. Description, zone, event and group stay.
void PlaceDeviceType(TAddressSlot& slot, const TDeviceCapabilities& type, bool second);
