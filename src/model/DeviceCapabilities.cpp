/*
 * Derives the starting settings of a catalogue device type from fields of its DBRef, and builds
 * and searches the loop editor's type list. Fill walks the catalogue, keeps the rows inside the
 * loop's GetDBRefRange, reads each through ReadDeviceCapabilities, buckets them by family, sorts
 * each bucket by text and appends the buckets from family 7 down. Lookup searches only what the
 * last Fill produced, so a loop's types resolve only after Fill has run for that loop's protocol
 * and variant.
 */
#include "DeviceCapabilities.h"

#include <algorithm>
#include <array>

#include "InputActions.h"
#include "Table.h"
#include "Utilities.h"
#include "classLoopDevices.h"

// Because low is tested first, a low above high wins: Clamp(5, 10, 3) gives 10.
uint8_t Clamp(uint8_t value, uint8_t low, uint8_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

TDBRefRange GetDBRefRange(uint8_t protocol, uint8_t variant) {
  // Protocols without a case of their own share the default range; for protocol 5, any variant
  // other than 1 or 3 gets the third range.
  switch (protocol) {
    case 0: return {0x1, 0x3FFFFFF};
    case 2: return {0x8000000, 0xBFFFFFF};
    case 3: return {0xC000000, 0xFFFFFFF};
    case 5:
      if (variant == 1) return {0x18000000, 0x1BFFFFFF};
      if (variant == 3) return {0x20000000, 0x23FFFFFF};
      return {0x14000000, 0x17FFFFFF};
    default: return {0x3C000000, 0x3C100000};
  }
}

uint8_t DefaultInputAction(uint32_t dbref) {
  const auto base = GetDBRefField(dbref, DBRefField::BaseType);
  // The order of the tests decides the result: base 0 and RLY give 0, SDR, IO and bases 11 to 17
  // give 1, MCP gives 9, and every other base gives 2.
  if (base == 0 || base == BaseTypes::RLY) return 0;
  if (base == BaseTypes::SDR || base == BaseTypes::IO || (base >= 11 && base <= 17)) return 1;
  if (base == BaseTypes::MCP) return 9;
  return 2;
}

int DefaultSensBand(uint32_t dbref) {
  const auto base = GetDBRefField(dbref, DBRefField::BaseType);
  // The protocol is read from the DBRef itself, not from a loop; -1 becomes HasSensBand false in
  // ReadDeviceCapabilities.
  switch (GetDBRefField(dbref, DBRefField::Protocol)) {
    case 0: return GetDBRefField(dbref, DBRefField::Family) == 3 ? 3 : -1;
    case 2: return base == BaseTypes::MLT || base == BaseTypes::OTH ? 0 : -1;
    default: return base == BaseTypes::OTH ? 0 : -1;
  }
}

const char* BaseTypeName(uint8_t baseType) {
  static constexpr std::array<const char*, 21> names{
      "None", "SHOP", "SDR",     "I/O",     "ION",      "ZMX",     "OPT",
      "TMP",  "MCP",  "RLY",     "OTH",     "K-8xI/P",  "K-8xLED", "K-REP",
      "K-PRT", "K-MODBUS", "K-MIMIC", "K-PAGER", "MLT", "DIAL", "LSR"};
  // Indexed by base type, so 0 and anything from 21 both read "None".
  return baseType < names.size() ? names[baseType] : "None";
}

TDeviceCapabilities ReadDeviceCapabilities(TTable& catalogue) {
  // The cast keeps only the low eight bits of a catalogue integer.
  auto byte = [&](const char* field) { return static_cast<uint8_t>(catalogue.FieldByName(field).AsInteger()); };
  auto flag = [&](const char* field) { return catalogue.FieldByName(field).AsBoolean(); };
  TDeviceCapabilities c;
  c.DBRef = static_cast<uint32_t>(catalogue.FieldByName("DBRef").AsInteger());
  c.DisplayText = catalogue.FieldByName("PartNo").AsString() + ' ' + catalogue.FieldByName("Name").AsString();
  // The default action and sensitivity band come from the DBRef, not from catalogue columns.
  c.DefaultInputAction = DefaultInputAction(c.DBRef);
  c.Inputs = byte("Inputs");
  c.MultiInput = c.Inputs > 1;
  c.MinAV = byte("MinAV");
  c.MaxAV = byte("MaxAV");
  c.Pre = byte("Pre");
  c.Fire = byte("Fire");
  const int band = DefaultSensBand(c.DBRef);
  c.HasSensBand = band != -1;
  c.DefaultSensBand = c.HasSensBand ? static_cast<uint8_t>(band) : 0;
  c.Outputs = byte("Outputs");
  c.CanBS = flag("CanBS");
  c.BSFitted = flag("BSFitted");
  c.Evacuable = flag("Evacuable");
  c.Silenceable = flag("Silenceable");
  c.Pulseable = flag("Pulseable");
  return c;
}

void TDeviceTypeList::Fill(TTable& catalogue, uint8_t protocol, uint8_t variant) {
  Clear();
  const TDBRefRange range = GetDBRefRange(protocol, variant);
  // One bucket per family value, 0 to 7.
  std::array<std::vector<Entry>, 8> families;
  const int keep = catalogue.RecNo();
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
    const auto dbref = static_cast<uint32_t>(catalogue.FieldByName("DBRef").AsInteger());
    if (!range.Contains(dbref)) continue;
    TDeviceCapabilities c = ReadDeviceCapabilities(catalogue);
    families[GetDBRefField(dbref, DBRefField::Family)].push_back(Entry{c.DisplayText, c});
  }
  // The cursor is restored only when it was on a record, which is when RecNo is above 0.
  if (keep > 0) catalogue.SetRecNo(keep);
  // With types only in families 7 and 5, no separator is added, since family 6 is empty; with
  // types in 7 and 6, the list reads family 7, a separator, then family 6.
  for (int family = 7; family >= 0; --family) {
    auto& group = families[size_t(family)];
    if (!group.empty()) {
      // A stable sort keeps catalogue order among texts that differ only in letter case.
      std::stable_sort(group.begin(), group.end(), [](const Entry& a, const Entry& b) {
        return QString::fromLatin1(a.Text).compare(QString::fromLatin1(b.Text), Qt::CaseInsensitive) < 0;
      });
      entries_.insert(entries_.end(), group.begin(), group.end());
    }
    // A separator stands only between two neighbouring families that both have types.
    if (family > 0 && !families[size_t(family - 1)].empty() && !group.empty())
      entries_.push_back(Entry{AnsiString(100, '-'), TDeviceCapabilities{}});
  }
}

QList<QString> TDeviceTypeList::Texts() const {
  QList<QString> texts;
  texts.reserve(Count());
  for (const Entry& e : entries_) texts << QString::fromLatin1(e.Text);
  return texts;
}

TDeviceCapabilities TDeviceTypeList::Lookup(uint32_t dbref, int selected) const {
  TDeviceCapabilities c;
  if (dbref == 0) {
    c.DisplayText = NotUsedText;
    return c;
  }
  if (dbref == ExpandedSlotDBRef) {
    c.DBRef = dbref;
    c.DisplayText = ReservedText;
    c.DefaultInputAction = 1;
    c.Inputs = 1;
    return c;
  }
  // Trying the selected entry first returns the exact entry picked when two entries share a DBRef.
  if (selected >= 0 && selected < Count() && entries_[size_t(selected)].Capabilities.DBRef == dbref)
    return entries_[size_t(selected)].Capabilities;
  // The search runs backwards so that the last listed entry wins.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->Capabilities.DBRef == dbref) return it->Capabilities;
  // A type whose specification bits differ from a listed type reads as that type.
  const uint32_t masked = dbref & ~uint32_t(0x3F);
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    const TDeviceCapabilities& m = it->Capabilities;
    // The DBRef != 0 test skips separators; only text, action, inputs and MultiInput are copied,
    // and every other field keeps its default.
    if (m.DBRef != 0 && m.DBRef == masked) {
      c.DBRef = m.DBRef;
      c.DisplayText = m.DisplayText;
      c.DefaultInputAction = m.DefaultInputAction;
      c.Inputs = m.Inputs;
      c.MultiInput = m.MultiInput;
      return c;
    }
  }
  c.DisplayText = UnknownDeviceText;
  return c;
}

std::optional<TSounderDefault> DefaultSounderOutput(uint32_t dbref) {
  if (GetDBRefField(dbref, DBRefField::BaseType) != BaseTypes::SDR) return std::nullopt;
  const auto protocol = GetDBRefField(dbref, DBRefField::Protocol);
  const auto family = GetDBRefField(dbref, DBRefField::Family);
  const auto spec = GetDBRefField(dbref, DBRefField::Specification);
  if (protocol == 0 && family == 3) {
    // Levels 7, then 1 to 7 twice; a specification beyond the table reads as 0.
    static constexpr std::array<uint8_t, 15> levels{7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7};
    // Specification 8 gives levels[8], which is 1; specification 15 or more gives 7.
    return TSounderDefault{spec < levels.size() ? levels[spec] : uint8_t(7), 14};
  }
  if ((protocol == 5 || protocol == 6 || protocol == 8) && family == 2) {
    // Level 3, then 1, 2, 3 repeated up to specification 36.
    const uint8_t level = spec == 0 || spec > 36 ? 3 : uint8_t((spec - 1) % 3 + 1);
    return TSounderDefault{level, 16};
  }
  return std::nullopt;
}
