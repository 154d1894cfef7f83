// The engineer works through every editor of a five-loop configuration, leaving the
// loop editor on loop 5, and then the configuration is replaced or read over: by New
// (a one-loop configuration of another protocol), by Open and by a recent file (the
// same), by a receive from the simulated panel and by a text retrieval. Afterwards the
// engineer saves, switches through the editors or prints and previews, with keys where
// the program has keys. After every step the windows are read as a screen reader reads
// them, hidden grids included: nothing may read the configuration that is gone.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

#include "CellTyping.h"
#include "ConfigFile.h"
#include "CustPreview.h"
#include "DatabaseCopies.h"
#include "FileCommands.h"
#include "GridCells.h"
#include "Loopframe.h"
#include "MessageScript.h"
#include "PanelCommandsFixture.h"
#include "Printer.h"
#include "ReportGen.h"
#include "RichConfiguration.h"
#include "ScreenReader.h"
#include "Zoneframe.h"
#include "ui_CustPreview.h"
#include "ui_ReportGen.h"
#include "ui_Selection.h"

namespace {

const QString kSaveOldFile = QStringLiteral("Do you want to save the old file?");

// Writes a configuration file straight from a model, as an earlier session left it.
void WriteSite(const QString& path, const TLYPanel& model, const TLpProtocolDetails& protocol) {
  const TWrittenFile written = WriteConfigBytes(model, TFileProtocol{protocol.Protocol, protocol.Variant, protocol.Name});
  ASSERT_TRUE(written.Error.isEmpty()) << written.Error.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(written.Bytes);
}

class ReplacedConfiguration;

// How the configuration is replaced or read over.
struct Replacement {
  const char* name;
  std::function<void(ReplacedConfiguration&)> run;
  int loopsAfter;
  std::function<void()> check;
};

// What the engineer does next.
struct FollowUp {
  const char* name;
  std::function<void(ReplacedConfiguration&)> run;
};

class ReplacedConfiguration : public PanelCommands,
                              public ::testing::WithParamInterface<std::tuple<Replacement, FollowUp>> {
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
    SetPrintJobHandler([this](TBandReport&, const QString&, int) {
      ++printJobs;
      return QString();
    });
    TLYPanel five(PanelTypes::FiveLoop, LoopProtocols::Apollo);
    RichConfiguration::Fill(five, WorkingTables->tblSupportedDevices, LoopProtocols::Apollo, 0);
    WriteSite(fiveLoops, five, LoopProtocols::Apollo);
    TLYPanel one(PanelTypes::OneLoop, LoopProtocols::Hochiki);
    RichConfiguration::Fill(one, WorkingTables->tblSupportedDevices, LoopProtocols::Hochiki, 2);
    WriteSite(oneLoop, one, LoopProtocols::Hochiki);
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
    AnswerStartup(0, QString());
    MessageScript::Current().ExpectFileDialog(fiveLoops);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return CurrentPanel != nullptr; }, 5000));
    ASSERT_EQ(CurrentPanel->Loops.Count(), 5);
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

  const QString fiveLoops = folder.File("Five loops.lyf");
  const QString oneLoop = folder.File("One loop.lyf");
};

const Replacement kReplacements[] = {
    {"New",
     [](ReplacedConfiguration& t) {
       MessageScript::Current().Expect(kSaveOldFile, mrNo);
       t.AnswerStartup(0, "Hochiki");
       t.Press(Qt::Key_N, Qt::ControlModifier);
     },
     1, [] { EXPECT_FALSE(HasFileName); }},
    {"Open",
     [](ReplacedConfiguration& t) {
       MessageScript::Current().Expect(kSaveOldFile, mrNo).ExpectFileDialog(t.File("One loop.lyf"));
       t.Press(Qt::Key_O, Qt::ControlModifier);
     },
     1, [] { EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Riverside General"); }},
    {"RecentFile",
     [](ReplacedConfiguration& t) {
       MessageScript::Current().Expect(kSaveOldFile, mrNo);
       t.Press(Qt::Key_2, Qt::ControlModifier);  // the save put the five-loop file first
     },
     1, [] { EXPECT_EQ(ProtocolId, LoopProtocols::Hochiki.Protocol); }},
    {"Receive",
     [](ReplacedConfiguration& t) {
       MessageScript::Current().Expect(QString::fromLatin1(TransferTexts::OverwritePC), mrYes);
       t.Trigger(t.Window().ReceiveFromPanel);
     },
     5, [] { EXPECT_EQ(*CurrentPanel->Zones.Item(4), "Boiler House"); }},
    {"TextRetrieval",
     [](ReplacedConfiguration& t) {
       t.RunWizard(t.Window().actCaptureText);
     },
     5, [] { EXPECT_EQ(*CurrentPanel->Zones.Item(4), "Boiler House"); }},
};

const FollowUp kFollowUps[] = {
    {"SaveAfterAZoneText",
     [](ReplacedConfiguration& t) {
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
     [](ReplacedConfiguration& t) {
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
     [](ReplacedConfiguration& t) {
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

// The X display pass runs the windows with the desktop's accessibility bridge on (a
// session bus with the accessibility bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1): there the
// bridge must really be on, or that pass would read nothing of the windows.
TEST(AccessibilityBridge, IsOnWhereTheDesktopAsksForIt) {
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != QLatin1String("1"))
    GTEST_SKIP() << "no accessibility bus asked for on platform " << QGuiApplication::platformName().toStdString();
  QWidget window;
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000));
}

}  // namespace
