#pragma once
// The point record: the 49 bytes of one loop address exchanged with command 82 ("R").
// A write carries "U" at offset 0; the panel's reply to a write carries a status
// there (2 or more: the panel found something else at that address). A read asks with
// "d", loop, address and gets the same record back, with the device family bits the
// panel adds.
//
// Numbers of two bytes travel low byte first. The loop byte is 1 to 5, or 6 for the
// peripheral loop.
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "classLoopDevices.h"

class TLoop;
class TAddressSlot;

namespace PointCommand {
inline constexpr quint8 ID = 82;  // 'R'
inline constexpr quint8 PERIPHERAL_LOOP = 6;
inline constexpr int PERIPHERAL_SLOTS = 126;
}  // namespace PointCommand

// Bits of the flags byte (offset 7).
namespace PointFlags {
inline constexpr quint8 NotTaken = 0x01;     // a device or an empty address
inline constexpr quint8 BaseSounder = 0x02;  // ancillary base sounder fitted
inline constexpr quint8 Expanded = 0x08;     // an expanded device or an address it takes
// Device family, reported by the panel, never sent.
inline constexpr quint8 FamilyXP90 = 0x10;       // Apollo
inline constexpr quint8 FamilyXP95 = 0x20;       // Apollo XP95 / xplorer
inline constexpr quint8 FamilyDiscovery = 0x40;  // Apollo; on protocol 5 a sounder base
}  // namespace PointFlags

struct TPointRecord {
  static constexpr int SIZE = 49;
  static constexpr int DESCRIPTION_WIDTH = 20;

  quint8 Status = 'U';  // offset 0
  quint8 Loop = 0;
  quint8 Address = 0;
  quint8 PointCount = 0;
  quint8 Zone = 0;
  quint8 BaseType = 0;
  quint8 RawType = 0;
  quint8 Flags = 0;
  std::array<quint8, 8> Actions{};  // offsets 8 to 15
  quint8 PreAlarmLevel = 0;
  quint8 AlarmLevel = 0;
  quint16 Event = 0;
  quint8 OutputFlags = 0;
  quint8 Group = 0;
  std::array<quint8, 5> Reserved{};  // offsets 22 to 26
  quint8 SettingA = 0;             // offset 27
  quint8 SettingB = 0;             // offset 28
  AnsiString Description;          // offsets 29 to 48, blanks trimmed when read

  AnsiString Encode() const;
  // A read reply is used when its data is longer than 48 bytes.
  static std::optional<TPointRecord> Decode(const AnsiString& data);
};

// Read request: "d", loop, address.
AnsiString PointReadRequest(quint8 loop, quint8 address);

// Hochiki sounder volume: level 1..10 to the panel's 4-bit code (10 for any other
// level) and back (level 4 for an unknown code; only the low four bits are read).
quint8 HochikiVolumeCode(quint8 level);
quint8 HochikiVolumeLevel(quint8 code);

// A device-type reference from a received record; 0 when the base type's low five
// bits are 0.
quint32 PackDBRef(quint8 protocolCode, quint8 family, quint8 specification, quint8 rawType,
                  quint8 baseType);
// The protocol code of a loop's device types (15 for the peripheral loop).
quint8 DBRefProtocolCode(const TLoop& loop);

// Offset 3 as written: the output count; else, on an expanded device's own address,
// the addresses it covers; else the input count.
quint8 PointCount(const TLoop& loop, int address);

// The output flags byte of a device's output 1 (offset 20), 0 without outputs.
quint8 DeviceOutputFlags(const TAddressSlot& slot);

// What the write rules depend on besides the slot.
struct TPointWriteContext {
  quint32 SoftwareNumber = 0;  // the panel's, as stored in the model
  quint8 ModelProtocol = 0;    // the configuration's loop protocol (for the Hochiki bytes)
};
// The record that writes the slot at `address` of `loop` (the peripheral loop when its
// protocol is the peripheral protocol). `loopNumber` is the loop byte (1..5, or 6).
TPointRecord BuildPointRecord(const TLoop& loop, quint8 loopNumber, int address,
                              const TPointWriteContext& context);

// The expanded device being received, carried from its own address to the addresses
// it takes.
struct TExpandedState {
  quint8 Index = 1;
  std::array<quint8, 8> Actions{};
  // Position Index (1-based) of the actions; 0 past the eighth.
  quint8 CurrentAction() const { return Index >= 1 && Index <= 8 ? Actions[Index - 1] : 0; }
};

struct TPointReadContext {
  quint32 SoftwareNumber = 0;       // the panel's
  quint32 ModelSoftwareNumber = 0;  // the model's (the same once a receive has started)
  quint16 ZoneCount = 200;
  bool ReadText = true;             // take the description
  // The catalogue's input count of a device type; 0 when the type is not listed (or
  // lists no inputs: NewInputPoint tells which). A device with outputs has its type's
  // inputs, since its point count counts its outputs.
  std::function<int(quint32 dbref)> DeviceInputCount;
  // The input a received device of the type starts with; nothing when the type is not
  // listed. A record carries the actions of eight inputs but the levels and band of
  // input 1 only: the other inputs are as the loop editor places them for the type
  // (CatalogueInputPoint).
  std::function<std::optional<TInputPoint>(quint32 dbref)> NewInputPoint;
  // The catalogued type that a device of this reference is taken as: the reference is
  // built from what the panel reports, which may name no catalogued type (family and
  // specification as the flag bits tell them; `reportedBase` is the base type as the
  // record has it). The reference itself when not set.
  std::function<quint32(quint32 dbref, quint8 reportedBase)> CataloguedType;
  // True when the catalogue holds the reference. A device whose base and raw type the
  // record repeats keeps its reference only when it is catalogued: one the catalogue
  // lacks (such as a reference an earlier build made for the loop) is built afresh from
  // the record, as for a changed type. Not set: every reference counts as catalogued.
  std::function<bool(quint32 dbref)> IsCatalogued;
  // The device the configuration held at the record's address before its outputs were
  // cleared for the receive; null when none had outputs. When the panel reports the same
  // device (base and raw type), its outputs keep the levels and modes the records do not
  // carry.
  const TDevice* HeldDevice = nullptr;
  // The catalogue's output count of a device type; nothing when the type is not listed.
  std::function<std::optional<int>(quint32 dbref)> DeviceOutputCount;
  // Some output record of the receive did not come (or the records past the default
  // last one may not have been asked for): a device may lack outputs that the panel
  // holds for it. It then keeps the outputs its point count and type give it, and the
  // outputs that did not come take what HeldDevice held, else their defaults.
  bool OutputRecordsMissing = false;
  // With OutputRecordsMissing: the output numbers the output records gave the device.
  std::vector<quint8> OutputsReceived;
};

// The slot's zone and, with ReadText, its description. False when the record's address
// is not one of the loop's.
bool ReadZoneAndText(TLoop& loop, const TPointRecord& record, const TPointReadContext& context);
struct TPointReadResult {
  // False, nothing changed: the address is not one of the loop's, or a taken address
  // has no address before it.
  bool Read = false;
  // Not 0: the record gave the device this many inputs, more than a configuration file
  // can hold; the device got MaxFileDeviceInputs.
  int InputsReported = 0;
  // The outputs whose sounder settings (level and mode, or volume and frequency) the
  // panel does not hold and the configuration held for no such device: they got their
  // defaults.
  std::vector<quint8> DefaultedOutputs;
  // With OutputRecordsMissing: the device lacked outputs whose records did not come; they
  // were made as the context says.
  bool OutputsNotReceived = false;
  explicit operator bool() const { return Read; }
};
// Writes the record's device into the slot of its address.
TPointReadResult ReadPointRecord(TLoop& loop, const TPointRecord& record, TExpandedState& expanded,
                     const TPointReadContext& context);

// Shared by the records of the transfer: a text cut to `width` and padded with blanks,
// and a received text without its trailing blanks.
AnsiString FixedText(const AnsiString& text, int width);
AnsiString TrimTrailingBlanks(const AnsiString& text);
