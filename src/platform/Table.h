#pragma once
// One table of the embedded database, stored as its own SQLite file in a folder
// (the program folder unless told otherwise): "ALog" lives in "ALog.db".
//
// The table keeps all its rows in memory while it is open and writes every post,
// insert and delete through prepared statements, so the cursor never goes back to
// the engine. The program has exclusive use of its folder, so the memory copy is
// the truth. A table that is written far more than it is read (the activity log)
// can leave its rows in the file until something reads it (SetRowsOnDemand).
// A table re-created each run (SetScratch) keeps a write that its file refuses (a full
// disk, a folder that cannot be written): see FileBehind.
// Every value written into a field is checked against the declared schema (type,
// width, range, read-only) at once, and required fields on post; a refused value
// throws ETableError and leaves the row as it was.
//
// The cursor follows the usual dataset pattern: First/Next/Eof, Edit/Post,
// Append/Insert/Delete, a current index that orders the rows, FindKey on it, and an
// optional record filter. Moving the cursor posts a pending edit.
#include <QDate>
#include <QObject>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "TableSchema.h"

class TTable;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// A scratch table's file could not be brought in step with its rows (FileBehind).
class ETableFileFault : public ETableError {
 public:
  using ETableError::ETableError;
};

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A field of the current row. Reads come from the row under the cursor (or the
// pending edit); writes go into the pending edit and are checked at once.
class TField {
 public:
  const TFieldDef& Def() const;
  const QString& FieldName() const { return Def().Name; }
  int Index() const { return index_; }
  TFieldType DataType() const { return Def().Type; }

  bool IsNull() const;
  QVariant Value() const;  // null QVariant when the field holds no value
  int AsInteger() const;   // 0 when null; a text is parsed
  bool AsBoolean() const;
  double AsFloat() const;
  AnsiString AsString() const;  // numbers in decimal, booleans "True"/"False", dates ISO
  QDate AsDate() const;
  QTime AsTime() const;
  // The text a grid shows: booleans through their display texts.
  QString DisplayText() const;

  void SetAsInteger(qint64 v);
  void SetAsBoolean(bool v);
  void SetAsFloat(double v);
  void SetAsString(const AnsiString& v);  // parsed for number, boolean and date fields
  void SetAsDate(const QDate& v);
  void SetAsTime(const QTime& v);
  void SetValue(const QVariant& v);       // converted by the field's type
  void Clear();

  // A read-only field refuses writes (auto-increment fields always are).
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r) { readOnly_ = r; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);

 private:
  friend class TTable;
  TField(TTable* table, int index);
  TTable* table_;
  int index_;
  bool readOnly_ = false;
  bool visible_ = true;
};

class TTable : public QObject {
  Q_OBJECT
 public:
  explicit TTable(TTableSchema schema, QObject* parent = nullptr);
  ~TTable() override;
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  const TTableSchema& Schema() const { return schema_; }
  const QString& TableName() const { return schema_.Name; }

  // The folder of the table's file; empty (the default) means the program folder.
  void SetFolder(const QString& folder) { folder_ = folder; }
  QString Folder() const;
  QString FileName() const;  // folder + name + ".db"

  // Tables that are re-created each run need no protection against a crash: their
  // writes skip the journal and the disk syncs. Durable tables (the default) keep
  // SQLite's rollback journal so a crash never garbles them.
  void SetScratch(bool scratch) { scratch_ = scratch; }
  bool Scratch() const { return scratch_; }

  // A scratch table whose file refuses a write (a full disk, a folder that cannot be
  // written) keeps the change in memory, where every reader finds it, and its file falls
  // behind: the half-done write may have damaged it, so it is not written again but made
  // afresh from the rows in memory at the end of each later write or batch. The first
  // time it falls behind, FileFellBehind says so, naming the folder and the reason; it
  // says it again only after the file has caught up once. A durable table refuses such
  // a write instead (ETableError) and keeps its row as it was.
  bool FileBehind() const { return !fileFault_.isEmpty(); }
  // Makes a file that is behind afresh from the rows; ETableFileFault with the reason
  // when it cannot. What reads the rows to keep them elsewhere calls it first, so that
  // nothing is taken from a table whose rows could not be written.
  void CatchUpFile();

  // A table of private data (passwords) is readable and writable by its owner only:
  // its file is created so, and opening it takes away any wider permission it has.
  void SetOwnerOnly(bool ownerOnly) { ownerOnly_ = ownerOnly; }
  bool OwnerOnly() const { return ownerOnly_; }

  // A table that only grows while the program runs (the activity log) reads none of
  // its rows when it opens: they are read the first time anything reads the table (the
  // cursor, a count, a field, a grid). Until then an appended row and KeepLastRows go
  // to the file alone, so opening and writing cost the same with ten rows as with ten
  // thousand. Set before Open.
  void SetRowsOnDemand(bool onDemand) { rowsOnDemand_ = onDemand; }
  bool RowsOnDemand() const { return rowsOnDemand_; }
  // How long a write waits for another process's lock on the file before it fails
  // (ETableError, Fault::Busy); negative: the engine's own default. Set before Open.
  void SetLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }
  // Whether an open table holds its rows in memory (an on-demand table once something
  // has read it).
  bool RowsRead() const { return Active() && !rowsPending_; }

  // --- the file ---
  bool Exists() const;
  void CreateTable();  // a new empty file with the schema's fields and indexes; overwrites
  void DeleteTable();  // closes the table first; no error when the file is missing
  void EmptyTable();   // removes every row (open or closed)

  void Open();   // the file must exist and hold the schema's fields
  // CreateTable, then Open, on the one connection that made the file.
  void CreateAndOpen();
  void Close();  // a pending edit is cancelled
  // Takes the file's write lock, adds a row and takes it back at once, so the file is as
  // it was: throws ETableError, with its fault, when the open table could not be written now.
  void CheckWritable();
  bool Active() const { return state_ != TDataSetState::Inactive; }
  TDataSetState State() const { return state_; }

  // --- indexes ---
  void AddIndex(const TIndexDef& def);  // creates it in the file (open or closed)
  void AddIndex(const QString& name, const QString& fieldsSemicolonList, bool unique,
                bool caseInsensitive);
  bool HasIndex(const QString& name) const;  // of the open table's file
  QStringList IndexNames() const;
  // Orders the rows by that index; empty: the order in which rows were added.
  void SetIndexName(const QString& name);
  const QString& IndexName() const { return indexName_; }
  // Moves to the first row whose leading index fields equal the keys; false (and the
  // cursor unchanged) when there is none.
  bool FindKey(const QVariantList& keys);
  // Moves to the first row, in the current order, whose field equals the value.
  bool Locate(const QString& field, const QVariant& value);

  // --- the cursor ---
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int recNo);
  int CurrentRow() const;  // 0-based, -1 when empty

  // --- fields ---
  int FieldCount() const { return int(fields_.size()); }
  TField& Fields(int i) { return *fields_.at(size_t(i)); }
  TField& FieldByName(const QString& name);  // throws for an unknown field
  TField* FindField(const QString& name);    // null for an unknown field

  // --- changes ---
  void Edit();    // an empty table starts an insert instead
  void Insert();  // a new row before the current one
  void Append();  // a new row at the end
  void Post();
  void Cancel();
  void Delete();  // the current row; the cursor moves to the next one
  // Deletes the first rows in the order of the current index (the order in which the
  // rows were added without one), filter aside, until at most `count` remain. Rows
  // not yet read (SetRowsOnDemand) are deleted in the file by one statement.
  void KeepLastRows(int count);

  // --- batches of writes ---
  // Writes between BeginWrites and the matching EndWrites reach the file together,
  // in one engine transaction, instead of one by one (a fill of thousands of rows).
  // The rows in memory change at once either way. Pairs may nest; only the outer
  // pair counts. Closing the table ends an open batch.
  void BeginWrites();
  void EndWrites();

  // --- data-aware controls ---
  // While disabled, the table signals nothing; enabling again signals one reset.
  void DisableControls() { ++disabled_; }
  void EnableControls();
  bool ControlsDisabled() const { return disabled_ > 0; }

  // --- record filter ---
  // The callback reads the candidate row through the table's fields.
  void SetOnFilterRecord(std::function<bool(TTable&)> accept) { filter_ = std::move(accept); }
  void SetFiltered(bool on);
  bool Filtered() const { return filtered_; }
  void Refilter();  // applies the filter again (its condition changed)

  // --- grid access without moving the cursor (0-based rows of the current view) ---
  QVariant ValueAt(int row, int field) const;
  // Writes one field of one row through the field's checks and leaves the cursor on
  // the record it was on (a pending edit of another row is posted first; a pending
  // edit of this row takes the value and is posted). Throws ETableError when refused;
  // a value that only the file refuses stays in a scratch table (FileBehind).
  void SetValueAt(int row, int field, const QVariant& value);

 signals:
  void DataReset();             // everything may have changed
  void RowChanged(int row);     // one row's values changed
  // A row is about to appear at / vanish from this position; the matching
  // RowInserted / RowRemoved follows once the rows have moved.
  void RowAboutToBeInserted(int row);
  void RowInserted(int row);
  void RowAboutToBeRemoved(int row);
  void RowRemoved(int row);
  void CurrentRowChanged(int row);
  void FieldsChanged();         // a field was shown or hidden
  // A scratch table's file fell behind its rows: why, naming the folder (FileBehind).
  void FileFellBehind(const QString& message);

 private:
  friend class TField;
  struct Row {
    qint64 rowid = 0;
    std::vector<QVariant> values;
  };
  struct Connection;
  // Removes the file and makes it afresh on a new connection, which is returned.
  std::unique_ptr<Connection> CreateFile();
  // The same without closing the table first (CreateFile, RewriteFile).
  std::unique_ptr<Connection> MakeFile();
  // Opens on the connection that has just made the file (CreateFile), or on a new one
  // when null.
  void OpenOn(std::unique_ptr<Connection> connection);

  // cursor and view
  const std::vector<QVariant>& CurrentValues() const;
  void RebuildView(const Row* keep);
  bool RowLess(const Row* a, const Row* b) const;
  int CompareKey(const Row* r, const QVariantList& keys) const;
  bool Accepts(Row* r);
  int InsertPosition(const Row* r, int hint) const;
  void SetPos(int pos);
  void CheckActive() const;
  void CheckBrowseMode();  // posts a pending edit
  // field values
  void Assign(int field, const QVariant& value);
  QVariant Convert(int field, const QVariant& value) const;
  void CheckRequired() const;
  // engine
  void OpenConnection(Connection& c, bool mustExist) const;
  // Owner-only tables: makes the file (new or found) readable and writable by its owner only.
  void RestrictToOwner() const;
  void LoadIndexes();
  void LoadRows();
  // Reads the rows that a table of rows on demand left in the file, once. The rows in
  // memory are a copy of the file's, so reading them changes nothing a caller sees.
  void ReadPendingRows() const;
  void PrepareStatements();
  // Binds a row's values to a statement, skipping those already bound there.
  void BindRow(QSqlQuery& q, std::vector<std::optional<QVariant>>& bound,
               const std::vector<QVariant>& values) const;
  [[noreturn]] void EngineError(const QString& what, const QString& detail) const;
  [[noreturn]] void EngineError(const QString& what, const QSqlError& error) const;
  // A write the file refused: a scratch table keeps it in memory and falls behind; a
  // durable one throws.
  void KeepInMemoryOrThrow(const QString& what, const QSqlError& error);
  void FallBehind(int engineCode);
  QString FaultMessage(int engineCode) const;
  // Makes the file afresh from the rows in memory; the table stays behind when it cannot.
  void RewriteFile();
  // After a write outside a batch, or a batch's end: a file behind is made afresh, and a
  // new fault is told.
  void EndWriteUnit();
  void PostRow();
  // Writes a row's new values to the file (nothing while the file is behind).
  void WriteUpdate(const Row& r, const std::vector<QVariant>& values);
  void SetValueInRow(int row, int field, const QVariant& value);
  void DeleteRow();
  // Takes the row at view position old out and puts it back where its key and the
  // filter place it, signalling each move; the new position, -1 when filtered out.
  int Reposition(int old);
  void Notify(void (TTable::*signal)(int), int row);
  void NotifyReset();

  TTableSchema schema_;
  QString folder_;
  bool scratch_ = false;
  bool ownerOnly_ = false;
  bool rowsOnDemand_ = false;
  int lockWaitMs_ = -1;
  bool rowsPending_ = false;  // open, with its rows still only in the file
  std::vector<std::unique_ptr<TField>> fields_;
  TDataSetState state_ = TDataSetState::Inactive;
  std::unique_ptr<Connection> conn_;
  std::vector<std::unique_ptr<Row>> rows_;  // storage, in the order added
  std::vector<Row*> view_;                  // current order, filtered
  int pos_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  std::vector<QVariant> buffer_;  // the pending edit or insert
  int insertHint_ = -1;           // where an Insert() row goes in the natural order
  QList<TIndexDef> fileIndexes_;  // indexes present in the open file
  QString indexName_;
  std::vector<int> indexFields_;
  bool indexNoCase_ = false;
  std::function<bool(TTable&)> filter_;
  bool filtered_ = false;
  const Row* filterRow_ = nullptr;  // the candidate while the filter runs
  int disabled_ = 0;
  int writeBatches_ = 0;
  bool batchOpen_ = false;  // the engine transaction of the outer batch is open
  QString fileFault_;        // why a scratch table's file is behind its rows; empty when in step
  bool faultUntold_ = false; // FileFellBehind has not been signalled for it yet
  qint64 lastRowid_ = 0;     // the highest row number given, so rows kept in memory alone get new ones
};
