#include "PointRecord.h"

#include <algorithm>

#include "ConfigFile.h"
#include "Constants.h"
#include "DeviceLookups.h"
#include "DeviceRules.h"
#include "PanelSoftware.h"
#include "Utilities.h"
#include "classLoopDevices.h"

namespace {

// Every variant of protocol 5 shares its rules.
constexpr quint8 kProtocolFive = LoopProtocols::Maltrex.Protocol;

constexpr std::array<quint8, 10> kVolumeCodes{5, 6, 9, 10, 12, 7, 11, 13, 14, 15};

bool IsTaken(const TDevice& d) { return d.DBRef == TDevice::EXPANDED_SLOT; }

// The sensitivity band of input 1, 0 when it has none.
quint8 SensBandOf(const TAddressSlot& slot) {
  if (!slot.HasInputs()) return 0;
  const TInputPoint* in = slot.InputPoints.Item(1);
  return in->HasSensBand ? in->SensBand : 0;
}

// The device setting byte S of the write rules.
quint8 DeviceSetting(const TLoop& loop, const TAddressSlot& slot) {
  const bool hasOutput = slot.OutputPoints.Count() > 0;
  if (loop.Protocol == LoopProtocols::Apollo.Protocol) {
    if (slot.BaseType == BaseTypes::SDR && GetDBRefFamily(slot.DBRef) == 3 && hasOutput) {
      const TOutputPoint* out = slot.OutputPoints.Item(1);
      return quint8((out->Mode & 0x0F) | ((out->Level & 0x07) << 4));
    }
    quint8 band = SensBandOf(slot);
    NormaliseSensBand(band);
    return band;
  }
  if (loop.Protocol == kProtocolFive && slot.BaseType == BaseTypes::SDR &&
      GetDBRefFamily(slot.DBRef) == 2 && hasOutput) {
    const TOutputPoint* out = slot.OutputPoints.Item(1);
    return quint8((out->Mode & 0x3F) | ((out->Level & 0x03) << 6));
  }
  return SensBandOf(slot);
}

// The Hochiki output whose volume and tone the record carries: output 2 of raw type 65
// with more than one output, else output 1.
int HochikiOutput(const TAddressSlot& slot) {
  return slot.RawType == 65 && slot.OutputPoints.Count() > 1 ? 2 : 1;
}

quint8 HochikiSounderByte(const TAddressSlot& slot) {
  if (slot.OutputPoints.Count() == 0) return 0;
  const TOutputPoint* out = slot.OutputPoints.Item(HochikiOutput(slot));
  return quint8(HochikiVolumeCode(out->Level) | ((out->Mode & 0x03) << 4));
}

}  // namespace

AnsiString FixedText(const AnsiString& text, int width) {
  return PadRight(text.left(width), ' ', quint8(width));
}

AnsiString TrimTrailingBlanks(const AnsiString& text) {
  int n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.left(n);
}

AnsiString TPointRecord::Encode() const {
  AnsiString d;
  d.reserve(SIZE);
  for (quint8 b : {Status, Loop, Address, PointCount, Zone, BaseType, RawType, Flags}) d.append(char(b));
  for (quint8 b : Actions) d.append(char(b));
  d.append(char(PreAlarmLevel)).append(char(AlarmLevel));
  d.append(char(Event & 0xFF)).append(char(Event >> 8));
  d.append(char(OutputFlags)).append(char(Group));
  for (quint8 b : Reserved) d.append(char(b));
  d.append(char(SettingA)).append(char(SettingB));
  d.append(FixedText(Description, DESCRIPTION_WIDTH));
  return d;
}

std::optional<TPointRecord> TPointRecord::Decode(const AnsiString& data) {
  if (data.size() < SIZE) return std::nullopt;
  auto at = [&](int i) { return quint8(data[i]); };
  TPointRecord r;
  r.Status = at(0);
  r.Loop = at(1);
  r.Address = at(2);
  r.PointCount = at(3);
  r.Zone = at(4);
  r.BaseType = at(5);
  r.RawType = at(6);
  r.Flags = at(7);
  for (int i = 0; i < 8; ++i) r.Actions[i] = at(8 + i);
  r.PreAlarmLevel = at(16);
  r.AlarmLevel = at(17);
  r.Event = quint16(at(18) | (at(19) << 8));
  r.OutputFlags = at(20);
  r.Group = at(21);
  for (int i = 0; i < 5; ++i) r.Reserved[i] = at(22 + i);
  r.SettingA = at(27);
  r.SettingB = at(28);
  r.Description = TrimTrailingBlanks(data.mid(29, DESCRIPTION_WIDTH));
  return r;
}

AnsiString PointReadRequest(quint8 loop, quint8 address) {
  const char d[] = {'d', char(loop), char(address)};
  return AnsiString(d, sizeof d);
}

quint8 HochikiVolumeCode(quint8 level) {
  if (level >= 1 && level <= 10) return kVolumeCodes[level - 1];
  return 10;
}

quint8 HochikiVolumeLevel(quint8 code) {
  const quint8 c = code & 0x0F;
  for (size_t i = 0; i < kVolumeCodes.size(); ++i)
    if (kVolumeCodes[i] == c) return quint8(i + 1);
  return 4;
}

quint32 PackDBRef(quint8 protocolCode, quint8 family, quint8 specification, quint8 rawType,
                  quint8 baseType) {
  if ((baseType & 0x1F) == 0) return 0;
  return (quint32(protocolCode & 0x0F) << 26) | (quint32(family & 0x07) << 19) |
         (quint32(baseType & 0x1F) << 14) | (quint32(rawType) << 6) | quint32(specification & 0x3F);
}

quint8 DBRefProtocolCode(const TLoop& loop) {
  switch (loop.Protocol) {
    case 0: return 0;
    case 2: return 2;
    case 3: return 3;
    case LoopProtocols::Peripheral.Protocol: return 15;
    case kProtocolFive:
      switch (loop.Variant) {
        // Kestova types are catalogued in Maltrex's range, the one the loop editor
        // offers a Kestova loop: a received Kestova device must be typed there too.
        case 0:
        case 2: return 5;
        case 1: return 6;
        case 3: return 8;
        default: return 1;
      }
    default: return 1;
  }
}

quint8 PointCount(const TLoop& loop, int address) {
  const TAddressSlot* slot = loop.Item(address);
  if (slot->OutputPoints.Count() > 0) return quint8(slot->OutputPoints.Count());
  if (slot->Expanded && !IsTaken(*slot)) {
    int n = 1;
    while (address + n <= loop.Slots.Count() && IsTaken(*loop.Item(address + n))) ++n;
    return quint8(n);
  }
  return quint8(slot->InputPoints.Count());
}

quint8 DeviceOutputFlags(const TAddressSlot& slot) {
  if (slot.OutputPoints.Count() == 0) return 0;
  const TOutputPoint* out = slot.OutputPoints.Item(1);
  return quint8(0x01 | (out->Silence ? 0x02 : 0) | (out->Evac ? 0x04 : 0) |
                (out->Pulse ? 0x08 : 0) | 0xC0);
}

namespace {

// Protocol-5 panel software before the relay base type knows a relay as an I/O unit.
bool KnowsRelayBase(quint32 sw) {
  return sw >= PanelSoftware::RelayBase || (sw >= PanelSoftware::RelayBaseFirst && sw <= PanelSoftware::RelayBaseLast);
}

// The base type a panel of this software knows the device by: a relay goes as an I/O
// unit to protocol-5 panels whose software predates the relay base type.
quint8 SentBaseType(const TLoop& loop, const TAddressSlot& slot, quint32 sw) {
  if (IsTaken(slot)) return 0;
  if (slot.BaseType == BaseTypes::RLY && loop.Protocol == kProtocolFive && !KnowsRelayBase(sw)) return BaseTypes::IO;
  return slot.BaseType;
}

quint8 SentFlags(const TLoop& loop, const TAddressSlot& slot, quint32 sw) {
  const bool taken = IsTaken(slot);
  quint8 flags = taken ? 0 : PointFlags::NotTaken;
  if (slot.Expanded || taken)
    flags |= PointFlags::Expanded;
  else if (slot.BaseSounder && !(loop.Protocol == LoopProtocols::Apollo.Protocol && sw < PanelSoftware::BaseSounders))
    flags |= PointFlags::BaseSounder;
  return flags;
}

// The eight action bytes: an expanded device sends the first input's action of each
// address it takes; a device with inputs its inputs' actions; a relay its fault
// warning; any other output device 1.
std::array<quint8, 8> SentActions(const TLoop& loop, int address, quint8 base, quint8 pointCount) {
  const TAddressSlot& slot = *loop.Item(address);
  std::array<quint8, 8> actions{};
  if (slot.Expanded && !IsTaken(slot)) {
    for (int i = 1; i <= 8; ++i) {
      const int a = address + i - 1;
      if (i > pointCount || a > loop.Slots.Count()) break;
      const TAddressSlot* s = loop.Item(a);
      if (s->HasInputs()) actions[i - 1] = s->InputPoints.Item(1)->Action;
    }
  } else if (slot.HasInputs() || base == 0) {
    for (int i = 1; i <= 8 && i <= slot.InputPoints.Count(); ++i) actions[i - 1] = slot.InputPoints.Item(i)->Action;
  } else if (base == BaseTypes::RLY) {
    actions[0] = slot.FaultWarning ? 1 : 0;
  } else {
    actions[0] = 1;
  }
  return actions;
}

// Input 1's pre-alarm and alarm levels; protocol 5 sends them as thresholds.
void SetSentLevels(const TLoop& loop, const TAddressSlot& slot, TPointRecord& r) {
  if (!slot.HasInputs()) return;
  const TInputPoint* in = slot.InputPoints.Item(1);
  r.PreAlarmLevel = in->PreAlarmLevel;
  r.AlarmLevel = in->AlarmLevel;
  if (loop.Protocol == kProtocolFive) {
    r.PreAlarmLevel = LevelToThreshold(0, slot.BaseType, in->PreAlarmLevel);
    r.AlarmLevel = LevelToThreshold(1, slot.BaseType, in->AlarmLevel);
  }
}

// The device setting goes in setting B; Hochiki panels from their sounder software
// take it in setting A and the sounder in setting B. Peripherals send neither.
void SetSentSettings(const TLoop& loop, const TAddressSlot& slot, const TPointWriteContext& context,
                     TPointRecord& r) {
  if (loop.Protocol == LoopProtocols::Peripheral.Protocol) return;
  const quint8 s = DeviceSetting(loop, slot);
  if (context.ModelProtocol == LoopProtocols::Hochiki.Protocol &&
      context.SoftwareNumber >= PanelSoftware::HochikiSounderSettings) {
    r.SettingA = s;
    r.SettingB = HochikiSounderByte(slot);
  } else {
    r.SettingA = 0;
    r.SettingB = s;
  }
}

}  // namespace

TPointRecord BuildPointRecord(const TLoop& loop, quint8 loopNumber, int address,
                              const TPointWriteContext& context) {
  const TAddressSlot& slot = *loop.Item(address);
  const quint32 sw = context.SoftwareNumber;
  TPointRecord r;
  r.Status = 'U';
  r.Loop = loopNumber;
  r.Address = quint8(address);
  r.PointCount = PointCount(loop, address);
  const quint8 base = SentBaseType(loop, slot, sw);
  r.Zone = quint8(slot.Zone & 0xFF);
  r.BaseType = base;
  r.RawType = slot.RawType;
  r.Flags = SentFlags(loop, slot, sw);
  r.Actions = SentActions(loop, address, base, r.PointCount);
  SetSentLevels(loop, slot, r);
  r.Event = slot.Event;
  r.OutputFlags = DeviceOutputFlags(slot);
  r.Group = slot.Group;
  SetSentSettings(loop, slot, context, r);
  r.Description = slot.Description.left(TPointRecord::DESCRIPTION_WIDTH);
  return r;
}

bool ReadZoneAndText(TLoop& loop, const TPointRecord& record, const TPointReadContext& context) {
  if (record.Address < 1 || record.Address > loop.Slots.Count()) return false;
  TAddressSlot* slot = loop.Item(record.Address);
  slot->Zone = quint16(std::clamp<int>(record.Zone, 1, std::max<int>(1, context.ZoneCount)));
  if (context.ReadText) slot->Description = record.Description;
  return true;
}

namespace {

// The slot's device is the one the record reports and its reference names a type: the
// same base and raw type, a reference that is neither empty nor the mark of a taken
// address, and one the catalogue holds. Its specification, which no panel reports,
// then stays as the configuration has it.
bool KeepsItsType(const TAddressSlot& slot, quint8 base, quint8 raw, const TPointReadContext& context) {
  if (slot.RawType != raw || slot.BaseType != base) return false;
  if (slot.DBRef == 0 || IsTaken(slot)) return false;
  return !context.IsCatalogued || context.IsCatalogued(slot.DBRef);
}

// The device type a record names at the device's own address: a changed type, or one
// the slot's reference does not name, gets a fresh device-type reference built from the
// record's family bits, taken as the catalogued type nearest to it.
void TakeDeviceType(TLoop& loop, TAddressSlot& slot, quint8 base, quint8 raw, const TPointRecord& record,
                    const TPointReadContext& context) {
  if (KeepsItsType(slot, base, raw, context)) return;
  const quint8 flags = record.Flags;
  quint8 family = 0, spec = 0;
  if (loop.Protocol == LoopProtocols::Apollo.Protocol) {
    if (flags & PointFlags::FamilyDiscovery)
      family = 3;
    else if (flags & PointFlags::FamilyXP95)
      family = 1;
    else if ((flags & PointFlags::BaseSounder) && base == BaseTypes::SDR &&
             context.SoftwareNumber >= PanelSoftware::BaseSounders)
      spec = 1;
  } else if (loop.Protocol == kProtocolFive) {
    if ((flags & PointFlags::FamilyDiscovery) && base == BaseTypes::SDR) family = 2;
  }
  slot.DBRef = PackDBRef(DBRefProtocolCode(loop), family, spec, raw, base);
  if (context.CataloguedType) slot.DBRef = context.CataloguedType(slot.DBRef, record.BaseType);
  slot.BaseType = base;
  // The catalogued type may be the I/O unit that an old protocol-5 panel's report was
  // read as a relay for: the device is that I/O unit.
  if (base != record.BaseType && GetDBRefField(slot.DBRef, DBRefField::BaseType) == record.BaseType)
    slot.BaseType = record.BaseType;
  slot.RawType = raw;
}

// The catalogue's input count of the device's type; nothing when the catalogue does not
// list the type (or there is no catalogue).
std::optional<int> CataloguedInputCount(const TAddressSlot& slot, const TPointReadContext& context) {
  if (!context.DeviceInputCount) return std::nullopt;
  const int listed = context.DeviceInputCount(slot.DBRef);
  if (listed > 0) return listed;
  // A type listed without inputs still has a new input's values listed.
  if (context.NewInputPoint && context.NewInputPoint(slot.DBRef)) return 0;
  return std::nullopt;
}

// How many inputs the device at its own address has: one for an expanded device, a
// base sounder's head or a sensor. A device without outputs writes its input count as
// its point count; one with outputs writes their count there, so its inputs are its
// type's. Where neither tells: one for a multi-output device, else the point count
// less the outputs.
int ReceivedInputCount(const TAddressSlot& slot, const TPointRecord& record,
                       const TPointReadContext& context) {
  if (slot.Expanded || (slot.BaseSounder && slot.BaseType != BaseTypes::SDR) || slot.IsSensor()) return 1;
  const int outputs = slot.OutputPoints.Count();
  if (outputs == 0 && record.PointCount > 0) return record.PointCount;
  if (const std::optional<int> listed = CataloguedInputCount(slot, context)) return *listed;
  if (outputs > 1 && slot.BaseType != BaseTypes::RLY && slot.BaseType != BaseTypes::SDR) return 1;
  return std::clamp<int>(record.PointCount, 1, 255) - outputs;
}

// The action of each input (at most eight travel): a taken address carries the
// expanded device's action for its position.
void ReadInputActions(TAddressSlot& slot, const TPointRecord& record, const TExpandedState& expanded,
                      bool takenAddress, const TPointReadContext& context) {
  const int n = std::min(slot.InputPoints.Count(), 8);
  for (int i = 1; i <= n; ++i) {
    quint8 action;
    if (takenAddress) {
      action = expanded.CurrentAction();
    } else {
      action = record.Actions[i - 1];
      // Older panels number the manual call point's "Zone Fire" differently.
      if (action == 2 && slot.BaseType == BaseTypes::MCP && context.SoftwareNumber < PanelSoftware::FullEventLogic)
        action = 9;
    }
    slot.InputPoints.Item(i)->Action = action;
  }
}

// Input 1's levels and sensitivity band.
void ReadInputSettings(const TLoop& loop, TAddressSlot& slot, const TPointRecord& record, quint8 base,
                       const TPointReadContext& context) {
  TInputPoint* in = slot.InputPoints.Item(1);
  in->PreAlarmLevel = record.PreAlarmLevel;
  in->AlarmLevel = record.AlarmLevel;
  if (loop.Protocol == kProtocolFive) {
    in->PreAlarmLevel = ThresholdToLevel(slot.BaseType, record.PreAlarmLevel);
    in->AlarmLevel = ThresholdToLevel(slot.BaseType, record.AlarmLevel);
  }
  if (loop.Protocol == LoopProtocols::Peripheral.Protocol) return;
  in->HasSensBand = false;
  in->SensBand = 0;
  if (loop.Protocol == LoopProtocols::Hochiki.Protocol) {
    if (base == BaseTypes::MLT) {
      in->HasSensBand = true;
      in->SensBand = context.ModelSoftwareNumber >= PanelSoftware::HochikiSounderSettings ? record.SettingA
                                                                                           : record.SettingB;
    }
  } else if (loop.Protocol == LoopProtocols::Apollo.Protocol) {
    if (record.Flags & PointFlags::FamilyDiscovery) {
      in->HasSensBand = true;
      quint8 band = record.SettingB;
      NormaliseSensBand(band);
      in->SensBand = band;
    }
  } else if (base == BaseTypes::MLT || base == BaseTypes::OTH) {
    in->HasSensBand = true;
    in->SensBand = record.SettingB;
  }
}

// The sounder's mode and level from setting B, and a relay's fault warning.
void ReadOutputSettings(const TLoop& loop, TAddressSlot& slot, const TPointRecord& record, quint8 base,
                        const TPointReadContext& context) {
  const quint8 b = record.SettingB;
  if (loop.Protocol == LoopProtocols::Apollo.Protocol && base == BaseTypes::SDR && GetDBRefFamily(slot.DBRef) == 3) {
    const quint8 mode = b & 0x0F, level = (b >> 4) & 0x07;
    if (mode >= 1 && level >= 1) {
      slot.OutputPoints.Item(1)->Mode = mode;
      slot.OutputPoints.Item(1)->Level = level;
    }
  } else if (loop.Protocol == kProtocolFive && base == BaseTypes::SDR && GetDBRefFamily(slot.DBRef) == 2) {
    const quint8 mode = b & 0x3F, level = b >> 6;
    if (mode >= 1 && mode <= 36 && level >= 1) {
      slot.OutputPoints.Item(1)->Mode = mode;
      slot.OutputPoints.Item(1)->Level = level;
    }
  } else if (loop.Protocol == LoopProtocols::Hochiki.Protocol &&
             context.ModelSoftwareNumber >= PanelSoftware::HochikiSounderSettings) {
    // Older software holds the device setting in setting B and no sounder byte at all.
    TOutputPoint* out = slot.OutputPoints.Item(HochikiOutput(slot));
    out->Level = HochikiVolumeLevel(b);
    out->Mode = quint8(((b >> 4) & 1) + 2 * ((b >> 5) & 1));
  }
  if (base == BaseTypes::RLY) {
    if (record.Actions[0] >= 1 && record.Actions[0] <= 127)
      slot.SetFaultWarning();
    else
      slot.ClearFaultWarning();
  }
}

// The device the configuration held at the address when it is the one the panel reports
// there (the same base and raw type); null otherwise.
const TDevice* SameHeldDevice(const TAddressSlot& slot, const TDevice* held) {
  return held && held->BaseType == slot.BaseType && held->RawType == slot.RawType ? held : nullptr;
}

// The peripheral modules that drive outputs.
constexpr quint8 kRelayOutputModule = 13;
constexpr quint8 kSounderOutputModule = 14;
constexpr quint8 kMimicDriverModule = 17;

// Whether the device has outputs even when none of its output records came: its type
// lists outputs, or its head carries a base sounder (on protocol 5 an ancillary LED);
// a type the catalogue does not list has them by its base type.
bool HasOutputsOfItsType(const TAddressSlot& slot, const TPointReadContext& context) {
  if (slot.BaseSounder) return true;
  if (context.DeviceOutputCount)
    if (const std::optional<int> listed = context.DeviceOutputCount(slot.DBRef)) return *listed > 0;
  switch (slot.BaseType) {
    case BaseTypes::SDR:
    case BaseTypes::IO:
    case BaseTypes::RLY:
    case kRelayOutputModule:
    case kSounderOutputModule:
    case kMimicDriverModule: return true;
    default: return false;
  }
}

// A receive some of whose output records did not come: the device has the outputs its
// point count gives it (a device with outputs writes their count there), however many
// of their records came, so a sounder whose record did not come is still a sounder and
// not a device with one input. Each output whose record did not come takes what the
// configuration held for the same device, else its defaults. True when any did not come.
bool CompleteOutputs(TAddressSlot& slot, const TPointRecord& record, const TPointReadContext& context) {
  const int received = slot.OutputPoints.Count();
  if (received == 0 && !HasOutputsOfItsType(slot, context)) return false;
  const int count = std::max(received, std::clamp<int>(record.PointCount, 1, 255));
  const TDevice* held = SameHeldDevice(slot, context.HeldDevice);
  const std::vector<quint8>& came = context.OutputsReceived;
  bool missing = false;
  for (int o = 1; o <= count; ++o) {
    if (o <= received && std::find(came.begin(), came.end(), quint8(o)) != came.end()) continue;
    missing = true;
    if (o > slot.OutputPoints.Count()) slot.OutputPoints.Add();
    *slot.OutputPoints.Item(o) = held && o <= held->OutputPoints.Count() ? *held->OutputPoints.Item(o) : TOutputPoint{};
  }
  return missing;
}

// The level and mode of each output of the same device as the configuration held it: no
// output record carries them, and a sounder's setting byte overrides them where it does.
// Returns how many outputs kept them.
int KeepHeldOutputSettings(TAddressSlot& slot, const TDevice* device) {
  const TDevice* held = SameHeldDevice(slot, device);
  if (!held) return 0;
  const int kept = std::min(slot.OutputPoints.Count(), held->OutputPoints.Count());
  for (int o = 1; o <= kept; ++o) {
    slot.OutputPoints.Item(o)->Level = held->OutputPoints.Item(o)->Level;
    slot.OutputPoints.Item(o)->Mode = held->OutputPoints.Item(o)->Mode;
  }
  return kept;
}

// The outputs whose level and mode (on Hochiki loops sounder volume and frequency) the
// outputs editor lets the engineer set but no record carries: every output of a sensor
// on Apollo and protocol-5 loops, and on Hochiki loops every output but the one the
// sounder byte holds (all of them below the software that sends that byte).
std::vector<quint8> UncarriedSounderOutputs(const TLoop& loop, const TAddressSlot& slot,
                                            const TPointReadContext& context) {
  std::vector<quint8> outputs;
  const int count = slot.OutputPoints.Count();
  if (loop.Protocol == LoopProtocols::Apollo.Protocol || loop.Protocol == kProtocolFive) {
    if (slot.IsSensor())
      for (int o = 1; o <= count; ++o) outputs.push_back(quint8(o));
  } else if (loop.Protocol == LoopProtocols::Hochiki.Protocol) {
    const bool sounderByte = context.ModelSoftwareNumber >= PanelSoftware::HochikiSounderSettings;
    for (int o = 1; o <= count; ++o) {
      const bool shown = slot.IsSensor() ||
                         (slot.BaseType == BaseTypes::SDR && (slot.RawType == 65 ? o > 1 : count == 1));
      if (shown && !(sounderByte && o == HochikiOutput(slot))) outputs.push_back(quint8(o));
    }
  }
  return outputs;
}

}  // namespace

TPointReadResult ReadPointRecord(TLoop& loop, const TPointRecord& record, TExpandedState& expanded,
                                 const TPointReadContext& context) {
  TPointReadResult result;
  const int address = record.Address;
  if (address < 1 || address > loop.Slots.Count()) return result;
  const quint8 flags = record.Flags;
  const bool notTaken = flags & PointFlags::NotTaken;
  const bool expandedBit = flags & PointFlags::Expanded;
  // A taken address needs the device's own address before it.
  if (!notTaken && expandedBit && address == 1) return result;
  result.Read = true;

  TAddressSlot* slot = loop.Item(address);
  // The panel holds an event and a group for every address, devices without inputs and
  // empty addresses included, and a send writes them back as the slot has them.
  slot->Event = record.Event;
  slot->Group = record.Group;
  const bool peripheral = loop.Protocol == LoopProtocols::Peripheral.Protocol;
  quint8 base = record.BaseType;
  const quint8 raw = peripheral ? 0 : record.RawType;
  // Only a panel that knows relays as I/O units reports a relay so; from the software
  // that knows the relay base type on, an I/O unit is an I/O unit.
  if (loop.Protocol == kProtocolFive && base == BaseTypes::IO && !KnowsRelayBase(context.SoftwareNumber))
    base = BaseTypes::RLY;

  slot->Expanded = expandedBit;
  slot->BaseSounder = flags & PointFlags::BaseSounder;
  if (!expandedBit || notTaken) expanded.Index = 1;

  if (notTaken) {
    expanded.Actions = record.Actions;
    if (base == 0) {
      // The panel has nothing here: the slot is empty whatever the model held.
      slot->Set(0, 0, 0, 0, 0, false, false);
      return result;
    }
    TakeDeviceType(loop, *slot, base, raw, record, context);
    base = slot->BaseType;
    // Only a relay's record carries its fault warning (read with its outputs below).
    slot->ClearFaultWarning();
    if (slot->IsSensor() && !slot->BaseSounder) slot->OutputPoints.Reset(0);
    if (context.OutputRecordsMissing) result.OutputsNotReceived = CompleteOutputs(*slot, record, context);
    const int kept = KeepHeldOutputSettings(*slot, context.HeldDevice);
    for (const quint8 o : UncarriedSounderOutputs(loop, *slot, context))
      if (o > kept) result.DefaultedOutputs.push_back(o);
    const int inputs = std::max(0, ReceivedInputCount(*slot, record, context));
    // No more inputs than a configuration file can hold, so what was received can be saved.
    if (inputs > MaxFileDeviceInputs) result.InputsReported = inputs;
    slot->InputPoints.Reset(quint8(std::min(inputs, MaxFileDeviceInputs)));
    if (const auto fresh = context.NewInputPoint ? context.NewInputPoint(slot->DBRef) : std::nullopt)
      for (int i = 1; i <= slot->InputPoints.Count(); ++i) *slot->InputPoints.Item(i) = *fresh;
  } else if (expandedBit) {
    ++expanded.Index;
    const TAddressSlot* previous = loop.Item(address - 1);
    // What the loop editor's insert places at an address the device takes: one input of
    // the device's type, the address itself neither expanded nor with a base sounder
    // (the record's flag marks the whole device).
    slot->Set(TDevice::EXPANDED_SLOT, previous->RawType, previous->BaseType, 1, 0, false, false);
    int own = address - 1;
    while (own > 1 && loop.Item(own)->DBRef == TDevice::EXPANDED_SLOT) --own;
    if (const auto fresh = context.NewInputPoint ? context.NewInputPoint(loop.Item(own)->DBRef) : std::nullopt)
      *slot->InputPoints.Item(1) = *fresh;
  } else if (base == 0) {
    slot->Set(0, 0, 0, 0, 0, false, false);
  }

  if (slot->HasInputs()) {
    ReadInputActions(*slot, record, expanded, expandedBit, context);
    ReadInputSettings(loop, *slot, record, base, context);
  }
  if (slot->OutputPoints.Count() > 0) ReadOutputSettings(loop, *slot, record, base, context);
  return result;
}
