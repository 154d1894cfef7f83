#pragma once
// What the model copies need of the working tables: the walk bracket, and one row
// read or appended as a record. Kept apart so the copy rules read as rules.
#include <QStringList>

#include "Table.h"
#include "TableSchemas.h"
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
// posted and a file behind the table's rows is made afresh, or the store stops with
// ETableFileFault (stores), the table's controls are disabled, so its grid neither follows
// nor redraws the walk, the table is emptied (fillers) and the cursor goes to the
// first row. On every way out, an error included, an unfinished row is cancelled,
// the cursor goes to the first row and the controls are enabled again, which has
// the grid show the table afresh once.
//
// A fill that ends without an error keeps a copy of the rows it wrote. A store then
// asks RowEdited() of each row and leaves the model alone for a row that still holds
// exactly what the fill wrote: opening and leaving an editor never changes the
// configuration, not even where a fill could only show a value within its field's
// range. While the table holds another number of rows than the fill wrote (or was
// never filled), every row counts as edited.
//
// A refill writes its rows over those the table holds, in order, and drops the rows
// left over: a row that is already as the fill would write it is not written again,
// so entering an editor whose rows have not changed costs no writes.
// While one lives, a store takes an editor's rows as the table holds them, which is
// what the editor shows, also where the table's file could not be brought in step with
// them (a full program folder): a save must not be kept from another folder by the
// program folder's disk. The reasons are collected for the one who saves to tell.
// Without one, such a store stops with ETableFileFault.
class TStoreFromRowsShown {
 public:
  TStoreFromRowsShown();
  ~TStoreFromRowsShown();
  TStoreFromRowsShown(const TStoreFromRowsShown&) = delete;
  TStoreFromRowsShown& operator=(const TStoreFromRowsShown&) = delete;
  // Why a table stored from could not be written, once each.
  const QStringList& Faults() const { return faults_; }
  // Takes the fault when a TStoreFromRowsShown lives; false when none does.
  static bool Take(const QString& fault);

 private:
  TStoreFromRowsShown* outer_;
  QStringList faults_;
};

class TTableWalk {
 public:
  enum Kind { Fill, Refill, Store };
  TTableWalk(TTable& table, Kind kind);
  ~TTableWalk();
  TTableWalk(const TTableWalk&) = delete;
  TTableWalk& operator=(const TTableWalk&) = delete;

  // Stores: true while the cursor is on a row; Next steps to the following row.
  bool HasRow() const { return !table_.Eof(); }
  void Next() { table_.Next(); }
  // Stores: false while the current row holds what the last fill wrote there.
  bool RowEdited() const;

 private:
  TTable& table_;
  Kind kind_;
  int uncaught_;  // exceptions in flight when the walk began
};

// Whether row `row` (0-based) holds other values than the last fill wrote there; true
// where the table was never filled or holds another number of rows.
bool RowEditedSinceFill(const TTable& table, int row);
// An editor that rewrites fields of a row from the model itself (inserting or removing
// a device) marks them as filled again: the store then leaves the model alone there,
// while a field the engineer typed into stays edited.
void KeepFieldsAsFilled(TTable& table, int row, const QStringList& fields);

// Writes a number into a field of the row being filled, at the nearest end of the
// field's valid range when it lies outside (the fill's row copy keeps the model safe).
void SetNumberInRange(TTable& table, const QString& field, qint64 value);

// Appends one row (fillers). A number the field would refuse is written at the
// nearest end of the field's valid range, so one odd value never stops a fill.
void AppendRow(TTable& table, const TZoneTextRow& row);
void AppendRow(TTable& table, const TOutputRow& row);
// Refills: writes the row at 0-based position `row` (appended at the end); after the
// last, DropRowsFrom removes those beyond.
void PutRow(TTable& table, int row, const TOutputRow& values);
void DropRowsFrom(TTable& table, int row);
void AppendRow(TTable& table, const TEventLogicRow& row);
// Reads the current row (stores).
TLoopDeviceRow ReadLoopDeviceRow(TTable& table);
TZoneTextRow ReadZoneTextRow(TTable& table);
TOutputRow ReadOutputRow(TTable& table);
TZonalSettingRow ReadZonalSettingRow(TTable& table);
TEventLogicRow ReadEventLogicRow(TTable& table);
