#pragma once
// The declared shape of one table of the embedded database: its fields with their
// types, widths, required flags and valid ranges, and its indexes. A table's schema
// is declared once and every write is checked against it (SQLite itself checks none).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

enum class TFieldType {
  SmallInt,  // 16-bit signed
  Word,      // 16-bit unsigned
  Integer,   // 32-bit signed
  AutoInc,   // 32-bit, assigned by the database, read-only
  Boolean,
  Float,     // 64-bit
  Date,
  Time,
  Text,      // at most Size characters
};

struct TFieldDef {
  QString Name;
  TFieldType Type = TFieldType::Integer;
  int Size = 0;              // text width in characters (Text only)
  bool Required = false;     // a post without a value is refused
  std::optional<qint64> Min; // valid range of a number field, both ends included
  std::optional<qint64> Max;
  QString Label;             // column caption where it differs from the name
  bool Visible = true;       // shown by default in a grid
  QString TrueText;          // display texts of a boolean ("Yes" / "No")
  QString FalseText;

  QString Caption() const { return Label.isEmpty() ? Name : Label; }

  // Modifiers for compact declarations: Text("Name", 30).Req().
  TFieldDef Req() const { TFieldDef d = *this; d.Required = true; return d; }
  TFieldDef Range(qint64 lo, qint64 hi) const { TFieldDef d = *this; d.Min = lo; d.Max = hi; return d; }
  TFieldDef Lbl(const QString& label) const { TFieldDef d = *this; d.Label = label; return d; }
  TFieldDef Hidden() const { TFieldDef d = *this; d.Visible = false; return d; }
  TFieldDef Shown(const QString& t, const QString& f) const {
    TFieldDef d = *this; d.TrueText = t; d.FalseText = f; return d;
  }
};

struct TIndexDef {
  QString Name;
  QStringList Fields;         // in key order
  bool Unique = false;
  bool CaseInsensitive = false;
};

struct TTableSchema {
  QString Name;               // the table's name; its file is Name + ".db"
  QList<TFieldDef> Fields;
  QList<TIndexDef> Indexes;   // created with the table

  int FieldIndex(const QString& name) const {
    for (int i = 0; i < Fields.size(); ++i)
      if (Fields[i].Name == name) return i;
    return -1;
  }
  const TIndexDef* Index(const QString& name) const {
    for (const TIndexDef& d : Indexes)
      if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
  }
};

// Every failure of the table layer: a refused value, a missing file, an engine error.
// The text is complete and meant for the engineer.
class ETableError : public std::runtime_error {
 public:
  // What the engine said of the file, where a caller acts on it: a file it may not
  // write, a file another process holds, a file that is not (or no longer) a database.
  enum class Fault { Other, ReadOnly, Busy, Damaged };
  // engineCode: the engine's result code where the engine refused (a full disk, a
  // read-only file); the fault is read from it.
  explicit ETableError(const QString& message, int engineCode = 0)
      : std::runtime_error(message.toStdString()), message_(message), engineCode_(engineCode),
        fault_(FaultOf(engineCode)) {}
  ETableError(const QString& message, Fault fault)
      : std::runtime_error(message.toStdString()), message_(message), engineCode_(0), fault_(fault) {}
  const QString& Message() const { return message_; }
  // The engine's result code where the engine refused; else 0.
  int EngineCode() const { return engineCode_; }
  Fault FileFault() const { return fault_; }

 private:
  // SQLite's primary result codes: 5 busy, 6 locked, 8 read-only, 11 corrupt, 26 not a database.
  static Fault FaultOf(int engineCode) {
    switch (engineCode & 0xFF) {
      case 5: case 6: return Fault::Busy;
      case 8: return Fault::ReadOnly;
      case 11: case 26: return Fault::Damaged;
      default: return Fault::Other;
    }
  }
  QString message_;
  int engineCode_;
  Fault fault_;
};

// Short builders for schema declarations.
namespace FieldDefs {
inline TFieldDef Make(const QString& n, TFieldType t, int size = 0) {
  TFieldDef d;
  d.Name = n;
  d.Type = t;
  d.Size = size;
  return d;
}
inline TFieldDef SmallInt(const QString& n) { return Make(n, TFieldType::SmallInt); }
inline TFieldDef Word(const QString& n) { return Make(n, TFieldType::Word); }
inline TFieldDef Integer(const QString& n) { return Make(n, TFieldType::Integer); }
inline TFieldDef AutoInc(const QString& n) { return Make(n, TFieldType::AutoInc); }
inline TFieldDef Boolean(const QString& n) { return Make(n, TFieldType::Boolean); }
inline TFieldDef Float(const QString& n) { return Make(n, TFieldType::Float); }
inline TFieldDef Date(const QString& n) { return Make(n, TFieldType::Date); }
inline TFieldDef Time(const QString& n) { return Make(n, TFieldType::Time); }
inline TFieldDef Text(const QString& n, int size) { return Make(n, TFieldType::Text, size); }
}  // namespace FieldDefs
