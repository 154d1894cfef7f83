/*
 * Keeps a table of one SQLite file in memory as a data set with a cursor. The rows are read into
 * owned Row objects, and a view of pointers to them, filtered by a callback and sorted by the
 * current index's fields, gives the order that the cursor, its bof/eof flags and row numbers walk.
 * TField reads and writes the current row through its table, which converts each value to the
 * field's stored form, holds edits and inserts in a buffer until they are posted, and writes them
 * through statements prepared once per connection. BeginWrites and EndWrites gather nested writes
 * into one transaction. A scratch table that cannot write keeps its rows in memory, drops its
 * connection, and rewrites the whole file once a write unit ends, signalling the fault once.
 */
#include "Table.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

#include "ProgramFolder.h"
#include "WriteFailureReason.h"

namespace {

// Identifiers come from the schema, never from data; quoting keeps blanks, dots,
// trailing blanks and keywords ("Zone ", "Output No.", "Group", "Index") intact.
QString Q(const QString& id) {
  QString s = id;
  // Doubles each embedded quote before wrapping: the name a"b becomes "a""b".
  s.replace('"', "\"\"");
  return '"' + s + '"';
}

QString Path(const QString& file) { return QDir::toNativeSeparators(file); }

// Bounds of an integer type; the schema's own range narrows them.
std::pair<qint64, qint64> TypeRange(TFieldType t) {
  switch (t) {
    case TFieldType::SmallInt: return {-32768, 32767};
    case TFieldType::Word: return {0, 65535};
    // Every other integer type, Integer and AutoInc among them, gets the 32-bit range; Convert
    // returns int(v), so this bound keeps that narrowing exact.
    default: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
  }
}

AnsiString ToBytes(const QVariant& v) {
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  // Any other value goes through its string form to Latin-1, where a character outside Latin-1
  // becomes '?'.
  return v.toString().toLatin1();
}

// Keeps milliseconds, so stored times round-trip exactly; FromSql falls back to plain ISO for text
// written without them.
const char* kTimeFormat = "HH:mm:ss.zzz";

QString SqlType(TFieldType t) {
  switch (t) {
    case TFieldType::Float: return "REAL";
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::Text: return "TEXT";
    // An INTEGER PRIMARY KEY column aliases the rowid, so an AutoInc field's value is always its
    // row's rowid; PostRow and RewriteFile copy the rowid into it for that reason.
    case TFieldType::AutoInc: return "INTEGER PRIMARY KEY AUTOINCREMENT";
    default: return "INTEGER";
  }
}

// The value as the engine stores it: texts as Unicode text, dates and times as ISO
// texts (they sort right), booleans as 0/1.
QVariant ToSql(const QVariant& v, TFieldType t) {
  if (v.isNull()) return QVariant();
  switch (t) {
    // Text is held in memory as Latin-1 bytes; each byte becomes one Unicode character, and
    // FromSql turns it back with toLatin1.
    case TFieldType::Text: return QString::fromLatin1(v.toByteArray());
    case TFieldType::Date: return v.toDate().toString(Qt::ISODate);
    case TFieldType::Time: return v.toTime().toString(kTimeFormat);
    case TFieldType::Boolean: return v.toBool() ? 1 : 0;
    case TFieldType::Float: return v.toDouble();
    default: return v.toInt();
  }
}

QVariant FromSql(const QVariant& v, TFieldType t) {
  if (v.isNull()) return QVariant();
  switch (t) {
    case TFieldType::Text: return v.toString().toLatin1();
    case TFieldType::Date: return QDate::fromString(v.toString(), Qt::ISODate);
    case TFieldType::Time: {
      QTime tm = QTime::fromString(v.toString(), kTimeFormat);
      // Example: "12:30:00" does not match the millisecond format, so the ISO parse reads it
      // instead.
      return tm.isValid() ? tm : QTime::fromString(v.toString(), Qt::ISODate);
    }
    case TFieldType::Boolean: return v.toInt() != 0;
    case TFieldType::Float: return v.toDouble();
    default: return v.toInt();
  }
}

// Orders two stored values of one field type; no value sorts first.
int CompareValues(const QVariant& a, const QVariant& b, TFieldType t, bool noCase) {
  const bool an = a.isNull(), bn = b.isNull();
  // Null sorts before any value, and two nulls compare equal, so a key of nulls finds rows whose
  // fields are empty.
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  auto cmp = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (t) {
    case TFieldType::Text: {
      // Text compares as Latin-1 bytes, case-folded only when the index asks for it.
      const int c = ToBytes(a).compare(ToBytes(b), noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case TFieldType::Float: return cmp(a.toDouble(), b.toDouble());
    case TFieldType::Boolean: return cmp(int(a.toBool()), int(b.toBool()));
    case TFieldType::Date: return cmp(a.toDate(), b.toDate());
    case TFieldType::Time: return cmp(a.toTime(), b.toTime());
    // The integer types and AutoInc compare as 64-bit numbers.
    default: return cmp(a.toLongLong(), b.toLongLong());
  }
}

// Qt keeps connections in a process-wide registry by name, so each connection takes a fresh number
// even when one table opens its file again.
std::atomic<int> connectionCounter{0};

}  // namespace

// One engine connection, with a connection name of its own per table file.
namespace {
// The named placeholder for the row number in the update and delete statements.
const QString kRowIdMark = QStringLiteral(":rowid");

// Equal field by field, each of the same type.
bool SameValues(const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].typeId() != b[i].typeId() || a[i] != b[i]) return false;
  return true;
}
}  // namespace

struct TTable::Connection {
  QString name;
  QSqlDatabase db;
  std::unique_ptr<QSqlQuery> insert, update, remove;
  // The statements' placeholders by name, one per written field: binding by position
  // makes the SQL layer format and look up a name for every value bound.
  QStringList marks;
  // The values bound to the insert and the update statements last. A statement keeps
  // its bound values from one execution to the next, so a row of a fill rebinds only
  // the fields that differ from the row before. Emptied after a failed execution.
  std::vector<std::optional<QVariant>> insertBound, updateBound;
  // The statements go first and the database handle is emptied before removeDatabase, so no handle
  // to the named connection is left when Qt drops it from its registry.
  ~Connection() {
    insert.reset();
    update.reset();
    remove.reset();
    if (db.isValid()) db.close();
    db = QSqlDatabase();
    if (!name.isEmpty()) QSqlDatabase::removeDatabase(name);
  }
};

// ---------------------------------------------------------------------------------
// TField

TField::TField(TTable* table, int index) : table_(table), index_(index) {
  const TFieldDef& d = table->schema_.Fields[index];
  visible_ = d.Visible;
  // AutoInc fields are read-only, so Assign and SetValueInRow refuse them; their value comes from
  // the row number.
  readOnly_ = d.Type == TFieldType::AutoInc;
}

const TFieldDef& TField::Def() const { return table_->schema_.Fields[index_]; }
// CurrentValues picks the source: the row under test during a filter callback, the edit buffer
// while editing or inserting, otherwise the current view row.
QVariant TField::Value() const { return table_->CurrentValues()[size_t(index_)]; }
bool TField::IsNull() const { return Value().isNull(); }

int TField::AsInteger() const {
  const QVariant v = Value();
  if (v.isNull()) return 0;
  // Text is trimmed and parsed; text that is not a number reads as 0.
  if (DataType() == TFieldType::Text) return ToBytes(v).trimmed().toInt();
  // Truncates toward zero: 2.9 gives 2, -2.9 gives -2.
  if (DataType() == TFieldType::Float) return int(v.toDouble());
  return v.toInt();
}

bool TField::AsBoolean() const {
  const QVariant v = Value();
  if (v.isNull()) return false;
  if (DataType() == TFieldType::Text) {
    const AnsiString s = ToBytes(v).trimmed().toLower();
    // Only these three words, after trimming and lowering, read as true; any other text reads as
    // false.
    return s == "true" || s == "1" || s == "yes";
  }
  return v.toBool();
}

double TField::AsFloat() const {
  const QVariant v = Value();
  if (v.isNull()) return 0.0;
  if (DataType() == TFieldType::Text) return ToBytes(v).trimmed().toDouble();
  return v.toDouble();
}

AnsiString TField::AsString() const {
  const QVariant v = Value();
  if (v.isNull()) return AnsiString();
  switch (DataType()) {
    case TFieldType::Text: return v.toByteArray();
    case TFieldType::Boolean: return v.toBool() ? "True" : "False";
    // Fifteen significant digits: 0.1 reads "0.1" rather than a long binary expansion.
    case TFieldType::Float: return AnsiString::number(v.toDouble(), 'g', 15);
    case TFieldType::Date: return v.toDate().toString(Qt::ISODate).toLatin1();
    // Seconds only: a stored 12:30:05.250 reads "12:30:05".
    case TFieldType::Time: return v.toTime().toString("HH:mm:ss").toLatin1();
    default: return AnsiString::number(v.toInt());
  }
}

QDate TField::AsDate() const {
  const QVariant v = Value();
  // Other field types are parsed from their text as ISO; text that is no ISO date gives an invalid
  // QDate.
  return DataType() == TFieldType::Date ? v.toDate() : QDate::fromString(ToQString(AsString()), Qt::ISODate);
}

QTime TField::AsTime() const {
  const QVariant v = Value();
  return DataType() == TFieldType::Time ? v.toTime() : QTime::fromString(ToQString(AsString()), Qt::ISODate);
}

QString TField::DisplayText() const {
  const TFieldDef& d = Def();
  // Only a non-empty TrueText switches to the field's own texts; FalseText is then used even if it
  // is empty.
  if (d.Type == TFieldType::Boolean && !IsNull() && !d.TrueText.isEmpty())
    return AsBoolean() ? d.TrueText : d.FalseText;
  return ToQString(AsString());
}

// Every setter goes through Assign, which checks the table's state and the field's read-only flag
// and converts the value; the 64-bit integer lets Convert's range check see values beyond int.
void TField::SetAsInteger(qint64 v) { table_->Assign(index_, QVariant(v)); }
void TField::SetAsBoolean(bool v) { table_->Assign(index_, QVariant(v)); }
void TField::SetAsFloat(double v) { table_->Assign(index_, QVariant(v)); }
void TField::SetAsString(const AnsiString& v) { table_->Assign(index_, QVariant(v)); }
void TField::SetAsDate(const QDate& v) { table_->Assign(index_, QVariant(v)); }
void TField::SetAsTime(const QTime& v) { table_->Assign(index_, QVariant(v)); }
void TField::SetValue(const QVariant& v) { table_->Assign(index_, v); }
void TField::Clear() { table_->Assign(index_, QVariant()); }

void TField::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  // While controls are disabled the change is only stored; EnableControls emits FieldsChanged when
  // the count reaches zero.
  if (!table_->ControlsDisabled()) emit table_->FieldsChanged();
}

// ---------------------------------------------------------------------------------
// TTable: the file

TTable::TTable(TTableSchema schema, QObject* parent) : QObject(parent), schema_(std::move(schema)) {
  // One TField per schema field, in the same order, so a field's index is its position in every
  // row's values.
  for (int i = 0; i < schema_.Fields.size(); ++i)
    fields_.push_back(std::unique_ptr<TField>(new TField(this, i)));
}

TTable::~TTable() {
  disabled_ = 1;  // nothing is signalled while the table goes; a pending edit is dropped
  Close();
}

// An empty folder means the program's own folder.
QString TTable::Folder() const { return folder_.isEmpty() ? ProgramFolder::Path() : folder_; }
// Example: a schema named Log lives in Log.db inside Folder().
QString TTable::FileName() const { return QDir(Folder()).filePath(schema_.Name + ".db"); }
bool TTable::Exists() const { return QFile::exists(FileName()); }

void TTable::EngineError(const QString& what, const QString& detail) const {
  // Always throws; callers rely on that and never go on after a call.
  throw ETableError(QString("%1 table \"%2\" (file \"%3\"): %4")
                        .arg(what, schema_.Name, Path(FileName()), detail));
}

void TTable::EngineError(const QString& what, const QSqlError& error) const {
  // The engine's "database or disk is full" is told as the program tells a full disk
  // everywhere else, where the file-size limit or the folder can be named too. A failed
  // commit comes without the engine's code, with its text alone.
  constexpr int kEngineFull = 13;
  // The native code is the engine's result code; a failed commit reports none, so the text
  // identifies a full disk then.
  int code = error.nativeErrorCode().toInt();
  if (code == 0 && error.databaseText().startsWith(QLatin1String("database or disk is full"))) code = kEngineFull;
  // The low byte of an extended SQLite result code is its primary code, so every extended form of
  // the full-disk code also takes the full-disk wording; any other failure keeps Qt's error text.
  const QString detail = (code & 0xff) == kEngineFull ? WriteFailureReason(FileName(), code) : error.text();
  throw ETableError(QString("%1 table \"%2\" (file \"%3\"): %4").arg(what, schema_.Name, Path(FileName()), detail),
                    code);
}

void TTable::RestrictToOwner() const {
  if (!ownerOnly_) return;
  constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile file(FileName());
  if (!file.exists()) {
    // Created empty with the narrow mode, so the data never sits in a wider file;
    // SQLite gives its journal the mode of the table's file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
      EngineError("Cannot create", file.errorString());
    file.close();
  }
  constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
  // Only taken away: a file the engineer made read-only stays read-only.
  const QFileDevice::Permissions have = file.permissions();
  // Keeps only the owner's bits and clears those of group and others, and only when one of them is
  // set: rw-r--r-- becomes rw-------, r--r--r-- becomes r--------.
  if ((have & kOthers) && !file.setPermissions(have & (kOwnerOnly | QFileDevice::ExeOwner)))
    EngineError("Cannot protect", file.errorString());
}

void TTable::OpenConnection(Connection& c, bool mustExist) const {
  // Only an open of an existing table insists on the file; creation passes false and lets the
  // engine make it.
  if (mustExist && !Exists())
    throw ETableError(QString("The table file \"%1\" is missing.").arg(Path(FileName())));
  RestrictToOwner();
  c.name = QString("ostle-table-%1-%2").arg(++connectionCounter).arg(schema_.Name);
  c.db = QSqlDatabase::addDatabase("QSQLITE", c.name);
  c.db.setDatabaseName(FileName());
  // A negative wait leaves the driver's default for waiting on a locked file.
  if (lockWaitMs_ >= 0) c.db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs_));
  if (!c.db.open()) EngineError("Cannot open", c.db.lastError());
  QSqlQuery q(c.db);
  // A scratch table writes without a journal or syncing and keeps its lock for the connection's
  // lifetime; other tables sync at the NORMAL level.
  const QStringList pragmas =
      scratch_ ? QStringList{"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF",
                             "PRAGMA locking_mode=EXCLUSIVE"}
               : QStringList{"PRAGMA synchronous=NORMAL"};
  for (const QString& p : pragmas)
    if (!q.exec(p)) EngineError("Cannot open", q.lastError());
}

namespace {
void Exec(QSqlDatabase& db, const QString& sql, const QVariantList& binds,
          const std::function<void(const QSqlError&)>& fail) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) fail(q.lastError());
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
  if (!q.exec()) fail(q.lastError());
}

QString IndexSql(const TTableSchema& s, const TIndexDef& d) {
  QStringList cols;
  for (const QString& f : d.Fields) {
    const int i = s.FieldIndex(f);
    const bool text = i >= 0 && s.Fields[i].Type == TFieldType::Text;
    // The collation goes only on text fields: a case-insensitive index over Name (text) and Count
    // gives ("Name" COLLATE NOCASE, "Count").
    cols << Q(f) + (d.CaseInsensitive && text ? " COLLATE NOCASE" : "");
  }
  return QString("CREATE %1INDEX %2 ON %3 (%4)")
      .arg(d.Unique ? "UNIQUE " : "", Q(d.Name), Q(s.Name), cols.join(", "));
}

// The indexes that the file holds for the table (not SQLite's automatic ones).
QList<TIndexDef> ReadIndexes(QSqlDatabase& db, const QString& table) {
  QList<TIndexDef> out;
  QSqlQuery q(db);
  // Origin 'c' selects indexes made by CREATE INDEX, leaving out those SQLite makes for UNIQUE and
  // PRIMARY KEY constraints. A failed query yields an empty list rather than an error.
  q.prepare("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c'");
  q.addBindValue(table);
  if (!q.exec()) return out;
  while (q.next()) {
    TIndexDef d;
    d.Name = q.value(0).toString();
    d.Unique = q.value(1).toInt() != 0;
    QSqlQuery c(db);
    // key = 1 keeps the indexed columns and leaves out the trailing rowid that xinfo also lists.
    c.prepare("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
    c.addBindValue(d.Name);
    if (c.exec())
      while (c.next()) {
        d.Fields << c.value(0).toString();
        // One NOCASE column marks the whole index case-insensitive, as IndexSql writes it for
        // every text field of such an index.
        if (c.value(1).toString().compare("NOCASE", Qt::CaseInsensitive) == 0) d.CaseInsensitive = true;
      }
    out << d;
  }
  return out;
}
}  // namespace

std::unique_ptr<TTable::Connection> TTable::CreateFile() {
  // Closing first releases this table's own connection before the file is deleted and remade.
  Close();
  return MakeFile();
}

std::unique_ptr<TTable::Connection> TTable::MakeFile() {
  // The old file and its journal go first, so the new file starts empty and no stale journal is
  // applied to it.
  for (const QString& f : {FileName(), FileName() + "-journal"})
    if (QFile::exists(f) && !QFile::remove(f))
      throw ETableError(QString("The table file \"%1\" cannot be overwritten.").arg(Path(f)));
  auto c = std::make_unique<Connection>();
  OpenConnection(*c, false);
  auto fail = [this](const QSqlError& e) { EngineError("Cannot create", e); };
  QStringList cols;
  for (const TFieldDef& f : schema_.Fields) cols << Q(f.Name) + ' ' + SqlType(f.Type);
  // Table and indexes are created in one transaction; a failure throws through fail and the
  // connection is dropped with the returned pointer never made.
  c->db.transaction();
  Exec(c->db, QString("CREATE TABLE %1 (%2)").arg(Q(schema_.Name), cols.join(", ")), {}, fail);
  for (const TIndexDef& d : schema_.Indexes) Exec(c->db, IndexSql(schema_, d), {}, fail);
  if (!c->db.commit()) fail(c->db.lastError());
  return c;
}

// The new connection is discarded at once, closing the file.
void TTable::CreateTable() { CreateFile(); }

// A second connection to a file just made costs as much as making it; the tables
// re-created at every start open on the one that made them.
void TTable::CreateAndOpen() { OpenOn(CreateFile()); }

void TTable::DeleteTable() {
  Close();
  // The table is closed first so no connection still holds the file being removed.
  for (const QString& f : {FileName(), FileName() + "-journal"})
    if (QFile::exists(f) && !QFile::remove(f))
      throw ETableError(QString("The table file \"%1\" cannot be deleted.").arg(Path(f)));
}

void TTable::EmptyTable() {
  auto run = [this](QSqlDatabase& db) {
    auto fail = [this](const QSqlError& e) { EngineError("Cannot empty", e); };
    Exec(db, QString("DELETE FROM %1").arg(Q(schema_.Name)), {}, fail);
    // Auto-increment numbers start again from 1.
    for (const TFieldDef& f : schema_.Fields)
      if (f.Type == TFieldType::AutoInc)
        Exec(db, "DELETE FROM sqlite_sequence WHERE name = ?", {schema_.Name}, fail);
  };
  // Closed table: a temporary connection to an existing file does the work and closes when it goes
  // out of scope.
  if (!Active()) {
    Connection c;
    OpenConnection(c, true);
    run(c.db);
    return;
  }
  // A pending edit or insert is dropped, not posted.
  if (state_ != TDataSetState::Browse) Cancel();
  // A file already behind is not touched: EndWriteUnit rewrites it from the now empty rows.
  if (!FileBehind()) {
    try {
      run(conn_->db);
    } catch (const ETableError& e) {
      // Only a scratch table survives the failure, by keeping its rows in memory.
      if (!scratch_) throw;
      FallBehind(e.EngineCode());
    }
  }
  rowsPending_ = false;  // nothing left to read
  view_.clear();
  rows_.clear();
  pos_ = -1;
  eof_ = bof_ = true;
  NotifyReset();
  EndWriteUnit();
}

void TTable::Open() { OpenOn(nullptr); }

// Throws when the table cannot be written, leaving the file unchanged.
void TTable::CheckWritable() {
  CheckActive();
  QSqlQuery q(conn_->db);
  // BEGIN IMMEDIATE takes the write lock at once, so a file locked by another writer fails here,
  // after the lock wait set on the connection.
  if (!q.exec("BEGIN IMMEDIATE")) EngineError("Cannot write", q.lastError());
  // The lock alone does not find a read-only file: a row is written and taken back.
  QSqlQuery write(conn_->db);
  const bool written = write.exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(Q(schema_.Name)));
  // The rollback removes the test row, whether or not it was written.
  q.exec("ROLLBACK");
  if (!written) EngineError("Cannot write", write.lastError());
}

void TTable::OpenOn(std::unique_ptr<Connection> connection) {
  // An open table keeps its connection; a connection passed in is destroyed on return.
  if (Active()) return;
  // A file made just now on this connection holds the schema's fields and indexes and
  // no rows: nothing to check or read back.
  const bool justMade = connection != nullptr;
  conn_ = std::move(connection);
  try {
    if (justMade) {
      fileIndexes_ = schema_.Indexes;
      rows_.clear();
    } else {
      conn_ = std::make_unique<Connection>();
      OpenConnection(*conn_, true);
      QSqlQuery q(conn_->db);
      q.prepare("SELECT name FROM pragma_table_info(?)");
      q.addBindValue(schema_.Name);
      if (!q.exec()) EngineError("Cannot open", q.lastError());
      QStringList have;
      while (q.next()) have << q.value(0).toString();
      // No columns means the file holds no table of that name; the error is marked as damage
      // rather than an engine failure.
      if (have.isEmpty())
        throw ETableError(QString("Cannot open table \"%1\" (file \"%2\"): the file does not hold the table")
                              .arg(schema_.Name, Path(FileName())),
                          ETableError::Fault::Damaged);
      // Extra columns in the file are allowed; only each schema field must be present.
      for (const TFieldDef& f : schema_.Fields)
        if (!have.contains(f.Name)) EngineError("Cannot open", QString("the field \"%1\" is missing").arg(f.Name));
      fileIndexes_ = ReadIndexes(conn_->db, schema_.Name);
      rows_.clear();
      // With rows on demand the rows are read on the first cursor move or count instead.
      rowsPending_ = rowsOnDemand_;
      if (!rowsPending_) LoadRows();
    }
    PrepareStatements();
    state_ = TDataSetState::Browse;
    buffer_.assign(fields_.size(), QVariant());
    // A stored index name is applied now; an unknown one throws and the catch below closes the
    // table again.
    if (!indexName_.isEmpty()) SetIndexName(indexName_);
    // Puts the cursor on the first row, or on none when the view is empty.
    RebuildView(nullptr);
  } catch (...) {
    // Any failure leaves the table fully closed, with the connection and every cached row and
    // index dropped.
    state_ = TDataSetState::Inactive;
    rowsPending_ = false;
    rows_.clear();
    view_.clear();
    fileIndexes_.clear();
    conn_.reset();
    throw;
  }
  NotifyReset();
}

void TTable::LoadRows() {
  // The rowid is read first, so value i + 1 of the query is field i.
  QStringList cols{"rowid"};
  for (const TFieldDef& f : schema_.Fields) cols << Q(f.Name);
  QSqlQuery q(conn_->db);
  q.setForwardOnly(true);
  if (!q.exec(QString("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(", "), Q(schema_.Name))))
    EngineError("Cannot read", q.lastError());
  rows_.clear();
  const int n = int(fields_.size());
  while (q.next()) {
    auto r = std::make_unique<Row>();
    r->rowid = q.value(0).toLongLong();
    // The highest row number is remembered so rows kept in memory alone can be numbered after it.
    lastRowid_ = std::max(lastRowid_, r->rowid);
    r->values.resize(size_t(n));
    for (int i = 0; i < n; ++i) r->values[size_t(i)] = FromSql(q.value(i + 1), schema_.Fields[i].Type);
    rows_.push_back(std::move(r));
  }
}

void TTable::ReadPendingRows() const {
  if (!rowsPending_) return;
  // Reading rows changes no visible data, so the const readers may load them on first use.
  auto* self = const_cast<TTable*>(this);
  self->LoadRows();
  self->rowsPending_ = false;
  self->RebuildView(nullptr);
}

// Builds one placeholder per writable field, skipping AutoInc: for fields Id (AutoInc), Name, Age
// the insert is INSERT INTO "T" ("Name", "Age") VALUES (:v0, :v1). The bound-value caches are
// emptied because the new statements hold nothing bound.
void TTable::PrepareStatements() {
  QStringList names, sets;
  QStringList& marks = conn_->marks;
  marks.clear();
  conn_->insertBound.clear();
  conn_->updateBound.clear();
  for (const TFieldDef& f : schema_.Fields) {
    if (f.Type == TFieldType::AutoInc) continue;
    names << Q(f.Name);
    marks << QString(":v%1").arg(marks.size());
    sets << Q(f.Name) + " = " + marks.last();
  }
  auto prepare = [this](std::unique_ptr<QSqlQuery>& q, const QString& sql) {
    q = std::make_unique<QSqlQuery>(conn_->db);
    if (!q->prepare(sql)) EngineError("Cannot open", q->lastError());
  };
  const QString t = Q(schema_.Name);
  if (names.isEmpty()) {  // only an auto-increment field: nothing to write but the row
    prepare(conn_->insert, QString("INSERT INTO %1 DEFAULT VALUES").arg(t));
    // With nothing to set there is no UPDATE; this statement still carries :rowid so WriteUpdate
    // can bind it and run.
    prepare(conn_->update, QString("SELECT :rowid"));
  } else {
    prepare(conn_->insert, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(t, names.join(", "), marks.join(", ")));
    prepare(conn_->update, QString("UPDATE %1 SET %2 WHERE rowid = :rowid").arg(t, sets.join(", ")));
  }
  prepare(conn_->remove, QString("DELETE FROM %1 WHERE rowid = :rowid").arg(t));
}

void TTable::BeginWrites() {
  // Nested calls only count; the outermost call opens the transaction, and none is opened for a
  // closed table or a file that is behind.
  if (writeBatches_++ > 0 || !Active()) return;
  // If the transaction cannot begin, the writes of the batch each commit on their own.
  batchOpen_ = !FileBehind() && conn_->db.transaction();
}

void TTable::EndWrites() {
  // A call without a matching BeginWrites does nothing; only the outermost call commits.
  if (writeBatches_ == 0 || --writeBatches_ > 0) return;
  if (batchOpen_) {
    batchOpen_ = false;
    if (Active() && !conn_->db.commit()) {
      const QSqlError error = conn_->db.lastError();
      // A failed commit is rolled back so no half batch stays open on the connection.
      conn_->db.rollback();
      KeepInMemoryOrThrow("Cannot write to", error);
    }
  }
  // Runs after the batch has closed, so a file that fell behind during the batch is rewritten
  // once, not after each row.
  EndWriteUnit();
}

// --- a scratch table's file behind its rows ---------------------------------------

void TTable::KeepInMemoryOrThrow(const QString& what, const QSqlError& error) {
  // A table that is not scratch throws here; only a scratch table goes on to keep its rows in
  // memory.
  if (!scratch_) EngineError(what, error);
  FallBehind(error.nativeErrorCode().toInt());
}

void TTable::FallBehind(int engineCode) {
  // Only the first fall marks the fault as untold; a later failure while behind only updates the
  // message.
  if (!FileBehind()) faultUntold_ = true;
  fileFault_ = FaultMessage(engineCode);
  // The engine may have left the file half written: it is not written again until it is
  // made afresh, so what it holds now can do no harm.
  if (batchOpen_) conn_->db.rollback();
  batchOpen_ = false;
  // Without a connection the rows in memory are the only copy until RewriteFile succeeds.
  conn_.reset();
}

QString TTable::FaultMessage(int engineCode) const {
  return QString("The table \"%1\" cannot be written to %2 \"%3\": %4.")
      .arg(schema_.Name, folder_.isEmpty() ? QStringLiteral("the program folder") : QStringLiteral("the folder"),
           Path(Folder()), WriteFailureReason(FileName(), engineCode));
}

// Writes every row in memory into a newly made file in one transaction. On failure it stays behind
// with a new message and does not throw; the caller decides whether to signal or throw.
void TTable::RewriteFile() {
  conn_.reset();
  std::vector<qint64> rowids;
  rowids.reserve(rows_.size());
  try {
    conn_ = MakeFile();
    PrepareStatements();
    auto fail = [this](const QSqlError& e) { EngineError("Cannot write to", e); };
    if (!conn_->db.transaction()) fail(conn_->db.lastError());
    QSqlQuery& q = *conn_->insert;
    for (const auto& r : rows_) {
      BindRow(q, conn_->insertBound, r->values);
      if (!q.exec()) fail(q.lastError());
      // Row numbers are gathered in the order of rows_, which the loop below relies on to give
      // each row its new number.
      rowids.push_back(q.lastInsertId().toLongLong());
    }
    if (!conn_->db.commit()) fail(conn_->db.lastError());
  } catch (const ETableError& e) {
    conn_.reset();
    fileFault_ = FaultMessage(e.EngineCode());
    return;
  }
  // The file numbers its rows afresh; the rows in memory take its numbers.
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& r = *rows_[i];
    // Example: rows numbered 3, 7 and 12 written to a fresh file come back as 1, 2 and 3; the
    // remembered highest number stays 12.
    r.rowid = rowids[i];
    lastRowid_ = std::max(lastRowid_, r.rowid);
    for (size_t f = 0; f < fields_.size(); ++f)
      if (schema_.Fields[int(f)].Type == TFieldType::AutoInc) r.values[f] = int(r.rowid);
  }
  fileFault_.clear();
  faultUntold_ = false;
}

void TTable::EndWriteUnit() {
  // Nothing happens inside a batch, for a table whose file is current, or for a closed table.
  if (writeBatches_ > 0 || !FileBehind() || !Active()) return;
  RewriteFile();
  // The signal goes out once per fall behind, however many rewrites fail after it.
  if (FileBehind() && faultUntold_) {
    faultUntold_ = false;
    emit FileFellBehind(fileFault_);
  }
}

// Like EndWriteUnit but for a caller that must know: a file still behind after the rewrite throws
// instead of signalling.
void TTable::CatchUpFile() {
  if (!Active() || !FileBehind()) return;
  RewriteFile();
  if (!FileBehind()) return;
  faultUntold_ = false;  // the caller tells it
  throw ETableFileFault(fileFault_);
}

void TTable::Close() {
  if (!Active()) return;
  if (batchOpen_) {
    // An open batch is committed before the connection goes; a pending edit or insert is dropped
    // without being posted.
    conn_->db.commit();
    batchOpen_ = false;
  }
  state_ = TDataSetState::Inactive;
  rowsPending_ = false;
  fileFault_.clear();
  faultUntold_ = false;
  conn_.reset();
  view_.clear();
  rows_.clear();
  fileIndexes_.clear();
  indexFields_.clear();
  pos_ = -1;
  eof_ = bof_ = true;
  NotifyReset();
}

void TTable::CheckActive() const {
  if (!Active()) throw ETableError(QString("The table \"%1\" is not open.").arg(schema_.Name));
}

// ---------------------------------------------------------------------------------
// indexes

void TTable::AddIndex(const TIndexDef& def) {
  // Every field is checked before anything is written, so an unknown field leaves the file
  // unchanged.
  for (const QString& f : def.Fields)
    if (schema_.FieldIndex(f) < 0)
      throw ETableError(QString("The index \"%1\" names the unknown field \"%2\" of table \"%3\".")
                            .arg(def.Name, f, schema_.Name));
  auto fail = [this](const QSqlError& e) { EngineError("Cannot add an index to", e); };
  if (Active()) {
    // A file that is behind would lose the index at its rewrite, so the fault is thrown instead.
    if (FileBehind()) throw ETableFileFault(fileFault_);
    Exec(conn_->db, IndexSql(schema_, def), {}, fail);
    // Recorded so SetIndexName can select the new index without reading the file again.
    fileIndexes_ << def;
  } else {
    Connection c;
    OpenConnection(c, true);
    Exec(c.db, IndexSql(schema_, def), {}, fail);
  }
}

void TTable::AddIndex(const QString& name, const QString& fields, bool unique, bool caseInsensitive) {
  // Fields are separated by semicolons with empty parts skipped: "Zone;Time;" names two fields.
  AddIndex(TIndexDef{name, fields.split(';', Qt::SkipEmptyParts), unique, caseInsensitive});
}

bool TTable::HasIndex(const QString& name) const { return IndexNames().contains(name, Qt::CaseInsensitive); }

// An open table answers from its cached list; a closed one reads the file.
QStringList TTable::IndexNames() const {
  QList<TIndexDef> defs = fileIndexes_;
  if (!Active()) {
    Connection c;
    OpenConnection(c, true);
    defs = ReadIndexes(c.db, schema_.Name);
  }
  QStringList names;
  for (const TIndexDef& d : defs) names << d.Name;
  return names;
}

void TTable::SetIndexName(const QString& name) {
  // A closed table only stores the name; OpenOn applies it and fails the open if the file lacks
  // that index.
  if (!Active()) {  // applied when the table opens
    indexName_ = name;
    return;
  }
  // A pending edit or insert is posted first, so the row sorts by its final values.
  CheckBrowseMode();
  std::vector<int> fieldsIdx;
  bool noCase = false;
  // An empty name returns to the natural order, the order of rows_.
  if (!name.isEmpty()) {
    auto it = std::find_if(fileIndexes_.begin(), fileIndexes_.end(), [&](const TIndexDef& d) {
      return d.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == fileIndexes_.end())
      throw ETableError(QString("The table \"%1\" has no index \"%2\".").arg(schema_.Name, name));
    for (const QString& f : it->Fields) fieldsIdx.push_back(schema_.FieldIndex(f));
    noCase = it->CaseInsensitive;
  }
  indexName_ = name;
  indexFields_ = fieldsIdx;
  indexNoCase_ = noCase;
  // The cursor stays on the same row wherever the new order puts it.
  RebuildView(pos_ >= 0 ? view_[size_t(pos_)] : nullptr);
  NotifyReset();
}

// The row number breaks ties, so the order is total and rows with equal keys keep the order in
// which they were added.
bool TTable::RowLess(const Row* a, const Row* b) const {
  for (int f : indexFields_) {
    const int c = CompareValues(a->values[size_t(f)], b->values[size_t(f)], schema_.Fields[f].Type, indexNoCase_);
    if (c) return c < 0;
  }
  return a->rowid < b->rowid;
}

// Compares only as many fields as keys are given, so a partial key matches any row sharing that
// prefix: with index (Zone, Time) the key {"A"} matches every row of zone A.
int TTable::CompareKey(const Row* r, const QVariantList& keys) const {
  for (int i = 0; i < keys.size() && i < int(indexFields_.size()); ++i) {
    const int f = indexFields_[size_t(i)];
    QVariant k = keys[i];
    // Each key is converted to its field's stored form first, so a key the field cannot hold
    // throws like an assignment would.
    if (!k.isNull()) k = Convert(f, k);
    const int c = CompareValues(r->values[size_t(f)], k, schema_.Fields[f].Type, indexNoCase_);
    if (c) return c;
  }
  return 0;
}

bool TTable::FindKey(const QVariantList& keys) {
  CheckActive();
  ReadPendingRows();
  if (indexFields_.empty())
    throw ETableError(QString("The table \"%1\" has no current index to search.").arg(schema_.Name));
  CheckBrowseMode();
  // The view is sorted by RowLess, whose leading fields agree with CompareKey, so lower_bound
  // finds the first matching row; without a match the cursor does not move.
  auto it = std::lower_bound(view_.begin(), view_.end(), keys,
                             [this](const Row* r, const QVariantList& k) { return CompareKey(r, k) < 0; });
  if (it == view_.end() || CompareKey(*it, keys) != 0) return false;
  SetPos(int(it - view_.begin()));
  return true;
}

bool TTable::Locate(const QString& field, const QVariant& value) {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  const int f = FieldByName(field).Index();
  const QVariant v = value.isNull() ? QVariant() : Convert(f, value);
  for (size_t i = 0; i < view_.size(); ++i)
    if (CompareValues(view_[i]->values[size_t(f)], v, schema_.Fields[f].Type, false) == 0) {
      SetPos(int(i));
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------------
// view and cursor

bool TTable::Accepts(Row* r) {
  // The filter reads fields through TField, which reads filterRow_ while it is set; the guard
  // clears it even when the filter throws.
  if (!filtered_ || !filter_) return true;
  struct Reset {
    const Row*& p;
    ~Reset() { p = nullptr; }
  } reset{filterRow_};
  filterRow_ = r;
  return filter_(*this);
}

void TTable::RebuildView(const Row* keep) {
  view_.clear();
  view_.reserve(rows_.size());
  for (auto& r : rows_)
    if (Accepts(r.get())) view_.push_back(r.get());
  if (!indexFields_.empty())
    std::stable_sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) { return RowLess(a, b); });
  auto it = std::find(view_.begin(), view_.end(), keep);
  // The kept row stays current if it is still shown, otherwise the first row is.
  pos_ = view_.empty() ? -1 : (it != view_.end() ? int(it - view_.begin()) : 0);
  bof_ = pos_ <= 0;
  eof_ = view_.empty();
}

int TTable::InsertPosition(const Row* r, int hint) const {
  // With an index the row goes after every equal or lesser row; the view must not hold r itself at
  // this point.
  if (!indexFields_.empty())
    return int(std::upper_bound(view_.begin(), view_.end(), r,
                                [this](const Row* a, const Row* b) { return RowLess(a, b); }) -
               view_.begin());
  // Without an index the hint is clamped to the view, and -1 appends: with 5 rows a hint of 8
  // gives 5.
  return hint < 0 ? int(view_.size()) : std::min(hint, int(view_.size()));
}

void TTable::SetPos(int pos) {
  pos_ = pos;
  // A positioned cursor is at neither end, even on the first or last row.
  eof_ = bof_ = false;
  Notify(&TTable::CurrentRowChanged, pos_);
}

void TTable::CheckBrowseMode() {
  // Navigation posts pending changes first; if the post throws, the cursor does not move.
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) Post();
}

void TTable::First() {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  pos_ = view_.empty() ? -1 : 0;
  // bof is true here, while eof is true only for an empty view.
  bof_ = true;
  eof_ = view_.empty();
  Notify(&TTable::CurrentRowChanged, pos_);
}

void TTable::Last() {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  pos_ = int(view_.size()) - 1;
  // eof is set on the last row itself, so Eof() reads true straight after Last() unlike after
  // moving there with Next.
  eof_ = true;
  bof_ = view_.empty();
  Notify(&TTable::CurrentRowChanged, pos_);
}

void TTable::Next() {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  if (pos_ + 1 < int(view_.size())) {
    ++pos_;
    bof_ = eof_ = false;
    Notify(&TTable::CurrentRowChanged, pos_);
  } else {
    // At the last row the cursor stays and only eof is set; no signal is sent.
    eof_ = true;
  }
}

void TTable::Prior() {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  if (pos_ > 0) {
    --pos_;
    bof_ = eof_ = false;
    Notify(&TTable::CurrentRowChanged, pos_);
  } else {
    // At the first row the cursor stays and only bof is set.
    bof_ = true;
  }
}

void TTable::SetRecNo(int recNo) {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  if (view_.empty()) return;
  // Record numbers start at 1 and are clamped: 0 goes to the first row, 99 with 5 rows to the
  // fifth.
  SetPos(std::clamp(recNo, 1, int(view_.size())) - 1);
}

bool TTable::Eof() const {
  // The const readers below may read pending rows, so counts and flags are never taken from an
  // unread table.
  ReadPendingRows();
  return eof_;
}

bool TTable::Bof() const {
  ReadPendingRows();
  return bof_;
}

bool TTable::IsEmpty() const {
  ReadPendingRows();
  return view_.empty();
}

int TTable::RecordCount() const {
  ReadPendingRows();
  return int(view_.size());
}

int TTable::RecNo() const {
  ReadPendingRows();
  // Zero when the cursor is on no row.
  return pos_ + 1;
}

int TTable::CurrentRow() const {
  ReadPendingRows();
  return pos_;
}

void TTable::SetFiltered(bool on) {
  filtered_ = on;
  // A closed table only stores the flag; the view is built when it opens.
  if (!Active()) return;
  CheckBrowseMode();
  RebuildView(pos_ >= 0 ? view_[size_t(pos_)] : nullptr);
  NotifyReset();
}

// Reapplies the current filter, for when the filter callback's criteria have changed.
void TTable::Refilter() { SetFiltered(filtered_); }

void TTable::EnableControls() {
  // Each call undoes one level of disabling; at zero both signals go out so views reload
  // everything they missed. A call at zero does nothing.
  if (disabled_ > 0 && --disabled_ == 0) {
    emit FieldsChanged();
    emit DataReset();
  }
}

void TTable::Notify(void (TTable::*signal)(int), int row) {
  // The signal is passed as a member pointer so one check of the disabled count covers every row
  // signal.
  if (!disabled_) emit(this->*signal)(row);
}

void TTable::NotifyReset() {
  if (!disabled_) emit DataReset();
}

// ---------------------------------------------------------------------------------
// fields and values

TField& TTable::FieldByName(const QString& name) {
  TField* f = FindField(name);
  if (!f) throw ETableError(QString("The table \"%1\" has no field \"%2\".").arg(schema_.Name, name));
  return *f;
}

TField* TTable::FindField(const QString& name) {
  // The schema decides how names match; FieldByName is the throwing form.
  const int i = schema_.FieldIndex(name);
  return i < 0 ? nullptr : fields_[size_t(i)].get();
}

const std::vector<QVariant>& TTable::CurrentValues() const {
  // Checked before the table is known to be open, so a filter reads the candidate row in every
  // state.
  if (filterRow_) return filterRow_->values;
  CheckActive();
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return buffer_;
  ReadPendingRows();
  if (pos_ >= 0) return view_[size_t(pos_)]->values;
  return buffer_;  // no row: every field reads as null
}

QVariant TTable::ValueAt(int row, int field) const {
  ReadPendingRows();
  // Row indexes the view; anything out of range reads as null rather than throwing.
  if (row < 0 || row >= int(view_.size()) || field < 0 || field >= FieldCount()) return QVariant();
  // Only an edit shows its buffer at its row; an insert's row is not in the view yet.
  if (row == pos_ && state_ == TDataSetState::Edit) return buffer_[size_t(field)];
  return view_[size_t(row)]->values[size_t(field)];
}

// Converts a value to the field's stored form, refusing what the field cannot hold.
QVariant TTable::Convert(int field, const QVariant& value) const {
  const TFieldDef& d = schema_.Fields[field];
  if (value.isNull()) return QVariant();
  // Byte arrays and strings are both treated as typed text, parsed and trimmed as the field needs.
  const bool isText = value.typeId() == QMetaType::QByteArray || value.typeId() == QMetaType::QString;
  // The value as text, made only where a text is parsed or a refusal quotes it.
  auto shown = [&] { return isText ? QString::fromLatin1(ToBytes(value)) : value.toString(); };
  auto invalid = [&]() -> ETableError {
    return ETableError(QString("'%1' is not a valid value for field '%2'.").arg(shown(), d.Name));
  };
  switch (d.Type) {
    case TFieldType::Text: {
      const AnsiString s = isText ? ToBytes(value) : value.toString().toLatin1();
      // The limit counts Latin-1 bytes: with Size 10, a 12-character text is refused.
      if (s.size() > d.Size)
        throw ETableError(QString("The text \"%1\" is too long for field '%2': it has %3 characters, "
                                  "at most %4 are allowed.")
                              .arg(QString::fromLatin1(s), d.Name).arg(s.size()).arg(d.Size));
      return s;
    }
    case TFieldType::Boolean: {
      if (!isText) return value.toBool();
      const QString s = shown().trimmed();
      // Blank text clears a Boolean field rather than being refused.
      if (s.isEmpty()) return QVariant();
      // The field's own texts are tried first, then the fixed English words and digits, all
      // without regard to case.
      for (const QString& t : {d.TrueText, QString("True"), QString("Yes"), QString("1")})
        if (!t.isEmpty() && s.compare(t, Qt::CaseInsensitive) == 0) return true;
      for (const QString& t : {d.FalseText, QString("False"), QString("No"), QString("0")})
        if (!t.isEmpty() && s.compare(t, Qt::CaseInsensitive) == 0) return false;
      throw invalid();
    }
    case TFieldType::Float: {
      bool ok = true;
      const double v = isText ? shown().trimmed().toDouble(&ok) : value.toDouble(&ok);
      // Blank text clears the field; any other text that is no number is refused.
      if (isText && shown().trimmed().isEmpty()) return QVariant();
      if (!ok) throw invalid();
      return v;
    }
    case TFieldType::Date: {
      // Only a QDate or ISO text is accepted; blank text is no valid date and is refused.
      const QDate v = value.typeId() == QMetaType::QDate ? value.toDate() : QDate::fromString(shown().trimmed(), Qt::ISODate);
      if (!v.isValid()) throw invalid();
      return v;
    }
    case TFieldType::Time: {
      const QTime v = value.typeId() == QMetaType::QTime ? value.toTime() : QTime::fromString(shown().trimmed(), Qt::ISODate);
      if (!v.isValid()) throw invalid();
      return v;
    }
    default: {
      qint64 v = 0;
      bool ok = true;
      if (isText) {
        if (shown().trimmed().isEmpty()) return QVariant();
        v = shown().trimmed().toLongLong(&ok);
      } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double dv = value.toDouble();
        // A floating value must be whole: 3.0 gives 3, 3.5 is refused.
        ok = dv == double(qint64(dv));
        v = qint64(dv);
      } else {
        v = value.toLongLong(&ok);
      }
      if (!ok) throw invalid();
      auto [lo, hi] = TypeRange(d.Type);
      if (d.Min) lo = std::max(lo, *d.Min);
      // The schema's limits can only narrow the type's range: a SmallInt with Max 100 refuses 150
      // and reports the range -32768 to 100.
      if (d.Max) hi = std::min(hi, *d.Max);
      if (v < lo || v > hi)
        throw ETableError(QString("%1 is not a valid value for field '%2'. The allowed range is %3 to %4.")
                              .arg(v).arg(d.Name).arg(lo).arg(hi));
      return int(v);
    }
  }
}

void TTable::Assign(int field, const QVariant& value) {
  CheckActive();
  const TFieldDef& d = schema_.Fields[field];
  // Values are only taken in Edit or Insert; they go into the buffer and reach the file when
  // posted.
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
    throw ETableError(QString("The table \"%1\" is not in edit or insert mode (writing field '%2').")
                          .arg(schema_.Name, d.Name));
  if (fields_[size_t(field)]->ReadOnly())
    throw ETableError(QString("Field '%1' cannot be modified.").arg(d.Name));
  // A refused value throws before the buffer changes, so the buffer only ever holds stored forms.
  buffer_[size_t(field)] = Convert(field, value);
}

void TTable::CheckRequired() const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const TFieldDef& d = schema_.Fields[int(i)];
    if (!d.Required || d.Type == TFieldType::AutoInc) continue;
    const QVariant& v = buffer_[i];
    // Empty text counts as missing, just as a null does.
    if (v.isNull() || (d.Type == TFieldType::Text && v.toByteArray().isEmpty()))
      throw ETableError(QString("Field '%1' must have a value.").arg(d.Name));
  }
}

void TTable::BindRow(QSqlQuery& q, std::vector<std::optional<QVariant>>& bound,
                     const std::vector<QVariant>& values) const {
  // A cache of another size, such as one just emptied, is reset so every field is bound again.
  if (bound.size() != values.size()) bound.assign(values.size(), std::nullopt);
  int p = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const TFieldType t = schema_.Fields[int(i)].Type;
    if (t == TFieldType::AutoInc) continue;
    // The placeholder counter skips AutoInc fields in step with PrepareStatements, so field i
    // meets its own mark.
    const QString& mark = conn_->marks[p++];
    // Unchanged values stay bound from the last execution: in a fill whose rows differ only in
    // Time, only Time is rebound.
    if (bound[i] && bound[i]->typeId() == values[i].typeId() && *bound[i] == values[i]) continue;
    q.bindValue(mark, ToSql(values[i], t));
    bound[i] = values[i];
  }
}

// ---------------------------------------------------------------------------------
// changes

void TTable::Edit() {
  CheckActive();
  ReadPendingRows();
  // Calling Edit while already editing or inserting keeps the current buffer.
  if (state_ != TDataSetState::Browse) return;
  // With no row to edit, an empty table starts an insert instead.
  if (view_.empty()) {
    Insert();
    return;
  }
  buffer_ = view_[size_t(pos_)]->values;
  state_ = TDataSetState::Edit;
}

void TTable::Insert() {
  CheckActive();
  ReadPendingRows();
  CheckBrowseMode();
  buffer_.assign(fields_.size(), QVariant());
  // The new row goes before the current one, or first when there is no row.
  insertHint_ = std::max(pos_, 0);
  state_ = TDataSetState::Insert;
  eof_ = bof_ = false;
}

// Unlike Insert this leaves pending rows unread: with rows on demand, a posted append only reaches
// the file, which keeps fills fast.
void TTable::Append() {
  CheckActive();
  CheckBrowseMode();
  buffer_.assign(fields_.size(), QVariant());
  insertHint_ = -1;
  state_ = TDataSetState::Insert;
  eof_ = bof_ = false;
}

void TTable::Post() {
  // PostRow alone is used where the file is rewritten later; Post also ends the write unit.
  PostRow();
  EndWriteUnit();
}

void TTable::PostRow() {
  CheckActive();
  // Nothing is pending in Browse, so posting then does nothing.
  if (state_ == TDataSetState::Browse) return;
  CheckRequired();
  if (state_ == TDataSetState::Insert) {
    qint64 rowid = 0;
    if (!FileBehind()) {
      QSqlQuery& q = *conn_->insert;
      BindRow(q, conn_->insertBound, buffer_);
      if (q.exec()) {
        rowid = q.lastInsertId().toLongLong();
      } else {
        // After a failed execution the statement's bindings are unknown, so the next row binds
        // every field again.
        conn_->insertBound.clear();
        KeepInMemoryOrThrow("Cannot add a row to", q.lastError());
      }
    }
    // A row kept in memory takes the next number: with 41 the highest so far, it becomes 42.
    if (rowid == 0) rowid = lastRowid_ + 1;  // kept in memory alone
    lastRowid_ = std::max(lastRowid_, rowid);
    if (rowsPending_) {
      // The row is in the file; it is read with the others when the table is read.
      state_ = TDataSetState::Browse;
      return;
    }
    auto row = std::make_unique<Row>();
    row->rowid = rowid;
    row->values = buffer_;
    // AutoInc fields take the row number, matching what the file stores for them.
    for (size_t i = 0; i < fields_.size(); ++i)
      if (schema_.Fields[int(i)].Type == TFieldType::AutoInc) row->values[i] = int(row->rowid);
    Row* r = row.get();
    // Natural order: an inserted row goes before the current one, also in storage.
    auto at = rows_.end();
    // In natural order the row goes before the one at the hint in rows_ too; a hint of -1 or past
    // the view puts it last.
    if (insertHint_ >= 0 && insertHint_ < int(view_.size()))
      at = std::find_if(rows_.begin(), rows_.end(), [&](auto& p) { return p.get() == view_[size_t(insertHint_)]; });
    rows_.insert(at, std::move(row));
    state_ = TDataSetState::Browse;
    // A row the filter rejects is stored but not shown, and the cursor stays where it was.
    if (Accepts(r)) {
      const int pos = InsertPosition(r, insertHint_);
      Notify(&TTable::RowAboutToBeInserted, pos);
      view_.insert(view_.begin() + pos, r);
      Notify(&TTable::RowInserted, pos);
      SetPos(pos);
    }
    return;
  }
  // Edit: write first, so a refused update leaves the cached row as it was.
  Row* r = view_[size_t(pos_)];
  // An unchanged edit writes nothing, so no write failure or signal can come of it.
  if (SameValues(buffer_, r->values)) {
    // Nothing changed: nothing to write, nothing moves.
    state_ = TDataSetState::Browse;
    return;
  }
  // If the write throws, the table stays in Edit with the buffer kept, so the caller can retry or
  // cancel.
  WriteUpdate(*r, buffer_);
  r->values = buffer_;
  state_ = TDataSetState::Browse;
  // Without an index or a filter the row cannot move.
  if (indexFields_.empty() && !filtered_) {
    Notify(&TTable::RowChanged, pos_);
    return;
  }
  // The key or the filter may move the row.
  const int old = pos_;
  const int pos = Reposition(old);
  if (pos >= 0) {
    SetPos(pos);
  } else {
    // When the filter now rejects the row, the cursor stays at the same index, clamped to the new
    // last row.
    pos_ = std::min(old, int(view_.size()) - 1);
    eof_ = view_.empty();
  }
}

// Finds where a changed row belongs by taking it out of the view while the filter and
// InsertPosition run, then swaps the old view back so the remove and insert signals see it.
// Example: view A, B, C, D by name with B renamed E: the rest is A, C, D, the new place 3, and the
// view becomes A, C, D, E. Returns -1 when the filter now rejects the row.
int TTable::Reposition(int old) {
  Row* r = view_[size_t(old)];
  std::vector<Row*> rest = view_;
  rest.erase(rest.begin() + old);
  std::swap(view_, rest);
  const bool stays = Accepts(r);
  const int pos = stays ? InsertPosition(r, old) : -1;
  std::swap(view_, rest);
  // A row that stays in place only signals a change.
  if (pos == old) {
    Notify(&TTable::RowChanged, pos);
    return pos;
  }
  Notify(&TTable::RowAboutToBeRemoved, old);
  view_.erase(view_.begin() + old);
  Notify(&TTable::RowRemoved, old);
  if (pos < 0) return -1;
  Notify(&TTable::RowAboutToBeInserted, pos);
  view_.insert(view_.begin() + pos, r);
  Notify(&TTable::RowInserted, pos);
  return pos;
}

void TTable::WriteUpdate(const Row& r, const std::vector<QVariant>& values) {
  // A file that is behind is not written; the caller still updates the row in memory, and the
  // rewrite carries the change.
  if (FileBehind()) return;
  QSqlQuery& q = *conn_->update;
  BindRow(q, conn_->updateBound, values);
  q.bindValue(kRowIdMark, r.rowid);
  if (!q.exec()) {
    conn_->updateBound.clear();
    KeepInMemoryOrThrow("Cannot change a row of", q.lastError());
  }
}

void TTable::SetValueAt(int row, int field, const QVariant& value) {
  // The write unit ends after the change, so a file behind is rewritten at once outside a batch.
  SetValueInRow(row, field, value);
  EndWriteUnit();
}

void TTable::SetValueInRow(int row, int field, const QVariant& value) {
  CheckActive();
  ReadPendingRows();
  if (row < 0 || row >= int(view_.size()) || field < 0 || field >= FieldCount())
    throw ETableError(QString("The table \"%1\" has no cell at row %2, field %3.").arg(schema_.Name).arg(row + 1).arg(field));
  // The row being edited changes through the buffer and is posted at once, leaving the table in
  // Browse.
  if (row == pos_ && state_ == TDataSetState::Edit) {
    Assign(field, value);
    PostRow();
    return;
  }
  const TFieldDef& d = schema_.Fields[field];
  if (fields_[size_t(field)]->ReadOnly())
    throw ETableError(QString("Field '%1' cannot be modified.").arg(d.Name));
  // Posting a pending edit or insert of another row may move rows: keep to the record.
  Row* r = view_[size_t(row)];
  CheckBrowseMode();
  const auto at = std::find(view_.begin(), view_.end(), r);
  // Posting a pending insert or edit may filter this row out of the view, leaving nothing to
  // change.
  if (at == view_.end()) throw ETableError(QString("The row to change in \"%1\" is no longer shown.").arg(schema_.Name));
  row = int(at - view_.begin());
  std::vector<QVariant> values = r->values;
  // Only the one field is converted and checked; the other values are the row's as they stand.
  values[size_t(field)] = Convert(field, value);
  const QVariant& v = values[size_t(field)];
  if (d.Required && (v.isNull() || (d.Type == TFieldType::Text && v.toByteArray().isEmpty())))
    throw ETableError(QString("Field '%1' must have a value.").arg(d.Name));
  WriteUpdate(*r, values);
  r->values = std::move(values);
  if (indexFields_.empty() && !filtered_) {
    Notify(&TTable::RowChanged, row);
    return;
  }
  // The row may move; the cursor stays on its own record wherever that now stands.
  Row* current = pos_ >= 0 ? view_[size_t(pos_)] : nullptr;
  Reposition(row);
  if (current) {
    auto it = std::find(view_.begin(), view_.end(), current);
    // If the cursor's own row left the view, the cursor keeps its index, clamped to the new last
    // row.
    pos_ = it != view_.end() ? int(it - view_.begin()) : std::min(pos_, int(view_.size()) - 1);
  }
  eof_ = view_.empty();
}

void TTable::Cancel() {
  // Only a pending edit or insert is undone; in Browse this does nothing.
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  const bool wasEdit = state_ == TDataSetState::Edit;
  state_ = TDataSetState::Browse;
  buffer_.assign(fields_.size(), QVariant());
  // An insert's row was never shown, so only an edit needs its row redrawn.
  if (wasEdit) Notify(&TTable::RowChanged, pos_);
}

void TTable::Delete() {
  // The write unit ends after the delete, so a file behind is rewritten at once outside a batch.
  DeleteRow();
  EndWriteUnit();
}

void TTable::DeleteRow() {
  CheckActive();
  ReadPendingRows();
  // Deleting during an insert only drops the new row.
  if (state_ == TDataSetState::Insert) {
    Cancel();
    return;
  }
  // A pending edit is dropped, and the current row itself is deleted.
  Cancel();
  if (view_.empty())
    throw ETableError(QString("The table \"%1\" has no row to delete.").arg(schema_.Name));
  Row* r = view_[size_t(pos_)];
  if (!FileBehind()) {
    QSqlQuery& q = *conn_->remove;
    q.bindValue(kRowIdMark, r->rowid);
    // For a scratch table the row still goes from memory when the file refuses; the rewrite later
    // leaves it out.
    if (!q.exec()) KeepInMemoryOrThrow("Cannot delete a row of", q.lastError());
  }
  const int old = pos_;
  Notify(&TTable::RowAboutToBeRemoved, old);
  view_.erase(view_.begin() + old);
  rows_.erase(std::find_if(rows_.begin(), rows_.end(), [r](auto& p) { return p.get() == r; }));
  Notify(&TTable::RowRemoved, old);
  if (view_.empty()) {
    pos_ = -1;
    eof_ = bof_ = true;
  } else {
    // The cursor keeps its index where it can: deleting the last of 5 rows moves it to the new
    // last row, index 3.
    SetPos(std::min(old, int(view_.size()) - 1));
  }
}

// Keeps the last count rows of the current index order (natural order without an index) and
// deletes all before them, in the file and in memory. A negative count keeps none.
void TTable::KeepLastRows(int count) {
  CheckActive();
  CheckBrowseMode();
  count = std::max(count, 0);
  auto fail = [this](const QSqlError& e) { EngineError("Cannot delete rows of", e); };
  if (rowsPending_) {
    // The rows stay unread: the engine finds the first ones by the index's order (the
    // order in which the rows were added without one) and deletes those beyond the count.
    QStringList order;
    for (const int f : indexFields_) {
      const TFieldDef& d = schema_.Fields[f];
      order << Q(d.Name) + (indexNoCase_ && d.Type == TFieldType::Text ? " COLLATE NOCASE" : "");
    }
    order << "rowid";
    const QString t = Q(schema_.Name);
    // Example: 10 rows and a count of 3 give LIMIT 7, so the first 7 rows in the order go.
    Exec(conn_->db,
         QString("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 ORDER BY %2 "
                 "LIMIT max(0, (SELECT count(*) FROM %1) - ?))")
             .arg(t, order.join(", ")),
         {count}, [&](const QSqlError& e) {
           // The engine refuses the delete even where it had nothing to delete (a file
           // that cannot be written): then the delete is no step that failed, and the
           // write that comes next names its own failure.
           QSqlQuery rows(conn_->db);
           if (rows.exec(QString("SELECT count(*) FROM %1").arg(t)) && rows.next() && rows.value(0).toLongLong() <= count)
             return;
           fail(e);
         });
    return;
  }
  // With no more rows than the count, nothing is deleted.
  if (int(rows_.size()) <= count) return;
  // The first rows: those the unfiltered view starts with, else all rows in its order.
  std::vector<Row*> first;
  const size_t drop = rows_.size() - size_t(count);
  // The unfiltered view holds every row in index order, so its first entries are the rows to drop.
  if (!filtered_) {
    first.assign(view_.begin(), view_.begin() + ptrdiff_t(drop));
  } else {
    // A filtered view misses rows, so all rows are sorted as the view would sort them and the
    // first ones taken.
    for (auto& r : rows_) first.push_back(r.get());
    if (!indexFields_.empty())
      std::stable_sort(first.begin(), first.end(), [this](const Row* a, const Row* b) { return RowLess(a, b); });
    first.resize(drop);
  }
  // All of them go from the file or none; then from memory.
  if (FileBehind()) throw ETableFileFault(fileFault_);
  // The savepoint nests inside an open batch transaction or begins one of its own, so a failed
  // delete can be undone alone.
  Exec(conn_->db, "SAVEPOINT keep_last_rows", {}, fail);
  for (const Row* r : first) {
    QSqlQuery& q = *conn_->remove;
    q.bindValue(kRowIdMark, r->rowid);
    if (!q.exec()) {
      const QSqlError error = q.lastError();
      QSqlQuery undo(conn_->db);
      // Rolling back to the savepoint restores every row deleted so far; releasing it ends the
      // savepoint before the error is thrown.
      undo.exec("ROLLBACK TO keep_last_rows");
      undo.exec("RELEASE keep_last_rows");
      fail(error);
    }
  }
  Exec(conn_->db, "RELEASE keep_last_rows", {}, fail);
  // Sorted by address only, so each row can be looked up by binary search.
  std::sort(first.begin(), first.end(), std::less<const Row*>());
  auto dropped = [&](const Row* r) { return std::binary_search(first.begin(), first.end(), r, std::less<const Row*>()); };
  // The current row stays current if it survives, otherwise the cursor goes to the first row.
  const Row* current = pos_ >= 0 && !dropped(view_[size_t(pos_)]) ? view_[size_t(pos_)] : nullptr;
  // Both keep their order, so nothing is sorted again.
  std::erase_if(view_, dropped);
  std::erase_if(rows_, [&](const std::unique_ptr<Row>& r) { return dropped(r.get()); });
  const auto at = std::find(view_.begin(), view_.end(), current);
  pos_ = view_.empty() ? -1 : (at != view_.end() ? int(at - view_.begin()) : 0);
  bof_ = pos_ <= 0;
  eof_ = view_.empty();
  NotifyReset();
}
