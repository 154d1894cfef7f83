#pragma once
// What the model copies need of the working tables: the walk bracket, and one row
// read or appended as a record. Kept apart so the copy rules read as rules.
#include "Table.h"
#include "WorkingTableRows.h"

// The main window's working tables (WorkingTables); ETableError when there are none.
TTable& LoopDevicesTable();    // "Loop Devices"
TTable& ZoneTextTable();       // "ZoneText"
TTable& OutputsTable();        // "Outputs"
TTable& ZonalSettingsTable();  // "Zonal Settings"
TTable& EventLogicTable();     // "Event Logic"
TTable& SupportedDevicesTable();
TTable& InputActionsTable();   // "Input Actions"

// The bracket of every walk over a working table. On entry: a pending edit is
// posted (stores), the table's controls are disabled, so its grid neither follows
// nor redraws the walk, the table is emptied (fillers) and the cursor goes to the
// first row. On every way out, an error included, an unfinished row is cancelled,
// the cursor goes to the first row and the controls are enabled again, which has
// the grid show the table afresh once.
class TTableWalk {
 public:
  enum Kind { Fill, Store };
  TTableWalk(TTable& table, Kind kind);
  ~TTableWalk();
  TTableWalk(const TTableWalk&) = delete;
  TTableWalk& operator=(const TTableWalk&) = delete;

  // Stores: true while the cursor is on a row; Next steps to the following row.
  bool HasRow() const { return !table_.Eof(); }
  void Next() { table_.Next(); }

 private:
  TTable& table_;
};

// Appends one row (fillers). A number the field would refuse is written at the
// nearest end of the field's valid range, so one odd value never stops a fill.
void AppendRow(TTable& table, const TZoneTextRow& row);
void AppendRow(TTable& table, const TOutputRow& row);
void AppendRow(TTable& table, const TEventLogicRow& row);
// Reads the current row (stores).
TLoopDeviceRow ReadLoopDeviceRow(TTable& table);
TZoneTextRow ReadZoneTextRow(TTable& table);
TOutputRow ReadOutputRow(TTable& table);
TZonalSettingRow ReadZonalSettingRow(TTable& table);
TEventLogicRow ReadEventLogicRow(TTable& table);
