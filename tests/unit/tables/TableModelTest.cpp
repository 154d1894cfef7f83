// The grid model over a table: consistency under QAbstractItemModelTester, columns,
// captions, display hooks, and edits through the table's checks.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "MessageScript.h"
#include "TableModel.h"
#include "TableSchemas.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

namespace {

class TableModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts with six output rows numbered 1 to 6. Odd numbers get Silence true, which
    // shows as "Sounder", and even numbers get false, which shows as "Relay". Every row has volume
    // 4 and level 3.
    table.CreateTable();
    table.Open();
    for (int i = 1; i <= 6; ++i) {
      table.Append();
      table.FieldByName("Output No.").SetAsInteger(i);
      table.FieldByName("Silence").SetAsBoolean(i % 2);
      table.FieldByName("Sounder Vol").SetAsInteger(4);
      table.FieldByName("Level").SetAsInteger(3);
      table.Post();
    }
    model.SetTable(&table);
  }
  // The folder is declared before the table, so it is built before the table's file is made and
  // destroyed only after the table.
  TempProgramFolder folder;
  TTable table{TableSchemas::Outputs()};
  TTableModel model;
  // Fatal mode ends the test at the first inconsistency the tester finds in the model's signals or
  // answers. The tester is built after SetTable has not yet run, so it watches that call too.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TableModelTest, ShowsVisibleFieldsWithTheirCaptionsAndDisplayTexts) {
  EXPECT_EQ(model.rowCount(), 6);
  EXPECT_EQ(model.columnCount(), 14);
  const int type = model.ColumnOfField("Silence");
  EXPECT_EQ(model.headerData(type, Qt::Horizontal).toString(), "Output Type");
  EXPECT_EQ(model.data(model.index(0, type)).toString(), "Sounder");
  EXPECT_EQ(model.data(model.index(1, type)).toString(), "Relay");

  // A hidden field loses its column at once, so the count drops from 14 to 13 and the field has no
  // column.
  table.FieldByName("Level").SetVisible(false);  // as the outputs editor does per protocol
  EXPECT_EQ(model.columnCount(), 13);
  EXPECT_EQ(model.ColumnOfField("Level"), -1);

  // SetColumns replaces the visible set. An entry with only a field name keeps that field's own
  // caption, so "Loop" shows as "Location". The text hook gets the value: row 2 holds output 3,
  // shown as "#3".
  model.SetColumns({{"Output No.", "No.", [](int row, const QVariant& v) { return QString("#%1").arg(v.toInt()); }},
                    {"Loop"}});
  model.SetRoleHook([](int row, int, int role) { return role == Qt::ToolTipRole ? QVariant(row) : QVariant(); });
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "No.");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Location");
  EXPECT_EQ(model.data(model.index(2, 0)).toString(), "#3");
  EXPECT_EQ(model.data(model.index(2, 0), Qt::ToolTipRole).toInt(), 2);
}

TEST_F(TableModelTest, EditsGoThroughTheTableChecks) {
  QStringList handled;
  model.SetErrorHandler([&](const QString& text) { handled << text; });
  QSignalSpy refused(&model, &TTableModel::EditRefused);
  const int vol = model.ColumnOfField("Sounder Vol");
  EXPECT_TRUE(model.setData(model.index(2, vol), 10));
  EXPECT_EQ(model.data(model.index(2, vol)).toInt(), 10);
  // SetRecNo counts from 1, so record 3 is model row 2.
  table.SetRecNo(3);
  EXPECT_EQ(table.FieldByName("Sounder Vol").AsInteger(), 10);

  // A refused value reaches the handler and the signal; the model shows no message.
  const QString message = "11 is not a valid value for field 'Sounder Vol'. The allowed range is 1 to 10.";
  // 11 is outside the range 1 to 10, so the edit is cancelled. The cell keeps 10 and the table is
  // back in Browse.
  EXPECT_FALSE(model.setData(model.index(2, vol), 11));
  EXPECT_EQ(handled, QStringList{message});
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.at(0).at(0).toString(), message);
  EXPECT_EQ(model.data(model.index(2, vol)).toInt(), 10);
  EXPECT_EQ(table.State(), TDataSetState::Browse);

  const int type = model.ColumnOfField("Silence");
  // The type column takes its display text, and "Sounder" turns output 2 from Relay into Sounder.
  EXPECT_TRUE(model.setData(model.index(1, type), QString("Sounder")));
  EXPECT_EQ(model.data(model.index(1, type)).toString(), "Sounder");
}

TEST_F(TableModelTest, AGridEditLeavesTheTableCursorWhereOtherCodePutIt) {
  const int vol = model.ColumnOfField("Sounder Vol");
  table.SetRecNo(5);
  // Row 1 is output 2. The edit reaches it while the cursor stays on record 5.
  EXPECT_TRUE(model.setData(model.index(1, vol), 7));
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_EQ(table.FieldByName("Output No.").AsInteger(), 5);
  EXPECT_EQ(table.ValueAt(1, table.FieldByName("Sounder Vol").Index()).toInt(), 7);

  // A pending edit of the cursor's own row takes the value and is posted.
  table.Edit();
  table.FieldByName("Level").SetAsInteger(2);
  // Row 4 is record 5, the cursor's own row. The pending level of 2 is posted together with the
  // volume of 9.
  EXPECT_TRUE(model.setData(model.index(4, vol), 9));
  EXPECT_EQ(table.State(), TDataSetState::Browse);
  EXPECT_EQ(table.FieldByName("Level").AsInteger(), 2);
  EXPECT_EQ(table.FieldByName("Sounder Vol").AsInteger(), 9);

  // A pending insert is posted first; the edit still lands on the row the grid showed.
  table.SetRecNo(1);
  table.Insert();
  table.FieldByName("Output No.").SetAsInteger(99);
  // Index row 2 addresses output 3 while the insert is pending. Once 99 is posted as row 0, output
  // 3 sits at row 3 with volume 8.
  EXPECT_TRUE(model.setData(model.index(2, vol), 8));  // output 3
  EXPECT_EQ(model.data(model.index(0, model.ColumnOfField("Output No."))).toInt(), 99);
  EXPECT_EQ(model.data(model.index(3, model.ColumnOfField("Output No."))).toInt(), 3);
  EXPECT_EQ(model.data(model.index(3, vol)).toInt(), 8);
  table.First();
  // This removes the inserted row, leaving the six original rows for the check after reopening.
  table.Delete();

  // The values are in the file, not only in the table's memory.
  table.Close();
  table.Open();
  // ValueAt counts rows from 0: row 1 is output 2 with volume 7, and row 4 is output 5 with level
  // 2.
  EXPECT_EQ(table.ValueAt(1, table.FieldByName("Sounder Vol").Index()).toInt(), 7);
  EXPECT_EQ(table.ValueAt(4, table.FieldByName("Level").Index()).toInt(), 2);
}

TEST_F(TableModelTest, AnEditThatMovesAKeyedRowKeepsTheCursorOnItsRecord) {
  // The rows are ordered by volume, then output number. All volumes are 4, so output 1 leads until
  // its volume of 9 sends it to row 5. The model reports this as an inserted row, not a reset.
  table.AddIndex("ByVol", "Sounder Vol;Output No.", false, false);
  table.SetIndexName("ByVol");
  table.SetRecNo(2);  // output 2
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  EXPECT_TRUE(model.setData(model.index(0, model.ColumnOfField("Sounder Vol")), 9));  // output 1 goes last
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(model.data(model.index(5, model.ColumnOfField("Output No."))).toInt(), 1);
  EXPECT_EQ(table.FieldByName("Output No.").AsInteger(), 2);
}

TEST_F(TableModelTest, FollowsRowsAddedRemovedAndATableDetached) {
  table.Append();
  table.FieldByName("Output No.").SetAsInteger(7);
  table.Post();
  EXPECT_EQ(model.rowCount(), 7);
  table.First();
  table.Delete();
  EXPECT_EQ(model.rowCount(), 6);
  // EmptyTable leaves no rows. Detaching the table with nullptr leaves no columns either.
  table.EmptyTable();
  EXPECT_EQ(model.rowCount(), 0);
  model.SetTable(nullptr);
  EXPECT_EQ(model.columnCount(), 0);
}

}  // namespace
