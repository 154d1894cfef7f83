// The engineer works through every editor of a five-loop configuration, leaving the
// loop editor on loop 5, and then the configuration is replaced or read over: by New
// (a one-loop configuration of another protocol), by Open and by a recent file (the
// same), by a receive from the simulated panel and by a text retrieval. Afterwards the
// engineer saves, switches through the editors or prints and previews, with keys where
// the program has keys. After every step the windows are read as a screen reader reads
// them, hidden grids included: nothing may read the configuration that is gone.
// The print preview, left open across the replacement, shows and prints the
// configuration that is open; and it goes, with the program, when the main window closes.
#include "WaitFor.h"
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "BandReport.h"
#include "CellTyping.h"
#include "ConfigFile.h"
#include "ConfigurationFile.h"
#include "CustPreview.h"
#include "DatabaseCopies.h"
#include "FileCommands.h"
#include "GridCells.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "PanelCommandsFixture.h"
#include "Printer.h"
#include "QtPrinters.h"
#include "ReportGen.h"
#include "RichConfiguration.h"
#include "ScreenReader.h"
#include "Zoneframe.h"
#include "ui_CustPreview.h"
#include "ui_ReportGen.h"
#include "ui_Selection.h"

namespace {

const QString kSaveOldFile = QStringLiteral("Do you want to save the old file?");

// The main window with a five-loop and a one-loop site on disk, the one-loop one in the
// recent list, a panel of one loop behind the port, and the report windows.
class Replacing : public PanelCommands {
 public:
  using PanelCommands::AnswerStartup;
  using PanelCommands::RunWizard;
  using PanelCommands::Trigger;

  // A key pressed where the keyboard is, in the main window.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
  }

  // Types into a grid's cell and commits it with Return.
  void TypeAndReturn(QTableView* grid, int row, const QString& field, const QString& text) {
    QWidget* editor = TypeIntoCell(grid, GridCell(grid, row, field), text);
    ASSERT_NE(editor, nullptr) << field.toStdString();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }

  // Reads every window as a screen reader does; a grid that still reads freed memory
  // ends the test under the address sanitizer.
  void ReadWindows(const char* when) {
    SCOPED_TRACE(when);
    QApplication::processEvents();
    EXPECT_GT(ScreenReader::ReadEveryWindow(), 0);
  }

  TfrmMain& Window() { return *window; }
  QString File(const QString& name) const { return folder.File(name); }
  int printJobs = 0;

 protected:
  void SetUp() override {
    PanelCommands::SetUp();
    if (HasFatalFailure()) return;
    program.context->CreateReportWindows();
    SetPrinterListSource([] { return QStringList{"Office Laser"}; });
    // Each job is laid out as a printer lays it out, so a report that cannot be printed
    // fails as it would on paper; what each job would print is kept.
    SetPrintJobHandler([this](TBandReport& report, const QString&, int) {
      ++printJobs;
      printed << LaidOutTexts(report.Layout(Printer().PageLayoutFor(report)));
      return QString();
    });
    TLYPanel five(PanelTypes::FiveLoop, LoopProtocols::Apollo);
    RichConfiguration::Fill(five, WorkingTables->tblSupportedDevices, LoopProtocols::Apollo, 0);
    WriteConfigurationFile(fiveLoops, five, LoopProtocols::Apollo);
    TLYPanel one(PanelTypes::OneLoop, LoopProtocols::Hochiki);
    RichConfiguration::Fill(one, WorkingTables->tblSupportedDevices, LoopProtocols::Hochiki, 2);
    WriteConfigurationFile(oneLoop, one, LoopProtocols::Hochiki);
    // The one-loop file was worked on in an earlier session.
    FileHistory.Update(oneLoop);
    window->ShowFileHistory(FileHistory.Captions());
    // A panel of one loop and 20 zones: a receive reads that much of the five-loop site.
    panel.Loops = 1;
    panel.Zones = 20;
    panel.ZoneTexts[4] = QByteArray("Boiler House").leftJustified(20, ' ');
  }
  void TearDown() override {
    if (frmCustPreview) frmCustPreview->close();
    PanelCommands::TearDown();
    SetPrintJobHandler({});
    SetPrinterListSource({});
  }

  // The engineer opens the five-loop site from the start-up dialog, edits a device
  // description on loop 1, goes through every editor, ends on loop 5 and saves.
  void WorkThroughEveryEditor() {
    OpenFiveLoopsAtStart();
    if (HasFatalFailure()) return;
    Press(Qt::Key_F1);
    ASSERT_EQ(EditorState, EditorNumbers::LoopDevices);
    TypeAndReturn(window->LoopEditor().grdDevices, 3, "Description", "Lobby");
    for (Qt::Key key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F6, Qt::Key_F2,
                        Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
      Press(key);
    ASSERT_EQ(CurrentLoop, 5);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(CurrentPanel->Loops.Item(1)->Item(4)->Description, "Lobby");
    ReadWindows("before the configuration is replaced");
  }

  // The engineer opens the five-loop site from the start-up dialog.
  void OpenFiveLoopsAtStart() {
    AnswerStartup(0, QString());
    MessageScript::Current().ExpectFileDialog(fiveLoops);
    window->show();
    ASSERT_TRUE(WaitForState([] { return CurrentPanel != nullptr; }));
    ASSERT_EQ(CurrentPanel->Loops.Count(), 5);
  }

 public:
  // The print preview, opened with the toolbar's Preview button; a report chosen with
  // the mouse in its list.
  void OpenPreviewOn(const QString& report) {
    QTest::mouseClick(window->butPreview, Qt::LeftButton);
    ASSERT_TRUE(frmCustPreview->isVisible());
    ClickReport(report);
  }
  void ClickReport(const QString& text) {
    QListWidget* list = frmSelection->ui->lstReports;
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString() << " among " << ListedReports().join(", ").toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
  }
  // The preview's Print button, with the mouse.
  static void ClickPrint() { QTest::mouseClick(frmCustPreview->ui->butPrint, Qt::LeftButton); }
  static QStringList ListedReports() {
    QStringList texts;
    for (int i = 0; i < frmSelection->ui->lstReports->count(); ++i) texts << frmSelection->ui->lstReports->item(i)->text();
    return texts;
  }
  // What the pages the preview shows print, page by page, in order.
  static QStringList ShownTexts() { return LaidOutTexts(frmCustPreview->Pages()); }
  static QStringList LaidOutTexts(const TReportLayout& layout) {
    QStringList texts;
    for (const TReportLayout::Page& page : layout.Pages)
      for (const TReportLayout::Item& item : page.Items)
        if (!item.Line) texts << item.Text;
    return texts;
  }

  // What each print job printed, in order.
  QList<QStringList> printed;

 protected:
  const QString fiveLoops = folder.File("Five loops.lyf");
  const QString oneLoop = folder.File("One loop.lyf");
};

// How the configuration is replaced or read over.
struct Replacement {
  const char* name;
  std::function<void(Replacing&)> run;
  int loopsAfter;
  std::function<void()> check;
};

// What the engineer does next.
struct FollowUp {
  const char* name;
  std::function<void(Replacing&)> run;
};

class ReplacedConfiguration : public Replacing,
                              public ::testing::WithParamInterface<std::tuple<Replacement, FollowUp>> {};

const Replacement kReplacements[] = {
    {"New",
     [](Replacing& t) {
       MessageScript::Current().Expect(kSaveOldFile, mrNo);
       t.AnswerStartup(0, "Hochiki");
       t.Press(Qt::Key_N, Qt::ControlModifier);
     },
     1, [] { EXPECT_FALSE(HasFileName); }},
    {"Open",
     [](Replacing& t) {
       MessageScript::Current().Expect(kSaveOldFile, mrNo).ExpectFileDialog(t.File("One loop.lyf"));
       t.Press(Qt::Key_O, Qt::ControlModifier);
     },
     1, [] { EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Riverside General"); }},
    {"RecentFile",
     [](Replacing& t) {
       MessageScript::Current().Expect(kSaveOldFile, mrNo);
       t.Press(Qt::Key_2, Qt::ControlModifier);  // the save put the five-loop file first
     },
     1, [] { EXPECT_EQ(ProtocolId, LoopProtocols::Hochiki.Protocol); }},
    {"Receive",
     [](Replacing& t) {
       // The panel has one loop: the site's others stay as they were, and the receive says so.
       MessageScript::Current()
           .Expect(QString::fromLatin1(TransferTexts::OverwritePC), mrYes)
           .Expect("The panel has 1 loop, but the configuration has 5.\n\n"
                   "Loops 2 to 5 of the configuration were left as they were.",
                   mrOk);
       t.Trigger(t.Window().ReceiveFromPanel);
     },
     5, [] { EXPECT_EQ(*CurrentPanel->Zones.Item(4), "Boiler House"); }},
    {"TextRetrieval",
     [](Replacing& t) {
       t.RunWizard(t.Window().actCaptureText);
     },
     5, [] { EXPECT_EQ(*CurrentPanel->Zones.Item(4), "Boiler House"); }},
};

const FollowUp kFollowUps[] = {
    {"SaveAfterAZoneText",
     [](Replacing& t) {
       t.Press(Qt::Key_F7);
       t.TypeAndReturn(t.Window().ZoneTextEditor().grdZone, 2, "Description", "Plant Room");
       const QString file = HasFileName ? CurrentFileName : t.File("Saved.lyf");
       if (!HasFileName) MessageScript::Current().ExpectFileDialog(file);
       t.Press(Qt::Key_S, Qt::ControlModifier);
       t.ReadWindows("after the save");
       QFile saved(file);
       ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
       EXPECT_TRUE(saved.readAll().contains("Plant Room"));
     }},
    {"EveryEditor",
     [](Replacing& t) {
       QList<Qt::Key> keys{Qt::Key_F1, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11};
       for (int loop = 2; loop <= CurrentPanel->Loops.Count(); ++loop) keys << Qt::Key(Qt::Key_F1 + loop - 1);
       keys << Qt::Key_F1;
       for (Qt::Key key : keys) {
         t.Press(key);
         t.ReadWindows("after an editor switch");
       }
       EXPECT_EQ(EditorState, EditorNumbers::LoopDevices);
       EXPECT_EQ(CurrentLoop, 1);
       EXPECT_EQ(t.Window().LoopEditor().grdDevices->model()->rowCount(),
                 CurrentPanel->Loops.Item(1)->Slots.Count());
     }},
    {"PrintAndPreview",
     [](Replacing& t) {
       // Report Selection: every report ticked; Return presses OK.
       QTimer::singleShot(0, [] {
         if (QApplication::activeModalWidget() == frmReportGen) QTest::keyClick(frmReportGen, Qt::Key_Return);
       });
       t.Press(Qt::Key_P, Qt::ControlModifier);
       EXPECT_EQ(t.printJobs, 6 + CurrentPanel->Loops.Count());
       t.ReadWindows("after printing");
       t.Window().actPreview->trigger();
       ASSERT_TRUE(frmCustPreview->isVisible());
       QListWidget* list = frmSelection->ui->lstReports;
       EXPECT_EQ(list->count(), 6 + CurrentPanel->Loops.Count());
       for (int i = list->count() - 1; i >= 0; --i) {
         frmSelection->ReportItemClick(list->item(i));
         ASSERT_TRUE(frmCustPreview->isVisible()) << list->item(i)->text().toStdString();
       }
       t.ReadWindows("with the preview up");
       frmCustPreview->close();
     }},
};

void PrintTo(const std::tuple<Replacement, FollowUp>& p, std::ostream* os) {
  *os << std::get<0>(p).name << " then " << std::get<1>(p).name;
}

TEST_P(ReplacedConfiguration, NothingReadsTheConfigurationThatIsGone) {
  const auto& [replacement, followUp] = GetParam();
  WorkThroughEveryEditor();
  if (HasFatalFailure()) return;
  replacement.run(*this);
  ASSERT_EQ(CurrentPanel->Loops.Count(), replacement.loopsAfter);
  replacement.check();
  ReadWindows("after the replacement");
  followUp.run(*this);
  ReadWindows("at the end");
  EXPECT_FALSE(Comms->Port->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(EveryWayAndFollowUp, ReplacedConfiguration,
                         ::testing::Combine(::testing::ValuesIn(kReplacements), ::testing::ValuesIn(kFollowUps)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

const Replacement& ReplacementNamed(const std::string& name) {
  for (const Replacement& r : kReplacements)
    if (name == r.name) return r;
  throw std::invalid_argument("no replacement " + name);
}

// The reports the preview's list offers for a configuration of so many loops.
QStringList ReportListFor(int loops) {
  QStringList texts{"General Options", "Event Logic"};
  for (int n = 1; n <= loops; ++n) texts << QStringLiteral("Loop %1").arg(n);
  return texts << "Peripherals" << "Output Settings" << "Ringing Patterns" << "Zone Text";
}

bool AnyContains(const QStringList& texts, const QString& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
}

// The print preview is up on a report while the configuration is replaced or read over.
struct PreviewCase {
  const char* replacement;  // a row of kReplacements
  const char* shownBefore;  // the report chosen in the preview's list before, shown at page 2
  const char* titleAfter;   // the report shown afterwards
  const char* textAfter;    // something it prints of the configuration now
  int pageAfter;            // the same report stays at its page, another starts at 1
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.replacement << " with " << c.shownBefore; }

class PreviewAcrossReplacement : public Replacing, public ::testing::WithParamInterface<PreviewCase> {};

// New, Open and a recent file bring a configuration of one loop: the preview on Loop 4
// goes to the general settings of the new one. A receive and a text retrieval read over
// the five-loop configuration: the zone texts shown are those read.
const PreviewCase kPreviewCases[] = {
    {"New", "Loop 4", "General Project Settings", "Hochiki", 1},
    {"Open", "Loop 4", "General Project Settings", "Riverside General", 1},
    {"RecentFile", "Loop 4", "General Project Settings", "Riverside General", 1},
    {"Receive", "Zone Text", "Zone Descriptions", "Boiler House", 2},
    {"TextRetrieval", "Zone Text", "Zone Descriptions", "Boiler House", 2},
};

TEST_P(PreviewAcrossReplacement, ShowsAndPrintsTheConfigurationThatIsOpen) {
  const PreviewCase& c = GetParam();
  const Replacement& replacement = ReplacementNamed(c.replacement);
  WorkThroughEveryEditor();
  if (HasFatalFailure()) return;
  OpenPreviewOn(c.shownBefore);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(AnyContains(ShownTexts(), c.textAfter));
  QTest::keyClick(frmCustPreview, Qt::Key_PageDown);
  ASSERT_EQ(frmCustPreview->ui->spnPage->value(), 2);

  replacement.run(*this);
  ASSERT_EQ(CurrentPanel->Loops.Count(), replacement.loopsAfter);
  ReadWindows("after the replacement");
  ASSERT_TRUE(frmCustPreview->isVisible());
  EXPECT_TRUE(frmSelection->isVisible());
  EXPECT_EQ(ListedReports(), ReportListFor(replacement.loopsAfter));
  const QStringList shown = ShownTexts();
  EXPECT_TRUE(shown.contains(c.titleAfter)) << shown.mid(0, 3).join(" | ").toStdString();
  EXPECT_TRUE(AnyContains(shown, c.textAfter));
  EXPECT_EQ(frmCustPreview->ui->spnPage->value(), c.pageAfter);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), c.pageAfter);

  // Print prints the pages shown; the message script lets no error through.
  ClickPrint();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(printed.last(), shown);
  // Another report from the list, printed too.
  ClickReport("Loop 1");
  ASSERT_TRUE(frmCustPreview->isVisible());
  EXPECT_TRUE(ShownTexts().contains("Loop 1 Details"));
  ClickPrint();
  ASSERT_EQ(printed.size(), 2);
  EXPECT_EQ(printed.last(), ShownTexts());
  ReadWindows("at the end");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PreviewAcrossReplacement, ::testing::ValuesIn(kPreviewCases),
                         [](const auto& info) { return std::string(info.param.replacement); });

// The engineer leaves by File > Exit (Alt+F, X) with the preview up, whatever the
// answer to the save question: no window stays and the program ends.
struct ExitCase {
  const char* name;
  int answer;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitWithThePreviewUp : public Replacing, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitWithThePreviewUp, ClosesThePreviewAndEndsTheProgram) {
  OpenFiveLoopsAtStart();
  if (HasFatalFailure()) return;
  OpenPreviewOn("Loop 4");
  if (HasFatalFailure()) return;
  MessageScript::Current().Expect(kSaveOldFile, GetParam().answer);

  QObject watch;
  bool lastWindowClosed = false;
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &watch, [&] { lastWindowClosed = true; });
  bool ended = true;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &watch, [&] {
    ended = false;
    QCoreApplication::quit();
  });
  guard.start(Patient(10000));
  QTimer::singleShot(0, &watch, [this] {
    Press(Qt::Key_F, Qt::AltModifier);
    QWidget* fileMenu = QApplication::activePopupWidget();
    if (!fileMenu) {
      ADD_FAILURE() << "Alt+F opened no menu";
      return QCoreApplication::quit();
    }
    QTest::keyClick(fileMenu, Qt::Key_X);
  });
  // The program's own message loop, which ends when its last window has closed.
  QApplication::exec();

  EXPECT_TRUE(ended) << "the program runs on";
  EXPECT_TRUE(lastWindowClosed);
  QStringList left;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) left << w->metaObject()->className() + QStringLiteral(" \"") + w->windowTitle() + '"';
  EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
  EXPECT_EQ(CurrentPanel, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EitherAnswer, ExitWithThePreviewUp,
                         ::testing::Values(ExitCase{"SaveNo", mrNo}, ExitCase{"SaveYes", mrYes}),
                         [](const auto& info) { return std::string(info.param.name); });

// The X display pass runs the windows with the desktop's accessibility bridge on (a
// session bus with the accessibility bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1): there the
// bridge must really be on, or that pass would read nothing of the windows.
TEST(AccessibilityBridge, IsOnWhereTheDesktopAsksForIt) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != QLatin1String("1"))
    GTEST_SKIP() << "no accessibility bus asked for on platform " << QGuiApplication::platformName().toStdString();
  QWidget window;
  window.show();
  EXPECT_TRUE(WaitForState([] { return QAccessible::isActive(); }));
}

}  // namespace
