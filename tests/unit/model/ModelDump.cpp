/*
 * Renders a panel, loop, address slot or ringing pattern as text, so that dumps taken before and
 * after an operation can be compared as strings. DumpPanel writes the settings, every loop, the
 * peripheral loop, the onboard outputs, zones, ringing patterns and event logic, in that fixed
 * order, one line per loop slot, zone, pattern and logic sequence. DumpLoop calls DumpSlot for
 * each address, and DumpSlot shares DumpOutputs with the onboard outputs. The collections are read
 * through Item from 1 up to Count; only a ringing pattern is read through Get from 0.
 */
#include "ModelDump.h"

#include <sstream>

#include "classTPanel.h"

namespace {
// Evac, Silence and Pulse are written back to back, so three flags appear as one run of digits
// such as "101". Byte fields are cast to int so that they print as numbers rather than characters.
void DumpOutputs(std::ostringstream& o, const TOutputPoints& outs) {
  for (int i = 1; i <= outs.Count(); ++i) {
    const TOutputPoint& p = *outs.Item(i);
    o << " out" << i << "(" << p.PrimaryEvent << "," << p.PulseEvent << "," << int(p.Pattern)
      << "," << p.Evac << p.Silence << p.Pulse << "," << int(p.Attribute) << "," << int(p.Level)
      << "," << int(p.Mode) << ")";
  }
}
}  // namespace

std::string DumpSlot(const TAddressSlot& s) {
  std::ostringstream o;
  // The description is quoted so that an empty description, or one with spaces, stays visible in
  // the dump.
  o << s.DBRef << "/" << int(s.RawType) << "/" << int(s.BaseType) << " x" << s.Expanded << " b"
    << s.BaseSounder << " r" << int(s.Reserved) << " f" << s.FaultWarning << " '"
    << s.Description.toStdString() << "' z" << s.Zone << " e" << s.Event << " g" << int(s.Group);
  for (int i = 1; i <= s.InputPoints.Count(); ++i) {
    const TInputPoint& p = *s.InputPoints.Item(i);
    o << " in" << i << "(" << int(p.Action) << "," << int(p.AlarmLevel) << ","
      << int(p.PreAlarmLevel) << "," << p.HasSensBand << "," << int(p.SensBand) << ")";
  }
  DumpOutputs(o, s.OutputPoints);
  return o.str();
}

std::string DumpLoop(const TLoop& loop) {
  std::ostringstream o;
  o << "loop p" << int(loop.Protocol) << " v" << int(loop.Variant) << " n" << loop.Slots.Count()
    << "\n";
  // Each slot line starts with its address, counted from 1, so that a difference points to the
  // slot.
  for (int a = 1; a <= loop.Slots.Count(); ++a) o << " " << a << ": " << DumpSlot(*loop.Item(a)) << "\n";
  return o.str();
}

std::string DumpPattern(const TRingingPattern& p) {
  std::ostringstream o;
  for (int i = 0; i < p.Count(); ++i) {
    const TZonalSetting& s = *p.Get(i);
    o << "(" << s.StartZone << "-" << s.EndZone << " " << int(s.Mode) << " " << s.Delay << ")";
  }
  return o.str();
}

std::string DumpPanel(const TLYPanel& panel) {
  std::ostringstream o;
  const auto& st = panel.Settings;
  // The version number and letter are written with nothing between them, the letter cast to int.
  // The text fields are separated by "|" so that an empty field still shows its place.
  o << int(st.NetworkAddress) << " " << st.SoftwareVersion.Number << int(st.SoftwareVersion.Letter)
    << " " << st.ProjectNumber.toStdString() << "|" << st.ProjectName.toStdString() << "|"
    << st.ServicePhoneNo.toStdString() << "|" << st.SiteLocation.toStdString() << "|"
    << st.Notes.toStdString() << "\n";
  o << "loops p" << int(panel.Loops.Protocol) << " v" << int(panel.Loops.Variant) << "\n";
  for (int l = 1; l <= panel.Loops.Count(); ++l) o << DumpLoop(*panel.Loops.Item(l));
  o << "peripheral " << DumpLoop(panel.PeripheralLoop);
  o << "onboard";
  DumpOutputs(o, panel.OnboardOutputs);
  o << "\n";
  for (int z = 1; z <= panel.Zones.Count(); ++z) o << "zone " << panel.Zones.Item(z)->toStdString() << "\n";
  for (int n = 1; n <= panel.RingingPatterns.Count(); ++n)
    o << "rp" << n << " " << DumpPattern(*panel.RingingPatterns.Item(n)) << "\n";
  for (int n = 1; n <= panel.EventLogic.Count(); ++n) {
    const TLogicSequence& s = *panel.EventLogic.Item(n);
    // CauseCount is written before the causes, so a change in the count and a change in a cause
    // show as different text.
    o << "ls" << n << " " << int(s.Logic) << " " << int(s.CauseCount) << " " << s.TimeDelay << " "
      << s.EffectEvent;
    for (int c = 1; c <= s.CauseCount; ++c) o << " " << s.GetCause(c);
    o << "\n";
  }
  return o.str();
}
