#pragma once
// What one catalogue device type allows, and the list of device types that the loop
// editor offers for a loop: the catalogue rows of the loop's protocol and variant,
// grouped by family from 7 down to 0 with a separator between neighbouring families.
// Widget-free, so the reports and the calculator export can look types up too.
#include <cstdint>
#include <optional>
#include <vector>

#include "AnsiString.h"

class TTable;

// One catalogue device type ("SupportedDevices" row).
struct TDeviceCapabilities {
  uint32_t DBRef = 0;
  AnsiString DisplayText;          // "PartNo", one blank, "Name"
  uint8_t DefaultInputAction = 0;  // input-action code
  uint8_t Inputs = 0;
  bool MultiInput = false;         // Inputs > 1; the Expanded flag of an inserted device
  uint8_t MinAV = 0;
  uint8_t MaxAV = 0;
  uint8_t Pre = 0;                 // default pre-alarm level
  uint8_t Fire = 0;                // default alarm level
  bool HasSensBand = false;
  uint8_t DefaultSensBand = 0;
  uint8_t Outputs = 0;
  bool CanBS = false;              // may carry a base sounder (or ancillary LED)
  bool BSFitted = false;           // the base sounder is fitted by default
  bool Evacuable = false;
  bool Silenceable = false;
  bool Pulseable = false;
  bool operator==(const TDeviceCapabilities&) const = default;
};

// value below low gives low, else above high gives high, else value (low is tested first).
uint8_t Clamp(uint8_t value, uint8_t low, uint8_t high);

// The DBRefs (inclusive, unsigned) offered for a loop of this protocol and variant.
struct TDBRefRange {
  uint32_t Low = 0;
  uint32_t High = 0;
  bool Contains(uint32_t dbref) const { return dbref >= Low && dbref <= High; }
};
TDBRefRange GetDBRefRange(uint8_t protocol, uint8_t variant);

// The input action a new device of this type starts with.
uint8_t DefaultInputAction(uint32_t dbref);
// The sensitivity band a new device of this type starts with; -1 when it has none.
int DefaultSensBand(uint32_t dbref);
// "SHOP", "SDR", ... ; "None" for 0 and for 21 and above.
const char* BaseTypeName(uint8_t baseType);

// The capabilities of the catalogue row under the table's cursor.
TDeviceCapabilities ReadDeviceCapabilities(TTable& catalogue);

inline constexpr uint32_t ExpandedSlotDBRef = 0x3FFFFFFF;
inline constexpr const char* NotUsedText = "<not used>";
inline constexpr const char* ReservedText = "RESERVED Used by expanded address";
inline constexpr const char* UnknownDeviceText = "<unknown device>";

// The loop editor's device-type list: catalogue types and separators (100 '-' with
// all-zero capabilities, DBRef 0).
class TDeviceTypeList {
 public:
  struct Entry {
    AnsiString Text;
    TDeviceCapabilities Capabilities;
    bool IsSeparator() const { return Capabilities.DBRef == 0; }
  };

  // Rebuilds the list from the catalogue for a loop of this protocol and variant.
  // The catalogue's cursor is left where it was.
  void Fill(TTable& catalogue, uint8_t protocol, uint8_t variant);
  // Frees every entry.
  void Clear() { entries_.clear(); entries_.shrink_to_fit(); }

  int Count() const { return int(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  const Entry& At(int i) const { return entries_.at(size_t(i)); }
  QList<QString> Texts() const;

  // The capabilities of a DBRef: "<not used>" for 0, the reserved text for the
  // second address of an expanded device, the selected entry or the last listed
  // entry of that DBRef, else the last entry whose DBRef equals it with the six
  // specification bits cleared (text, action and inputs only), else "<unknown device>".
  // selected: the list's selected entry, -1 for none.
  TDeviceCapabilities Lookup(uint32_t dbref, int selected = -1) const;

 private:
  std::vector<Entry> entries_;
};

// The Level and Mode that insert gives every output of a sounder type whose level is
// part of its device type; nothing for every other type.
struct TSounderDefault {
  uint8_t Level = 0;
  uint8_t Mode = 0;
};
std::optional<TSounderDefault> DefaultSounderOutput(uint32_t dbref);
