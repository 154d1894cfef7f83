#pragma once
// The device loops of a configuration: loops, their address slots, the device in
// each slot and the device's input and output points.
//
// Containers own their items; Item() hands out borrowed pointers that stay valid for
// the life of the item. Loops, addresses, inputs and outputs are numbered from 1;
// every Item() refuses a number outside 1..Count() (0 included) with EModelRangeError
// and leaves the container unchanged. Numbers are taken as int so that a refused
// number is reported as the caller gave it, never wrapped to a byte.
#include <cstdint>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "Constants.h"
#include "ModelError.h"

// Base types of a device type (DBRef bits 14 to 18).
namespace BaseTypes {
inline constexpr uint8_t SHOP = 1;
inline constexpr uint8_t SDR = 2;
inline constexpr uint8_t IO = 3;  // "I/O"
inline constexpr uint8_t ION = 4;
inline constexpr uint8_t ZMX = 5;
inline constexpr uint8_t OPT = 6;
inline constexpr uint8_t TMP = 7;
inline constexpr uint8_t MCP = 8;
inline constexpr uint8_t RLY = 9;
inline constexpr uint8_t OTH = 10;
// 11 to 17: peripheral modules
inline constexpr uint8_t MLT = 18;
inline constexpr uint8_t DIAL = 19;
inline constexpr uint8_t LSR = 20;
}  // namespace BaseTypes

// One input of a device.
struct TInputPoint {
  uint8_t Action = 2;  // input action code, 2 "Zone Fire"
  uint8_t AlarmLevel = 0;
  uint8_t PreAlarmLevel = 0;
  bool HasSensBand = false;
  uint8_t SensBand = 3;
  bool operator==(const TInputPoint&) const = default;
};

// One output of a device or of the panel itself.
struct TOutputPoint {
  uint16_t PrimaryEvent = 0;  // "Continuous Event"
  uint16_t PulseEvent = 0;
  uint8_t Pattern = 1;        // ringing-pattern number
  bool Evac = true;
  bool Silence = false;       // silenceable: shown as "Sounder", else "Relay"
  bool Pulse = false;
  uint8_t Attribute = 0;      // reported by the panel and sent back unchanged; not saved
  uint8_t Level = 4;          // level, or sounder volume on Hochiki loops; valid 1..10
  uint8_t Mode = 0;           // mode, or sounder frequency on Hochiki loops
  bool operator==(const TOutputPoint&) const = default;
};

// An ordered list of owned points (the inputs or the outputs of a device).
// Copies are deep.
template <typename TPoint>
class TPointList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Appends one default point; returns its 0-based position.
  int Add() {
    items_.push_back(std::make_unique<TPoint>());
    return Count() - 1;
  }
  // Frees the last point; nothing happens on an empty list.
  void RemoveLast() {
    if (items_.empty()) return;
    items_.pop_back();
    items_.shrink_to_fit();
  }
  // Point n (1..Count), else the list's range error.
  TPoint* Item(int n) const {
    CheckItemRange(n, 1, Count(), rangeText_);
    return items_[n - 1].get();
  }
  void AddPoints(uint8_t count) {
    for (int i = 0; i < count; ++i) Add();
  }
  void Clear() { items_.clear(); }
  // Clear, then count default points: every setting returns to its default.
  void Reset(uint8_t count) {
    Clear();
    AddPoints(count);
  }
  bool operator==(const TPointList& other) const {
    if (items_.size() != other.items_.size()) return false;
    for (size_t i = 0; i < items_.size(); ++i)
      if (!(*items_[i] == *other.items_[i])) return false;
    return true;
  }

 protected:
  TPointList(uint8_t count, const char* rangeText) : rangeText_(rangeText) { AddPoints(count); }
  TPointList(const TPointList& other) : rangeText_(other.rangeText_) { CopyFrom(other); }
  TPointList& operator=(const TPointList& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  ~TPointList() = default;

 private:
  void CopyFrom(const TPointList& other) {
    std::vector<std::unique_ptr<TPoint>> copy;
    copy.reserve(other.items_.size());
    for (const auto& p : other.items_) copy.push_back(std::make_unique<TPoint>(*p));
    items_ = std::move(copy);
  }

  const char* rangeText_;
  std::vector<std::unique_ptr<TPoint>> items_;
};

// The inputs of one device; Item refuses with " is an invalid input number.".
class TInputPoints : public TPointList<TInputPoint> {
 public:
  explicit TInputPoints(uint8_t count = 0) : TPointList(count, RangeText::Input) {}
};

// The outputs of one device; Item refuses with " is an invalid output number.".
class TOutputPoints : public TPointList<TOutputPoint> {
 public:
  explicit TOutputPoints(uint8_t count = 0) : TPointList(count, RangeText::Output) {}
  TOutputPoints(const TOutputPoints&) = default;
  TOutputPoints& operator=(const TOutputPoints&) = default;
  virtual ~TOutputPoints() = default;
};

// The panel's own outputs: one per character of the panel type's kinds text.
// Output i gets pattern i; an "S" (sounder) is silenceable and may pulse, an "R"
// (relay) neither.
class TOnboardOutputs : public TOutputPoints {
 public:
  explicit TOnboardOutputs(const char* kinds);
};

// The device part of an address slot.
class TDevice {
 public:
  // DBRef of the second (third ...) address taken by an expanded device.
  static constexpr uint32_t EXPANDED_SLOT = 0x3FFFFFFF;

  uint32_t DBRef = 0;  // device type, 0 = no device
  uint8_t RawType = 0;
  uint8_t BaseType = 0;
  bool Expanded = false;     // the device also takes the following address(es)
  bool BaseSounder = false;  // ancillary base fitting (base sounder, or LED on protocol 5)
  uint8_t Reserved = 0;      // carried by the copy board only; neither saved nor sent
  bool FaultWarning = false;
  TInputPoints InputPoints;
  TOutputPoints OutputPoints;

  // Places a device type: stores the type, resets the inputs and outputs to
  // `inputs` and `outputs` default points, stores the flags and clears Reserved and
  // FaultWarning. A slot's description, zone, event and group are kept.
  void Set(uint32_t dbref, uint8_t rawType, uint8_t baseType, uint8_t inputs, uint8_t outputs,
           bool expanded, bool baseSounder);
  // BaseType is ION, OPT, TMP, OTH, MLT or LSR.
  bool IsSensor() const;
  bool HasInputs() const { return InputPoints.Count() > 0; }
  void SetFaultWarning() { FaultWarning = true; }
  void ClearFaultWarning() { FaultWarning = false; }
  bool GetFaultWarning() const { return FaultWarning; }
};

// One address of a loop: the device and the address's own settings.
class TAddressSlot : public TDevice {
 public:
  AnsiString Description;
  uint16_t Zone = 1;
  uint16_t Event = 0;
  uint8_t Group = 0;
};

// The slots of a loop, one per address 1..count, created with the loop and never
// added or removed.
class TLoopAddressSlots {
 public:
  explicit TLoopAddressSlots(int count);
  int Count() const { return count_; }
  // Slot of address n (1..Count), else " is an invalid address.".
  TAddressSlot* Item(int n) const;

 private:
  // The slots never change in number, so they are made in one block: a configuration
  // has over a thousand of them, made afresh for every New, Open and receive.
  int count_;
  std::unique_ptr<TAddressSlot[]> items_;
};

// One loop: its protocol and its address slots.
class TLoop {
 public:
  // A loop of a protocol row: MaxAddress default slots.
  explicit TLoop(const TLpProtocolDetails& row);
  // A loop of `slotCount` default slots (the copy board's held run).
  TLoop(uint8_t protocol, uint8_t variant, int slotCount);
  TLoop(const TLoop&) = delete;
  TLoop& operator=(const TLoop&) = delete;

  uint8_t Protocol;
  uint8_t Variant;
  TLoopAddressSlots Slots;

  TAddressSlot* Item(int n) const { return Slots.Item(n); }
};

// The device loops 1..n of a configuration, all of one protocol.
class TLoops {
 public:
  TLoops(const TLpProtocolDetails& row, int count);
  TLoops(const TLoops&) = delete;
  TLoops& operator=(const TLoops&) = delete;

  uint8_t Protocol;
  uint8_t Variant;

  int Count() const { return static_cast<int>(items_.size()); }
  // Loop n (1..Count), else " is an invalid loop number.".
  TLoop* Item(int n) const;

 private:
  std::vector<std::unique_ptr<TLoop>> items_;
};
