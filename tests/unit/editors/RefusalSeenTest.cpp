// A number refused in a grid cell is seen where the engineer is looking: the reason
// stays on the window just below the cell after the cell has closed, long enough to be
// read, drawn on the screen and given to screen readers. Run offscreen and on X with a
// window manager.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "CellTyping.h"
#include "EditorsFixture.h"
#include "GridCells.h"
#include "LimitedSpinBox.h"
#include "MessageScript.h"

namespace {

struct SeenCase : TypedCell {
  Qt::Key key;  // the key that commits the cell
};
void PrintTo(const SeenCase& c, std::ostream* os) { *os << c.name; }

const SeenCase kSeenCases[] = {
    {{"LoopZoneReturn", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Zone", "900"}, Qt::Key_Return},
    {{"LoopZoneTab", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Zone", "900"}, Qt::Key_Tab},
    {{"LoopPreReturn", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 7, "PreAlarm Level", "200"}, Qt::Key_Return},
    {{"LoopPreTab", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 7, "PreAlarm Level", "200"}, Qt::Key_Tab},
    {{"OutputsContinuousEventReturn", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Primary Event", "999"}, Qt::Key_Return},
    {{"OutputsContinuousEventTab", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Primary Event", "999"}, Qt::Key_Tab},
};

// The shown object of that name on the accessibility tree below `at`; the cells of a
// grid are not searched, the note is no cell.
QAccessibleInterface* ShownAccessible(QAccessibleInterface* at, const QString& name) {
  if (!at || at->state().invisible) return nullptr;
  if (at->text(QAccessible::Name) == name) return at;
  if (at->role() == QAccessible::Table) return nullptr;
  for (int i = 0; i < at->childCount(); ++i)
    if (QAccessibleInterface* found = ShownAccessible(at->child(i), name)) return found;
  return nullptr;
}

class RefusalSeen : public EditorGridShown<SeenCase> {
 protected:
  // What the screen shows of the window in that rectangle (window coordinates).
  QImage OnScreen(const QRect& r) const {
    return window_->screen()->grabWindow(window_->winId(), r.x(), r.y(), r.width(), r.height()).toImage();
  }
};

TEST_P(RefusalSeen, TheReasonStaysAtTheCellLongEnoughToRead) {
  const SeenCase& c = GetParam();
  const QModelIndex cell = GridCell(grid, c.row, c.field);
  ASSERT_TRUE(cell.isValid());
  const QString before = cell.data(Qt::EditRole).toString();
  const TCellControl control = GridControl(grid, c.row, c.field)->ControlFor(cell);
  const QString reason = TLimitedSpinBox::RangeRefusal(c.typed, control.Min, control.Max);

  QElapsedTimer sinceRefused;
  RefusalLog refusals;
  QObject listening;  // the clock starts as the reason is shown
  QObject::connect(&TInputRefusals::Instance(), &TInputRefusals::Refused, &listening, [&] { sinceRefused.start(); });
  QWidget* editor = TypeIntoCell(grid, cell, c.typed);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, c.key);
  QApplication::processEvents();  // the grid commits once the key is handled
  ASSERT_EQ(refusals.Lines().size(), 1);
  ASSERT_TRUE(sinceRefused.isValid());

  auto* note = window_->findChild<QLabel*>(kInputRefusalNote);
  ASSERT_NE(note, nullptr);
  for (int at : {200, 2000, 4000}) {
    SCOPED_TRACE(at);
    QTest::qWait(int(qMax<qint64>(0, at - sinceRefused.elapsed())));
    // A machine so loaded that it looks only after the reason's time has passed
    // proves nothing either way.
    if (sinceRefused.elapsed() >= kInputRefusalShownMs) break;
    EXPECT_EQ(GridCell(grid, c.row, c.field).data(Qt::EditRole).toString(), before) << "the value from before";
    ASSERT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), reason);
    // Just below the cell, beginning under it, where the cell is now.
    const QRect cellRect(grid->viewport()->mapTo(window_.get(), grid->visualRect(cell).topLeft()),
                         grid->visualRect(cell).size());
    const QRect shown = note->geometry();
    EXPECT_LE(qAbs(shown.top() - (cellRect.bottom() + 1)), 3) << "below the cell";
    // Beginning under the cell, or moved left as far as the window's side needs.
    EXPECT_TRUE(qAbs(shown.left() - cellRect.left()) <= 3 ||
                (shown.left() < cellRect.left() && shown.right() == window_->width() - 1))
        << shown.left() << " " << cellRect.left();
    EXPECT_LE(shown.left(), cellRect.right()) << "under the cell";
    EXPECT_GE(shown.width(), note->fontMetrics().horizontalAdvance(reason.left(20)));
    // On the screen as drawn. A loaded display server may draw it a little after the
    // window did: the test waits for the screen to show it, as long as the reason stays.
    const QImage drawn = note->grab().toImage();
    const bool onScreen = QTest::qWaitFor(
        [&] {
          const QImage screen = OnScreen(shown);
          return screen == drawn.convertToFormat(screen.format());
        },
        int(qMax<qint64>(1, kInputRefusalShownMs - sinceRefused.elapsed())));
    EXPECT_TRUE(onScreen) << "the screen did not show the reason while it stayed";
    if (!onScreen) break;
    // And on the accessibility tree, from the application down, where it is shown.
    QAccessibleInterface* read = ShownAccessible(QAccessible::queryAccessibleInterface(qApp), reason);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->rect(), QRect(note->mapToGlobal(QPoint(0, 0)), note->size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, RefusalSeen, ::testing::ValuesIn(kSeenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reason goes once its time is over, a new one takes its place, and a window that
// is hidden takes it along, so that it is not found there when the window comes back.
TEST_F(EditorsFixture, ARefusalReasonGoesAfterItsTimeAndWithItsWindow) {
  ShowActive();
  EditorGrids::ShowOutputs(*window_);
  QTableView* rows = EditorGrids::OutputsGrid(*window_);
  QElapsedTimer sinceRefused;
  QObject listening;
  QObject::connect(&TInputRefusals::Instance(), &TInputRefusals::Refused, &listening, [&] { sinceRefused.start(); });
  auto refuse = [&](int row, const char* typed) {
    QWidget* editor = TypeIntoCell(rows, GridCell(rows, row, "Pattern"), typed);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  };
  refuse(0, "151");
  auto* note = window_->findChild<QLabel*>(kInputRefusalNote);
  ASSERT_NE(note, nullptr);
  const QRect first = note->geometry();
  refuse(2, "999");
  EXPECT_EQ(window_->findChildren<QLabel*>(kInputRefusalNote).size(), 1) << "one reason at a time";
  EXPECT_EQ(note->text(), TLimitedSpinBox::RangeRefusal("999", 0, 150));
  EXPECT_GT(note->geometry().top(), first.top()) << "below the second cell";

  QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 3 * kInputRefusalShownMs);
  // The time counts from the refusal; a timer may be late, never early.
  EXPECT_GE(sinceRefused.elapsed(), kInputRefusalShownMs - 5);

  refuse(0, "151");
  ASSERT_TRUE(note->isVisible());
  window_->hide();
  window_->show();
  EXPECT_FALSE(note->isVisible());
}

}  // namespace
