#include "PointRecord.h"

#include <algorithm>

#include "DeviceLookups.h"
#include "DeviceRules.h"
#include "Utilities.h"
#include "classLoopDevices.h"

namespace {

constexpr quint8 kProtocolApollo = 0;
constexpr quint8 kProtocolHochiki = 2;
constexpr quint8 kProtocolFive = 5;
constexpr quint8 kProtocolPeripheral = 6;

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
  if (loop.Protocol == kProtocolApollo) {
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
  return AnsiString("d") + char(loop) + char(address);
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
    case kProtocolPeripheral: return 15;
    case kProtocolFive:
      switch (loop.Variant) {
        case 0: return 5;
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

TPointRecord BuildPointRecord(const TLoop& loop, quint8 loopNumber, int address,
                              const TPointWriteContext& context) {
  const TAddressSlot& slot = *loop.Item(address);
  const bool peripheral = loop.Protocol == kProtocolPeripheral;
  const bool taken = IsTaken(slot);
  const quint32 sw = context.SoftwareNumber;
  TPointRecord r;
  r.Status = 'U';
  r.Loop = loopNumber;
  r.Address = quint8(address);
  r.PointCount = PointCount(loop, address);

  // A relay goes as an I/O unit to protocol-5 panels of the software that predates it.
  quint8 base = taken ? 0 : slot.BaseType;
  if (base == BaseTypes::RLY && loop.Protocol == kProtocolFive && sw < 818 && (sw < 778 || sw > 800))
    base = BaseTypes::IO;
  r.Zone = quint8(slot.Zone & 0xFF);
  r.BaseType = base;
  r.RawType = slot.RawType;

  quint8 flags = taken ? 0 : PointFlags::NotTaken;
  if (slot.Expanded || taken)
    flags |= PointFlags::Expanded;
  else if (slot.BaseSounder && !(loop.Protocol == kProtocolApollo && sw < 826))
    flags |= PointFlags::BaseSounder;
  r.Flags = flags;

  if (slot.Expanded && !taken) {
    // One action per address of the device: that address's first input.
    for (int i = 1; i <= 8; ++i) {
      const int a = address + i - 1;
      if (i > r.PointCount || a > loop.Slots.Count()) break;
      const TAddressSlot* s = loop.Item(a);
      if (s->HasInputs()) r.Actions[i - 1] = s->InputPoints.Item(1)->Action;
    }
  } else if (slot.HasInputs() || base == 0) {
    for (int i = 1; i <= 8 && i <= slot.InputPoints.Count(); ++i)
      r.Actions[i - 1] = slot.InputPoints.Item(i)->Action;
  } else if (base == BaseTypes::RLY) {
    r.Actions[0] = slot.FaultWarning ? 1 : 0;
  } else {
    r.Actions[0] = 1;
  }

  if (slot.HasInputs()) {
    const TInputPoint* in = slot.InputPoints.Item(1);
    r.PreAlarmLevel = in->PreAlarmLevel;
    r.AlarmLevel = in->AlarmLevel;
    if (loop.Protocol == kProtocolFive) {
      r.PreAlarmLevel = LevelToThreshold(0, slot.BaseType, in->PreAlarmLevel);
      r.AlarmLevel = LevelToThreshold(1, slot.BaseType, in->AlarmLevel);
    }
  }
  r.Event = slot.Event;
  r.OutputFlags = DeviceOutputFlags(slot);
  r.Group = slot.Group;

  if (!peripheral) {
    const quint8 s = DeviceSetting(loop, slot);
    if (context.ModelProtocol == kProtocolHochiki && sw >= 824) {
      r.SettingA = s;
      r.SettingB = HochikiSounderByte(slot);
    } else {
      r.SettingA = 0;
      r.SettingB = s;
    }
  }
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

bool ReadPointRecord(TLoop& loop, const TPointRecord& record, TExpandedState& expanded,
                     const TPointReadContext& context) {
  const int address = record.Address;
  if (address < 1 || address > loop.Slots.Count()) return false;
  const quint8 flags = record.Flags;
  const bool notTaken = flags & PointFlags::NotTaken;
  const bool expandedBit = flags & PointFlags::Expanded;
  // A taken address needs the device's own address before it.
  if (!notTaken && expandedBit && address == 1) return false;

  TAddressSlot* slot = loop.Item(address);
  const bool peripheral = loop.Protocol == kProtocolPeripheral;
  quint8 base = record.BaseType;
  quint8 raw = peripheral ? 0 : record.RawType;
  if (loop.Protocol == kProtocolFive && base == BaseTypes::IO) base = BaseTypes::RLY;

  slot->Expanded = expandedBit;
  slot->BaseSounder = flags & PointFlags::BaseSounder;
  if (!expandedBit || notTaken) expanded.Index = 1;

  if (notTaken) {
    expanded.Actions = record.Actions;
    if (base == 0) {
      // The panel has nothing here: the slot is empty whatever the model held.
      slot->Set(0, 0, 0, 0, 0, false, false);
      return true;
    }
    if (slot->RawType != raw || slot->BaseType != base) {
      quint8 family = 0, spec = 0;
      if (loop.Protocol == kProtocolApollo) {
        if (flags & PointFlags::FamilyDiscovery)
          family = 3;
        else if (flags & PointFlags::FamilyXP95)
          family = 1;
        else if ((flags & PointFlags::BaseSounder) && base == BaseTypes::SDR &&
                 context.SoftwareNumber >= 826)
          spec = 1;
      } else if (loop.Protocol == kProtocolFive) {
        if ((flags & PointFlags::FamilyDiscovery) && base == BaseTypes::SDR) family = 2;
      }
      slot->DBRef = PackDBRef(DBRefProtocolCode(loop), family, spec, raw, base);
      slot->BaseType = base;
      slot->RawType = raw;
    }
    if (slot->IsSensor() && !slot->BaseSounder) slot->OutputPoints.Reset(0);

    const int outputs = slot->OutputPoints.Count();
    int inputs;
    if (slot->Expanded || (slot->BaseSounder && slot->BaseType != BaseTypes::SDR) ||
        slot->IsSensor() ||
        (outputs > 1 && slot->BaseType != BaseTypes::RLY && slot->BaseType != BaseTypes::SDR)) {
      inputs = 1;
    } else {
      // An I/O unit's inputs come from the catalogue; a type it does not list (or no
      // catalogue) falls back to the point count, as for every other device.
      const int listed = slot->BaseType == BaseTypes::IO && context.DeviceInputCount
                             ? context.DeviceInputCount(slot->DBRef) : 0;
      if (listed > 0)
        inputs = listed == 1 && outputs == 1 ? 1 : listed - outputs;
      else
        inputs = std::clamp<int>(record.PointCount, 1, 255) - outputs;
    }
    slot->InputPoints.Reset(quint8(std::clamp(inputs, 0, 255)));
  } else if (expandedBit) {
    ++expanded.Index;
    const TAddressSlot* previous = loop.Item(address - 1);
    slot->Set(TDevice::EXPANDED_SLOT, previous->RawType, previous->BaseType, 1, 0, true, false);
  } else if (base == 0) {
    slot->Set(0, 0, 0, 0, 0, false, false);
  }

  if (slot->HasInputs()) {
    const int n = std::min(slot->InputPoints.Count(), 8);
    for (int i = 1; i <= n; ++i) {
      quint8 action;
      if (expandedBit) {
        action = expanded.CurrentAction();
      } else {
        action = record.Actions[i - 1];
        // Older panels number the manual call point's "Zone Fire" differently.
        if (action == 2 && slot->BaseType == BaseTypes::MCP && context.SoftwareNumber < 834) action = 9;
      }
      slot->InputPoints.Item(i)->Action = action;
    }
    TInputPoint* in = slot->InputPoints.Item(1);
    in->PreAlarmLevel = record.PreAlarmLevel;
    in->AlarmLevel = record.AlarmLevel;
    if (loop.Protocol == kProtocolFive) {
      in->PreAlarmLevel = ThresholdToLevel(slot->BaseType, record.PreAlarmLevel);
      in->AlarmLevel = ThresholdToLevel(slot->BaseType, record.AlarmLevel);
    }
    slot->Event = record.Event;
    slot->Group = record.Group;
    if (!peripheral) {
      in->HasSensBand = false;
      in->SensBand = 0;
      if (loop.Protocol == kProtocolHochiki) {
        if (base == BaseTypes::MLT) {
          in->HasSensBand = true;
          in->SensBand = context.ModelSoftwareNumber >= 824 ? record.SettingA : record.SettingB;
        }
      } else if (loop.Protocol == kProtocolApollo) {
        if (flags & PointFlags::FamilyDiscovery) {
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
  }

  const int outputs = slot->OutputPoints.Count();
  if (outputs > 0) {
    const quint8 b = record.SettingB;
    if (loop.Protocol == kProtocolApollo && base == BaseTypes::SDR && GetDBRefFamily(slot->DBRef) == 3) {
      const quint8 mode = b & 0x0F, level = (b >> 4) & 0x07;
      if (mode >= 1 && level >= 1) {
        slot->OutputPoints.Item(1)->Mode = mode;
        slot->OutputPoints.Item(1)->Level = level;
      }
    } else if (loop.Protocol == kProtocolFive && base == BaseTypes::SDR && GetDBRefFamily(slot->DBRef) == 2) {
      const quint8 mode = b & 0x3F, level = b >> 6;
      if (mode >= 1 && mode <= 36 && level >= 1) {
        slot->OutputPoints.Item(1)->Mode = mode;
        slot->OutputPoints.Item(1)->Level = level;
      }
    } else if (loop.Protocol == kProtocolHochiki) {
      TOutputPoint* out = slot->OutputPoints.Item(HochikiOutput(*slot));
      out->Level = HochikiVolumeLevel(b);
      out->Mode = quint8(((b >> 4) & 1) + 2 * ((b >> 5) & 1));
    }
    if (base == BaseTypes::RLY) {
      if (record.Actions[0] >= 1 && record.Actions[0] <= 127)
        slot->SetFaultWarning();
      else
        slot->ClearFaultWarning();
    }
  }
  return true;
}
