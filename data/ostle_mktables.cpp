// Build tool: writes the tables shipped with the program from their text sources.
//   ostle_mktables <output folder> <SupportedDevices.csv> [report rows]
// Writes "SupportedDevices.db" (the device catalogue), "ContactDetails.db" (empty) and
// "Report.db" (rows 1 to the report row count, 255 unless given) through the table
// layer, so the files carry exactly the program's schema. Each file is written in a
// scratch folder first and then moved into place, so a failed run leaves no half file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "Table.h"
#include "TableSchemas.h"

namespace {

// One CSV line; fields may be quoted with '"' (a doubled quote inside is one quote).
QStringList SplitCsv(const QString& line) {
  QStringList out;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cur += '"', ++i;
      else if (c == '"') quoted = false;
      else cur += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  out << cur;
  return out;
}

struct BitField {
  const char* name;
  int shift;
  int max;
};
// The DBRef layout: protocol, family, base type, raw type, specification.
constexpr BitField kDBRefFields[] = {
    {"Proto", 26, 15}, {"Family", 19, 7}, {"Base", 14, 31}, {"Raw", 6, 255}, {"Spec", 0, 63}};

void WriteCatalogue(TTable& t, const QString& csvPath) {
  QFile f(csvPath);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw ETableError(QString("Cannot read \"%1\".").arg(csvPath));
  QTextStream in(&f);
  in.setEncoding(QStringConverter::Latin1);
  t.CreateTable();
  t.Open();
  QStringList header;
  int lineNo = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNo;
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    const QStringList cells = SplitCsv(line);
    if (header.isEmpty()) {
      header = cells;
      continue;
    }
    const QString where = QString("%1 line %2: ").arg(QFileInfo(csvPath).fileName()).arg(lineNo);
    if (cells.size() != header.size())
      throw ETableError(where + QString("%1 cells, the header has %2.").arg(cells.size()).arg(header.size()));
    try {
      t.Append();
      qint64 dbref = 0;
      for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        const QString value = cells[i].trimmed();
        const BitField* bits = nullptr;
        for (const BitField& b : kDBRefFields)
          if (name == b.name) bits = &b;
        if (bits) {
          bool ok = false;
          const int v = value.toInt(&ok);
          if (!ok || v < 0 || v > bits->max)
            throw ETableError(QString("%1 \"%2\" is not 0 to %3.").arg(name, value).arg(bits->max));
          dbref |= qint64(v) << bits->shift;
        } else {
          t.FieldByName(name).SetAsString(value.toLatin1());
        }
      }
      t.FieldByName("DBRef").SetAsInteger(dbref);
      t.Post();  // the unique index "DBRef" refuses a second row with the same type
    } catch (const ETableError& e) {
      throw ETableError(where + e.Message());
    }
  }
  t.Close();
}

void WriteReport(TTable& t, int rows) {
  t.CreateTable();
  t.Open();
  for (int i = 0; i < rows; ++i) {
    t.Append();
    t.Post();
  }
  t.Close();
}

void MoveInto(const TTable& t, const QDir& out) {
  const QString target = out.filePath(QFileInfo(t.FileName()).fileName());
  QFile::remove(target);
  if (!QFile::rename(t.FileName(), target) && !QFile::copy(t.FileName(), target))
    throw ETableError(QString("Cannot write \"%1\".").arg(target));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: ostle_mktables <output folder> <SupportedDevices.csv> [report rows]\n");
    return 2;
  }
  const QDir out(args[1]);
  const int reportRows = args.size() > 3 ? args[3].toInt() : 255;
  try {
    if (!out.exists() && !QDir().mkpath(out.path()))
      throw ETableError(QString("Cannot make the folder \"%1\".").arg(out.path()));
    QTemporaryDir scratch(out.filePath(".mktables-XXXXXX"));
    if (!scratch.isValid()) throw ETableError("Cannot make a scratch folder.");
    TTable catalogue(TableSchemas::SupportedDevices());
    TTable contacts(TableSchemas::ContactDetails());
    TTable report(TableSchemas::Report());
    for (TTable* t : {&catalogue, &contacts, &report}) t->SetFolder(scratch.path());
    WriteCatalogue(catalogue, args[2]);
    contacts.SetOwnerOnly(true);  // it will hold the sites' passwords
    contacts.CreateTable();  // empty, with its index "SiteName"
    WriteReport(report, reportRows);
    for (TTable* t : {&catalogue, &contacts, &report}) MoveInto(*t, out);
  } catch (const ETableError& e) {
    std::fprintf(stderr, "ostle_mktables: %s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
