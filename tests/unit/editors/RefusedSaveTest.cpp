// A number past its cell's limits still open in an editor when the engineer saves, or
// answers Yes to "Do you want to save the old file?" (New, Open, a recent file, the
// window's close, File > Exit), is refused where it was typed, and the save stops there:
// nothing is written, the command goes no further, the configuration and the editor
// stay. No discards the configuration without a refusal. Keys and clicks as the
// engineer gives them, into the main window.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <functional>

#include "CellTyping.h"
#include "EditorsFixture.h"
#include "FileCommands.h"
#include "GridCells.h"
#include "LimitedSpinBox.h"
#include "MessageScript.h"
#include "WaitFor.h"

namespace {

enum class SaveWay { CtrlS, New, NewFromTheMenu, Open, RecentFile, Close, Exit };

// A range-checked cell of each editor with a number typed past its limits.
const TypedCell kRefusedCells[] = {
    {"OutputsContinuousEvent", EditorGrids::ShowOutputs, EditorGrids::OutputsGrid, 0, "Primary Event", "99999"},
    {"LoopZone", EditorGrids::ShowLoopWithSensors, EditorGrids::LoopGrid, 3, "Zone", "900"},
    {"PatternTimeDelay", EditorGrids::ShowPatterns, EditorGrids::PatternGrid, 0, "Time Delay", "1900"},
    {"LogicCause", EditorGrids::ShowLogic, EditorGrids::LogicGrid, 2, "Cause 1", "801"},
};

struct RefusedSaveCase {
  SaveWay way;
  const char* wayName;
  // The save question's window takes the keyboard from the open cell, as a message box
  // on the desktop does: the cell is taken (and its number refused) as it loses it.
  bool questionTakesKeyboard;
};

const RefusedSaveCase kRefusedSaveWays[] = {
    {SaveWay::CtrlS, "CtrlS", false},
    {SaveWay::New, "New", false},
    {SaveWay::New, "NewQuestionTakesKeyboard", true},
    {SaveWay::NewFromTheMenu, "NewFromTheMenu", false},
    {SaveWay::Open, "Open", false},
    {SaveWay::RecentFile, "RecentFile", false},
    {SaveWay::Close, "Close", false},
    {SaveWay::Close, "CloseQuestionTakesKeyboard", true},
    {SaveWay::Exit, "Exit", false},
};

const QString kSaveOldFileQuestion = QStringLiteral("Do you want to save the old file?");

class RefusedSave : public EditorsFixture,
                    public ::testing::WithParamInterface<std::tuple<TypedCell, RefusedSaveCase>> {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    site_ = tables_->Folder->File("site.lyf");
    other_ = tables_->Folder->File("other.lyf");
    FileHistory.Clear();
    ShowActive();
    // The configuration has a file of its own, and another file was worked on before it.
    MessageScript::Current().ExpectFileDialog(other_);
    window_->SaveFileAs->trigger();
    MessageScript::Current().ExpectFileDialog(site_);
    window_->SaveFileAs->trigger();
    ASSERT_EQ(FileHistory.Paths(), QStringList({site_, other_}));
  }
  void TearDown() override {
    FileHistory.Clear();
    EditorsFixture::TearDown();
  }

  // A key pressed where the keyboard is, in the main window.
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window_.get() ? focus : window_.get(), key, modifiers);
  }

  // The save question answered; with takesKeyboard a window of its own is active while it is up.
  static void ScriptQuestion(int answer, bool takesKeyboard) {
    if (!takesKeyboard) {
      MessageScript::Current().ExpectExactly(kSaveOldFileQuestion, MsgType::Confirmation, mbYesNo, answer);
      return;
    }
    MessageScript::Current().ExpectHeld(kSaveOldFileQuestion, answer, [] {
      QWidget question;
      question.setWindowTitle(QStringLiteral("Confirm"));
      question.show();
      question.activateWindow();
      QApplication::setActiveWindow(&question);
      EXPECT_TRUE(WaitForWindowActive(&question));
    });
  }

  // The command given with its keys, or the window closed as its close box or Alt+F4 does.
  QString Give(SaveWay way) {
    switch (way) {
      case SaveWay::CtrlS: PressKey(Qt::Key_S, Qt::ControlModifier); break;
      case SaveWay::New: PressKey(Qt::Key_N, Qt::ControlModifier); break;
      case SaveWay::NewFromTheMenu: {
        // File, then New, clicked: the menu takes the keyboard from the cell while it is open.
        QMenuBar* bar = window_->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window_->File1->menuAction()).center());
        if (!WaitFor([&] { return window_->File1->isVisible(); })) return QStringLiteral("the File menu did not open");
        QTest::mouseClick(window_->File1, Qt::LeftButton, {}, window_->File1->actionGeometry(window_->NewFile).center());
        break;
      }
      case SaveWay::Open: PressKey(Qt::Key_O, Qt::ControlModifier); break;
      case SaveWay::RecentFile: PressKey(Qt::Key_2, Qt::ControlModifier); break;
      case SaveWay::Close: window_->close(); break;
      case SaveWay::Exit: {
        PressKey(Qt::Key_F, Qt::AltModifier);
        QWidget* fileMenu = QApplication::activePopupWidget();
        if (!fileMenu) return QStringLiteral("Alt+F opened no menu");
        QTest::keyClick(fileMenu, Qt::Key_X);
        break;
      }
    }
    return {};
  }

  QString site_;
  QString other_;
};

TEST_P(RefusedSave, ANumberRefusedAtTheSaveStopsIt) {
  const auto& [cell, way] = GetParam();
  cell.show(*window_);
  QTableView* grid = cell.grid(*window_);
  const QModelIndex index = GridCell(grid, cell.row, cell.field);
  ASSERT_TRUE(index.isValid());
  const QString before = index.data(Qt::EditRole).toString();
  const TCellControl control = GridControl(grid, cell.row, cell.field)->ControlFor(index);
  const QString reason = TLimitedSpinBox::RangeRefusal(cell.typed, control.Min, control.Max);
  // An edit not saved yet: a save made on the way would write it.
  CurrentPanel->Settings.ServicePhoneNo = "01632 960123";
  const uint8_t editor = EditorState;
  TLYPanel* const panel = CurrentPanel;
  const QByteArray onDisk = FileBytes(site_);
  const QStringList history = FileHistory.Paths();
  const qsizetype fileDialogs = MessageScript::Current().SeenFileDialogs().size();

  RefusalLog refusals;
  QElapsedTimer sinceRefused;
  QObject listening;
  QObject::connect(&TInputRefusals::Instance(), &TInputRefusals::Refused, &listening, [&] { sinceRefused.start(); });
  ASSERT_NE(TypeIntoCell(grid, index, QString::fromLatin1(cell.typed)), nullptr);
  if (way.way != SaveWay::CtrlS) ScriptQuestion(mrYes, way.questionTakesKeyboard);
  const QString fault = Give(way.way);
  ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
  ASSERT_TRUE(window_->isVisible()) << "the main window closed";
  // The keyboard comes back to the main window, as it does once a message box is answered.
  window_->activateWindow();
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(WaitForWindowActive(window_.get()));

  // Told once, at the cell, and still to be read there.
  ASSERT_EQ(refusals.Lines().size(), 1) << refusals.Lines().join('\n').toStdString();
  EXPECT_TRUE(refusals.Lines()[0].endsWith(reason)) << refusals.Lines()[0].toStdString();
  auto* note = window_->findChild<QLabel*>(kInputRefusalNote);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), reason);
  // A machine so loaded that it looks only after the reason's time proves nothing here.
  if (sinceRefused.elapsed() < kInputRefusalShownMs) EXPECT_TRUE(note->isVisible());
  // Nothing went on and nothing was written.
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(CurrentPanel, panel);
  EXPECT_EQ(EditorState, editor);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_EQ(GridCell(grid, cell.row, cell.field).data(Qt::EditRole).toString(), before);
  EXPECT_EQ(FileBytes(site_), onDisk);
  EXPECT_EQ(FileHistory.Paths(), history);
  EXPECT_EQ(MessageScript::Current().SeenFileDialogs().size(), fileDialogs);
  EXPECT_EQ(window_->windowTitle(), FileCaption(site_));

  // The engineer types a number within the limits and saves: it is in the file.
  const QString kept = QString::number(control.Max);
  QWidget* open = TypeIntoCell(grid, GridCell(grid, cell.row, cell.field), kept);
  ASSERT_NE(open, nullptr);
  PressKey(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(refusals.Lines().size(), 1);
  EXPECT_EQ(GridCell(grid, cell.row, cell.field).data(Qt::EditRole).toString(), kept);
  EXPECT_NE(FileBytes(site_), onDisk);
}

INSTANTIATE_TEST_SUITE_P(EveryEditorAndWayToSave, RefusedSave,
                         ::testing::Combine(::testing::ValuesIn(kRefusedCells), ::testing::ValuesIn(kRefusedSaveWays)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).wayName;
                         });

// No lets the configuration go without storing the open cell: nothing is refused and
// the configuration's file stays as it was, while the file asked for is opened.
TEST_F(EditorsFixture, NoAtTheSaveQuestionDropsAnOpenCellWithoutARefusal) {
  ShowActive();
  EditorGrids::ShowOutputs(*window_);
  const QString site = tables_->Folder->File("site.lyf");
  const QString other = tables_->Folder->File("other.lyf");
  CurrentPanel->Settings.ProjectName = "Other";
  MessageScript::Current().ExpectFileDialog(other);
  window_->SaveFileAs->trigger();
  CurrentPanel->Settings.ProjectName = "Site";
  MessageScript::Current().ExpectFileDialog(site);
  window_->SaveFileAs->trigger();
  const QByteArray onDisk = FileBytes(site);

  QTableView* grid = EditorGrids::OutputsGrid(*window_);
  RefusalLog refusals;
  QWidget* open = TypeIntoCell(grid, GridCell(grid, 0, "Primary Event"), "99999");
  ASSERT_NE(open, nullptr);
  MessageScript::Current()
      .ExpectExactly(kSaveOldFileQuestion, MsgType::Confirmation, mbYesNo, mrNo)
      .ExpectFileDialog(other);
  QTest::keyClick(open, Qt::Key_O, Qt::ControlModifier);
  QCoreApplication::processEvents();

  EXPECT_EQ(refusals.Lines(), QStringList());
  EXPECT_EQ(ToQString(CurrentPanel->Settings.ProjectName), "Other");
  EXPECT_EQ(FileBytes(site), onDisk);
  FileHistory.Clear();
}

}  // namespace
