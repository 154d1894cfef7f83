/*
 * Builds a panel configuration with every loop address, peripheral module, zone, ringing pattern
 * and logic sequence filled, and writes it through the program's own configuration writer.
 * BuildLargestPanel fills a freshly made five-loop panel. WriteLargestConfiguration makes it the
 * current panel, sets the global panel type and protocol to match, saves, then frees it. Values
 * come from each item's index, so neighbouring entries differ.
 */
#include "LargestConfiguration.h"

#include <algorithm>

#include "ConfigFile.h"
#include "Constants.h"
#include "Globals.h"
#include "UsedPatterns.h"
#include "classTPanel.h"

namespace {

// Packs the four parts into one word: protocol from bit 26, family from 19, base from 14, raw from
// 6.
constexpr uint32_t Ref(uint32_t protocol, uint32_t family, uint32_t base, uint32_t raw) {
  return protocol << 26 | family << 19 | base << 14 | raw << 6;
}
// The catalogue's Maltrex "Input/Output Unit 2 In 2 Out" and the peripheral loop's
// "Mimic Driver Module" (16 outputs) and "Input Module" (8 inputs).
constexpr uint32_t kIoUnit = Ref(5, 1, 3, 84);
constexpr uint32_t kMimicDriver = Ref(15, 0, 17, 17);
constexpr uint32_t kInputModule = Ref(15, 0, 15, 15);

// Pads the stem and number with the alphabet and cuts to width. Text("P", 1, 20) gives "P1 " plus
// the 17 letters "a" to "q".
AnsiString Text(const char* stem, int n, int width) {
  AnsiString s = stem + QByteArray::number(n) + ' ';
  while (s.size() < width) s += "abcdefghijklmnopqrstuvwxyz";
  return s.left(width);
}

// Values come from n = seed * 3 + j. Silence and Pulse are set only for sounders when n is even.
// Pattern stays in 1..150, the events in 0..800, Level in 1..3 and Mode in 1..32.
void PlaceOutputs(TAddressSlot& slot, int seed, bool sounders) {
  for (int j = 1; j <= slot.OutputPoints.Count(); ++j) {
    TOutputPoint& o = *slot.OutputPoints.Item(j);
    const int n = seed * 3 + j;
    o.Silence = o.Pulse = sounders && n % 2 == 0;
    o.Evac = n % 3 != 0;
    o.Pattern = static_cast<uint8_t>(1 + n % 150);
    o.PrimaryEvent = static_cast<uint16_t>(n % 801);
    o.PulseEvent = static_cast<uint16_t>((n * 7) % 801);
    o.Level = static_cast<uint8_t>(1 + n % 3);
    o.Mode = static_cast<uint8_t>(1 + n % 32);
  }
}

}  // namespace

std::unique_ptr<TLYPanel> BuildLargestPanel(int runsPerPattern) {
  auto p = std::make_unique<TLYPanel>(PanelTypes::FiveLoop, LoopProtocols::Maltrex);
  auto& s = p->Settings;
  s.NetworkAddress = 12;
  s.SoftwareVersion.Number = 834;
  s.SoftwareVersion.Letter = 'C';
  s.ProjectNumber = Text("P", 1, 20);
  s.ProjectName = Text("Customer", 1, 40);
  s.ServicePhoneNo = Text("0161 496 ", 1, 40);
  s.SiteLocation = Text("Site", 1, 80);
  AnsiString notes;
  // Each line is 99 characters plus '~', so 650 lines reach 65,000. The cut keeps the text ending
  // in '~' at exactly 65,000 characters.
  for (int line = 1; notes.size() < 65000; ++line) notes += Text("Note line", line, 99) + '~';
  s.Notes = notes.left(64999) + '~';

  for (int l = 1; l <= p->Loops.Count(); ++l) {
    TLoop& loop = *p->Loops.Item(l);
    for (int a = 1; a <= loop.Slots.Count(); ++a) {
      TAddressSlot& slot = *loop.Item(a);
      slot.Set(kIoUnit, 84, 3, 2, 2, false, false);
      slot.Description = Text("IO", l * 1000 + a, 20);
      // Keeps zones in 1..200.
      slot.Zone = static_cast<uint16_t>(1 + (l * 199 + a) % 200);
      slot.Event = static_cast<uint16_t>(a % 801);
      slot.Group = static_cast<uint8_t>(a % 51);
      for (int i = 1; i <= slot.InputPoints.Count(); ++i) slot.InputPoints.Item(i)->Action = static_cast<uint8_t>(1 + i);
      PlaceOutputs(slot, l * 1000 + a, true);
    }
  }
  TLoop& peripheral = p->PeripheralLoop;
  for (int a = 1; a <= peripheral.Slots.Count(); ++a) {
    TAddressSlot& slot = *peripheral.Item(a);
    if (a % 2)
      slot.Set(kMimicDriver, 17, 17, 0, 16, false, false);
    else
      slot.Set(kInputModule, 15, 15, 8, 0, false, false);
    slot.Description = Text("Module", a, 20);
    PlaceOutputs(slot, a, false);
  }
  for (int z = 1; z <= p->Zones.Count(); ++z) *p->Zones.Item(z) = Text("Zone", z, 20);
  for (int n = 1; n <= p->RingingPatterns.Count(); ++n) {
    TRingingPattern& pattern = *p->RingingPatterns.Item(n);
    // Runs of equal width, neighbours never alike, so nothing merges.
    const int width = std::max(1, pattern.ZoneCount / std::max(1, runsPerPattern));
    for (int k = 0, z = 1; z <= pattern.ZoneCount; ++k, z += width)
      pattern.SetRange(static_cast<uint16_t>(z), static_cast<uint16_t>(std::min<int>(z + width - 1, pattern.ZoneCount)),
                       static_cast<uint8_t>((k + n) % 8), static_cast<uint16_t>(10 * (k % 2)));
  }
  for (int q = 1; q <= p->EventLogic.Count(); ++q) {
    TLogicSequence& seq = *p->EventLogic.Item(q);
    seq.Logic = static_cast<uint8_t>(1 + q % 2);
    for (int j = 1; j <= seq.CauseCount; ++j) seq.SetCause(j, static_cast<uint16_t>((q * 10 + j) % 801));
    seq.EffectEvent = static_cast<uint16_t>(q + 1);
    seq.TimeDelay = static_cast<uint16_t>(q * 10);
  }
  return p;
}

bool WriteLargestConfiguration(const QString& path, int runsPerPattern) {
  // The globals are set after the panel is installed and before saving. The panel is freed whether
  // or not the write succeeded.
  SetCurrentPanel(BuildLargestPanel(runsPerPattern));
  PanelType = 5;
  ProtocolId = LoopProtocols::Maltrex.Protocol;
  ProtocolVariant = LoopProtocols::Maltrex.Variant;
  ProtocolName = LoopProtocols::Maltrex.Name;
  const bool written = SaveConfigFile(path);
  FreeCurrentPanel();
  return written;
}
