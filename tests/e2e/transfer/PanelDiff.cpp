/*
 * Compares two configurations field by field and returns one readable line for each difference,
 * always in the same order: settings, loops, the peripheral loop, onboard outputs, zone texts,
 * ringing patterns and logic sequences. Differ collects the lines, and its Field adds a line only
 * when the two values differ. Loop and Outputs walk the nested collections and build a location
 * prefix such as "loop 1 address 4 input 1", which Field puts before the field name. Loops, slots,
 * zones, patterns and sequences are counted from the first configuration, so the second must have
 * at least as many of each. IsDeviceShapeLine then picks out the lines about a device's type or
 * its number of points.
 */
#include "PanelDiff.h"

#include <QRegularExpression>

#include "Utilities.h"
#include "classTPanel.h"

namespace {

class Differ {
 public:
  // Lines appear in the order Field was called, and the list is empty when every compared field
  // agrees.
  QStringList lines;
  template <class T>
  void Field(const QString& where, const char* name, const T& a, const T& b) {
    // Equal values add nothing, so callers can pass every field without checking it first.
    if (a == b) return;
    lines << QStringLiteral("%1 %2: %3 -> %4").arg(where, QString::fromLatin1(name), Text(a), Text(b));
  }

 private:
  // The string is quoted so that an empty or space-padded value still shows, e.g. "zone 11 text:
  // '' -> 'Stairs'".
  static QString Text(const AnsiString& s) { return "'" + ToQString(s) + "'"; }
  // Numbers, bools and enums all print through qlonglong, so a bool difference reads like "Evac: 1
  // -> 0".
  template <class T>
  static QString Text(const T& v) { return QString::number(qlonglong(v)); }
};

void Outputs(Differ& d, const QString& where, const TOutputPoints& a, const TOutputPoints& b) {
  // A count mismatch gets one line of its own, and only the first min(count) points are compared
  // field by field. Points beyond that on either side show only through this count line.
  d.Field(where, "output count", a.Count(), b.Count());
  for (int i = 1; i <= std::min(a.Count(), b.Count()); ++i) {
    const TOutputPoint& x = *a.Item(i);
    const TOutputPoint& y = *b.Item(i);
    const QString w = where + QStringLiteral(" output %1").arg(i);
    d.Field(w, "PrimaryEvent", x.PrimaryEvent, y.PrimaryEvent);
    d.Field(w, "PulseEvent", x.PulseEvent, y.PulseEvent);
    d.Field(w, "Pattern", x.Pattern, y.Pattern);
    d.Field(w, "Evac", x.Evac, y.Evac);
    d.Field(w, "Silence", x.Silence, y.Silence);
    d.Field(w, "Pulse", x.Pulse, y.Pulse);
    d.Field(w, "Attribute", x.Attribute, y.Attribute);
    d.Field(w, "Level", x.Level, y.Level);
    d.Field(w, "Mode", x.Mode, y.Mode);
  }
}

void Loop(Differ& d, const QString& name, const TLoop& a, const TLoop& b) {
  d.Field(name, "Protocol", a.Protocol, b.Protocol);
  d.Field(name, "Variant", a.Variant, b.Variant);
  // Slots are walked by a's count, and b.Item(n) relies on b's loop having at least as many slots.
  for (int n = 1; n <= a.Slots.Count(); ++n) {
    const TAddressSlot& x = *a.Item(n);
    const TAddressSlot& y = *b.Item(n);
    const QString w = name + QStringLiteral(" address %1").arg(n);
    // When either slot holds the expanded marker, the raw value is compared as a single line
    // instead of being split into packed parts.
    if (x.DBRef == TDevice::EXPANDED_SLOT || y.DBRef == TDevice::EXPANDED_SLOT) {
      d.Field(w, "DBRef", x.DBRef, y.DBRef);
    } else {
      // Otherwise the packed reference is split so that the line names the part that changed, e.g.
      // "loop 1 address 4 DBRef family: 0 -> 1".
      for (auto [field, label] : {std::pair{DBRefField::Protocol, "DBRef protocol"}, {DBRefField::Family, "DBRef family"},
                                  {DBRefField::BaseType, "DBRef base type"}, {DBRefField::RawType, "DBRef raw type"},
                                  {DBRefField::Specification, "DBRef specification"}})
        d.Field(w, label, GetDBRefField(x.DBRef, field), GetDBRefField(y.DBRef, field));
    }
    d.Field(w, "RawType", x.RawType, y.RawType);
    d.Field(w, "BaseType", x.BaseType, y.BaseType);
    d.Field(w, "Expanded", x.Expanded, y.Expanded);
    d.Field(w, "BaseSounder", x.BaseSounder, y.BaseSounder);
    d.Field(w, "Reserved", x.Reserved, y.Reserved);
    d.Field(w, "FaultWarning", x.FaultWarning, y.FaultWarning);
    d.Field(w, "Description", x.Description, y.Description);
    d.Field(w, "Zone", x.Zone, y.Zone);
    d.Field(w, "Event", x.Event, y.Event);
    d.Field(w, "Group", x.Group, y.Group);
    d.Field(w, "input count", x.InputPoints.Count(), y.InputPoints.Count());
    for (int i = 1; i <= std::min(x.InputPoints.Count(), y.InputPoints.Count()); ++i) {
      const TInputPoint& p = *x.InputPoints.Item(i);
      const TInputPoint& q = *y.InputPoints.Item(i);
      const QString wi = w + QStringLiteral(" input %1").arg(i);
      d.Field(wi, "Action", p.Action, q.Action);
      d.Field(wi, "AlarmLevel", p.AlarmLevel, q.AlarmLevel);
      d.Field(wi, "PreAlarmLevel", p.PreAlarmLevel, q.PreAlarmLevel);
      d.Field(wi, "HasSensBand", p.HasSensBand, q.HasSensBand);
      d.Field(wi, "SensBand", p.SensBand, q.SensBand);
    }
    Outputs(d, w, x.OutputPoints, y.OutputPoints);
  }
}

}  // namespace

QStringList PanelDiff(const TLYPanel& a, const TLYPanel& b) {
  Differ d;
  const auto& s = a.Settings;
  const auto& t = b.Settings;
  d.Field("settings", "NetworkAddress", s.NetworkAddress, t.NetworkAddress);
  d.Field("settings", "SoftwareVersion.Number", s.SoftwareVersion.Number, t.SoftwareVersion.Number);
  d.Field("settings", "SoftwareVersion.Letter", s.SoftwareVersion.Letter, t.SoftwareVersion.Letter);
  d.Field("settings", "ProjectNumber", s.ProjectNumber, t.ProjectNumber);
  d.Field("settings", "ProjectName", s.ProjectName, t.ProjectName);
  d.Field("settings", "ServicePhoneNo", s.ServicePhoneNo, t.ServicePhoneNo);
  d.Field("settings", "SiteLocation", s.SiteLocation, t.SiteLocation);
  d.Field("settings", "Notes", s.Notes, t.Notes);
  d.Field("loops", "Protocol", a.Loops.Protocol, b.Loops.Protocol);
  d.Field("loops", "Variant", a.Loops.Variant, b.Loops.Variant);
  // Only a's loop count is used, so b must have at least that many loops.
  for (int l = 1; l <= a.Loops.Count(); ++l)
    Loop(d, QStringLiteral("loop %1").arg(l), *a.Loops.Item(l), *b.Loops.Item(l));
  Loop(d, "peripheral loop", a.PeripheralLoop, b.PeripheralLoop);
  Outputs(d, "onboard", a.OnboardOutputs, b.OnboardOutputs);
  for (int z = 1; z <= a.Zones.Count(); ++z) d.Field(QStringLiteral("zone %1").arg(z), "text", *a.Zones.Item(z), *b.Zones.Item(z));
  for (int p = 1; p <= a.RingingPatterns.Count(); ++p) {
    const TRingingPattern& x = *a.RingingPatterns.Item(p);
    const TRingingPattern& y = *b.RingingPatterns.Item(p);
    const QString w = QStringLiteral("pattern %1").arg(p);
    d.Field(w, "setting count", x.Count(), y.Count());
    // Get is zero-based while patterns and the printed label are one-based, so the first setting
    // is read as Get(0) and printed as "setting 1".
    for (int i = 0; i < std::min(x.Count(), y.Count()); ++i) {
      const QString ws = w + QStringLiteral(" setting %1").arg(i + 1);
      d.Field(ws, "StartZone", x.Get(i)->StartZone, y.Get(i)->StartZone);
      d.Field(ws, "EndZone", x.Get(i)->EndZone, y.Get(i)->EndZone);
      d.Field(ws, "Mode", x.Get(i)->Mode, y.Get(i)->Mode);
      d.Field(ws, "Delay", x.Get(i)->Delay, y.Get(i)->Delay);
    }
  }
  for (int n = 1; n <= a.EventLogic.Count(); ++n) {
    const TLogicSequence& x = *a.EventLogic.Item(n);
    const TLogicSequence& y = *b.EventLogic.Item(n);
    const QString w = QStringLiteral("logic %1").arg(n);
    d.Field(w, "Logic", x.Logic, y.Logic);
    d.Field(w, "TimeDelay", x.TimeDelay, y.TimeDelay);
    d.Field(w, "EffectEvent", x.EffectEvent, y.EffectEvent);
    // Causes are counted from x's CauseCount alone.
    for (int c = 1; c <= x.CauseCount; ++c)
      d.Field(w + QStringLiteral(" cause %1").arg(c), "event", x.GetCause(c), y.GetCause(c));
  }
  return d.lines;
}

bool IsDeviceShapeLine(const QString& line) {
  // The pattern is anchored at the start, and a shape field must follow the address directly. So
  // "loop 1 address 4 output count: 1 -> 0" matches, while "loop 1 address 4 input 1 Action: 3 ->
  // 0" and "onboard output count: 6 -> 4" do not. "DBRef[a-z ]*" covers both the whole-value DBRef
  // line and its five split parts.
  static const QRegularExpression shape(QStringLiteral(
      "^(loop \\d+|peripheral loop) address \\d+ (DBRef[a-z ]*|RawType|BaseType|input count|output count): "));
  return shape.match(line).hasMatch();
}
