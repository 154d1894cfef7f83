/*
 * Implements the panel-level containers and the panel's Normalise pass. Each container maps a
 * 1-based number onto its 0-based vector after a range check, so Item(n) reads position n-1.
 * TLYPanel's constructor sizes every container once from the panel capabilities. Normalise walks
 * loops, slots and their points in order and sends every correction through Change, which writes
 * the new value and records only the ones the engineer can see.
 */
#include "classTPanel.h"

#include "DeviceRules.h"
#include "LoopCellLimits.h"

#include <algorithm>

// ---- TZones ----

TZones::TZones(int count) : items_(count > 0 ? count : 0) {}

AnsiString* TZones::Item(int n) {
  CheckItemRange(n, 1, Count(), RangeText::Zone);
  return &items_[n - 1];
}

const AnsiString* TZones::Item(int n) const {
  CheckItemRange(n, 1, Count(), RangeText::Zone);
  return &items_[n - 1];
}

void TZones::ClearAll() {
  for (auto& t : items_) t.clear();
}

// ---- TRingingPatterns ----

TRingingPatterns::TRingingPatterns(int count, uint16_t zoneCount) {
  // Every pattern is given the panel's zone count, which bounds the runs that SetRange writes into
  // it.
  for (int i = 0; i < count; ++i) items_.push_back(std::make_unique<TRingingPattern>(zoneCount));
}

TRingingPattern* TRingingPatterns::Item(int n) const {
  CheckItemRange(n, 1, Count(), RangeText::Pattern);
  return items_[n - 1].get();
}

void TRingingPatterns::ClearAll() {
  for (auto& p : items_) p->Clear();
}

// ---- TLogicSequence, TEventLogic ----

TLogicSequence::TLogicSequence(uint8_t causeCount) : CauseCount(causeCount), causes_(causeCount) {
  Clear();
}

void TLogicSequence::Clear() {
  Logic = 0;
  TimeDelay = 0;
  EffectEvent = 0;
  std::fill(causes_.begin(), causes_.end(), 0);
}

bool TLogicSequence::IsUsed() const {
  // One non-zero field is enough to count as used, so a TimeDelay alone with no cause and no
  // effect still marks the sequence as used.
  if (Logic != 0 || TimeDelay != 0 || EffectEvent != 0) return true;
  for (uint16_t c : causes_)
    if (c != 0) return true;
  return false;
}

uint16_t TLogicSequence::GetCause(int n) const {
  CheckItemRange(n, 1, CauseCount, RangeText::LogicCause);
  return causes_[n - 1];
}

void TLogicSequence::SetCause(int n, uint16_t event) {
  CheckItemRange(n, 1, CauseCount, RangeText::LogicCause);
  causes_[n - 1] = event;
}

TEventLogic::TEventLogic(int count, uint8_t causesPerSequence) {
  for (int i = 0; i < count; ++i)
    items_.push_back(std::make_unique<TLogicSequence>(causesPerSequence));
}

// Unlike Item, this takes a 0-based position and relies on vector::at for its range check.
TLogicSequence* TEventLogic::Get(int i) const { return items_.at(i).get(); }

TLogicSequence* TEventLogic::Item(int n) const {
  CheckItemRange(n, 1, Count(), RangeText::LogicSequence);
  return items_[n - 1].get();
}

void TEventLogic::ClearAll() {
  for (auto& s : items_) s->Clear();
}

// ---- TLYPanel ----

AnsiString TLYPanel::TSoftwareVersion::AsString() const {
  AnsiString s = AnsiString::number(Number) + '-';
  // A letter of 0 (no version known yet) would put a NUL into the text.
  if (Letter != 0) s += Letter;
  return s;
}

TLYPanel::TLYPanel(TPanelCapabilities caps, TLpProtocolDetails protocol)
    : Loops(protocol, caps.Loops),
      PeripheralLoop(LoopProtocols::Peripheral),
      OnboardOutputs(caps.OnboardOutputs),
      Zones(caps.Zones),
      EventLogic(caps.LogicSequences, caps.CausesPerSequence),
      RingingPatterns(caps.RingingPatterns, caps.Zones) {}

bool TLYPanel::IsSensBandType(uint8_t baseType) {
  return baseType == BaseTypes::ION || baseType == BaseTypes::OPT || baseType == BaseTypes::TMP ||
         baseType == BaseTypes::MLT;
}

namespace {
// Changes a value and records the change; one the engineer cannot see (`shown` false)
// is not recorded.
template <class T>
void Change(TLYPanel::TNormalised& changed, TLYPanel::TNormalisedValue where, T& value, int became,
            bool shown = true) {
  // A value that is already right is never recorded, so a second Normalise straight after the
  // first returns an empty list.
  if (int(value) == became) return;
  if (shown) {
    where.Was = int(value);
    where.Became = became;
    changed.push_back(where);
  }
  // The value is written whether or not it was recorded, so a band the engineer cannot see is
  // still corrected.
  value = static_cast<T>(became);
}

// The loop editor, the reports and the point record hold the band of input 1 only, and
// only where the input has one: no other band is seen.
bool BandShown(int input, const TInputPoint& p) { return input == 1 && p.HasSensBand; }

void NormaliseLevels(const TOutputPoints& outputs, TLYPanel::TNormalised& changed, uint8_t loop, uint8_t address) {
  for (int o = 1; o <= outputs.Count(); ++o) {
    TOutputPoint* p = outputs.Item(o);
    // A level outside 1..10 becomes 4; for example, a level of 0 is recorded as Was 0, Became 4.
    if (p->Level < 1 || p->Level > 10)
      Change(changed, {TLYPanel::TNormalisedValue::OutputLevel, loop, address, uint8_t(o)}, p->Level, 4);
  }
}
}  // namespace

TLYPanel::TNormalised TLYPanel::Normalise(int loops) {
  using V = TNormalisedValue;
  TNormalised changed;
  const int zoneCount = Zones.Count();
  const bool apollo = Loops.Protocol == LoopProtocols::Apollo.Protocol;
  // On a 5-loop panel, loops = 3 visits loops 1..3, loops = 8 is cut to 5, and -1 visits all five.
  const int last = loops < 0 ? Loops.Count() : std::min<int>(loops, Loops.Count());
  for (int l = 1; l <= last; ++l) {
    const TLoop* loop = Loops.Item(l);
    for (int a = 1; a <= loop->Slots.Count(); ++a) {
      TAddressSlot* slot = loop->Item(a);
      const V zone{V::Zone, uint8_t(l), uint8_t(a), 0};
      // Zone 0 becomes 1. With 16 zones, zone 20 becomes 16 on the next line; a zone already fixed
      // here to 1 passes that test unchanged.
      if (slot->Zone == 0) Change(changed, zone, slot->Zone, 1);
      if (slot->Zone > zoneCount) Change(changed, zone, slot->Zone, zoneCount);

      const TInputPoints& inputs = slot->InputPoints;
      if (IsSensBandType(slot->BaseType)) {
        for (int i = 1; i <= inputs.Count(); ++i) {
          TInputPoint* p = inputs.Item(i);
          const V at{V::InputAction, uint8_t(l), uint8_t(a), uint8_t(i)};
          // The engineer's choice stands; only an action the loop editor does not offer
          // for the sensor (from an older file or a panel) becomes "Zone Fire".
          if (!OffersInputAction(*slot, p->Action)) Change(changed, at, p->Action, 2);
          const V band{V::SensBand, uint8_t(l), uint8_t(a), uint8_t(i)};
          if (apollo) {
            // Apollo sensors keep bands 1..5; any other value, for example 0 or 6, becomes 3.
            if (p->SensBand < 1 || p->SensBand > 5) Change(changed, band, p->SensBand, 3, BandShown(i, *p));
          } else if (slot->BaseType == BaseTypes::MLT) {
            // On other protocols only MLT bases are checked here, and a band above 2 becomes 0;
            // ION, OPT and TMP bands are left as they are.
            if (p->SensBand > 2) Change(changed, band, p->SensBand, 0, BandShown(i, *p));
          }
        }
      } else if (slot->BaseType == BaseTypes::IO) {
        for (int i = 1; i <= inputs.Count(); ++i) {
          TInputPoint* p = inputs.Item(i);
          // Every input of an I/O unit is forced to band 0; Change skips inputs that are already
          // 0.
          Change(changed, {V::SensBand, uint8_t(l), uint8_t(a), uint8_t(i)}, p->SensBand, 0, BandShown(i, *p));
        }
      }
      NormaliseLevels(slot->OutputPoints, changed, uint8_t(l), uint8_t(a));
    }
  }
  // Onboard outputs are recorded with loop and address 0.
  NormaliseLevels(OnboardOutputs, changed, 0, 0);
  return changed;
}
