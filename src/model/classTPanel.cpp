#include "classTPanel.h"

#include "DeviceRules.h"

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
void NormaliseLevels(const TOutputPoints& outputs) {
  for (int o = 1; o <= outputs.Count(); ++o) {
    TOutputPoint* p = outputs.Item(o);
    if (p->Level < 1 || p->Level > 10) p->Level = 4;
  }
}
}  // namespace

void TLYPanel::Normalise() {
  const int zoneCount = Zones.Count();
  const bool apollo = Loops.Protocol == LoopProtocols::Apollo.Protocol;
  for (int l = 1; l <= Loops.Count(); ++l) {
    const TLoop* loop = Loops.Item(l);
    for (int a = 1; a <= loop->Slots.Count(); ++a) {
      TAddressSlot* slot = loop->Item(a);
      if (slot->Zone == 0) slot->Zone = 1;
      if (slot->Zone > zoneCount) slot->Zone = static_cast<uint16_t>(zoneCount);

      const TInputPoints& inputs = slot->InputPoints;
      if (IsSensBandType(slot->BaseType)) {
        for (int i = 1; i <= inputs.Count(); ++i) {
          TInputPoint* p = inputs.Item(i);
          p->Action = 2;
          if (apollo) {
            if (p->SensBand < 1 || p->SensBand > 5) p->SensBand = 3;
          } else if (slot->BaseType == BaseTypes::MLT) {
            if (p->SensBand > 2) p->SensBand = 0;
          }
        }
      } else if (slot->BaseType == BaseTypes::IO) {
        for (int i = 1; i <= inputs.Count(); ++i) inputs.Item(i)->SensBand = 0;
      }
      NormaliseLevels(slot->OutputPoints);
    }
  }
  NormaliseLevels(OnboardOutputs);
}
