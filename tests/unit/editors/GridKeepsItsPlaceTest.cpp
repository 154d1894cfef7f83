// A grid over a working table keeps its place while rows come and go: the current
// cell, the selection and an open in-cell editor survive rows inserted and removed
// around them (no model reset), checked under QAbstractItemModelTester.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSpinBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>

#include "TableModel.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"

namespace {

struct TGrid : QTableView {
  bool Editing() const { return state() == EditingState; }
};

class GridKeepsItsPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    table.CreateTable();
    table.Open();
    for (int i = 1; i <= 6; ++i) AddOutput(i);
    model.SetTable(&table);
    view.setModel(&model);
    view.show();
    name = model.ColumnOfField("Output No.");
    vol = model.ColumnOfField("Sounder Vol");
  }
  void AddOutput(int n) {
    table.Append();
    table.FieldByName("Output No.").SetAsInteger(n);
    table.FieldByName("Sounder Vol").SetAsInteger(4);
    table.Post();
  }
  int OutputAt(int row) const { return model.data(model.index(row, name)).toInt(); }
  // Opens the in-cell editor on output n's volume and returns it.
  QWidget* EditVolumeOf(int row) {
    const QModelIndex at = model.index(row, vol);
    view.setCurrentIndex(at);
    view.edit(at);
    QApplication::processEvents();
    return view.viewport()->findChild<QSpinBox*>();
  }

  TempProgramFolder folder;
  TTable table{TableSchemas::Outputs()};
  TTableModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  TGrid view;
  int name = -1, vol = -1;
};

TEST_F(GridKeepsItsPlace, RowsInsertedAndRemovedAroundTheCurrentCellKeepItAndItsEditor) {
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QWidget* editor = EditVolumeOf(3);  // output 4
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(view.Editing());
  QPointer<QWidget> alive(editor);
  view.selectionModel()->select(model.index(3, name), QItemSelectionModel::Select);

  table.SetRecNo(2);
  table.Insert();  // before output 2
  table.FieldByName("Output No.").SetAsInteger(20);
  table.Post();
  EXPECT_EQ(view.currentIndex().row(), 4);
  EXPECT_EQ(OutputAt(view.currentIndex().row()), 4);
  EXPECT_TRUE(view.Editing());  // an insertion leaves the view editing

  AddOutput(7);  // after it
  table.SetRecNo(1);
  table.Delete();  // before it
  EXPECT_EQ(view.currentIndex().row(), 3);
  EXPECT_EQ(OutputAt(view.currentIndex().row()), 4);
  table.Last();
  table.Delete();  // after it

  // The view drops its editing flag after any removal, but the editor stays open
  // on its cell.
  EXPECT_EQ(resets.count(), 0);
  QApplication::processEvents();
  ASSERT_FALSE(alive.isNull());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(view.selectionModel()->isSelected(model.index(3, name)));
  EXPECT_EQ(model.rowCount(), 6);

  // The editor, still open on output 4, commits there.
  static_cast<QSpinBox*>(editor)->setValue(9);
  view.setCurrentIndex(model.index(0, name));  // leaving the cell commits it
  EXPECT_EQ(table.ValueAt(3, table.FieldByName("Sounder Vol").Index()).toInt(), 9);
  EXPECT_EQ(OutputAt(3), 4);
}

TEST_F(GridKeepsItsPlace, RemovingTheEditedRowClosesItsEditorAndTheGridStaysUsable) {
  QPointer<QWidget> editor = EditVolumeOf(2);
  table.SetRecNo(3);
  table.Delete();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull() || !editor->isVisible());
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_TRUE(view.currentIndex().isValid());
}

}  // namespace
