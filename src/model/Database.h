#pragma once
// The working tables: the tables of the embedded database that the editors, the
// transfer, the reports and the activity log share, and the two operations that
// open them at start-up and close them at exit.
//
// The main window owns the one TWorkingTables object (WorkingTables points at it);
// every other unit reaches a table through it, e.g. WorkingTables->tblDevices.
#include "FileLock.h"
#include <QString>
#include <memory>

#include "Table.h"
#include "TableSchemas.h"

class TWorkingTables {
 public:
  // The first object made becomes WorkingTables until it is destroyed.
  TWorkingTables();
  ~TWorkingTables();
  TWorkingTables(const TWorkingTables&) = delete;
  TWorkingTables& operator=(const TWorkingTables&) = delete;

  // Re-created, empty, at every start and deleted at exit.
  TTable tblDevices{TableSchemas::LoopDevices()};        // "Loop Devices"
  TTable tblZoneText{TableSchemas::ZoneText()};          // "ZoneText"
  TTable tblOutputs{TableSchemas::Outputs()};            // "Outputs"
  TTable tblRPSettings{TableSchemas::ZonalSettings()};   // "Zonal Settings"
  TTable tblEventLogic{TableSchemas::EventLogic()};      // "Event Logic"
  TTable tblActions{TableSchemas::InputActions()};       // "Input Actions"
  TTable tblRPReport{TableSchemas::RPReport()};          // "RP Report"
  TTable tblAllCurrents{TableSchemas::AllCurrents()};    // "All Currents" (nothing reads it)
  TTable tblLoopCurrents{TableSchemas::LoopCurrents()};  // "Loop Currents" (created, never opened)
  TTable tblPeripherals{TableSchemas::Peripherals()};    // "Peripherals" (nothing reads it)
  // Files shipped with the program; they must be present at start.
  TTable tblSupportedDevices{TableSchemas::SupportedDevices()};  // the device catalogue
  TTable tblContactDetails{TableSchemas::ContactDetails()};      // the site contacts
  TTable tblReport{TableSchemas::Report()};                      // rows 1, 2, 3 ... for row reports
  // The activity log: created when its file is missing, then kept across runs.
  TTable tblTracker{TableSchemas::ALog()};  // "ALog", current index "Indexfld"

  // Held from OpenWorkingTables to CloseWorkingTables: one copy of the program per folder.
  std::unique_ptr<TFileLock> Lock;

  // What OpenWorkingTables found wrong with the activity log and what the engineer can
  // do about it; empty when the log is in order. The start goes on either way.
  QString ActivityLogNotice;
};

// The main window's tables; null while there is no main window.
extern TWorkingTables* WorkingTables;

// The second line of the message that a working table's write was refused.
inline const QString TableFileBehindNote =
    QStringLiteral("What the editor shows is kept; it is written to the table once the folder can be written again.");

// How long a record of the activity log waits for another program's lock on its file.
inline constexpr int ActivityLogLockWaitMs = 200;

// The lock file in the program folder that keeps a second copy of the program out.
inline const QString WorkingTablesLockName = QStringLiteral("ostle6.lck");

// Locks the program folder, opens the shipped tables, re-creates the working tables
// and opens or creates the activity log. Throws ETableError with a message for the
// engineer (a missing shipped file, a folder in use by another copy, an engine error);
// after a failure nothing stays open or locked and no file of this call remains.
// An activity log that cannot be used stops nothing: a damaged one is kept under
// another name and a new one begun, a read-only or locked one stays as it is, and
// ActivityLogNotice says so.
void OpenWorkingTables();
// Closes and deletes the re-created tables, closes the catalogue and the contacts, and
// releases the lock. "Report" and "ALog" stay open until the tables object goes.
void CloseWorkingTables();
