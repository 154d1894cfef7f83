/*
 * Records how far a send to the panel got and turns that record into the note shown when the send
 * stops. StartPart resets the per-part progress as each part begins. PartlySentText reads the part
 * that stopped and walks the parts in enum order. It sorts them into what the panel now holds new,
 * what was cleared, and what it still holds old. The name tables are indexed by TSentSoFar::Part,
 * so they follow its order.
 */
#include "SentSoFar.h"

#include <QStringList>

#include "NoteLines.h"

// Resets only per-part progress. HasGeneral, LogicHasClear and the record totals keep their values
// across parts.
void TSentSoFar::StartPart(Part part) {
  Current = part;
  Begun = Cleared = false;
  Records = 0;
  Loop = Address = 0;
  Number = 0;
}

namespace {

// The parts as the engineer knows them, and whether the name takes "was" or "were".
struct TSentPartName {
  const char* name;
  bool plural;
};
// The plural flag chooses "were" or "was", as in "the devices were" but "the event logic was".
constexpr TSentPartName kSentPartNames[] = {
    {"general settings", true}, {"devices", true},    {"output settings", true},
    {"ringing patterns", true}, {"zone texts", true}, {"event logic", false},
};
// What the records of a part that was cleared first are called.
constexpr const char* kClearedRecordNames[] = {"", "", "output settings", "ringing-pattern settings",
                                               "zone texts", "logic sequences"};

// Here loop 0 names the peripheral loop.
QString SentPlace(quint8 loop, quint8 address) {
  return loop == 0 ? QStringLiteral("peripheral loop address %1").arg(address)
                   : QStringLiteral("loop %1 address %2").arg(loop).arg(address);
}

// Outputs, patterns and zones are cleared before they are written. Logic is cleared first only
// when the send includes a clear step.
bool ClearedFirst(const TSentSoFar& s, TSentSoFar::Part part) {
  switch (part) {
    case TSentSoFar::Outputs:
    case TSentSoFar::Patterns:
    case TSentSoFar::Zones: return true;
    case TSentSoFar::Logic: return s.LogicHasClear;
    default: return false;
  }
}

}  // namespace

QString PartlySentText(const TSentSoFar& s, const QString& again) {
  // The End part means every part was written, but the panel never confirmed the finish.
  if (s.Current == TSentSoFar::End)
    return QStringLiteral("Every part of the configuration was written into the panel, but the send stopped "
                          "before the panel confirmed its end.");
  const TSentPartName& under = kSentPartNames[s.Current];
  const QString verb = under.plural ? QStringLiteral("were") : QStringLiteral("was");
  // Begun decides between "while the ... being written" and "before the ... written".
  QString text = s.Begun ? QStringLiteral("The configuration was only partly sent: it stopped while the %1 %2 being "
                                          "written.").arg(QLatin1String(under.name), verb)
                         : QStringLiteral("The configuration was only partly sent: it stopped before the %1 %2 "
                                          "written.").arg(QLatin1String(under.name), verb);

  QStringList written, old;
  // Parts before the current one were written in full. General settings count only when the send
  // included them.
  const int first = s.HasGeneral ? TSentSoFar::GeneralSettings : TSentSoFar::Devices;
  for (int p = first; p < s.Current; ++p) written << QStringLiteral("the new %1").arg(QLatin1String(kSentPartNames[p].name));
  QString cleared;
  const bool begun = s.Begun;
  switch (s.Current) {
    case TSentSoFar::Devices:
      // For example, a stop at loop 2 address 17 gives "the new devices up to loop 2 address 17"
      // and "devices after loop 2 address 17".
      if (begun && s.Records > 0) {
        written << QStringLiteral("the new devices up to %1").arg(SentPlace(s.Loop, s.Address));
        old << QStringLiteral("devices after %1").arg(SentPlace(s.Loop, s.Address));
      } else {
        old << QStringLiteral("devices");
      }
      break;
    case TSentSoFar::Outputs:
      // Records count only after the clear, e.g. "the first 30 of 120 new output records".
      if (begun && s.Cleared && s.Records > 0)
        written << QStringLiteral("the first %1 of %2 new output records").arg(s.Records).arg(s.OutputRecords);
      break;
    case TSentSoFar::Patterns:
      if (begun && s.Cleared && s.Records > 0)
        written << QStringLiteral("the first %1 of %2 new ringing-pattern settings").arg(s.Records).arg(s.PatternSettings);
      break;
    case TSentSoFar::Zones:
      if (begun && s.Records > 0) written << QStringLiteral("the new zone texts up to zone %1").arg(s.Number);
      break;
    case TSentSoFar::Logic:
      if (begun && s.Records > 0) {
        written << QStringLiteral("the new event logic up to sequence %1").arg(s.Number);
        // With no clear step, sequences beyond the last one written keep their old contents.
        if (!s.LogicHasClear) old << QStringLiteral("logic sequences after sequence %1").arg(s.Number);
      } else if (!s.LogicHasClear) {
        old << QStringLiteral("event logic");
      }
      break;
    default:
      // This covers general settings: a partial write is not reported, so the old settings are
      // listed.
      old << QLatin1String(under.name);
      break;
  }
  if (ClearedFirst(s, s.Current)) {
    const QString records = QLatin1String(kClearedRecordNames[s.Current]);
    // For a part cleared first: not begun means the old records remain; begun but unconfirmed
    // means they may be cleared; cleared means "other" records when some new ones were written.
    if (!begun)
      old << QLatin1String(under.name);
    else if (!s.Cleared)
      cleared = QStringLiteral("The panel's %1 may have been cleared.").arg(records);
    else
      cleared = s.Records > 0 ? QStringLiteral("The panel's other %1 were cleared.").arg(records)
                              : QStringLiteral("The panel's %1 were cleared.").arg(records);
  }
  // Parts after the stopped one were never touched.
  for (int p = s.Current + 1; p < TSentSoFar::End; ++p) old << QLatin1String(kSentPartNames[p].name);

  QStringList sentences;
  if (!written.isEmpty()) sentences << QStringLiteral("The panel now holds %1.").arg(NoteAndList(written));
  if (!cleared.isEmpty()) sentences << cleared;
  if (!old.isEmpty()) sentences << QStringLiteral("The panel still holds its old %1.").arg(NoteAndList(old));
  // The sentences form a single paragraph after the opening one.
  text += QStringLiteral("\n\n") + sentences.join(QLatin1Char(' '));
  // The caller's text, if any, becomes the last paragraph.
  if (!again.isEmpty()) text += QStringLiteral("\n\n") + again;
  return text;
}
