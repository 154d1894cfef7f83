// An edit typed into an editor while the print preview is up is stored before a report
// is shown or printed from the preview: its Print button and its report list show
// what was typed, the grid still shows it, and the file saved after holds it. The
// value is typed into the cell's control and either committed with Return or left
// open; the preview is driven with mouse clicks.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "CellTyping.h"
#include "CustPreview.h"
#include "EditorsFixture.h"
#include "GridCells.h"
#include "MessageScript.h"
#include "Loopframe.h"
#include "Outpframe.h"
#include "Setupform.h"
#include "Printer.h"
#include "ReportWindows.h"
#include "WorkingTableAccess.h"
#include "Zoneframe.h"
#include "ui_CustPreview.h"
#include "ui_Selection.h"

namespace {

// The outputs of this configuration: four onboard outputs and their two placeholder
// rows, then the sounder at loop 1 address 3, the seventh row.
constexpr int kSounderLoop = 1;
constexpr int kSounderAddress = 3;
constexpr uint32_t kHochikiSounderSensor = (7u << 14) | (3u << 6);

const TOutputPoint& SounderOutput(const TLYPanel& p) {
  return *p.Loops.Item(kSounderLoop)->Item(kSounderAddress)->OutputPoints.Item(1);
}

// The texts of a laid-out report, one line per baseline, pieces left to right.
QStringList ReportLines(const TReportLayout& layout) {
  QStringList lines;
  for (const TReportLayout::Page& page : layout.Pages) {
    QList<const TReportLayout::Item*> texts;
    for (const TReportLayout::Item& item : page.Items)
      if (!item.Line && !item.Text.trimmed().isEmpty()) texts << &item;
    std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) {
      return a->Rect.top() != b->Rect.top() ? a->Rect.top() < b->Rect.top() : a->Rect.left() < b->Rect.left();
    });
    QStringList line;
    qreal top = -1e9;
    for (const TReportLayout::Item* t : texts) {
      if (t->Rect.top() - top > 20 && !line.isEmpty()) {
        lines << line.join(' ');
        line.clear();
      }
      if (line.isEmpty()) top = t->Rect.top();
      line << t->Text.simplified();
    }
    if (!line.isEmpty()) lines << line.join(' ');
  }
  return lines;
}

struct PreviewEdit {
  const char* name;
  QAction* TfrmMain::*menuItem;  // the Edit menu item that shows the editor
  QTableView* (*grid)(TfrmMain&);
  const char* field;
  const char* typed;
  bool pressReturn;      // else the cell is left open
  const char* report;    // the report list's text of the report that shows the value
  const char* shown;     // the cell's text afterwards
  const char* line;      // the report's line of the sounder's output, or of the zone
  std::function<void(const TLYPanel&)> check;
};

QTableView* OutputsGridOf(TfrmMain& w) { return w.OutputsEditor().grdOutputs; }
QTableView* ZoneGridOf(TfrmMain& w) { return w.ZoneTextEditor().grdZone; }

// The sounder's output as the outputs report prints it: output number, location,
// address, sub-address, type, evacuate, pulse, pattern, continuous and pulse event,
// volume and frequency.
const PreviewEdit kPreviewEdits[] = {
    {"ContinuousEventReturn", &TfrmMain::Outputs1, OutputsGridOf, "Primary Event", "77", true, "Output Settings", "77",
     "7 Loop 1 3 1 Relay Yes N/A 1 77 0 4 A", [](const TLYPanel& p) { EXPECT_EQ(SounderOutput(p).PrimaryEvent, 77); }},
    {"ContinuousEventOpen", &TfrmMain::Outputs1, OutputsGridOf, "Primary Event", "77", false, "Output Settings", "77",
     "7 Loop 1 3 1 Relay Yes N/A 1 77 0 4 A", [](const TLYPanel& p) { EXPECT_EQ(SounderOutput(p).PrimaryEvent, 77); }},
    {"RingingPatternReturn", &TfrmMain::Outputs1, OutputsGridOf, "Pattern", "3", true, "Output Settings", "3",
     "7 Loop 1 3 1 Relay Yes N/A 3 0 0 4 A", [](const TLYPanel& p) { EXPECT_EQ(SounderOutput(p).Pattern, 3); }},
    {"PulseEventOpen", &TfrmMain::Outputs1, OutputsGridOf, "Pulse Event", "55", false, "Output Settings", "55",
     "7 Loop 1 3 1 Relay Yes N/A 1 0 55 4 A", [](const TLYPanel& p) { EXPECT_EQ(SounderOutput(p).PulseEvent, 55); }},
    {"SounderFreqReturn", &TfrmMain::Outputs1, OutputsGridOf, "Sounder Freq", "C", true, "Output Settings", "C",
     "7 Loop 1 3 1 Relay Yes N/A 1 0 0 4 C", [](const TLYPanel& p) { EXPECT_EQ(SounderOutput(p).Mode, 2); }},
    {"ZoneTextOpen", &TfrmMain::ZoneText1, ZoneGridOf, "Description ", "Roof Void", false, "Zone Text", "Roof Void",
     "103 Roof Void", [](const TLYPanel& p) { EXPECT_EQ(*p.Zones.Item(103), "Roof Void"); }},
};

struct PreviewAction {
  const char* name;
  const char* before;  // the report chosen in the list before typing; null: the report itself
  const char* other;   // a report chosen after typing, before the edit's own; null: none
  bool print;          // the preview's Print after typing
};

const PreviewAction kPreviewActions[] = {
    {"Print", nullptr, nullptr, true},
    {"ListClickOnTheReportShown", nullptr, nullptr, false},
    {"ListClick", "General Options", nullptr, false},
    {"ListClickAfterAnother", "General Options", "Event Logic", false},
};

void PrintTo(const std::tuple<PreviewEdit, PreviewAction>& p, std::ostream* os) {
  *os << std::get<0>(p).name << " then " << std::get<1>(p).name;
}

// A configuration with a sounder on loop 1, the main window shown, the report windows
// made; printed reports are kept as their lines.
class PreviewFixture : public EditorsFixture {
 protected:
  void SetUp() override {
    SetPrinterListSource([] { return QStringList{"Office Laser"}; });
    SetPrintJobHandler([this](TBandReport& report, const QString&, int) {
      printed << ReportLines(report.Layout(report.PageLayout()));
      return QString();
    });
    EditorsFixture::SetUp();
    NewConfiguration(2, LoopProtocols::Hochiki);
    TAddressSlot& slot = *CurrentPanel->Loops.Item(kSounderLoop)->Item(kSounderAddress);
    slot.Set(kHochikiSounderSensor, 3, 7, 1, 1, false, false);
    ShowActive();
    CreateReportWindows(window_.get());
  }
  void TearDown() override {
    if (frmCustPreview) frmCustPreview->close();
    FreeReportWindows();
    SetPrintJobHandler({});
    SetPrinterListSource({});
    EditorsFixture::TearDown();
  }
  // Clicks the report's line in the list beside the preview.
  static void ClickReport(const QString& text) {
    QListWidget* list = frmSelection->ui->lstReports;
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
  }

  QStringList printed;
};

class PreviewKeepsEdits : public PreviewFixture,
                          public ::testing::WithParamInterface<std::tuple<PreviewEdit, PreviewAction>> {
 protected:
  // The grid row that shows the value: zone 103 (the second half's third) or the
  // sounder's output.
  int RowOf(const PreviewEdit& edit) const {
    if (edit.menuItem == &TfrmMain::ZoneText1) return 2;
    TTable& t = OutputsTable();
    for (int r = 1; r <= t.RecordCount(); ++r)
      if (ValueAt(t, r, "Loop").toInt() == kSounderLoop && ValueAt(t, r, "Address").toInt() == kSounderAddress) return r - 1;
    ADD_FAILURE() << "no row for the sounder's output";
    return 0;
  }
  // The report's line of the sounder's output, or the one that shows the zone text.
  static QString LineOf(const QStringList& lines, const PreviewEdit& edit) {
    const bool zone = edit.menuItem == &TfrmMain::ZoneText1;
    for (const QString& line : lines)
      if (zone ? line.contains(edit.shown) : line.startsWith("7 Loop 1 3 ")) return line;
    return QString();
  }
};

TEST_P(PreviewKeepsEdits, WhatIsTypedIsShownPrintedAndSaved) {
  const auto& [edit, action] = GetParam();
  ((*window_).*edit.menuItem)->trigger();
  QTableView* grid = edit.grid(*window_);
  const int row = RowOf(edit);
  if (edit.menuItem == &TfrmMain::Outputs1) ASSERT_EQ(GridText(grid, row, "Output No."), "7");

  window_->actPreview->setEnabled(true);
  window_->actPreview->trigger();
  ASSERT_TRUE(frmCustPreview->isVisible());
  ClickReport(action.before ? action.before : edit.report);

  QWidget* editor = TypeIntoCell(grid, GridCell(grid, row, edit.field), QString::fromLatin1(edit.typed));
  ASSERT_NE(editor, nullptr);
  if (edit.pressReturn) QTest::keyClick(editor, Qt::Key_Return);

  if (action.other) ClickReport(action.other);
  QStringList lines;
  if (action.print) {
    QTest::mouseClick(frmCustPreview->ui->butPrint, Qt::LeftButton);
    lines = printed;
  } else {
    ClickReport(edit.report);
    ASSERT_TRUE(frmCustPreview->isVisible());
    lines = ReportLines(frmCustPreview->Pages());
  }
  QCoreApplication::processEvents();

  EXPECT_EQ(GridText(grid, row, edit.field), QString::fromLatin1(edit.shown));
  EXPECT_EQ(LineOf(lines, edit), QString::fromLatin1(edit.line));
  edit.check(*CurrentPanel);

  const QString file = tables_->Folder->File("typed.lyf");
  MessageScript::Current().ExpectFileDialog(file);
  window_->SaveFileAs->trigger();
  NewConfiguration(1, LoopProtocols::Apollo);
  ASSERT_TRUE(OpenAsOpenDoes(file));
  edit.check(*CurrentPanel);
}

// A click on the report the preview shows lays it out again as the configuration now
// is, for every report of the list: what was typed since, left open where it was typed,
// is in it.
struct ShownAgainCase {
  const char* name;
  const char* report;
  // Shows the editor through its menu item and types `typed` where the report shows
  // it, leaving the field or cell open; the control typed into.
  QWidget* (*typeInto)(TfrmMain&, const QString& typed);
  const char* typed;
};
void PrintTo(const ShownAgainCase& c, std::ostream* os) { *os << c.name; }

QWidget* TypeProjectName(TfrmMain& w, const QString& typed) {
  w.GeneralOptions1->trigger();
  QLineEdit* name = w.GeneralEditor().edtName;
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(name, typed);
  return name;
}
QWidget* TypeLogicCause(TfrmMain& w, const QString& typed) {
  EditorGrids::ShowLogic(w);
  QTableView* grid = EditorGrids::LogicGrid(w);
  return TypeIntoCell(grid, GridCell(grid, 2, "Cause 1"), typed);
}
QWidget* TypeLoopDescription(TfrmMain& w, const QString& typed) {
  w.LoopItems[0]->trigger();
  QTableView* grid = EditorGrids::LoopGrid(w);
  return TypeIntoCell(grid, GridCell(grid, kSounderAddress - 1, "Description"), typed);
}
QWidget* TypePeripheralDescription(TfrmMain& w, const QString& typed) {
  w.PeripheralLoop1->trigger();
  TfrmLoopEdit& loop = w.LoopEditor();
  loop.cbDeviceTypes->setCurrentIndex(0);
  loop.GoToAddress(1);
  loop.InsertOrRemoveAtCursor();
  QTableView* grid = EditorGrids::LoopGrid(w);
  return TypeIntoCell(grid, GridCell(grid, 0, "Description"), typed);
}
QWidget* TypePatternEndZone(TfrmMain& w, const QString& typed) {
  EditorGrids::ShowPatterns(w);
  QTableView* grid = EditorGrids::PatternGrid(w);
  return TypeIntoCell(grid, GridCell(grid, 0, "End Zone"), typed);
}

const ShownAgainCase kShownAgainCases[] = {
    {"GeneralOptions", "General Options", TypeProjectName, "Harbour Works"},
    {"EventLogic", "Event Logic", TypeLogicCause, "123"},
    {"Loop1", "Loop 1", TypeLoopDescription, "Plant Room"},
    {"Peripherals", "Peripherals", TypePeripheralDescription, "Boiler Panel"},
    {"RingingPatterns", "Ringing Patterns", TypePatternEndZone, "123"},
};

class PreviewShowsAgain : public PreviewFixture, public ::testing::WithParamInterface<ShownAgainCase> {};

TEST_P(PreviewShowsAgain, AClickOnTheReportShownShowsItAsTheConfigurationNowIs) {
  const ShownAgainCase& c = GetParam();
  const QString typed = QString::fromLatin1(c.typed);
  window_->actPreview->setEnabled(true);
  window_->actPreview->trigger();
  ASSERT_TRUE(frmCustPreview->isVisible());
  ClickReport(c.report);
  ASSERT_FALSE(ReportLines(frmCustPreview->Pages()).join('\n').contains(typed));

  ASSERT_NE(c.typeInto(*window_, typed), nullptr);
  ClickReport(c.report);
  ASSERT_TRUE(frmCustPreview->isVisible());
  EXPECT_TRUE(ReportLines(frmCustPreview->Pages()).join('\n').contains(typed))
      << ReportLines(frmCustPreview->Pages()).join('\n').toStdString();
  EXPECT_EQ(frmCustPreview->ui->spnPage->value(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryReport, PreviewShowsAgain, ::testing::ValuesIn(kShownAgainCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryEditAndPreviewCommand, PreviewKeepsEdits,
                         ::testing::Combine(::testing::ValuesIn(kPreviewEdits), ::testing::ValuesIn(kPreviewActions)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
