#include "WorkingTableAccess.h"

#include <algorithm>
#include <limits>

#include "Database.h"

namespace {

TWorkingTables& Tables() {
  if (!WorkingTables) throw ETableError("The working tables have not been set up.");
  return *WorkingTables;
}

// The valid range of a number field: its declared range within its type's bounds.
std::pair<qint64, qint64> ValidRange(const TFieldDef& def) {
  qint64 low = std::numeric_limits<qint32>::min(), high = std::numeric_limits<qint32>::max();
  if (def.Type == TFieldType::SmallInt) low = -32768, high = 32767;
  if (def.Type == TFieldType::Word) low = 0, high = 65535;
  if (def.Min) low = std::max(low, *def.Min);
  if (def.Max) high = std::min(high, *def.Max);
  return {low, high};
}

void SetNumber(TTable& table, const char* field, qint64 value) {
  TField& f = table.FieldByName(field);
  const auto [low, high] = ValidRange(f.Def());
  f.SetAsInteger(std::clamp(value, low, high));
}

void SetText(TTable& table, const char* field, const AnsiString& value) {
  TField& f = table.FieldByName(field);
  f.SetAsString(f.Def().Size > 0 ? value.left(f.Def().Size) : value);
}

int Int(TTable& table, const char* field) { return table.FieldByName(field).AsInteger(); }
bool Bool(TTable& table, const char* field) { return table.FieldByName(field).AsBoolean(); }
// A null text field reads as the empty text.
AnsiString Text(TTable& table, const char* field) {
  TField& f = table.FieldByName(field);
  return f.IsNull() ? AnsiString() : f.AsString();
}

constexpr const char* kCauseFields[10] = {"Cause 1", "Cause 2", "Cause 3", "Cause 4", "Cause 5",
                                          "Cause 6", "Cause 7", "Cause 8", "Cause 9", "Cause 10"};

}  // namespace

TTable& LoopDevicesTable() { return Tables().tblDevices; }
TTable& ZoneTextTable() { return Tables().tblZoneText; }
TTable& OutputsTable() { return Tables().tblOutputs; }
TTable& ZonalSettingsTable() { return Tables().tblRPSettings; }
TTable& EventLogicTable() { return Tables().tblEventLogic; }
TTable& SupportedDevicesTable() { return Tables().tblSupportedDevices; }
TTable& InputActionsTable() { return Tables().tblActions; }

TTableWalk::TTableWalk(TTable& table, Kind kind) : table_(table) {
  if (kind == Store && (table.State() == TDataSetState::Edit || table.State() == TDataSetState::Insert))
    table.Post();
  table.DisableControls();
  try {
    if (kind == Fill) table.EmptyTable();
    table.First();
  } catch (...) {
    table.EnableControls();
    throw;
  }
}

TTableWalk::~TTableWalk() {
  try {
    if (table_.State() == TDataSetState::Edit || table_.State() == TDataSetState::Insert) table_.Cancel();
    table_.First();
  } catch (...) {
    // The walk's own error, if any, is the one the engineer sees.
  }
  table_.EnableControls();
}

void AppendRow(TTable& table, const TZoneTextRow& row) {
  table.Append();
  SetNumber(table, "Zone", row.Zone);
  SetText(table, "Description", row.Description);
  SetNumber(table, "Zone ", row.Zone2);
  SetText(table, "Description ", row.Description2);
  table.Post();
}

void AppendRow(TTable& table, const TOutputRow& row) {
  table.Append();
  SetNumber(table, "Output No.", row.OutputNo);
  SetNumber(table, "Loop", row.Loop);
  SetNumber(table, "Address", row.Address);
  SetNumber(table, "SubAddr", row.SubAddr);
  table.FieldByName("Silence").SetAsBoolean(row.Silence);
  table.FieldByName("Evac").SetAsBoolean(row.Evac);
  table.FieldByName("Pulse").SetAsBoolean(row.Pulse);
  SetNumber(table, "Pattern", row.Pattern);
  SetNumber(table, "Primary Event", row.PrimaryEvent);
  SetNumber(table, "Pulse Event", row.PulseEvent);
  SetNumber(table, "Sounder Vol", row.SounderVol);
  SetText(table, "Sounder Freq", row.SounderFreq);
  SetNumber(table, "Level", row.Level);
  SetNumber(table, "Mode", row.Mode);
  table.Post();
}

void AppendRow(TTable& table, const TEventLogicRow& row) {
  table.Append();
  SetNumber(table, "Sequence", row.Sequence);
  SetText(table, "Logic", row.Logic);
  for (size_t c = 0; c < row.Causes.size(); ++c) SetNumber(table, kCauseFields[c], row.Causes[c]);
  SetNumber(table, "Time Delay", row.TimeDelay);
  SetNumber(table, "Effect Event", row.EffectEvent);
  table.Post();
}

TLoopDeviceRow ReadLoopDeviceRow(TTable& table) {
  TLoopDeviceRow row;
  row.LoopNo = Int(table, "Loop No");
  row.Address = Int(table, "Address");
  row.Description = Text(table, "Description");
  row.DeviceType = Text(table, "Device Type");
  row.DBRef = Int(table, "DBRef");
  row.Zone = Int(table, "Zone");
  row.Event = Int(table, "Event");
  row.Group = Int(table, "Group");
  row.Inputs = Int(table, "Inputs");
  row.Expanded = Bool(table, "Expanded");
  row.InputAction = Text(table, "Input Action");
  row.PreAlarmLevel = Int(table, "PreAlarm Level");
  row.AlarmLevel = Int(table, "Alarm Level");
  row.SensBand = Int(table, "Sens Band");
  row.Outputs = Int(table, "Outputs");
  return row;
}

TZoneTextRow ReadZoneTextRow(TTable& table) {
  TZoneTextRow row;
  row.Zone = Int(table, "Zone");
  row.Description = Text(table, "Description");
  row.Zone2 = Int(table, "Zone ");
  row.Description2 = Text(table, "Description ");
  return row;
}

TOutputRow ReadOutputRow(TTable& table) {
  TOutputRow row;
  row.OutputNo = Int(table, "Output No.");
  row.Loop = Int(table, "Loop");
  row.Address = Int(table, "Address");
  row.SubAddr = Int(table, "SubAddr");
  row.Silence = Bool(table, "Silence");
  row.Evac = Bool(table, "Evac");
  row.Pulse = Bool(table, "Pulse");
  row.Pattern = Int(table, "Pattern");
  row.PrimaryEvent = Int(table, "Primary Event");
  row.PulseEvent = Int(table, "Pulse Event");
  row.SounderVol = Int(table, "Sounder Vol");
  row.SounderFreq = Text(table, "Sounder Freq");
  row.Level = Int(table, "Level");
  row.Mode = Int(table, "Mode");
  return row;
}

TZonalSettingRow ReadZonalSettingRow(TTable& table) {
  TZonalSettingRow row;
  row.StartZone = Int(table, "Start Zone");
  row.EndZone = Int(table, "End Zone");
  row.Mode = Text(table, "Mode");
  row.TimeDelay = Int(table, "Time Delay");
  return row;
}

TEventLogicRow ReadEventLogicRow(TTable& table) {
  TEventLogicRow row;
  row.Sequence = Int(table, "Sequence");
  row.Logic = Text(table, "Logic");
  for (size_t c = 0; c < row.Causes.size(); ++c) row.Causes[c] = Int(table, kCauseFields[c]);
  row.TimeDelay = Int(table, "Time Delay");
  row.EffectEvent = Int(table, "Effect Event");
  return row;
}
