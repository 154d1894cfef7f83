#pragma once
// A one-loop configuration in which every record a receive or a text retrieval reads
// differs from every other of its kind, so that a reply taken for another request's
// always shows: every address of loop 1 and of the peripheral loop holds a device of its
// own zone and description, among them zone monitors expanded over three addresses
// (whose taken addresses are read from their own address's record) and sounders and
// output modules whose output records differ; the onboard outputs differ; the ringing
// patterns fill the panel's whole pattern table (200 patterns of six runs, 1200 entries),
// so that every pattern read brings entries of its own; every zone has its own text and
// all 60 logic sequences differ.
#include "PlaceDevice.h"
#include "PointRecord.h"
#include "classTPanel.h"

// The loop-1 addresses of the zone monitors expanded over three addresses (their own
// address; the next two are taken).
inline constexpr int kExpandedMonitors[] = {10, 31, 52, 73, 94, 115};

inline void FillDistinctRecords(TLYPanel& p) {
  TLoop& loop = *p.Loops.Item(1);
  const auto label = [](const char* kind, int n) { return AnsiString(kind) + ' ' + AnsiString::number(n); };
  for (int a = 1; a <= loop.Slots.Count(); ++a) {
    TAddressSlot* s = nullptr;
    if (a % 7 == 3) {
      // A sounder whose output differs from every other.
      s = PlaceDevice(loop, a, 2, 8, 0, 1, PackDBRef(0, 1, 0, 8, 2));
      TOutputPoint* o = s->OutputPoints.Item(1);
      o->PrimaryEvent = quint16(200 + a);
      o->Pattern = quint8(1 + a % 200);
      o->Evac = a % 2 == 0;
      o->Silence = a % 3 == 0;
    } else if (a % 7 == 5) {
      // An I/O unit with two inputs and two outputs.
      s = PlaceDevice(loop, a, 3, 12, 2, 2, PackDBRef(0, 1, 0, 12, 3));
      s->InputPoints.Item(2)->Action = quint8(1 + a % 12);
      for (int n = 1; n <= 2; ++n) {
        s->OutputPoints.Item(n)->PrimaryEvent = quint16(300 + 2 * a + n);
        s->OutputPoints.Item(n)->Pattern = quint8(1 + (a * 3 + n) % 200);
      }
    } else {
      s = PlaceDevice(loop, a, 6, 4, 1, 0, PackDBRef(0, 1, 0, 4, 6));
    }
    if (s->InputPoints.Count() > 0) s->InputPoints.Item(1)->Action = quint8(1 + a % 12);
    s->Zone = quint16(a);
    s->Description = label("Point", a);
    s->Event = quint16(100 + a);
    s->Group = quint8(a % 51);
  }
  for (const int a : kExpandedMonitors) {
    TAddressSlot* own = PlaceDevice(loop, a, 3, 40, 1, 0, PackDBRef(0, 1, 0, 40, 3));
    own->Expanded = true;
    own->InputPoints.Item(1)->Action = quint8(1 + a % 12);
    own->Zone = quint16(a);
    own->Description = label("Monitor", a);
    for (const int t : {a + 1, a + 2}) {
      TAddressSlot* taken = loop.Item(t);
      taken->Set(TDevice::EXPANDED_SLOT, 40, 3, 1, 0, true, false);
      taken->InputPoints.Item(1)->Action = quint8(1 + t % 12);
      taken->Zone = quint16(t);
      taken->Description = label("Monitor input", t);
      taken->Event = quint16(100 + t);
    }
  }
  // The peripheral loop: input modules, and every fifth an output module.
  for (int a = 1; a <= p.PeripheralLoop.Slots.Count(); ++a) {
    TAddressSlot* s = a % 5 == 0 ? PlaceDevice(p.PeripheralLoop, a, 13, 0, 0, 1, PackDBRef(15, 0, 0, 0, 13))
                                 : PlaceDevice(p.PeripheralLoop, a, 12, 0, 2, 0, PackDBRef(15, 0, 0, 0, 12));
    if (s->OutputPoints.Count() > 0) {
      s->OutputPoints.Item(1)->PrimaryEvent = quint16(600 + a);
      s->OutputPoints.Item(1)->Pattern = quint8(1 + (a * 7) % 200);
    }
    s->Zone = quint16(1 + (a * 7) % 200);
    s->Description = label("Module", a);
    s->Event = quint16(400 + a);
  }
  for (int n = 1; n <= p.OnboardOutputs.Count(); ++n) {
    p.OnboardOutputs.Item(n)->PrimaryEvent = quint16(10 + n);
    p.OnboardOutputs.Item(n)->Pattern = quint8(190 + n);
  }
  // Every pattern six runs of its own: the table's 1200 entries.
  for (int n = 1; n <= p.RingingPatterns.Count(); ++n) {
    TRingingPattern* pattern = p.RingingPatterns.Item(n);
    const int shift = n % 20;
    for (int k = 0; k < 6; ++k) {
      const int start = k == 0 ? 1 : 33 * k + shift;
      pattern->SetRange(quint16(start), quint16(p.Zones.Count()), quint8((n + k) % ZonalModeNames.size()),
                        quint16(10 * ((n * 7 + k * 3) % 60)));
    }
  }
  for (int z = 1; z <= p.Zones.Count(); ++z) *p.Zones.Item(z) = label("Zone text", z);
  for (int s = 1; s <= p.EventLogic.Count(); ++s) {
    TLogicSequence* seq = p.EventLogic.Item(s);
    seq->Logic = quint8(1 + s % 2);
    seq->TimeDelay = quint16(10 * s);
    seq->EffectEvent = quint16(500 + s);
    for (int c = 1; c <= 1 + s % seq->CauseCount; ++c) seq->SetCause(c, quint16(10 * s + c));
  }
  p.Settings.ProjectName = "Fault schedules";
  p.Settings.ServicePhoneNo = "0123 456789";
}
