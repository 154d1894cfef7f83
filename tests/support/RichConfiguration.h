#pragma once
// A richly filled configuration of one loop protocol: every device type the shipped
// catalogue "SupportedDevices" has for the protocol on every loop (expanded where the
// type expands, with base sounders, input actions, levels, bands and outputs with
// patterns, events and flags), the peripheral loop's modules, the panel's own outputs,
// ringing patterns of several runs, zone texts of 20 characters and logic sequences.
// Header only: it needs the model, which the support library does not link.
#include <QList>
#include <algorithm>

#include "Constants.h"
#include "Table.h"
#include "TableSchemas.h"
#include "classTPanel.h"

namespace RichConfiguration {

// One catalogue row as the shipped table "SupportedDevices" holds it.
struct CatalogueType {
  uint32_t DBRef;
  int Inputs;
  int Outputs;
  bool Expandable;
  bool CanBS;
};

// The catalogue rows of one protocol number, in table order.
inline QList<CatalogueType> CatalogueTypes(TTable& t, uint32_t proto) {
  const int dbref = t.FieldByName(SupportedDevicesFields::DBRef).Index();
  const int inputs = t.FieldByName(SupportedDevicesFields::Inputs).Index();
  const int outputs = t.FieldByName(SupportedDevicesFields::Outputs).Index();
  const int expandable = t.FieldByName(SupportedDevicesFields::Expandable).Index();
  const int canBS = t.FieldByName(SupportedDevicesFields::CanBS).Index();
  QList<CatalogueType> types;
  for (int r = 0; r < t.RecordCount(); ++r) {
    const auto ref = static_cast<uint32_t>(t.ValueAt(r, dbref).toLongLong());
    if (ref >> 26 != proto) continue;
    types.append({ref, t.ValueAt(r, inputs).toInt(), t.ValueAt(r, outputs).toInt(),
                  t.ValueAt(r, expandable).toBool(), t.ValueAt(r, canBS).toBool()});
  }
  return types;
}

inline uint8_t RawOf(uint32_t dbref) { return uint8_t((dbref >> 6) & 0xFF); }
inline uint8_t BaseOf(uint32_t dbref) { return uint8_t((dbref >> 14) & 0x1F); }

// Places every catalogue type of the loop once from `first` on, each with its own
// zone, event, group, text and point values; an expandable type is placed expanded
// over one address per input. Returns the next free address.
inline int PlaceCatalogue(TLoop& loop, const QList<CatalogueType>& types, int first, int seed, int maxAddress) {
  int a = first;
  for (const CatalogueType& type : types) {
    const int span = type.Expandable ? std::max(type.Inputs, 1) : 1;
    if (a + span - 1 > maxAddress) break;
    TAddressSlot& s = *loop.Item(a);
    const bool expanded = type.Expandable;
    s.Set(type.DBRef, RawOf(type.DBRef), BaseOf(type.DBRef), uint8_t(expanded ? 1 : type.Inputs),
          uint8_t(type.Outputs), expanded, type.CanBS);
    s.Description = "Dev " + AnsiString::number(seed) + "-" + AnsiString::number(a);
    s.Zone = uint16_t(1 + (a * 7 + seed) % 200);
    s.Event = uint16_t(300 + a + seed);
    s.Group = uint8_t((a + seed) % 50);
    for (int i = 1; i <= s.InputPoints.Count(); ++i) {
      TInputPoint& in = *s.InputPoints.Item(i);
      in.Action = uint8_t(2 + (a + i) % 9);
      in.AlarmLevel = uint8_t(1 + (a + i) % 5);
      in.PreAlarmLevel = uint8_t((a + i) % 3);
      if (TLYPanel::IsSensBandType(s.BaseType)) {
        in.Action = 2;  // a sensor input raises a zone fire
        in.HasSensBand = true;
        // Within the bands a configuration holds: 1 to 5, a multi-sensor off Apollo loops 0 to 2.
        in.SensBand = s.BaseType == BaseTypes::MLT && loop.Protocol != LoopProtocols::Apollo.Protocol
                          ? uint8_t((a + i) % 3)
                          : uint8_t(1 + (a + i) % 5);
      } else if (i > 1 && i == s.InputPoints.Count()) {
        in.HasSensBand = true;  // a band on the last input only: the earlier ones stay without
      }
    }
    for (int o = 1; o <= s.OutputPoints.Count(); ++o) {
      TOutputPoint& out = *s.OutputPoints.Item(o);
      out.PrimaryEvent = uint16_t(1000 + a * 3 + o);
      out.PulseEvent = uint16_t(2000 + a + o);
      out.Pattern = uint8_t(1 + (a + o) % 12);
      out.Evac = (a + o) % 2 == 0;
      out.Silence = (a + o) % 3 == 0;
      out.Pulse = (a + o) % 2 == 1;
      out.Level = uint8_t(1 + (a + o) % 7);
      out.Mode = uint8_t(1 + (a + o) % 5);
    }
    for (int k = 1; k < span; ++k) {
      TAddressSlot& t = *loop.Item(a + k);
      // As the loop editor's insert places an address the device takes: not expanded itself.
      t.Set(TDevice::EXPANDED_SLOT, RawOf(type.DBRef), BaseOf(type.DBRef), 1, 0, false, false);
      t.Description = "Input " + AnsiString::number(a + k);
      t.Zone = uint16_t(1 + (a + k) % 200);
      t.InputPoints.Item(1)->Action = uint8_t(3 + k);
    }
    a += span;
  }
  return a;
}

// `proto` is the catalogue's protocol number of the configuration's loop protocol.
inline void Fill(TLYPanel& p, TTable& catalogue, const TLpProtocolDetails& protocol, uint32_t proto) {
  p.Settings.ProjectNumber = "P-4471";
  p.Settings.ProjectName = "Riverside General";
  p.Settings.ServicePhoneNo = "01632 960123";
  p.Settings.SiteLocation = "Block C, level 2";
  const QList<CatalogueType> types = CatalogueTypes(catalogue, proto);
  for (int l = 1; l <= p.Loops.Count(); ++l) {
    TLoop& loop = *p.Loops.Item(l);
    // Every type at the loop's start, a second run further on, a sensor at the last address.
    PlaceCatalogue(loop, types, 1, l, protocol.MaxAddress);
    PlaceCatalogue(loop, types, 60 + l, 10 * l, protocol.MaxAddress);
    PlaceCatalogue(loop, types.mid(0, 1), protocol.MaxAddress, l, protocol.MaxAddress);
  }
  PlaceCatalogue(p.PeripheralLoop, CatalogueTypes(catalogue, 15), 1, 99, LoopProtocols::Peripheral.MaxAddress);
  for (int o = 1; o <= p.OnboardOutputs.Count(); ++o) {
    TOutputPoint& out = *p.OnboardOutputs.Item(o);
    out.PrimaryEvent = uint16_t(o * 11);
    out.PulseEvent = uint16_t(o * 13);
    out.Pattern = uint8_t(o);
    out.Evac = o % 2 == 0;
  }
  for (int n = 1; n <= 12; ++n) p.RingingPatterns.Item(n)->SetRange(1, 200, 0, 0);
  p.RingingPatterns.Item(4)->SetRange(5, 9, 2, 30);
  p.RingingPatterns.Item(4)->SetRange(150, 200, 5, 600);
  p.RingingPatterns.Item(7)->SetRange(20, 40, 3, 1800);
  p.RingingPatterns.Item(7)->SetRange(41, 60, 1, 90);
  p.RingingPatterns.Item(7)->SetRange(100, 120, 4, 0);
  p.RingingPatterns.Item(200)->SetRange(20, 40, 3, 1800);
  // Zone texts of the full 20 characters, and shorter ones.
  for (int z : {1, 2, 99, 150, 200}) *p.Zones.Item(z) = ("Zone " + AnsiString::number(z) + " east wing stair").left(20);
  *p.Zones.Item(3) = "Plant room";
  for (int s : {1, 2, 20, 21, 59, 60}) {
    TLogicSequence& seq = *p.EventLogic.Item(s);
    seq.Logic = uint8_t(s % 3);
    seq.TimeDelay = uint16_t(s * 10);
    seq.EffectEvent = uint16_t(s + 500);
    seq.SetCause(1, uint16_t(s));
    seq.SetCause(2, uint16_t(s + 40));
    seq.SetCause(10, 800);
  }
}

}  // namespace RichConfiguration
