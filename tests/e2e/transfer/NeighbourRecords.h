#pragma once
// A one-loop configuration whose neighbouring records differ, except where a late or
// repeated reply taken for its neighbour's would not show: logic sequences 4 and 5 are
// the same, and so are the empty 6 and 7. Points, an I/O unit, sounders with different
// outputs, peripheral modules, twelve ringing-pattern entries (two reads), zone texts
// and the first onboard output.
#include "PlaceDevice.h"
#include "PointRecord.h"
#include "classTPanel.h"

inline void FillNeighbourRecords(TLYPanel& p) {
  TLoop& loop = *p.Loops.Item(1);
  for (int a = 1; a <= 12; ++a) {
    TAddressSlot* s = PlaceDevice(loop, a, 6, 4, 1, 0, PackDBRef(0, 1, 0, 4, 6));
    s->Zone = quint16(a);
    s->Description = "Sensor " + AnsiString::number(a);
    s->Event = quint16(100 + a);
  }
  // An I/O unit with two inputs and two outputs.
  TAddressSlot* io = PlaceDevice(loop, 5, 3, 12, 2, 2, PackDBRef(0, 1, 0, 12, 3));
  io->Description = "Plant I/O";
  io->InputPoints.Item(2)->Action = 5;
  // Sounders with different outputs side by side.
  TAddressSlot* s6 = PlaceDevice(loop, 6, 2, 8, 0, 1, PackDBRef(0, 1, 0, 8, 2));
  s6->OutputPoints.Item(1)->Evac = true;
  s6->OutputPoints.Item(1)->PrimaryEvent = 66;
  TAddressSlot* s7 = PlaceDevice(loop, 7, 2, 8, 0, 1, PackDBRef(0, 1, 0, 8, 2));
  s7->OutputPoints.Item(1)->Evac = false;
  s7->OutputPoints.Item(1)->PrimaryEvent = 77;
  PlaceDevice(loop, 126, 6, 4, 1, 0, PackDBRef(0, 1, 0, 4, 6))->Description = "Last";
  PlaceDevice(p.PeripheralLoop, 1, 12, 0, 2, 0, PackDBRef(15, 0, 0, 0, 12))->Description = "Door";
  PlaceDevice(p.PeripheralLoop, 126, 13, 0, 0, 1, PackDBRef(15, 0, 0, 0, 13))->Description = "Bell";
  // Twelve ringing-pattern entries: the first read brings ten, the second the rest.
  for (int n = 1; n <= 5; ++n) {
    p.RingingPatterns.Item(n)->SetRange(1, 100, quint8(n % 3), 0);
    p.RingingPatterns.Item(n)->SetRange(101, 200, 1, quint16(10 * n));
  }
  p.RingingPatterns.Item(6)->SetRange(1, 200, 7, 100);
  p.RingingPatterns.Item(7)->SetRange(20, 40, 5, 30);
  // Zone texts.
  *p.Zones.Item(6) = "Boiler room";
  *p.Zones.Item(7) = "Plant room";
  *p.Zones.Item(8) = "Store";
  *p.Zones.Item(11) = "Stairs";  // whose reply a late one for zone 7 five requests on would push out
  *p.Zones.Item(200) = "Last zone";  // lost when the zone replies fall a step behind
  // Logic: 2 used and 3 empty; 4 and 5 the same; 6 and 7 empty, 8 used; 1 to 10 differ otherwise.
  auto use = [&](int s, quint16 effect, quint16 cause) {
    TLogicSequence* seq = p.EventLogic.Item(s);
    seq->Logic = 1;
    seq->TimeDelay = 30;
    seq->EffectEvent = effect;
    seq->SetCause(1, cause);
  };
  use(1, 501, 11);
  use(2, 502, 12);
  use(4, 504, 14);
  use(5, 504, 14);
  use(8, 508, 18);
  use(9, 509, 19);
  use(10, 510, 20);
  // The first output record, asked for right after the last output driver.
  p.OnboardOutputs.Item(1)->PrimaryEvent = 11;
}
