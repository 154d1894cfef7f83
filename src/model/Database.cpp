#include "Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "Messages.h"
#include "ProgramFolder.h"

TWorkingTables* WorkingTables = nullptr;

TWorkingTables::TWorkingTables() {
  if (!WorkingTables) WorkingTables = this;
  // Their contents live for one run: no journal, no disk syncs.
  for (TTable* t : {&tblDevices, &tblZoneText, &tblOutputs, &tblRPSettings, &tblEventLogic,
                    &tblActions, &tblRPReport, &tblAllCurrents, &tblLoopCurrents, &tblPeripherals}) {
    t->SetScratch(true);
    // A write the folder refuses is kept in the table's rows: the engineer is told when
    // it happens, and what the editor shows stays.
    QObject::connect(t, &TTable::FileFellBehind, t, [](const QString& message) {
      MessageDlg(message + "\n" + TableFileBehindNote, MsgType::Error, mbOK);
    });
  }
  // The contacts hold the sites' passwords.
  tblContactDetails.SetOwnerOnly(true);
  // Nothing reads the activity log during a run: the start and every record written
  // cost the same with a full log as with an empty one.
  tblTracker.SetRowsOnDemand(true);
}

TWorkingTables::~TWorkingTables() {
  if (WorkingTables == this) WorkingTables = nullptr;
}

namespace {

TWorkingTables& Tables() {
  if (!WorkingTables) throw ETableError("The working tables have not been set up.");
  return *WorkingTables;
}

void LockProgramFolder(TWorkingTables& w) {
  // Held for the whole run; the system releases it when a copy crashes.
  auto lock = std::make_unique<TFileLock>(ProgramFolder::File(WorkingTablesLockName));
  const TFileLock::Result taken = lock->TryLock();
  if (taken != TFileLock::Result::Locked) {
    const QString folder = QDir::toNativeSeparators(ProgramFolder::Path());
    if (taken == TFileLock::Result::HeldByAnother)
      throw ETableError(QString("The tables in \"%1\" are in use by another copy of the program.\n"
                                "Only one copy can run at a time.").arg(folder));
    throw ETableError(QString("The program folder \"%1\" cannot be locked for the tables.").arg(folder));
  }
  w.Lock = std::move(lock);
}

void OpenLog(TTable& log) {
  log.Open();
  try {
    if (!log.HasIndex(ALogIndexName)) log.AddIndex(*log.Schema().Index(ALogIndexName));
    log.SetIndexName(ALogIndexName);
  } catch (...) {
    log.Close();
    throw;
  }
}

// A damaged log is of no use to the program and cannot be mended by it; it is kept,
// untouched, under a name with the date and time, and a new log begins. Doing so
// without a question lets the start go on as the engineer expects, and loses nothing.
QString SetDamagedLogAside(TTable& log, const QString& reason) {
  const QString file = QDir::toNativeSeparators(log.FileName());
  const QString aside = QDir(log.Folder()).filePath(
      QString("%1 damaged %2.db").arg(log.TableName(), QDateTime::currentDateTime().toString("yyyy-MM-dd hh-mm-ss")));
  if (!QFile::rename(log.FileName(), aside))
    return QString("The activity log \"%1\" is damaged and could not be renamed:\n%2\n"
                   "What is done with panels will not be logged. Move the file elsewhere and start the "
                   "program again to begin a new activity log.")
        .arg(file, reason);
  // A journal left beside it belongs to the damaged file and goes with it.
  if (QFile::exists(log.FileName() + "-journal")) QFile::rename(log.FileName() + "-journal", aside + "-journal");
  try {
    log.CreateTable();
    OpenLog(log);
  } catch (const ETableError& e) {
    return QString("The activity log \"%1\" was damaged:\n%2\nIt has been kept as \"%3\", "
                   "but a new activity log could not be begun:\n%4\nWhat is done with panels will not be logged.")
        .arg(file, reason, QDir::toNativeSeparators(aside), e.Message());
  }
  return QString("The activity log \"%1\" was damaged:\n%2\nIt has been kept as \"%3\" "
                 "and a new activity log has been begun.")
      .arg(file, reason, QDir::toNativeSeparators(aside));
}

QString OpenActivityLog(TTable& log) {
  // A write waits briefly for another program's lock: the link does not wait with it.
  log.SetLockWait(ActivityLogLockWaitMs);
  const QString file = QDir::toNativeSeparators(log.FileName());
  try {
    OpenLog(log);
    log.CheckWritable();
    return {};
  } catch (const ETableError& e) {
    switch (e.FileFault()) {
      case ETableError::Fault::Damaged:
        log.Close();
        return SetDamagedLogAside(log, e.Message());
      case ETableError::Fault::ReadOnly:
        return QString("The activity log \"%1\" cannot be written:\n%2\nWhat is done with panels will not "
                       "be logged. Make the file and its folder writable for you and start the program again.")
            .arg(file, e.Message());
      case ETableError::Fault::Busy:
        if (!log.Active()) break;  // not even read: nothing can be logged
        return QString("The activity log \"%1\" is in use by another program:\n%2\nWhat is done with panels "
                       "is logged only while that program lets go of the file; close it to log everything.")
            .arg(file, e.Message());
      case ETableError::Fault::Other: break;
    }
    log.Close();
    return QString("The activity log \"%1\" cannot be opened:\n%2\nWhat is done with panels will not be logged.")
        .arg(file, e.Message());
  }
}

void Unlock(TWorkingTables& w) {
  if (w.Lock) w.Lock->Unlock();
  w.Lock.reset();
}

}  // namespace

void OpenWorkingTables() {
  TWorkingTables& w = Tables();
  TTable* const recreated[] = {&w.tblDevices,    &w.tblZoneText, &w.tblOutputs,
                               &w.tblRPSettings, &w.tblEventLogic, &w.tblActions,
                               &w.tblAllCurrents, &w.tblPeripherals, &w.tblRPReport};
  TTable* const shipped[] = {&w.tblSupportedDevices, &w.tblContactDetails, &w.tblReport};
  LockProgramFolder(w);
  std::vector<TTable*> created;  // the files this call made, removed again after a failure
  try {
    // The shipped files are checked first, so a start that must stop changes no file.
    QStringList missing;
    for (TTable* t : shipped)
      if (!t->Exists())
        missing << QString("The table file \"%1\" is missing.").arg(QDir::toNativeSeparators(t->FileName()));
    if (!missing.isEmpty()) throw ETableError(missing.join('\n'));
    for (TTable* t : shipped) t->Open();

    created.push_back(&w.tblLoopCurrents);
    w.tblLoopCurrents.CreateTable();  // exists for the run, never opened
    for (TTable* t : recreated) {
      created.push_back(t);
      t->CreateAndOpen();
    }
    // The event-logic filler makes it writable while it fills the table.
    w.tblEventLogic.FieldByName(EventLogicFields::Sequence).SetReadOnly(true);

    if (!w.tblTracker.Exists()) {
      created.push_back(&w.tblTracker);
      w.tblTracker.CreateTable();
    }
    w.ActivityLogNotice = OpenActivityLog(w.tblTracker);
  } catch (...) {
    // Nothing stays open or locked, and no file of this call remains.
    for (TTable* t : shipped) t->Close();
    for (TTable* t : recreated) t->Close();
    w.tblTracker.Close();
    for (TTable* t : created) {
      try {
        t->DeleteTable();
      } catch (const ETableError&) {
        // the start has failed already; that error is the one to report
      }
    }
    Unlock(w);
    throw;
  }
}

void CloseWorkingTables() {
  TWorkingTables& w = Tables();
  // Every step runs even when one fails; the first failure is reported afterwards.
  QStringList failures;
  auto step = [&](auto&& f) {
    try {
      f();
    } catch (const ETableError& e) {
      failures << e.Message();
    }
  };
  for (TTable* t : {&w.tblDevices, &w.tblZoneText, &w.tblOutputs, &w.tblRPSettings,
                    &w.tblEventLogic, &w.tblActions})
    step([t] { t->DeleteTable(); });  // deleting closes first
  w.tblSupportedDevices.Close();
  w.tblContactDetails.Close();
  for (TTable* t : {&w.tblRPReport, &w.tblAllCurrents, &w.tblLoopCurrents, &w.tblPeripherals})
    step([t] { t->DeleteTable(); });
  Unlock(w);
  if (!failures.isEmpty()) throw ETableError(failures.join('\n'));
}
