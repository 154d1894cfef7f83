/*
 * Gives the model's copy code access to the main window's working tables and wraps each walk over
 * one of them. A TTableWalk prepares the table on entry. On exit it tidies up and, after a fill or
 * refill that ended without a new exception, keeps each row's values in a map keyed by table
 * address. RowEditedSinceFill compares a row with that copy so a store can skip rows nobody
 * changed, and KeepFieldsAsFilled updates the copy. TStoreFromRowsShown scopes nest, and the
 * innermost one collects file faults instead of letting them throw. The row helpers append,
 * overwrite and read records, clamping numbers into field ranges.
 */
#include "WorkingTableAccess.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

#include "Database.h"

namespace {

// Every table accessor goes through here, so a call before the working tables exist throws
// ETableError instead of dereferencing null.
TWorkingTables& Tables() {
  if (!WorkingTables) throw ETableError("The working tables have not been set up.");
  return *WorkingTables;
}

// The valid range of a number field: its declared range within its type's bounds.
std::pair<qint64, qint64> ValidRange(const TFieldDef& def) {
  // Any type other than SmallInt and Word starts from the 32-bit bounds.
  qint64 low = std::numeric_limits<qint32>::min(), high = std::numeric_limits<qint32>::max();
  if (def.Type == TFieldType::SmallInt) low = -32768, high = 32767;
  if (def.Type == TFieldType::Word) low = 0, high = 65535;
  // The declared limits can only narrow the type's bounds. A Word field with Max 100 gives {0,
  // 100}, and a SmallInt field with Min -40000 keeps -32768.
  if (def.Min) low = std::max(low, *def.Min);
  if (def.Max) high = std::min(high, *def.Max);
  return {low, high};
}



void SetText(TTable& table, const QString& field, const AnsiString& value) {
  TField& f = table.FieldByName(field);
  // A positive Size cuts the text: with Size 4, "ABCDEF" is stored as "ABCD". With Size 0 or less,
  // the whole text is written.
  f.SetAsString(f.Def().Size > 0 ? value.left(f.Def().Size) : value);
}

int Int(TTable& table, const QString& field) { return table.FieldByName(field).AsInteger(); }
bool Bool(TTable& table, const QString& field) { return table.FieldByName(field).AsBoolean(); }
// A null text field reads as the empty text.
AnsiString Text(TTable& table, const QString& field) {
  TField& f = table.FieldByName(field);
  return f.IsNull() ? AnsiString() : f.AsString();
}

// The rows each working table held at the end of its last fill, field by field.
using TRowValues = std::vector<QVariant>;
QHash<const TTable*, std::vector<TRowValues>>& FilledRows() {
  // The copies live in a function-local static until the table's destroyed signal removes them.
  static QHash<const TTable*, std::vector<TRowValues>> rows;
  return rows;
}

TRowValues RowValues(const TTable& table, int row) {
  TRowValues values;
  values.reserve(size_t(table.Schema().Fields.size()));
  // There is one value per schema field, in schema order, so comparing two such vectors compares
  // every field: one changed field marks the row edited.
  for (int f = 0; f < table.Schema().Fields.size(); ++f) values.push_back(table.ValueAt(row, f));
  return values;
}

// The tables whose copies go with them when they are destroyed (watched once each).
QSet<const TTable*>& WatchedTables() {
  static QSet<const TTable*> tables;
  return tables;
}

void KeepFilledRows(TTable& table) {
  auto& all = FilledRows();
  // The destroyed handler is connected once per table, not once per fill. Removing the copy on
  // destruction keeps a later table at the same address from matching stale rows.
  if (!WatchedTables().contains(&table)) {
    WatchedTables().insert(&table);
    QObject::connect(&table, &QObject::destroyed, [key = &table] {
      FilledRows().remove(key);
      WatchedTables().remove(key);
    });
  }
  std::vector<TRowValues> rows;
  rows.reserve(size_t(table.RecordCount()));
  for (int r = 0; r < table.RecordCount(); ++r) rows.push_back(RowValues(table, r));
  // The new copy replaces any copy from an earlier fill as a whole.
  all[&table] = std::move(rows);
}

// Ends a walk's batch of writes where no error may leave. A working table keeps what
// its file refused in memory and says so itself (TTable::FileFellBehind); only a
// durable table throws here, and the walk's own error, if any, is the one to report.
void EndWritesQuietly(TTable& table) {
  try {
    table.EndWrites();
  } catch (...) {
  }
}

}  // namespace

namespace {
// The innermost living TStoreFromRowsShown. Each one saves the one it replaces in outer_ and puts
// it back on destruction, so scopes must end in the reverse order of creation, as stack objects
// do.
TStoreFromRowsShown* storeFromRowsShown = nullptr;
}

TStoreFromRowsShown::TStoreFromRowsShown() : outer_(storeFromRowsShown) { storeFromRowsShown = this; }
TStoreFromRowsShown::~TStoreFromRowsShown() { storeFromRowsShown = outer_; }

bool TStoreFromRowsShown::Take(const QString& fault) {
  if (!storeFromRowsShown) return false;
  // Only the innermost scope collects. A repeated message is listed once, even when several tables
  // report it.
  if (!storeFromRowsShown->faults_.contains(fault)) storeFromRowsShown->faults_ << fault;
  return true;
}

TTable& LoopDevicesTable() { return Tables().tblDevices; }
TTable& ZoneTextTable() { return Tables().tblZoneText; }
TTable& OutputsTable() { return Tables().tblOutputs; }
TTable& ZonalSettingsTable() { return Tables().tblRPSettings; }
TTable& EventLogicTable() { return Tables().tblEventLogic; }
TTable& SupportedDevicesTable() { return Tables().tblSupportedDevices; }
TTable& InputActionsTable() { return Tables().tblActions; }

TTableWalk::TTableWalk(TTable& table, Kind kind)
    : table_(table), kind_(kind), uncaught_(std::uncaught_exceptions()) {
  // Posting first puts the pending edit into the rows that the file catch-up and the store's reads
  // then see.
  if (kind == Store && (table.State() == TDataSetState::Edit || table.State() == TDataSetState::Insert))
    table.Post();
  // Nothing is stored from a table whose rows could not be written: the store stops with
  // the reason, and the rows stay in the editor until the file can take them. A save
  // stores them all the same (TStoreFromRowsShown): the rows in memory are the editor's.
  if (kind == Store) {
    try {
      // A fault here is either handed to the collecting scope or rethrown. Controls are not yet
      // disabled and no write batch has begun, so there is nothing to undo.
      table.CatchUpFile();
    } catch (const ETableFileFault& e) {
      if (!TStoreFromRowsShown::Take(e.Message())) throw;
    }
  }
  table.DisableControls();
  // The rows a walk writes reach the table's file together.
  table.BeginWrites();
  try {
    // The old copy is dropped before the table is emptied, so a fill that fails keeps no copy and
    // every row counts as edited.
    if (kind == Fill || kind == Refill) FilledRows().remove(&table);
    if (kind == Fill) table.EmptyTable();
    table.First();
  } catch (...) {
    EndWritesQuietly(table);
    table.EnableControls();
    throw;
  }
}

TTableWalk::~TTableWalk() {
  try {
    // The unfinished row is cancelled before the cursor moves, so a half-written row is discarded.
    if (table_.State() == TDataSetState::Edit || table_.State() == TDataSetState::Insert) table_.Cancel();
    table_.First();
    // A fill cut short by an error keeps no copy: every row then counts as edited.
    if (kind_ != Store && std::uncaught_exceptions() == uncaught_) KeepFilledRows(table_);
  } catch (...) {
    // The walk's own error, if any, is the one the engineer sees.
  }
  // These run outside the try, so the write batch ends and controls come back even when the
  // cleanup above throws.
  EndWritesQuietly(table_);
  table_.EnableControls();
}

void SetNumberInRange(TTable& table, const QString& field, qint64 value) {
  TField& f = table.FieldByName(field);
  const auto [low, high] = ValidRange(f.Def());
  // For a Word field, 70000 is written as 65535 and -5 as 0.
  f.SetAsInteger(std::clamp(value, low, high));
}

bool TTableWalk::RowEdited() const { return RowEditedSinceFill(table_, table_.CurrentRow()); }

bool RowEditedSinceFill(const TTable& table, int row) {
  const auto it = FilledRows().constFind(&table);
  // A different row count means rows were added or removed since the fill, so positions no longer
  // match the copy.
  if (it == FilledRows().constEnd() || int(it->size()) != table.RecordCount()) return true;
  // A row outside the table, including -1 when there is no current row, counts as edited.
  return row < 0 || row >= table.RecordCount() || RowValues(table, row) != (*it)[size_t(row)];
}

void KeepFieldsAsFilled(TTable& table, int row, const QStringList& fields) {
  auto it = FilledRows().find(&table);
  // Without a matching copy nothing is recorded; those rows count as edited anyway.
  if (it == FilledRows().end() || int(it->size()) != table.RecordCount() || row < 0 || row >= table.RecordCount())
    return;
  TRowValues& kept = (*it)[size_t(row)];
  for (const QString& name : fields) {
    // The field's index is its position in both the schema and the kept copy.
    const int f = table.FieldByName(name).Index();
    kept[size_t(f)] = table.ValueAt(row, f);
  }
}

void AppendRow(TTable& table, const TZoneTextRow& row) {
  table.Append();
  SetNumberInRange(table, ZoneTextFields::Zone, row.Zone);
  SetText(table, ZoneTextFields::Description, row.Description);
  SetNumberInRange(table, ZoneTextFields::Zone2, row.Zone2);
  SetText(table, ZoneTextFields::Description2, row.Description2);
  table.Post();
}

void AppendRow(TTable& table, const TOutputRow& row) {
  // Going through PutRow makes a fill and a refill write the same fields the same way.
  PutRow(table, table.RecordCount(), row);
}

void DropRowsFrom(TTable& table, int row) {
  // Rows are deleted from the end until exactly `row` remain. Row 0 empties the table, and a row
  // at or past the count deletes nothing.
  while (table.RecordCount() > row) {
    table.Last();
    table.Delete();
  }
}

void PutRow(TTable& table, int position, const TOutputRow& row) {
  // The position is 0-based and SetRecNo is 1-based, so position 2 edits record 3. Any position at
  // or past the count appends at the end.
  if (position < table.RecordCount()) {
    table.SetRecNo(position + 1);
    table.Edit();
  } else {
    table.Append();
  }
  SetNumberInRange(table, OutputsFields::OutputNo, row.OutputNo);
  SetNumberInRange(table, OutputsFields::Loop, row.Loop);
  SetNumberInRange(table, OutputsFields::Address, row.Address);
  SetNumberInRange(table, OutputsFields::SubAddr, row.SubAddr);
  table.FieldByName(OutputsFields::Silence).SetAsBoolean(row.Silence);
  table.FieldByName(OutputsFields::Evac).SetAsBoolean(row.Evac);
  table.FieldByName(OutputsFields::Pulse).SetAsBoolean(row.Pulse);
  SetNumberInRange(table, OutputsFields::Pattern, row.Pattern);
  SetNumberInRange(table, OutputsFields::PrimaryEvent, row.PrimaryEvent);
  SetNumberInRange(table, OutputsFields::PulseEvent, row.PulseEvent);
  SetNumberInRange(table, OutputsFields::SounderVol, row.SounderVol);
  SetText(table, OutputsFields::SounderFreq, row.SounderFreq);
  SetNumberInRange(table, OutputsFields::Level, row.Level);
  SetNumberInRange(table, OutputsFields::Mode, row.Mode);
  table.Post();
}

void AppendRow(TTable& table, const TEventLogicRow& row) {
  table.Append();
  SetNumberInRange(table, EventLogicFields::Sequence, row.Sequence);
  SetText(table, EventLogicFields::Logic, row.Logic);
  // Array indices 0..9 go to fields Cause(1)..Cause(10).
  for (size_t c = 0; c < row.Causes.size(); ++c)
    SetNumberInRange(table, EventLogicFields::Cause(static_cast<int>(c) + 1), row.Causes[c]);
  SetNumberInRange(table, EventLogicFields::TimeDelay, row.TimeDelay);
  SetNumberInRange(table, EventLogicFields::EffectEvent, row.EffectEvent);
  table.Post();
}

TLoopDeviceRow ReadLoopDeviceRow(TTable& table) {
  TLoopDeviceRow row;
  // Every read is from the row under the cursor; a null text field comes back empty.
  row.LoopNo = Int(table, LoopDevicesFields::LoopNo);
  row.Address = Int(table, LoopDevicesFields::Address);
  row.Description = Text(table, LoopDevicesFields::Description);
  row.DeviceType = Text(table, LoopDevicesFields::DeviceType);
  row.DBRef = Int(table, LoopDevicesFields::DBRef);
  row.Zone = Int(table, LoopDevicesFields::Zone);
  row.Event = Int(table, LoopDevicesFields::Event);
  row.Group = Int(table, LoopDevicesFields::Group);
  row.Inputs = Int(table, LoopDevicesFields::Inputs);
  row.Expanded = Bool(table, LoopDevicesFields::Expanded);
  row.InputAction = Text(table, LoopDevicesFields::InputAction);
  row.PreAlarmLevel = Int(table, LoopDevicesFields::PreAlarmLevel);
  row.AlarmLevel = Int(table, LoopDevicesFields::AlarmLevel);
  row.SensBand = Int(table, LoopDevicesFields::SensBand);
  row.Outputs = Int(table, LoopDevicesFields::Outputs);
  return row;
}

TZoneTextRow ReadZoneTextRow(TTable& table) {
  TZoneTextRow row;
  row.Zone = Int(table, ZoneTextFields::Zone);
  row.Description = Text(table, ZoneTextFields::Description);
  row.Zone2 = Int(table, ZoneTextFields::Zone2);
  row.Description2 = Text(table, ZoneTextFields::Description2);
  return row;
}

TOutputRow ReadOutputRow(TTable& table) {
  TOutputRow row;
  row.OutputNo = Int(table, OutputsFields::OutputNo);
  row.Loop = Int(table, OutputsFields::Loop);
  row.Address = Int(table, OutputsFields::Address);
  row.SubAddr = Int(table, OutputsFields::SubAddr);
  row.Silence = Bool(table, OutputsFields::Silence);
  row.Evac = Bool(table, OutputsFields::Evac);
  row.Pulse = Bool(table, OutputsFields::Pulse);
  row.Pattern = Int(table, OutputsFields::Pattern);
  row.PrimaryEvent = Int(table, OutputsFields::PrimaryEvent);
  row.PulseEvent = Int(table, OutputsFields::PulseEvent);
  row.SounderVol = Int(table, OutputsFields::SounderVol);
  row.SounderFreq = Text(table, OutputsFields::SounderFreq);
  row.Level = Int(table, OutputsFields::Level);
  row.Mode = Int(table, OutputsFields::Mode);
  return row;
}

TZonalSettingRow ReadZonalSettingRow(TTable& table) {
  TZonalSettingRow row;
  row.StartZone = Int(table, ZonalSettingsFields::StartZone);
  row.EndZone = Int(table, ZonalSettingsFields::EndZone);
  row.Mode = Text(table, ZonalSettingsFields::Mode);
  row.TimeDelay = Int(table, ZonalSettingsFields::TimeDelay);
  return row;
}

TEventLogicRow ReadEventLogicRow(TTable& table) {
  TEventLogicRow row;
  row.Sequence = Int(table, EventLogicFields::Sequence);
  row.Logic = Text(table, EventLogicFields::Logic);
  for (size_t c = 0; c < row.Causes.size(); ++c)
    row.Causes[c] = Int(table, EventLogicFields::Cause(static_cast<int>(c) + 1));
  row.TimeDelay = Int(table, EventLogicFields::TimeDelay);
  row.EffectEvent = Int(table, EventLogicFields::EffectEvent);
  return row;
}
