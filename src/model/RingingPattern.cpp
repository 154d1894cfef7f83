// The ringing pattern's list of zone runs (declared in classTPanel.h).
#include <algorithm>

#include "classTPanel.h"

TRingingPattern::TRingingPattern(uint16_t zoneCount) : ZoneCount(zoneCount) {}

TZonalSetting* TRingingPattern::Get(int i) const { return items_.at(i).get(); }

TZonalSetting* TRingingPattern::Setting(int n) const {
  CheckItemRange(n, 1, Count(), RangeText::PatternZonalSetting);
  return items_[n - 1].get();
}

void TRingingPattern::Delete(int i) {
  items_.at(i);  // the position must exist
  items_.erase(items_.begin() + i);
}

void TRingingPattern::InsertFirst(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay) {
  items_.insert(items_.begin(), std::make_unique<TZonalSetting>(start, end, mode, delay));
}

void TRingingPattern::Append(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay) {
  items_.push_back(std::make_unique<TZonalSetting>(start, end, mode, delay));
}

void TRingingPattern::InsertSplit(uint16_t S, uint16_t E, uint8_t mode, uint16_t delay) {
  // Runs that lie inside the new one are freed in place during the scan (their
  // entries left empty) so that the positions of the others stay put; the list is
  // closed up at the end.
  const int n = Count();
  int pos = 0;
  for (int i = 0; i < n; ++i) {
    TZonalSetting* p = items_[i].get();
    if (p->StartZone >= S) {
      if (p->EndZone <= E) {
        items_[i].reset();
        pos = i;
        continue;
      }
      // p reaches beyond the new run: keep its part above E.
      if (p->StartZone <= E) p->StartZone = static_cast<uint16_t>(E + 1);
      pos = i;
      break;
    }
    if (p->EndZone >= S) {
      // p starts before the new run and overlaps its start.
      pos = i + 1;
      if (p->EndZone > E) {
        // The new run lies inside p: p's part above E becomes a run of its own,
        // which the next step visits and stops at.
        items_.insert(items_.begin() + i + 1,
                      std::make_unique<TZonalSetting>(E + 1, p->EndZone, p->Mode, p->Delay));
      }
      p->EndZone = static_cast<uint16_t>(S - 1);
    }
  }
  items_.insert(items_.begin() + pos, std::make_unique<TZonalSetting>(S, E, mode, delay));
  std::erase_if(items_, [](const auto& s) { return !s; });
  items_.shrink_to_fit();
}

void TRingingPattern::SetRange(uint16_t start, uint16_t end, uint8_t mode, uint16_t delay) {
  if (items_.empty()) Append(1, ZoneCount, 1, 0);  // every zone starts "OFF" without delay
  if (start > end) std::swap(start, end);
  const TZonalSetting& first = *items_.front();
  const TZonalSetting& last = *items_.back();
  if (end < first.StartZone)
    InsertFirst(start, end, mode, delay);
  else if (start > last.EndZone)
    Append(start, end, mode, delay);
  else
    InsertSplit(start, end, mode, delay);
}

void TRingingPattern::SetRanges(const std::vector<TZonalSetting>& runs) {
  bool ascending = items_.empty();
  int next = 1;  // the lowest zone the next run may start at
  for (const TZonalSetting& r : runs) {
    if (!ascending) break;
    ascending = r.StartZone >= next && r.StartZone <= r.EndZone && r.EndZone <= ZoneCount;
    next = r.EndZone + 1;
  }
  if (!ascending) {
    for (const TZonalSetting& r : runs) SetRange(r.StartZone, r.EndZone, r.Mode, r.Delay);
    return;
  }
  if (runs.empty()) return;
  // As SetRange leaves it: the whole-range "OFF" run, without delay, cut by each run.
  items_.reserve(2 * runs.size() + 1);
  int from = 1;
  for (const TZonalSetting& r : runs) {
    if (r.StartZone > from) Append(static_cast<uint16_t>(from), static_cast<uint16_t>(r.StartZone - 1), 1, 0);
    Append(r.StartZone, r.EndZone, r.Mode, r.Delay);
    from = r.EndZone + 1;
  }
  if (from <= ZoneCount) Append(static_cast<uint16_t>(from), ZoneCount, 1, 0);
  items_.shrink_to_fit();
}

void TRingingPattern::Clear() {
  items_.clear();
  items_.shrink_to_fit();
}

void TRingingPattern::Remove(int n) {
  // The first run (the one from zone 1) is never removed.
  CheckItemRange(n, 2, Count(), RangeText::Setting);
  items_.erase(items_.begin() + (n - 1));
}

void TRingingPattern::MergeAdjacent() {
  // Downwards, so that a chain of equal runs collapses into its first run.
  for (int k = Count() - 1; k >= 1; --k) {
    TZonalSetting& here = *items_[k];
    TZonalSetting& below = *items_[k - 1];
    if (here.Mode == below.Mode && here.Delay == below.Delay) {
      below.EndZone = here.EndZone;
      items_.erase(items_.begin() + k);
    }
  }
  items_.shrink_to_fit();
}
