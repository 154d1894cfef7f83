// Every window, editor and dialog as the engineer reads it: no control's text is cut
// by the control, no grid heading or cell by its column, no two controls drawn over
// each other, in every front-panel look of the live display. The faults are listed by
// window and control.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "AboutBox.h"
#include "ApplicationContext.h"
#include "Commssetup.h"
#include "Connection.h"
#include "Contact.h"
#include "Dialup.h"
#include "CustPreview.h"
#include "EditorsFixture.h"
#include "Evacuation.h"
#include "EventLog.h"
#include "EventLogForms.h"
#include "EventLogTable.h"
#include "Facia.h"
#include "Inputactions.h"
#include "Inspectform.h"
#include "Ipdisplay.h"
#include "LayoutCheck.h"
#include "Loopframe.h"
#include "RecentEventsTable.h"
#include "MessageScript.h"
#include "Newcontact.h"
#include "ProductNames.h"
#include "ReportWindows.h"
#include "Splashscreen.h"
#include "Startup.h"
#include "TableModel.h"
#include "TextCapture.h"
#include "Tovancomms.h"
#include "TransferForms.h"
#include "WorkingTableAccess.h"

namespace {

// Fixture that gathers layout faults from many windows into one list, so a single test reports
// every faulty window at once instead of stopping at the first.
class WindowLayout : public EditorsFixture {
 protected:
  // Only appends what LayoutFaults finds under the given name; nothing fails here, and each test
  // asserts at its end that the list is empty.
  void Check(QWidget* window, const QString& name) { faults << LayoutFaults(window, name); }
  // Selects the first device type whose text starts with partNo; a fatal assertion here returns
  // only from this helper, so the calling test runs on with the previous type still chosen.
  void ChooseType(const QString& partNo) {
    QComboBox* types = window_->LoopEditor().cbDeviceTypes;
    const int i = types->findText(partNo, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << partNo.toStdString();
    types->setCurrentIndex(i);
  }
  // Moves the loop editor's cursor to the address first, so the insertion acts on that address
  // rather than on wherever the cursor was left.
  void InsertAt(int address) {
    window_->LoopEditor().GoToAddress(address);
    window_->LoopEditor().InsertOrRemoveAtCursor();
  }
  // One entry per fault, as LayoutFaults words it, prefixed by the name passed to Check.
  QStringList faults;
};

// Fills loop 1 with the longest texts its grid can hold, then checks the main window once per
// editor shown in it.
TEST_F(WindowLayout, EveryEditorOfTheMainWindow) {
  window_->show();
  Check(window_.get(), "General options");
  ShowLoopEditor(1, true);
  ChooseType("OS-A120");  // a call point: one input with its action
  // Three call points at addresses 1 to 3, so the grid has several device rows to draw.
  for (int a = 1; a <= 3; ++a) InsertAt(a);
  ChooseType("OS-A160 Zone Monitor 4 Input (Expandable)");  // the longest type text
  // The answer is queued before the insertion that asks the question, so the dialog is answered
  // without a user.
  MessageScript::Current().Expect("Do you want this device in expanded mode?", mrNo);
  InsertAt(4);
  // EditRow counts rows from 1 while the grid counts from 0: row 2's action set below is read back
  // at grid row 1.
  EditRow(LoopDevicesTable(), 1, "Description", "Ground Floor Landing");  // the field's 20 characters
  EditRow(LoopDevicesTable(), 2, "Input Action", "Fault Warning");
  Check(window_.get(), "Loop 1 editor");
  // The action cell open with its drop-down list: every action whole.
  QTableView* grid = window_->LoopEditor().grdDevices;
  // Grid row 1 is the device whose action EditRow set to "Fault Warning" in row 2.
  grid->setCurrentIndex(grid->model()->index(1, TfrmLoopEdit::colInputAction));
  grid->edit(grid->currentIndex());
  // The open editor is a child of the viewport; without it the remaining checks would dereference
  // null, hence a fatal assertion.
  auto* action = grid->viewport()->findChild<QComboBox*>("wwcbAction");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->currentText(), "Fault Warning");
  Check(window_.get(), "Loop 1 editor, action cell open");
  // Moving the current cell off the action column makes the view commit and close the open combo
  // before the loop changes.
  grid->setCurrentIndex(grid->model()->index(0, TfrmLoopEdit::colDescription));
  // Loop 0 is the one checked as the peripheral loop editor.
  ShowLoopEditor(0, true);
  Check(window_.get(), "Peripheral loop editor");
  ShowZoneTextEditor(true);
  EditRow(ZoneTextTable(), 1, "Description", "Plant Room North Win");  // the field's 20 characters
  // The trailing space names the second description column; both columns share the header text
  // apart from that space.
  EditRow(ZoneTextTable(), 1, "Description ", "Plant Room South Win");  // the second column's field
  Check(window_.get(), "Zone text editor");
  ShowOutputsEditor(true);
  Check(window_.get(), "Outputs editor");
  ShowPatternEditor(true);
  Check(window_.get(), "Ringing pattern editor");
  ShowEventLogicEditor(true);
  Check(window_.get(), "Event logic editor");
  // All windows are reported together, one fault per line.
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Checks that each column is wide enough for its field's characters but not much wider, on the
// first loop shown and after switching loops.
TEST_F(WindowLayout, LoopGridColumnsAreAsWideAsTheirCharacters) {
  ShowLoopEditor(1, true);
  QTableView* grid = window_->LoopEditor().grdDevices;
  const QFontMetrics fm = grid->fontMetrics();
  // The width of '0' is the unit for field lengths and for the allowed slack.
  const int ch = fm.horizontalAdvance('0');
  QFont bold = grid->font();
  bold.setBold(true);  // a device's row
  // The longest action text, in bold, is the floor for the action column.
  const int longestAction = QFontMetrics(bold).horizontalAdvance("Silence/Resound");
  // Each entry: the column, its field length in '0' characters, and a pixel floor that wins when
  // larger.
  const struct {
    int column, chars, atLeast;
  } widths[] = {{TfrmLoopEdit::colDescription, 44, 0}, {TfrmLoopEdit::colInputAction, 12, longestAction}};
  // The widths hold for the first loop shown and after a switch to another loop.
  for (const uint8_t loop : {1, 2}) {
    // Showing loop 1 again, then loop 2, checks the widths survive a rebuild as well as a switch.
    ShowLoopEditor(loop, true);
    for (const auto& w : widths) {
      // With '0' 7 pixels wide, the description column needs at least 44 * 7 = 308 pixels; the
      // action column needs the larger of 12 * 7 = 84 and the bold "Silence/Resound".
      const int least = std::max(fm.horizontalAdvance(QString(w.chars, '0')), w.atLeast);
      EXPECT_GE(grid->columnWidth(w.column), least) << "loop " << int(loop) << " column " << w.column;
      // At most three characters of slack: for the 308-pixel example the column must be under 308
      // + 21 = 329 pixels.
      EXPECT_LT(grid->columnWidth(w.column), least + 3 * ch) << "loop " << int(loop) << " column " << w.column;
    }
  }
}

// Checks that the actions dialog of an eight-input device shows all eight inputs, or a scroll bar
// to reach them.
TEST_F(WindowLayout, ActionsDialogShowsEveryInputOfAnEightInputDevice) {
  window_->show();
  ShowLoopEditor(0, true);
  ChooseType("OS-P015");  // 8 inputs
  MessageScript::Current().Expect("Do you want this device in expanded mode?", mrNo);
  InsertAt(5);
  QTableView* grid = window_->LoopEditor().grdDevices;
  int rows = 0;
  bool allShown = false;
  QStringList dialogFaults;
  // Queued before the key press, this runs in the event loop of the dialog the Return key opens;
  // it records the checks and presses OK so keyClick can return. If the dialog had no event loop
  // of its own, the checks below would see zero rows.
  QTimer::singleShot(0, [&] {
    QTableView* actions = frmInputAction->grdActions;
    rows = actions->model()->rowCount();
    const int last = rows - 1;
    // Either a scroll bar reaches the hidden rows, or the last row's bottom fits the viewport:
    // e.g. position 154 plus height 22 is 176, which fits a 180-pixel viewport.
    allShown = actions->verticalScrollBar()->isVisible() ||
               actions->rowViewportPosition(last) + actions->rowHeight(last) <= actions->viewport()->height();
    dialogFaults = LayoutFaults(frmInputAction, "Actions");
    // Closing the dialog here is what lets keyClick return to the test.
    frmInputAction->butOK->click();
  });
  // Return is pressed on the action cell of the fifth grid row, the one the expectations below
  // depend on.
  grid->setCurrentIndex(grid->model()->index(4, TfrmLoopEdit::colInputAction));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(rows, 8);
  EXPECT_TRUE(allShown) << "every input is shown, or the grid scrolls";
  EXPECT_TRUE(dialogFaults.isEmpty()) << dialogFaults.join('\n').toStdString();
}

// Creates every dialog and report window with its longest texts, then checks each top-level window
// found.
TEST_F(WindowLayout, EveryDialog) {
  TTransferForms transfer(window_.get());
  CreateReportWindows(window_.get());
  CreateEventLogForms(window_.get());
  TfrmStartup startup;
  // Both contact dialogs take the same contact details table from the working tables.
  TfrmConnect connect(WorkingTables->tblContactDetails, window_.get());
  TfrmContactMgmt contacts(WorkingTables->tblContactDetails, window_.get());
  TfrmNewContact newContact(window_.get());
  TfrmCommsSetup setup(window_.get());
  TfrmTextCapture capture(*CurrentPanel, window_.get());
  TfrmInspect inspect(window_.get());
  // Declared before the dialup dialog, so it is destroyed after the dialog that holds its address.
  TComms comms;
  TfrmDialup dialup(&comms, window_.get());
  TAboutBox about(QString::fromLatin1(ProductCaption), QStringLiteral("About ") + QString::fromLatin1(ApplicationTitle),
                  QStringLiteral("Version ") + QString::fromLatin1(ProductVersion) + QStringLiteral("  (software LY-623A)"),
                  window_.get());

  // The inspection dialog with the longest texts a device can give it, on both pages.
  inspect.setWindowTitle("Inspecting Peripheral Address 200");
  // Label and the longest text it can receive, for both pages of the inspection dialog.
  const struct {
    QLabel* label;
    const char* text;
  } longest[] = {{inspect.lblDescription, "Ground Floor Landing"},
                 {inspect.lblType, "Apollo XP95/xplorer Sounder/Sounder Control Circuit"},
                 {inspect.lblZone, "200 (Plant Room North Wing)"},
                 {inspect.lblEvent, "65535"},
                 {inspect.lblGroup, "255"},
                 {inspect.lblPre, "255"},
                 {inspect.lblFire, "255"},
                 {inspect.lblLow, "255"},
                 {inspect.lblAV, "255"},
                 {inspect.lblHigh, "255"}};
  // Only the texts change; the dialog reads no device.
  for (const auto& l : longest) l.label->setText(l.text);

  // The event log with entries whose descriptions take the whole 40 characters.
  TfrmEventLog& log = *frmEventLog;
  // The table is created and opened before the model is attached to it, so the model sees the rows
  // appended below.
  log.Log().CreateTable();
  log.Log().Open();
  log.LogModel().SetTable(&log.Log());
  // Three rows, each with a different full-length description, so the widest of them sets the
  // column.
  for (quint16 n = 1; n <= 3; ++n) {
    TEventLogRow row;
    row.EventNo = 999;
    row.Date = "31/12";
    row.Time = "23:59";
    row.Panel = 99;
    // The widest texts a panel sends take the whole field.
    row.Description = n == 1 ? "EARTH FAULT TO +VE ON EXTERNAL WIRING" : n == 2 ? "*Program  ok  .   Config RAM  ok       *"
                                                                           : "WIRING FAULT ON LOOP 5 (Open circuit?)";
    // The first row names loop 6, the others 255.
    row.Loop = n == 1 ? 6 : 255;
    row.Address = 255;
    row.Sub = 255;
    AppendEventLogRow(log.Log(), row);
  }

  // The Summary Screen's recent events with the widest texts.
  TfrmPanel& display = *frmPanel;
  // Same order as the event log: create, open, then attach the data set.
  display.tblLog.CreateTable();
  display.tblLog.Open();
  display.dsLog->SetTable(&display.tblLog);
  TRecentEvent recent;
  recent.EventNo = 999;
  recent.Date = "31/12";
  recent.Time = "23:59";
  recent.Panel = 99;
  recent.Description = "EARTH FAULT TO +VE ON EXTERNAL WIRING";
  recent.Loop = 6;
  recent.Address = 200;
  recent.Sub = 255;
  // Two copies of one event give the recent events list more than one row.
  display.Session()->RecentEvents = {recent, recent};
  // Copies the session's recent events into the display's table.
  FillRecentEvents(display.tblLog, display.Session()->RecentEvents);

  // Names of the windows checked, printed if too few were found.
  QStringList checked;
  // Skips the main window, pop-up menus, tooltip labels and windows with neither title nor object
  // name.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == window_.get() || qobject_cast<QMenu*>(w) || w->inherits("QTipLabel")) continue;
    if (w->windowTitle().isEmpty() && w->objectName().isEmpty()) continue;
    // The class name tells apart windows with the same or an empty title.
    const QString name = QStringLiteral("%1 (%2)").arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()));
    checked << name;
    Check(w, name);
  }
  // Every column inside the window, the Sub column at the right included.
  {
    // The block limits this object's lifetime to the geometry checks of the event log.
    TQuietShow shown(&log);
    QHeaderView* header = log.grdLog->horizontalHeader();
    const int last = header->count() - 1;
    EXPECT_EQ(log.LogModel().headerData(last, Qt::Horizontal).toString(), "Sub");
    // The right edge of the last column, Sub, must lie inside the viewport, so no horizontal
    // scrolling is needed to read it.
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), log.grdLog->viewport()->width());
    EXPECT_EQ(log.minimumSize(), log.maximumSize()) << "a fixed window";
  }
  // Teardown reverses setup: models are detached before their tables close, and the forms are
  // freed last.
  display.dsLog->SetTable(nullptr);
  display.tblLog.Close();
  log.LogModel().SetTable(nullptr);
  log.Log().Close();
  FreeEventLogForms();
  FreeReportWindows();
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  // A floor on the count keeps the loop above from passing by checking almost nothing.
  EXPECT_GE(checked.size(), 21) << checked.join('\n').toStdString();
}

// Renders the event log's progress bar full and checks the percentage is drawn light with nothing
// dark on the bar.
TEST_F(WindowLayout, EventLogProgressShowsItsPercentageLightOnTheBlueBar) {
  CreateEventLogForms(window_.get());
  QProgressBar* bar = frmEventLog->ProgressBar;
  bar->setRange(0, 100);
  bar->setValue(100);  // the whole bar blue, the percentage over it
  // The bar is drawn into an image without being shown on screen.
  const QImage image = bar->grab().toImage();
  int light = 0, dark = 0;
  // A 4-pixel margin on every side leaves the frame out of the count.
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Lightness over 200 counts as the light text; under 40 counts as dark, which must never
      // occur.
      if (c.lightness() > 200) ++light;
      if (c.lightness() < 40) ++dark;
    }
  EXPECT_GT(light, 10) << "the percentage is drawn light";
  EXPECT_EQ(dark, 0) << "nothing dark on the blue bar";
  FreeEventLogForms();
}

// Checks the evacuation countdown is centred on the screen, not on its parent.
TEST_F(WindowLayout, CountdownIsCentredOnTheScreen) {
  // A small main window in the corner makes centring on it differ clearly from centring on the
  // screen.
  window_->setGeometry(0, 0, 400, 300);
  TfrmEvacuate countdown(window_.get());
  countdown.show();
  const QPoint screen = countdown.screen()->availableGeometry().center();
  // Up to 2 pixels in total are allowed for the rounding of odd sizes.
  EXPECT_LE((countdown.frameGeometry().center() - screen).manhattanLength(), 2);
  countdown.hide();
}

// The live display's client area in each of the six looks.
class LookLayout : public ::testing::TestWithParam<TFacia> {};

// One test per look: selects the look, fills the General Info labels and both display lines with
// their longest texts, then checks for cut or covered controls.
TEST_P(LookLayout, SummaryScreenShowsTheLookWithNothingCutOrCovered) {
  TfrmPanel display;
  // Selecting the look is what makes its layout visible inside the display.
  display.Session()->OnSelectFacia(GetParam());
  // The General Info page as a panel fills it, with its longest texts.
  const struct {
    QLabel* label;
    const char* text;
  } values[] = {{display.lblName, "Hospital North Wing"}, {display.lblService, "0800 123 456 789 012"},
                {display.lblSoftVersion, "834 H"},          {display.lblProtocol, "Brennic"},
                {display.lblLoopsInUse, "5"},               {display.lblMaxZones, "Not Available"}};
  for (const auto& v : values) v.label->setText(v.text);
  // The display's two lines with the panel's 40 characters each.
  display.Look(GetParam())->lblLCDLine1->setText("FIRE ALARM  Zone 200  Plant Room North W");
  display.Look(GetParam())->lblLCDLine2->setText("Loop 5 Address 200 Optical Smoke Sensor ");
  // Checked against the display rather than the screen, so the display need not be shown.
  ASSERT_TRUE(display.Look(GetParam())->isVisibleTo(&display));
  const QString name = QStringLiteral("Summary Screen, ") + display.Look(GetParam())->objectName();
  const QStringList faults = LayoutFaults(&display, name);
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  // The client area keeps one size in every look.
  EXPECT_EQ(display.size(), QSize(632, 423));
}

// Runs the test once for each of the six looks, named by the object name of each look's layout.
INSTANTIATE_TEST_SUITE_P(EveryLook, LookLayout,
                         ::testing::Values(TFacia::OldPellow, TFacia::NewPellow, TFacia::OldTovan, TFacia::NewTovan,
                                           TFacia::OldBrennic, TFacia::NewBrennic),
                         [](const auto& info) {
                           return FaciaLayout(info.param).objectName;
                         });

}  // namespace
