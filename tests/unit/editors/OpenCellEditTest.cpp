// A value still being typed in a grid cell is kept by every command that stores the
// editor: the keys go into the cell's open control, the cell is not left, and then a
// save (Ctrl+S, the toolbar, Save As), a switch to another editor (function key,
// toolbar, menu), Print, Print Preview or Contact Management runs. The configuration
// file or the model then holds what was typed, and the grid never commits a control
// it no longer owns.
#include "WaitFor.h"
#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "CellTyping.h"
#include "ConfigFile.h"
#include "Contact.h"
#include "CustPreview.h"
#include "EditorsFixture.h"
#include "Evlogicframe.h"
#include "GridCells.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "ReportWindows.h"
#include "Zoneframe.h"

namespace {

struct CellEdit {
  const char* name;
  QAction* TfrmMain::*menuItem;  // the Edit menu item that opens the editor
  QTableView* (*grid)(TfrmMain&);
  int row;  // from 0
  const char* field;
  const char* typed;
  std::function<void(const TLYPanel&)> check;
};

const CellEdit kEdits[] = {
    {"LoopDescription", nullptr, [](TfrmMain& w) { return w.LoopEditor().grdDevices; }, 3, "Description", "Lobby",
     [](const TLYPanel& p) { EXPECT_EQ(p.Loops.Item(1)->Item(4)->Description, "Lobby"); }},
    {"ZoneText", &TfrmMain::ZoneText1, [](TfrmMain& w) { return w.ZoneTextEditor().grdZone; }, 2, "Description ",
     "Roof Void", [](const TLYPanel& p) { EXPECT_EQ(*p.Zones.Item(103), "Roof Void"); }},
    {"OutputsContinuousEvent", &TfrmMain::Outputs1, [](TfrmMain& w) { return w.OutputsEditor().grdOutputs; }, 0,
     "Primary Event", "123", [](const TLYPanel& p) { EXPECT_EQ(p.OnboardOutputs.Item(1)->PrimaryEvent, 123); }},
    {"PatternTimeDelay", &TfrmMain::RingingPatterns1,
     [](TfrmMain& w) { return w.PatternEditor().grdZonalSettings; }, 0, "Time Delay", "30",
     [](const TLYPanel& p) { EXPECT_EQ(p.RingingPatterns.Item(1)->Get(0)->Delay, 30); }},
    {"EventLogicNewEvent", &TfrmMain::EventLogic1, [](TfrmMain& w) { return w.EventLogicEditor().grdEvLogic; }, 3,
     "Effect Event", "321", [](const TLYPanel& p) { EXPECT_EQ(p.EventLogic.Item(4)->EffectEvent, 321); }},
};

struct StorePath {
  const char* name;
  bool writesFile;
  bool reportWindows;
  // Runs the command; `editor` is the cell's open control, which has the keyboard.
  std::function<void(TfrmMain&, QWidget* editor)> run;
};

const StorePath kPaths[] = {
    {"CtrlS", true, false, [](TfrmMain&, QWidget* editor) { QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier); }},
    {"ToolbarSave", true, false, [](TfrmMain& w, QWidget*) { w.butSave->click(); }},
    {"SaveAs", true, false, [](TfrmMain& w, QWidget*) { w.SaveFileAs->trigger(); }},
    {"FunctionKey", false, false, [](TfrmMain&, QWidget* editor) { QTest::keyClick(editor, Qt::Key_F11); }},
    {"ToolbarSwitch", false, false, [](TfrmMain& w, QWidget*) { w.ToolButton15->click(); }},
    {"MenuSwitch", false, false, [](TfrmMain& w, QWidget*) { w.GeneralOptions1->trigger(); }},
    {"Print", false, false,
     [](TfrmMain& w, QWidget*) {
       w.actPrint->setEnabled(true);  // without the report windows only the commit runs
       w.actPrint->trigger();
     }},
    {"Preview", false, true,
     [](TfrmMain& w, QWidget*) {
       w.actPreview->setEnabled(true);  // the test has no printer
       w.actPreview->trigger();
       ASSERT_TRUE(frmCustPreview && frmCustPreview->isVisible());
       frmCustPreview->close();
     }},
    {"ContactManagement", false, false,
     [](TfrmMain& w, QWidget*) {
       QTimer::singleShot(0, [] {
         if (auto* dialog = qobject_cast<TfrmContactMgmt*>(QApplication::activeModalWidget())) dialog->butClose->click();
       });
       w.Contact->trigger();
     }},
};

// Qt's warnings about the grids' editors while it lives.
class EditorWarnings {
 public:
  EditorWarnings() { previous_ = qInstallMessageHandler(&EditorWarnings::Handle); }
  ~EditorWarnings() { qInstallMessageHandler(previous_); }
  static QStringList& Seen() {
    static QStringList seen;
    return seen;
  }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains("editor")) Seen() << text;
    if (previous_) previous_(type, context, text);
  }
  static inline QtMessageHandler previous_ = nullptr;
};

void PrintTo(const std::tuple<CellEdit, StorePath>& p, std::ostream* os) {
  *os << std::get<0>(p).name << " then " << std::get<1>(p).name;
}

class OpenCellEdit : public EditorsFixture,
                     public ::testing::WithParamInterface<std::tuple<CellEdit, StorePath>> {};

TEST_P(OpenCellEdit, TheCommandKeepsWhatIsTypedInTheOpenCell) {
  const auto& [edit, path] = GetParam();
  window_->show();
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(WaitForWindowActive(window_.get()));
  if (edit.menuItem)
    ((*window_).*edit.menuItem)->trigger();
  else
    window_->LoopItems[0]->trigger();
  EditorWarnings::Seen().clear();
  EditorWarnings warnings;
  if (path.reportWindows) CreateReportWindows(window_.get());

  QTableView* grid = edit.grid(*window_);
  QWidget* editor = TypeIntoCell(grid, GridCell(grid, edit.row, edit.field), QString::fromLatin1(edit.typed));
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  const QString file = tables_->Folder->File("typed.lyf");
  if (path.writesFile) MessageScript::Current().ExpectFileDialog(file);
  path.run(*window_, editor);
  QCoreApplication::processEvents();
  if (path.reportWindows) FreeReportWindows();

  if (path.writesFile) {
    NewConfiguration(1, LoopProtocols::Hochiki);
    ASSERT_TRUE(OpenAsOpenDoes(file));
  }
  edit.check(*CurrentPanel);
  EXPECT_EQ(EditorWarnings::Seen(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EveryGridAndCommand, OpenCellEdit,
                         ::testing::Combine(::testing::ValuesIn(kEdits), ::testing::ValuesIn(kPaths)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The loop editor chosen again for the loop it shows commits and reloads it: the cell
// still being typed in is committed first, not lost in the reload.
TEST_F(EditorsFixture, TheLoopChosenAgainKeepsWhatIsTypedInTheOpenCell) {
  window_->LoopItems[0]->trigger();
  QTableView* grid = window_->LoopEditor().grdDevices;
  ASSERT_NE(TypeIntoCell(grid, GridCell(grid, 5, "Description"), "Plant Room"), nullptr);
  window_->LoopItems[0]->trigger();
  EXPECT_EQ(CurrentPanel->Loops.Item(1)->Item(6)->Description, "Plant Room");
  EXPECT_EQ(GridText(grid, 5, "Description"), "Plant Room");
}


// A cell still being typed in when the configuration is replaced (New, Open, a
// receive) belongs to the configuration that is gone: it is dropped, never written
// into the new one.
TEST_F(EditorsFixture, AnOpenCellOfAReplacedConfigurationIsDropped) {
  window_->ZoneText1->trigger();
  QTableView* grid = window_->ZoneTextEditor().grdZone;
  ASSERT_NE(TypeIntoCell(grid, GridCell(grid, 2, "Description"), "Old Site"), nullptr);
  EditorWarnings::Seen().clear();
  EditorWarnings warnings;
  NewConfiguration(2, LoopProtocols::Apollo);
  window_->ZoneText1->trigger();
  EXPECT_EQ(GridText(grid, 2, "Description"), "");
  window_->GeneralOptions1->trigger();
  EXPECT_EQ(*CurrentPanel->Zones.Item(3), "");
  EXPECT_EQ(EditorWarnings::Seen(), QStringList());
}


// A number past the cell's limits still open when the editor is left is refused as
// Enter would refuse it: the model keeps its value, never a cut one.
TEST_F(EditorsFixture, ANumberPastItsLimitsStillOpenWhenTheEditorIsLeftIsRefused) {
  window_->Outputs1->trigger();
  const uint16_t before = CurrentPanel->OnboardOutputs.Item(1)->PrimaryEvent;
  QTableView* grid = window_->OutputsEditor().grdOutputs;
  RefusalLog refusals;
  ASSERT_NE(TypeIntoCell(grid, GridCell(grid, 0, "Primary Event"), "999"), nullptr);
  window_->GeneralOptions1->trigger();
  EXPECT_EQ(CurrentPanel->OnboardOutputs.Item(1)->PrimaryEvent, before);
  ASSERT_EQ(refusals.Lines().size(), 1);
  EXPECT_TRUE(refusals.Lines()[0].endsWith("999 is out of range: enter a number from 0 to 800."))
      << refusals.Lines()[0].toStdString();
}

}  // namespace
