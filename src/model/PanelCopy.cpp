/*
 * CopyPanelContents first uses SameShape to check that every collection has matching counts. Those
 * are loops, slots per loop, zones, logic sequences and their cause counts, ringing patterns and
 * their zone counts, onboard outputs and peripheral slots. It then assigns item by item into the
 * target's existing objects, so nothing is resized. ClonePanel searches for a panel-type row and a
 * protocol row that match the source, builds an empty TLYPanel from them and fills it through
 * CopyPanelContents.
 */
#include "PanelCopy.h"

#include "classTPanel.h"

namespace {

// Values are copied into the target's existing slots; the callers have already checked that both
// loops hold the same number of slots.
void CopyLoop(const TLoop& source, TLoop& target) {
  target.Protocol = source.Protocol;
  target.Variant = source.Variant;
  for (int a = 1; a <= source.Slots.Count(); ++a) *target.Item(a) = *source.Item(a);
}

}  // namespace

bool SameShape(const TLYPanel& a, const TLYPanel& b) {
  if (a.Loops.Count() != b.Loops.Count() || a.Zones.Count() != b.Zones.Count() ||
      a.EventLogic.Count() != b.EventLogic.Count() || a.RingingPatterns.Count() != b.RingingPatterns.Count() ||
      a.OnboardOutputs.Count() != b.OnboardOutputs.Count() ||
      a.PeripheralLoop.Slots.Count() != b.PeripheralLoop.Slots.Count())
    return false;
  for (int l = 1; l <= a.Loops.Count(); ++l)
    if (a.Loops.Item(l)->Slots.Count() != b.Loops.Item(l)->Slots.Count()) return false;
  for (int s = 1; s <= a.EventLogic.Count(); ++s)
    if (a.EventLogic.Item(s)->CauseCount != b.EventLogic.Item(s)->CauseCount) return false;
  for (int p = 1; p <= a.RingingPatterns.Count(); ++p)
    if (a.RingingPatterns.Item(p)->ZoneCount != b.RingingPatterns.Item(p)->ZoneCount) return false;
  return true;
}

bool CopyPanelContents(const TLYPanel& source, TLYPanel& target) {
  // A copy onto itself changes nothing, so it succeeds at once, before the shape check.
  if (&source == &target) return true;
  if (!SameShape(source, target)) return false;
  target.Settings = source.Settings;
  target.Loops.Protocol = source.Loops.Protocol;
  target.Loops.Variant = source.Loops.Variant;
  for (int l = 1; l <= source.Loops.Count(); ++l) CopyLoop(*source.Loops.Item(l), *target.Loops.Item(l));
  CopyLoop(source.PeripheralLoop, target.PeripheralLoop);
  // The cast makes this use the TOutputPoints assignment rather than that of the onboard-outputs
  // type itself.
  static_cast<TOutputPoints&>(target.OnboardOutputs) = source.OnboardOutputs;
  for (int z = 1; z <= source.Zones.Count(); ++z) *target.Zones.Item(z) = *source.Zones.Item(z);
  for (int s = 1; s <= source.EventLogic.Count(); ++s) {
    const TLogicSequence* from = source.EventLogic.Item(s);
    TLogicSequence* to = target.EventLogic.Item(s);
    to->Logic = from->Logic;
    to->TimeDelay = from->TimeDelay;
    to->EffectEvent = from->EffectEvent;
    // Cause numbers run from 1 to CauseCount, which SameShape has made equal on both sides.
    for (int c = 1; c <= from->CauseCount; ++c) to->SetCause(c, from->GetCause(c));
  }
  for (int p = 1; p <= source.RingingPatterns.Count(); ++p) {
    const TRingingPattern* from = source.RingingPatterns.Item(p);
    TRingingPattern* to = target.RingingPatterns.Item(p);
    // Runs are rebuilt rather than assigned: the target is emptied and each source run is appended
    // in order, so the target's run count can change.
    to->Clear();
    for (int i = 0; i < from->Count(); ++i) {
      const TZonalSetting* z = from->Get(i);
      to->Append(z->StartZone, z->EndZone, z->Mode, z->Delay);
    }
  }
  return true;
}

std::unique_ptr<TLYPanel> ClonePanel(const TLYPanel& source) {
  // A panel type matches when its loop count equals the source's and the length of its
  // OnboardOutputs string equals the source's onboard output count.
  for (const TPanelCapabilities& caps : PanelTypes::All) {
    if (caps.Loops != source.Loops.Count() || int(qstrlen(caps.OnboardOutputs)) != source.OnboardOutputs.Count())
      continue;
    for (const TLpProtocolDetails& row : LoopProtocols::All) {
      if (row.Protocol != source.Loops.Protocol || row.Variant != source.Loops.Variant) continue;
      auto copy = std::make_unique<TLYPanel>(caps, row);
      // A row pair that builds a different shape is skipped and the search goes on; null comes
      // back only when no pair fits.
      if (CopyPanelContents(source, *copy)) return copy;
    }
  }
  return nullptr;
}
