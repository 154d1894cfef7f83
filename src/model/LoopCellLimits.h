#pragma once
// What the loop editor lets the engineer enter in each cell of a device row: the range
// and read-only state of the Inputs, Pre, Fire, Sens Band and Outputs spins, the input
// actions offered, and the base-sounder choice for a type about to be inserted. Pure
// functions of the row's device, the type's capabilities, the configuration's loop
// protocol and the loop, so the grid's delegates apply them and tests read them as tables.
#include <QStringList>
#include <cstdint>

#include "DeviceCapabilities.h"

class TDevice;

struct TSpinLimits {
  int Min = 0;
  int Max = 0;
  bool ReadOnly = true;
  bool operator==(const TSpinLimits&) const = default;
};

// Where the row's device sits: loop 0 is the peripheral loop; loopCount is the
// configuration's number of device loops; protocol its loop protocol.
struct TLoopPlace {
  uint8_t Protocol = 0;
  uint8_t LoopNo = 1;
  int LoopCount = 1;
  bool IsDeviceLoop() const { return LoopNo >= 1 && LoopNo <= LoopCount; }
};

TSpinLimits OutputsLimits(const TDevice& device, const TDeviceCapabilities& type, const TLoopPlace& place);
// The Outputs range when the grid moves to a row, before its cell is entered:
// 1..1 for a row with outputs (read-only state as it was), else 0..0 read-only.
TSpinLimits OutputsLimitsOnRowChange(int rowOutputs, bool wasReadOnly);
TSpinLimits InputsLimits(const TDevice& device, const TDeviceCapabilities& type, const TLoopPlace& place);
TSpinLimits SensBandLimits(const TDevice& device, const TLoopPlace& place);

struct TLevelLimits {
  TSpinLimits Pre;
  TSpinLimits Fire;
  bool operator==(const TLevelLimits&) const = default;
};
// rowPre / rowFire: the row's "PreAlarm Level" and "Alarm Level" as they stand.
TLevelLimits LevelLimits(const TDevice& device, const TDeviceCapabilities& type, const TLoopPlace& place,
                         int rowPre, int rowFire);

// The Input Action cell: an ellipsis (per-input dialog) for an unexpanded device of two
// or more inputs; otherwise a drop-down of these items.
struct TActionChoice {
  bool Ellipsis = false;
  bool ReadOnly = false;
  QStringList Items;
  bool operator==(const TActionChoice&) const = default;
};
TActionChoice ActionChoice(const TDevice& device);
// Whether the loop editor lets the engineer give the device's inputs this action (the
// per-input dialog of an unexpanded device of several inputs offers every action).
bool OffersInputAction(const TDevice& device, int code);

// The base-sounder (or ancillary LED) choice beside the device-type list.
struct TBaseSounderChoice {
  bool Shown = false;
  QStringList Items;  // "does not have ...", "has ... fitted"
  int Selected = 0;   // 1: fitted
  bool operator==(const TBaseSounderChoice&) const = default;
};
// insertMode: the editor is in insert mode; type: the selected device type.
TBaseSounderChoice BaseSounderChoice(const TDeviceCapabilities& type, uint8_t loopProtocol, bool insertMode);
