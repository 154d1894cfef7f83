#pragma once
// The in-memory model of one panel configuration (TLYPanel) and its panel-level
// containers: settings, zones, ringing patterns and event logic. The device loops
// and the onboard outputs are in classLoopDevices.h.
//
// Containers own their items and hand out borrowed pointers. Zones, patterns,
// settings and logic sequences are numbered from 1; Item(), Setting(), GetCause(),
// SetCause() and Remove() refuse other numbers with EModelRangeError and change
// nothing. TRingingPattern::Get and TEventLogic::Get are the only 0-based accessors;
// their position must be below Count() (std::out_of_range otherwise).
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "AnsiString.h"
#include "Constants.h"
#include "ModelError.h"
#include "classLoopDevices.h"

// The zone texts 1..n, all empty at construction.
class TZones {
 public:
  explicit TZones(int count);
  int Count() const { return static_cast<int>(items_.size()); }
  // The text of zone n (1..Count), read or assigned in place;
  // else " is an invalid zone number.".
  AnsiString* Item(int n);
  const AnsiString* Item(int n) const;
  void ClearAll();

 private:
  std::vector<AnsiString> items_;  // never resized, so pointers stay valid
};

// One run of zones of a ringing pattern, StartZone..EndZone inclusive.
class TZonalSetting {
 public:
  TZonalSetting(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay)
      : StartZone(start), EndZone(end), Mode(mode), Delay(delay) {}
  uint16_t StartZone;
  uint16_t EndZone;
  uint8_t Mode;    // 0..7, named by ZonalModeNames
  uint16_t Delay;  // seconds

  uint16_t GetStartZone() const { return StartZone; }
  void SetStartZone(uint16_t v) { StartZone = v; }
  uint16_t GetEndZone() const { return EndZone; }
  void SetEndZone(uint16_t v) { EndZone = v; }
  uint8_t GetMode() const { return Mode; }
  void SetMode(uint8_t v) { Mode = v; }
  uint16_t GetDelay() const { return Delay; }
  void SetDelay(uint16_t v) { Delay = v; }
  bool operator==(const TZonalSetting&) const = default;
};

// A ringing pattern: ordered runs of zones, each with a mode and a delay. Empty
// (no settings) means the pattern is not in use. Once it has a setting, runs
// written with SetRange inside 1..ZoneCount keep the list ascending, without
// overlap and without a gap over 1..ZoneCount.
class TRingingPattern {
 public:
  explicit TRingingPattern(uint16_t zoneCount);
  TRingingPattern(const TRingingPattern&) = delete;
  TRingingPattern& operator=(const TRingingPattern&) = delete;

  const uint16_t ZoneCount;

  int Count() const { return static_cast<int>(items_.size()); }
  // The setting at 0-based position i (i < Count).
  TZonalSetting* Get(int i) const;
  // Setting n (1..Count), else " is an invalid pattern zonal setting number.".
  TZonalSetting* Setting(int n) const;
  // Frees the setting at 0-based position i; the list closes up at once.
  void Delete(int i);
  void InsertFirst(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay);
  void Append(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay);
  // Writes the run over the list, trimming, splitting or deleting the runs it
  // overlaps.
  void InsertSplit(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay);
  // The one way the program writes a run. An empty pattern first gets the
  // whole-range run (1..ZoneCount, "OFF", 0); start and end are swapped when
  // start is above end; a run wholly before or after the covered zones is added
  // in front or at the end, any other run goes through InsertSplit.
  void SetRange(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay);
  // Writes runs in their order, with the same result as SetRange on each of them.
  // Runs that ascend without overlap inside 1..ZoneCount onto an empty pattern (what a
  // configuration file holds for each pattern) are laid down in one pass, the "OFF"
  // runs between them included; others go through SetRange one by one, which costs
  // a scan of the list per run.
  void SetRanges(const std::vector<TZonalSetting>& runs);
  void Clear();
  // Frees setting n and closes up; only 2..Count are accepted, else
  // " is an invalid setting number.". The neighbours are not adjusted.
  void Remove(int n);
  // Joins neighbouring runs of equal mode and delay into the first of them.
  void MergeAdjacent();

 private:
  std::vector<std::unique_ptr<TZonalSetting>> items_;
};

// The ringing patterns 1..n.
class TRingingPatterns {
 public:
  TRingingPatterns(int count, uint16_t zoneCount);
  int Count() const { return static_cast<int>(items_.size()); }
  // Pattern n (1..Count), else " is an invalid pattern number.".
  TRingingPattern* Item(int n) const;
  void ClearAll();

 private:
  std::vector<std::unique_ptr<TRingingPattern>> items_;
};

// One cause-and-effect sequence.
class TLogicSequence {
 public:
  explicit TLogicSequence(uint8_t causeCount);

  uint8_t Logic = 0;  // 0 none, 1 AND, 2 OR
  const uint8_t CauseCount;
  uint16_t TimeDelay = 0;
  uint16_t EffectEvent = 0;

  // Logic, every cause, TimeDelay and EffectEvent become 0.
  void Clear();
  // Any of Logic, TimeDelay, EffectEvent or a cause is not 0.
  bool IsUsed() const;
  // Cause n (1..CauseCount), else " is an invalid logic sequence input event number.".
  uint16_t GetCause(int n) const;
  void SetCause(int n, uint16_t event);

 private:
  std::vector<uint16_t> causes_;
};

// The logic sequences 1..n.
class TEventLogic {
 public:
  TEventLogic(int count, uint8_t causesPerSequence);
  int Count() const { return static_cast<int>(items_.size()); }
  // The sequence at 0-based position i (i < Count).
  TLogicSequence* Get(int i) const;
  // Sequence n (1..Count), else " is an invalid logic sequence number.".
  TLogicSequence* Item(int n) const;
  void ClearAll();

 private:
  std::vector<std::unique_ptr<TLogicSequence>> items_;
};

// One panel configuration, built whole from a panel type and a loop protocol; its
// shape (loops, slots, outputs, zones, sequences, patterns) never changes.
class TLYPanel {
 public:
  struct TSoftwareVersion {
    uint16_t Number = 0;  // e.g. 814; 0 until a file or a panel supplies it
    char Letter = 0;
    // "814-A"; a letter of 0 gives "814-".
    AnsiString AsString() const;
  };

  struct TPanelSettings {
    uint8_t NetworkAddress = 1;
    TSoftwareVersion SoftwareVersion;
    AnsiString ProjectNumber;
    AnsiString ProjectName;
    AnsiString ServicePhoneNo;
    AnsiString SiteLocation;
    AnsiString Notes;  // each line followed by "~"
  };

  TLYPanel(TPanelCapabilities caps, TLpProtocolDetails protocol);
  TLYPanel(const TLYPanel&) = delete;
  TLYPanel& operator=(const TLYPanel&) = delete;

  TPanelSettings Settings;
  TLoops Loops;
  TLoop PeripheralLoop;  // always of the "Peripheral" row, 126 slots
  TOnboardOutputs OnboardOutputs;
  TZones Zones;
  TEventLogic EventLogic;
  TRingingPatterns RingingPatterns;

  // The devices that a configuration file cannot keep (types without inputs and
  // outputs), by loop, address, DBRef and what the file loses of them (UNKEPT_TYPE, or
  // UNKEPT_ADDRESS without a description), of which the engineer has been told on saving
  // this configuration: each loss is told of once, and a greater one again.
  static constexpr uint8_t UNKEPT_TYPE = 1;
  static constexpr uint8_t UNKEPT_ADDRESS = 2;
  std::set<std::tuple<uint8_t, uint8_t, uint32_t, uint8_t>> ToldUnkeptDevices;

  // One value that Normalise changed.
  struct TNormalisedValue {
    enum TKind : uint8_t { Zone, InputAction, SensBand, OutputLevel };
    TKind Kind = Zone;
    uint8_t Loop = 0;     // 1 to 5; 0 for an onboard output
    uint8_t Address = 0;  // 0 for an onboard output
    uint8_t Point = 0;    // the input or output number from 1; 0 for a zone
    int Was = 0;
    int Became = 0;
    bool operator==(const TNormalisedValue&) const = default;
  };
  using TNormalised = std::vector<TNormalisedValue>;
  // Makes the model consistent before a send and after a receive: zones into
  // 1..zone count, a sensor input's action that the loop editor does not offer for it
  // to "Zone Fire" (its "Confirmed Fire" is kept), a valid band for a sensor, I/O bands
  // to 0, output levels into 1..10. Visits loops 1 to `loops` (all when negative; a
  // receive from a panel of fewer loops leaves the others as they were) and the onboard
  // outputs; the peripheral loop is not visited. Returns every value it changed that
  // the engineer can see, in the order visited (a band is seen only on input 1 and only
  // where the input has one).
  TNormalised Normalise(int loops = -1);
  // Base types ION, OPT, TMP and MLT carry a sensitivity band.
  static bool IsSensBandType(uint8_t baseType);
};
