// The table layer: schema checks on write, awkward identifiers, cursor, indexes,
// filter, and the engine's files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <vector>

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "Table.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

namespace {

// Field names that break naive SQL: blanks, a dot, a trailing blank, keywords.
TTableSchema OddSchema() {
  using namespace FieldDefs;
  TTableSchema s;
  s.Name = "Odd Names";
  s.Fields = {AutoInc("Index"),
              SmallInt("Zone ").Range(1, 200),
              SmallInt("Output No."),
              SmallInt("Group"),
              Text("Description", 20),
              Text("Name", 10).Req(),
              Boolean("Evac").Shown("Yes", "No"),
              Word("Activity"),
              Float("Iq"),
              Date("Date"),
              Time("Time")};
  return s;
}

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.CreateTable();
    table.Open();
  }
  void AddRow(int zone, const char* name, const char* description = "") {
    table.Append();
    table.FieldByName("Zone ").SetAsInteger(zone);
    table.FieldByName("Name").SetAsString(name);
    table.FieldByName("Description").SetAsString(description);
    table.Post();
  }
  QStringList Names() {
    QStringList out;
    for (table.First(); !table.Eof(); table.Next()) out << table.FieldByName("Name").AsString();
    return out;
  }
  TempProgramFolder folder;
  TTable table{OddSchema()};
};

TEST_F(TableTest, AwkwardFieldNamesAndHostileTextsRoundTripThroughTheFile) {
  const AnsiString hostile = "x'); DROP TABLE \"Odd";
  table.Append();
  table.FieldByName("Zone ").SetAsInteger(200);
  table.FieldByName("Output No.").SetAsInteger(-5);
  table.FieldByName("Group").SetAsInteger(50);
  table.FieldByName("Description").SetAsString(hostile);
  table.FieldByName("Name").SetAsString("\xC9t\xE9");  // Latin-1 bytes
  table.FieldByName("Evac").SetAsString("Yes");
  table.FieldByName("Activity").SetAsInteger(65535);
  table.FieldByName("Iq").SetAsFloat(0.35);
  table.FieldByName("Date").SetAsDate(QDate(2024, 2, 29));
  table.FieldByName("Time").SetAsTime(QTime(23, 59, 58, 120));
  table.Post();
  table.Close();
  EXPECT_TRUE(QFile::exists(folder.File("Odd Names.db")));

  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("Index").AsInteger(), 1);
  EXPECT_EQ(table.FieldByName("Zone ").AsInteger(), 200);
  EXPECT_EQ(table.FieldByName("Output No.").AsInteger(), -5);
  EXPECT_EQ(table.FieldByName("Group").AsInteger(), 50);
  EXPECT_EQ(table.FieldByName("Description").AsString(), hostile);
  EXPECT_EQ(table.FieldByName("Name").AsString(), AnsiString("\xC9t\xE9"));
  EXPECT_TRUE(table.FieldByName("Evac").AsBoolean());
  EXPECT_EQ(table.FieldByName("Evac").DisplayText(), "Yes");
  EXPECT_EQ(table.FieldByName("Activity").AsInteger(), 65535);
  EXPECT_DOUBLE_EQ(table.FieldByName("Iq").AsFloat(), 0.35);
  EXPECT_EQ(table.FieldByName("Date").AsDate(), QDate(2024, 2, 29));
  EXPECT_EQ(table.FieldByName("Time").AsTime(), QTime(23, 59, 58, 120));
}

struct RefusedCase {
  const char* name;
  const char* field;
  QVariant value;
  const char* message;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedWrite : public TableTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refused value names the field and the value, and the stored row stays as it was.
TEST_P(RefusedWrite, IsRefusedWithAMessageAndTheRowStaysUnchanged) {
  AddRow(7, "Keep", "Original");
  table.Edit();
  try {
    table.FieldByName(GetParam().field).SetValue(GetParam().value);
    FAIL() << "the value was accepted";
  } catch (const ETableError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  table.Post();  // posts the row without the refused value
  table.Close();
  table.Open();
  EXPECT_EQ(table.FieldByName("Zone ").AsInteger(), 7);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "Keep");
  EXPECT_EQ(table.FieldByName("Description").AsString(), "Original");
  EXPECT_TRUE(table.FieldByName("Group").IsNull());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedWrite,
    ::testing::Values(
        RefusedCase{"AboveRange", "Zone ", 201,
                    "201 is not a valid value for field 'Zone '. The allowed range is 1 to 200."},
        RefusedCase{"BelowRange", "Zone ", 0,
                    "0 is not a valid value for field 'Zone '. The allowed range is 1 to 200."},
        RefusedCase{"SmallIntOverflow", "Group", 40000,
                    "40000 is not a valid value for field 'Group'. The allowed range is -32768 to 32767."},
        RefusedCase{"TextTooLong", "Description", QByteArray("ABCDEFGHIJKLMNOPQRSTU"),
                    "The text \"ABCDEFGHIJKLMNOPQRSTU\" is too long for field 'Description': it has 21 "
                    "characters, at most 20 are allowed."},
        RefusedCase{"NotANumber", "Group", QByteArray("12a"), "'12a' is not a valid value for field 'Group'."},
        RefusedCase{"FractionForInteger", "Group", 2.5, "'2.5' is not a valid value for field 'Group'."},
        RefusedCase{"AutoIncIsReadOnly", "Index", 9, "Field 'Index' cannot be modified."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, RequiredFieldIsCheckedOnPostAndNothingIsAdded) {
  table.Append();
  table.FieldByName("Zone ").SetAsInteger(3);
  try {
    table.Post();
    FAIL() << "posted without a name";
  } catch (const ETableError& e) {
    EXPECT_EQ(e.Message(), "Field 'Name' must have a value.");
  }
  EXPECT_EQ(table.State(), TDataSetState::Insert);  // the engineer can still complete it
  table.Cancel();
  EXPECT_EQ(table.RecordCount(), 0);
  table.Close();
  table.Open();
  EXPECT_EQ(table.RecordCount(), 0);
}

TEST_F(TableTest, WritingOutsideEditModeIsRefused) {
  AddRow(1, "A");
  EXPECT_THROW(table.FieldByName("Group").SetAsInteger(1), ETableError);
  EXPECT_THROW(table.FieldByName("No Such Field"), ETableError);
}

TEST_F(TableTest, CursorWalksInsertsAndDeletes) {
  AddRow(1, "A");
  AddRow(2, "B");
  AddRow(3, "C");
  table.First();
  EXPECT_TRUE(table.Bof());
  EXPECT_FALSE(table.Eof());
  table.Next();
  EXPECT_EQ(table.RecNo(), 2);
  table.Insert();  // before B
  table.FieldByName("Name").SetAsString("X");
  table.FieldByName("Zone ").SetAsInteger(9);
  table.Post();
  EXPECT_EQ(table.FieldByName("Name").AsString(), "X");
  EXPECT_EQ(Names(), QStringList({"A", "X", "B", "C"}));
  table.SetRecNo(3);
  table.Delete();  // B goes; the cursor is on C
  EXPECT_EQ(table.FieldByName("Name").AsString(), "C");
  table.Last();
  EXPECT_TRUE(table.Eof());
  table.Delete();  // deleting the last row leaves the cursor on the new last one
  EXPECT_EQ(table.FieldByName("Name").AsString(), "X");
  table.Prior();
  table.Prior();
  EXPECT_TRUE(table.Bof());
  EXPECT_EQ(table.RecordCount(), 2);
  // Moving the cursor posts a pending edit.
  table.First();
  table.Edit();
  table.FieldByName("Group").SetAsInteger(4);
  table.Next();
  table.First();
  EXPECT_EQ(table.FieldByName("Group").AsInteger(), 4);
  // Edit on an empty table starts an insert.
  table.EmptyTable();
  table.Edit();
  EXPECT_EQ(table.State(), TDataSetState::Insert);
  table.Cancel();
}

// Rows written in a batch, where neighbouring rows repeat, drop or change single
// values, read back from the file exactly as they were written, with the edits and a
// refused row in between; a batch still open when the table closes is kept too.
TEST_F(TableTest, ABatchOfRowsReachesTheFileValueForValue) {
  struct Row {
    int zone;
    const char* name;
    std::optional<int> group;
    const char* description;
  };
  const std::vector<Row> rows{{5, "A", 7, "x"}, {5, "A", 7, "x"},     {5, "B", std::nullopt, "x"},
                              {6, "B", 7, ""},  {6, "B", std::nullopt, ""}, {200, "C", 0, "x"}};
  auto append = [this](const Row& r) {
    table.Append();
    table.FieldByName("Zone ").SetAsInteger(r.zone);
    table.FieldByName("Name").SetAsString(r.name);
    if (r.group) table.FieldByName("Group").SetAsInteger(*r.group);
    table.FieldByName("Description").SetAsString(r.description);
    table.Post();
  };
  auto expectInFile = [this](const std::vector<Row>& expected) {
    table.Close();
    table.Open();
    ASSERT_EQ(table.RecordCount(), int(expected.size()));
    int i = 0;
    for (table.First(); !table.Eof(); table.Next(), ++i) {
      SCOPED_TRACE(i);
      const Row& r = expected[size_t(i)];
      EXPECT_EQ(table.FieldByName("Zone ").AsInteger(), r.zone);
      EXPECT_EQ(table.FieldByName("Name").AsString(), r.name);
      EXPECT_EQ(table.FieldByName("Group").IsNull(), !r.group);
      if (r.group) {
        EXPECT_EQ(table.FieldByName("Group").AsInteger(), *r.group);
      }
      EXPECT_EQ(table.FieldByName("Description").AsString(), r.description);
    }
  };

  table.BeginWrites();
  table.BeginWrites();
  for (const Row& r : rows) append(r);
  // A row the table refuses leaves the batch and the rows before it as they were.
  table.Append();
  table.FieldByName("Zone ").SetAsInteger(1);
  EXPECT_THROW(table.Post(), ETableError);
  table.Cancel();
  table.EndWrites();
  // Edits inside the batch: the second row loses its group, the third gets one.
  table.SetRecNo(2);
  table.Edit();
  table.FieldByName("Group").Clear();
  table.Post();
  table.Next();
  table.Edit();
  table.FieldByName("Group").SetAsInteger(7);
  table.Post();
  table.EndWrites();
  std::vector<Row> expected = rows;
  expected[1].group.reset();
  expected[2].group = 7;
  expectInFile(expected);

  table.BeginWrites();
  append({9, "D", 3, "y"});
  expected.push_back({9, "D", 3, "y"});
  expectInFile(expected);  // closed with the batch open
  table.EndWrites();       // the pair is ended all the same
  append({10, "E", std::nullopt, "z"});
  expected.push_back({10, "E", std::nullopt, "z"});
  expectInFile(expected);
}

TEST_F(TableTest, EmptyTableRestartsTheAutoIncrement) {
  AddRow(1, "A");
  AddRow(2, "B");
  table.EmptyTable();
  EXPECT_TRUE(table.IsEmpty());
  AddRow(1, "C");
  EXPECT_EQ(table.FieldByName("Index").AsInteger(), 1);
}

TEST_F(TableTest, IndexOrdersFindsAndKeepsOrderOnEdit) {
  AddRow(5, "delta");
  AddRow(2, "Bravo");
  AddRow(9, "alpha");
  AddRow(1, "Charlie");
  table.AddIndex("ByName", "Name", false, true);
  table.SetIndexName("ByName");
  EXPECT_EQ(Names(), QStringList({"alpha", "Bravo", "Charlie", "delta"}));
  EXPECT_TRUE(table.FindKey({QByteArray("CHARLIE")}));  // case-insensitive index
  EXPECT_EQ(table.FieldByName("Zone ").AsInteger(), 1);
  EXPECT_FALSE(table.FindKey({QByteArray("echo")}));
  EXPECT_EQ(table.FieldByName("Zone ").AsInteger(), 1);  // cursor unchanged
  // Changing the key moves the row; the cursor stays on it.
  table.Edit();
  table.FieldByName("Name").SetAsString("aaa");
  table.Post();
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_EQ(Names(), QStringList({"aaa", "alpha", "Bravo", "delta"}));
  // The index is in the file and is found again after reopening.
  table.Close();
  table.Open();
  EXPECT_TRUE(table.HasIndex("byname"));
  EXPECT_EQ(table.IndexName(), "ByName");
  EXPECT_EQ(Names(), QStringList({"aaa", "alpha", "Bravo", "delta"}));
  table.SetIndexName("");
  EXPECT_EQ(Names(), QStringList({"delta", "Bravo", "alpha", "aaa"}));
  EXPECT_THROW(table.SetIndexName("Missing"), ETableError);
}

TEST_F(TableTest, UniqueIndexRefusesADuplicateAndTheTableStaysAsItWas) {
  AddRow(1, "A");
  table.AddIndex("ZoneKey", "Zone ", true, false);
  table.Append();
  table.FieldByName("Zone ").SetAsInteger(1);
  table.FieldByName("Name").SetAsString("B");
  EXPECT_THROW(table.Post(), ETableError);
  table.Cancel();
  EXPECT_EQ(Names(), QStringList({"A"}));
  table.Close();
  table.Open();
  EXPECT_EQ(Names(), QStringList({"A"}));
}

TEST_F(TableTest, FilterShowsOnlyAcceptedRows) {
  for (int i = 1; i <= 6; ++i) AddRow(i, "R");
  int limit = 4;
  table.SetOnFilterRecord([&](TTable& t) { return t.FieldByName("Zone ").AsInteger() <= limit; });
  table.SetFiltered(true);
  EXPECT_EQ(table.RecordCount(), 4);
  limit = 2;
  table.Refilter();
  EXPECT_EQ(table.RecordCount(), 2);
  table.SetFiltered(false);
  EXPECT_EQ(table.RecordCount(), 6);
}

// A table that leaves its rows in the file until it is read, and one that read them at
// open: KeepLastRows keeps the last rows of the index's order, whatever the filter shows,
// and rows appended before the first read are there when it comes.
struct KeptRowsCase {
  const char* name;
  bool rowsOnDemand;
};
void PrintTo(const KeptRowsCase& c, std::ostream* os) { *os << c.name; }

class KeptRows : public TableTest, public ::testing::WithParamInterface<KeptRowsCase> {
 protected:
  void Reopen() {
    table.Close();
    table.SetRowsOnDemand(GetParam().rowsOnDemand);
    table.Open();
  }
};

TEST_P(KeptRows, AreTheLastOfTheIndexOrderAndAppendsReachTheFirstRead) {
  AddRow(5, "echo");
  AddRow(2, "Bravo");
  AddRow(9, "alpha");
  AddRow(1, "delta");
  table.AddIndex("ByName", "Name", false, true);
  table.SetIndexName("ByName");
  Reopen();
  AddRow(3, "charlie");
  AddRow(4, "foxtrot");
  table.KeepLastRows(4);  // alpha and Bravo go
  AddRow(6, "Golf");
  EXPECT_EQ(Names(), QStringList({"charlie", "delta", "echo", "foxtrot", "Golf"}));
  // The filter hides rows from the cursor, not from the count kept.
  table.SetOnFilterRecord([](TTable& t) { return t.FieldByName("Zone ").AsInteger() != 5; });
  table.SetFiltered(true);
  table.KeepLastRows(3);
  EXPECT_EQ(Names(), QStringList({"foxtrot", "Golf"}));
  table.SetFiltered(false);
  EXPECT_EQ(Names(), QStringList({"echo", "foxtrot", "Golf"}));
  table.KeepLastRows(5);  // fewer already: nothing goes
  EXPECT_EQ(table.RecordCount(), 3);
  // The file holds the same; a table of rows on demand counts them when asked.
  Reopen();
  EXPECT_EQ(table.RecordCount(), 3);
  table.Last();
  EXPECT_EQ(table.FieldByName("Name").AsString(), "Golf");
  EXPECT_EQ(Names(), QStringList({"echo", "foxtrot", "Golf"}));
  Reopen();
  table.KeepLastRows(0);
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_TRUE(table.Eof());
}

INSTANTIATE_TEST_SUITE_P(Tables, KeptRows,
                         ::testing::Values(KeptRowsCase{"RowsOnDemand", true}, KeptRowsCase{"RowsRead", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table that grows past a file-size limit (ulimit -f) while it is written: the write
// is refused with the engine's message, the process lives on (it ignores the limit's
// signal, as the program does from its start), and the rows written before are whole.
// A child process takes the limit and reports what it met.
TEST_F(TableTest, AWriteBeyondAFileSizeLimitIsRefusedAndTheTableStaysWhole) {
  AddRow(1, "before");
  table.Close();
  const qint64 size = QFileInfo(table.FileName()).size();
  const TChildEnd child = RunInChildProcess([&] {
    TreatFileSizeLimitAsWriteError();
    try {
      table.Open();
      const rlimit limit{rlim_t(size + 4096), rlim_t(size + 4096)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return QByteArray("the limit could not be set");
      table.BeginWrites();
      for (int i = 0; i < 2000; ++i) AddRow(2, "after", "twenty characters...");
      table.EndWrites();
    } catch (const ETableError& e) {
      return e.Message().toUtf8();
    }
    return QByteArray("written");
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
  const QByteArray& report = child.report;
  EXPECT_TRUE(report.startsWith("Cannot ")) << report.constData();
  EXPECT_TRUE(report.contains(QFile::encodeName(QDir::toNativeSeparators(table.FileName())))) << report.constData();
  table.Open();
  EXPECT_EQ(Names(), QStringList({"before"}));
}

// A table re-created each run keeps what its file refuses past a file-size limit: a
// batch of rows and a single cell written beyond it stay in the rows, the table says
// once, naming the folder and the reason, that its file fell behind, and a store's
// check refuses with the same words. Once the limit is lifted, the next write makes the
// file afresh from the rows, and the file holds every one of them. Runs in a child
// process (the limit is the process's), which reports each fault it finds.
TEST(ScratchTableFile, WritesPastAFileSizeLimitAreKeptAndReachTheFileOnceItCanGrow) {
  TempProgramFolder folder;
  TTable t(OddSchema());
  t.SetScratch(true);
  t.CreateAndOpen();
  const TChildEnd child = RunInChildProcess([&] {
    TreatFileSizeLimitAsWriteError();
    QStringList faults;
    auto check = [&](bool ok, const QString& fault) {
      if (!ok) faults << fault;
    };
    QStringList told;
    QObject::connect(&t, &TTable::FileFellBehind, [&](const QString& m) { told << m; });
    auto addRows = [&](int count, const char* name) {
      for (int i = 0; i < count; ++i) {
        t.Append();
        t.FieldByName("Name").SetAsString(name);
        t.FieldByName("Description").SetAsString("twenty characters...");
        t.Post();
      }
    };
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = rlim_t(QFileInfo(t.FileName()).size());
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return QByteArray("the limit could not be set");
    const QString expected = QString("The table \"Odd Names\" cannot be written to the program folder \"%1\": "
                                     "the program's file-size limit is reached.")
                                 .arg(QDir::toNativeSeparators(folder.Path()));
    try {
      t.BeginWrites();
      addRows(500, "batch");
      t.EndWrites();
      check(told == QStringList{expected}, "told after the batch: " + told.join(" | "));
      check(t.FileBehind(), "the file is not behind");
      t.SetValueAt(0, t.FieldByName("Name").Index(), QByteArray("typed"));
      check(t.ValueAt(0, t.FieldByName("Name").Index()).toByteArray() == "typed", "the typed value was not kept");
      check(t.RecordCount() == 500, QString("%1 rows kept").arg(t.RecordCount()));
      check(told.size() == 1, "told again: " + told.join(" | "));
      try {
        t.CatchUpFile();
        faults << "the store's check passed with the file behind";
      } catch (const ETableFileFault& e) {
        check(e.Message() == expected, "the store's check said: " + e.Message());
      }
      limit.rlim_cur = unlimited;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return QByteArray("the limit could not be lifted");
      addRows(1, "after");
      check(!t.FileBehind(), "the file is still behind with the limit lifted");
      t.Close();
      t.Open();
      check(t.RecordCount() == 501, QString("the file holds %1 rows").arg(t.RecordCount()));
      t.First();
      check(t.FieldByName("Name").AsString() == "typed", "the file's first row is " + t.FieldByName("Name").AsString());
      t.Last();
      check(t.FieldByName("Name").AsString() == "after", "the file's last row is " + t.FieldByName("Name").AsString());
    } catch (const ETableError& e) {
      faults << "thrown: " + e.Message();
    }
    check(told.size() == 1, "told: " + told.join(" | "));
    return faults.isEmpty() ? QByteArray("kept") : faults.join("\n").toUtf8();
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
  EXPECT_EQ(child.report, "kept");
}

// In a child process: a small file system of its own over the folder, in a mount
// namespace of the child's (needs root); false where it cannot be had.
bool MountSmallFileSystem(const QString& folder, const char* options) {
  const QByteArray dir = QFile::encodeName(folder);
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", dir.constData(), "tmpfs", 0, options) == 0;
}

// The same on a disk that is really full: a small file system of its own (a tmpfs
// mounted over the folder in a mount namespace of the child process, which needs root,
// as CI has; skipped without). The batch that finds no room is kept, the reason told is
// the full disk, and once room is made the next write catches the file up.
TEST(ScratchTableFile, OnAFullDiskTheRowsAreKeptAndReachTheFileOnceThereIsRoom) {
  TempProgramFolder folder;
  const TChildEnd child = RunInChildProcess([&]() -> QByteArray {
    if (!MountSmallFileSystem(folder.Path(), "size=256k")) return "no file system of its own";
    QStringList faults;
    auto check = [&](bool ok, const QString& fault) {
      if (!ok) faults << fault;
    };
    TTable t(OddSchema());
    t.SetScratch(true);
    QStringList told;
    QObject::connect(&t, &TTable::FileFellBehind, [&](const QString& m) { told << m; });
    try {
      t.CreateAndOpen();
      // The rest of the disk goes to a file of its own.
      QFile filler(folder.File("filler"));
      if (!filler.open(QIODevice::WriteOnly)) return "no filler";
      const QByteArray block(4096, 'x');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
      filler.close();
      t.BeginWrites();
      for (int i = 0; i < 2000; ++i) {
        t.Append();
        t.FieldByName("Name").SetAsString("full");
        t.FieldByName("Description").SetAsString("twenty characters...");
        t.Post();
      }
      t.EndWrites();
      check(told == QStringList{QString("The table \"Odd Names\" cannot be written to the program folder \"%1\": "
                                        "the disk is full.")
                                    .arg(QDir::toNativeSeparators(folder.Path()))},
            "told: " + told.join(" | "));
      check(t.RecordCount() == 2000, QString("%1 rows kept").arg(t.RecordCount()));
      QFile::remove(folder.File("filler"));
      t.Append();
      t.FieldByName("Name").SetAsString("room");
      t.Post();
      check(!t.FileBehind(), "the file is still behind with room made");
      t.Close();
      t.Open();
      check(t.RecordCount() == 2001, QString("the file holds %1 rows").arg(t.RecordCount()));
    } catch (const ETableError& e) {
      faults << "thrown: " + e.Message();
    }
    return faults.isEmpty() ? QByteArray("kept") : faults.join("\n").toUtf8();
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
  if (child.report == "no file system of its own") GTEST_SKIP() << "a file system cannot be mounted here";
  EXPECT_EQ(child.report, "kept");
}

// A table made on a full disk (the start's working tables): the error says so as the
// program says it everywhere else, not in the engine's words. Root only, as above.
TEST(TableOnAFullDisk, ACreateThatFindsNoRoomSaysTheDiskIsFull) {
  TempProgramFolder folder;
  const TChildEnd child = RunInChildProcess([&]() -> QByteArray {
    if (!MountSmallFileSystem(folder.Path(), "size=64k")) return "no file system of its own";
    QFile filler(folder.File("filler"));
    if (!filler.open(QIODevice::WriteOnly)) return "no filler";
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QByteArray said = "made";
    for (const bool scratch : {true, false}) {
      TTable t(OddSchema());
      t.SetScratch(scratch);
      try {
        t.CreateAndOpen();
      } catch (const ETableError& e) {
        said = e.Message().toUtf8();
        if (!said.endsWith(": the disk is full")) return said;
      }
    }
    return said.endsWith(": the disk is full") ? QByteArray("told") : said;
  });
  ASSERT_TRUE(child.exited) << "ended by signal " << child.signal;
  if (child.report == "no file system of its own") GTEST_SKIP() << "a file system cannot be mounted here";
  EXPECT_EQ(child.report, "told");
}

TEST_F(TableTest, DisabledControlsSignalOnceWhenEnabledAgain) {
  QSignalSpy resets(&table, &TTable::DataReset);
  QSignalSpy inserted(&table, &TTable::RowInserted);
  table.DisableControls();
  for (int i = 1; i <= 5; ++i) AddRow(i, "R");
  EXPECT_EQ(inserted.count(), 0);
  table.EnableControls();
  EXPECT_EQ(resets.count(), 1);
  AddRow(6, "R");
  EXPECT_EQ(inserted.count(), 1);
}

TEST(TableFiles, MissingOrForeignFilesGiveAClearMessageAndAreLeftAlone) {
  TempProgramFolder folder;
  TTable t(OddSchema());
  EXPECT_FALSE(t.Exists());
  try {
    t.Open();
    FAIL();
  } catch (const ETableError& e) {
    EXPECT_TRUE(e.Message().contains("Odd Names.db")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("missing"));
  }
  EXPECT_FALSE(t.Exists());  // opening never creates the file

  folder.Write("Odd Names.db", "this is not a table file at all, just some text");
  EXPECT_THROW(t.Open(), ETableError);
  EXPECT_FALSE(t.Active());
  QFile f(folder.File("Odd Names.db"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "this is not a table file at all, just some text");

  // A table file of another shape is refused by name of the missing field.
  TTableSchema other = OddSchema();
  other.Fields.removeAt(3);  // no "Group"
  TTable narrow(other);
  narrow.DeleteTable();
  narrow.CreateTable();
  TTable wide(OddSchema());
  try {
    wide.Open();
    FAIL();
  } catch (const ETableError& e) {
    EXPECT_TRUE(e.Message().contains("\"Group\"")) << e.Message().toStdString();
  }
  wide.DeleteTable();
  EXPECT_FALSE(wide.Exists());
}

// Re-creating an open table with rows over its own file, on the connection that made the
// file: the table comes back open and empty, takes rows, keeps them through a close and
// a plain open, and a scratch table's exclusive lock does not keep its next opening out.
TEST(TableFiles, CreateAndOpenStartsAnEmptyOpenTableOverTheOldFile) {
  TempProgramFolder folder;
  for (const bool scratch : {false, true}) {
    SCOPED_TRACE(scratch ? "scratch" : "kept");
    TTable t(OddSchema());
    t.SetScratch(scratch);
    t.CreateAndOpen();
    t.Append();
    t.FieldByName("Name").SetAsString("old");
    t.Post();
    t.CreateAndOpen();
    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
    t.Append();
    t.FieldByName("Name").SetAsString("new");
    t.Post();
    t.Close();
    t.Open();
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName("Name").AsString(), "new");
    t.DeleteTable();
    EXPECT_FALSE(t.Exists());
  }
}

}  // namespace
