#pragma once
// What a send has written into the panel as far as the panel's replies confirm it, and
// the note that says so when the send stops part-way (the panel given up on, the
// connection lost): what the panel now holds of the new configuration, what of its own
// it still holds, and what was cleared and not written again.
#include <QString>
#include <QtGlobal>

struct TSentSoFar {
  // The parts of a send in the order they are written.
  enum Part { GeneralSettings, Devices, Outputs, Patterns, Zones, Logic, End };
  bool HasGeneral = false;     // the general settings go first (panel software from 814)
  bool LogicHasClear = false;  // the panel's event logic is cleared before it is written
  int OutputRecords = 0;       // the output records the send writes
  int PatternSettings = 0;     // the ringing-pattern settings it writes
  Part Current = GeneralSettings;  // the part under way; End: every record answered
  bool Begun = false;              // its phase text was answered and its requests go
  // What the panel has answered of the part under way:
  bool Cleared = false;  // its clearing request
  int Records = 0;       // its records (for Patterns: the settings in them)
  quint8 Loop = 0;       // Devices: the last address answered (loop 0: the peripheral loop)
  quint8 Address = 0;
  quint16 Number = 0;    // Zones, Logic: the last zone or sequence answered

  // The part under way becomes `part`, nothing of it answered yet.
  void StartPart(Part part);
};

// The note on a send that stopped part-way; `again` ends it ("Send the configuration
// again once ...").
QString PartlySentText(const TSentSoFar& sent, const QString& again);
