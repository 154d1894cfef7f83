// The main window before any configuration: which commands work, the keys that reach
// the device commands from any control, the icon, the manual, closing and the status bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "AboutBox.h"
#include "Globals.h"
#include "Main.h"
#include "MessageScript.h"
#include "ProgramFolder.h"
#include "ShellOpen.h"
#include "Startup.h"
#include "TempProgramFolder.h"

namespace {
const char* const kDeviceWarning =
    "You can only use Cut, Copy and Paste\non loop address and device details within\na Loop Editor.";

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();  // the main window opens the tables of the program folder
    NoConfigLoaded = true;
    EditorState = 0;
    CreateWindow();
  }
  void TearDown() override {
    delete frmStartup;
    frmStartup = nullptr;
    window.reset();
  }
  void CreateWindow() {
    window.reset();
    window = std::make_unique<TfrmMain>();
    frmMain = window.get();
  }
  // Shows the window active, with an edit field and a grid in its client area.
  void ShowWithControls() {
    auto* box = new QWidget;
    auto* lay = new QVBoxLayout(box);
    edit = new QLineEdit("some text", box);
    grid = new QTableView(box);
    auto* model = new QStandardItemModel(3, 3, grid);
    grid->setModel(model);
    lay->addWidget(edit);
    lay->addWidget(grid);
    window->AddEditorFrame(box);
    box->show();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  template <class T>
  T* Find(const char* name) {
    return window->findChild<T*>(name);
  }

  TempProgramFolder folder;
  std::unique_ptr<TfrmMain> window;
  QLineEdit* edit = nullptr;
  QTableView* grid = nullptr;
};

struct EnabledCase {
  const char* name;
  bool enabledAtStart;
};

// Save, the editor commands and the panel transfers need a configuration; New, Open,
// Setup, Contacts, Manual and About do not.
const EnabledCase kActions[] = {
    {"NewFile", true},         {"OpenFile", true},          {"SaveFile", false},
    {"SaveFileAs", false},     {"actPreview", false},       {"actPrint", false},
    {"actPrintSetup", false},  {"GenerateReports", false},  {"SendToPanel", false},
    {"ReceiveFromPanel", false}, {"actCaptureText", false}, {"InteractivePanelDisplay", true},
    {"DownloadEventLog", true}, {"CommsSetup", true},       {"Contact", true},
    {"UserManual", true},      {"About", true},             {"Exit1", true},
    {"Loop11", false},         {"Loop21", false},           {"Loop51", false},
    {"PeripheralLoop1", false}, {"ZoneText1", false},       {"Outputs1", false},
    {"RingingPatterns1", false}, {"EventLogic1", false},    {"GeneralOptions1", false},
    {"mnuDRY", false},         {"CutDevice", true},         {"CopyDevice", true},
    {"PasteDevice", true},
};
const EnabledCase kButtons[] = {
    {"butNew", true},        {"butOpen", true},       {"butSave", false},     {"butPrint", false},
    {"butPreview", false},   {"butCut", false},       {"butCopy", false},     {"butPaste", false},
    {"butLoop1", false},     {"butLoop5", false},     {"butPeriphs", false},  {"butZone", false},
    {"ToolButton11", false}, {"ToolButton12", false}, {"ToolButton13", false},
    {"ToolButton15", false}, {"butPanel", false},     {"butPC", false},
    {"butDiagnostics", true}, {"butEventLog", true},  {"butSetup", true},
};

TEST_F(MainWindowTest, BeforeAnyConfigurationOnlyTheCommandsThatNeedNoneAreEnabled) {
  EXPECT_EQ(window->windowTitle(), "Ostle 6.23A");
  for (const EnabledCase& c : kActions) {
    auto* a = Find<QAction>(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->isEnabled(), c.enabledAtStart) << c.name;
  }
  for (const EnabledCase& c : kButtons) {
    auto* b = Find<QToolButton>(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->isEnabled(), c.enabledAtStart) << c.name;
  }
  EXPECT_FALSE(window->Loops1->menuAction()->isEnabled());
  for (QAction* h : window->menHistory) EXPECT_FALSE(h->isVisible());
}

TEST_F(MainWindowTest, AConfigurationEnablesItsCommandsAndTheLoopsOfItsPanel) {
  window->EnableConfigurationCommands();
  for (const char* name : {"SaveFile", "SaveFileAs", "GenerateReports", "SendToPanel",
                           "ReceiveFromPanel", "actCaptureText", "Loop11", "PeripheralLoop1",
                           "ZoneText1", "Outputs1", "RingingPatterns1", "EventLogic1",
                           "GeneralOptions1"})
    EXPECT_TRUE(Find<QAction>(name)->isEnabled()) << name;
  for (const char* name : {"butCut", "butCopy", "butLoop1", "butPeriphs", "butZone", "ToolButton11",
                           "ToolButton12", "ToolButton13", "ToolButton15", "butPanel", "butPC"})
    EXPECT_TRUE(Find<QToolButton>(name)->isEnabled()) << name;
  // Paste waits for a cut or copy; printing waits for a printer.
  EXPECT_FALSE(window->butPaste->isEnabled());
  EXPECT_FALSE(window->actPrint->isEnabled());

  struct LoopCase {
    int loops;
    bool on[4];  // Loop 2 .. Loop 5
  };
  for (const LoopCase& c : {LoopCase{1, {false, false, false, false}},
                            LoopCase{2, {true, false, false, false}},
                            LoopCase{5, {true, true, true, true}}}) {
    window->SetLoopCommands(c.loops);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(window->LoopItems[i + 1]->isEnabled(), c.on[i]) << c.loops << " loops, loop " << i + 2;
      EXPECT_EQ(window->butLoops[i + 1]->isEnabled(), c.on[i]) << c.loops << " loops, loop " << i + 2;
    }
  }
}

TEST_F(MainWindowTest, DeviceShortcutsReachTheirActionsFromEditFieldsAndGrids) {
  ShowWithControls();
  QSignalSpy copies(window->CopyDevice, &QAction::triggered);
  QSignalSpy cuts(window->CutDevice, &QAction::triggered);
  QSignalSpy pastes(window->PasteDevice, &QAction::triggered);

  // Outside a loop editor each of them warns and does nothing else.
  MessageScript::Current().AlwaysAnswer(kDeviceWarning, mrOk);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies.count(), 1);
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(cuts.count(), 1);
  EXPECT_EQ(edit->text(), "some text") << "the edit field must not cut its text";
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pastes.count(), 1);

  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(1, 1));
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies.count(), 2);
  EXPECT_EQ(MessageScript::Current().Count(kDeviceWarning), 4);
}

TEST_F(MainWindowTest, ADisabledCommandLeavesItsKeyToTheControl) {
  ShowWithControls();
  QSignalSpy zoneText(window->ZoneText1, &QAction::triggered);
  QSignalSpy save(window->SaveFile, &QAction::triggered);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F7);
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(zoneText.count(), 0);
  EXPECT_EQ(save.count(), 0);
}

TEST_F(MainWindowTest, KeysInAnotherWindowStayWithItsControls) {
  ShowWithControls();
  QDialog other;
  auto* otherEdit = new QLineEdit("abc", &other);
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  otherEdit->setFocus();
  otherEdit->selectAll();
  QSignalSpy cuts(window->CutDevice, &QAction::triggered);
  QTest::keyClick(otherEdit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(cuts.count(), 0);
  EXPECT_EQ(otherEdit->text(), "");
}

TEST_F(MainWindowTest, WindowIconComesFromTheProgramFolderAndIsNotNeededToStart) {
  EXPECT_TRUE(window->windowIcon().isNull()) << "no icon file in the folder";

  folder.Write("Ostle6.ico", "this is not an icon");
  CreateWindow();
  EXPECT_TRUE(window->windowIcon().isNull());
  EXPECT_EQ(window->windowTitle(), "Ostle 6.23A");

  QFile shipped(QStringLiteral(OSTLE_SOURCE_DIR "/data/Ostle6.ico"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  folder.Write("Ostle6.ico", shipped.readAll());
  CreateWindow();
  EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(MainWindowTest, UserManualOpensTheFileInTheProgramFolderAndReportsNothingWhenItCannot) {
  QStringList opened;
  auto old = SetShellOpenHandler([&](const QString& path) {
    opened << path;
    return false;  // nothing can open it
  });
  window->UserManual->trigger();
  SetShellOpenHandler(old);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], folder.File("UserManual.chm"));
  EXPECT_TRUE(MessageScript::Current().Seen().isEmpty());
}

TEST_F(MainWindowTest, AboutShowsTheProductAndItsVersion) {
  QString name, version;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    name = box->AppName();
    version = box->VersionLine();
    box->accept();
  });
  window->About->trigger();
  EXPECT_EQ(name, "Ostle 6.23A");
  EXPECT_TRUE(version.contains("6.23A")) << version.toStdString();
}

TEST_F(MainWindowTest, ClosingAsksToSaveOnlyWhenAConfigurationIsOpen) {
  window->show();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(MessageScript::Current().Seen().isEmpty());

  CreateWindow();
  window->show();
  NoConfigLoaded = false;
  MessageScript::Current().ExpectExactly("Do you want to save the old file?", MsgType::Confirmation,
                                         mbYesNo, mrNo);
  EXPECT_TRUE(window->close());
  NoConfigLoaded = true;
}

TEST_F(MainWindowTest, StartupTimerOpensTheStartupDialogOnceAndCancelLeavesAnEmptyWindow) {
  frmStartup = new TfrmStartup;
  ASSERT_EQ(window->Timer->interval(), 55);
  int shown = 0;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (frmStartup->isVisible()) {
      ++shown;
      frmStartup->butCancel->click();
    }
  });
  poll.start();
  window->show();
  QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 1000);
  QTest::qWait(150);
  EXPECT_EQ(shown, 1) << "the start-up dialog shows once";
  EXPECT_FALSE(window->Timer->isActive());
  EXPECT_EQ(window->windowTitle(), "Ostle 6.23A");
  EXPECT_TRUE(window->NewFile->isEnabled());
  EXPECT_TRUE(window->OpenFile->isEnabled());
  EXPECT_FALSE(window->SaveFile->isEnabled());
  EXPECT_EQ(CurrentPanel, nullptr);
}

TEST_F(MainWindowTest, StatusBarShowsTheRemoteConnection) {
  EXPECT_EQ(window->StatusText(), "");
  window->ShowRemoteConnection("North Site");
  EXPECT_EQ(window->StatusText(), "Connected remotely to North Site");
  EXPECT_FALSE(window->StatusImage->pixmap().isNull());
  window->ClearConnectionStatus();
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_TRUE(window->StatusImage->pixmap().isNull());
}

TEST_F(MainWindowTest, CalculatorItemIsShownOnlyWhenTheCalculatorIsPresent) {
  // The calculator lies in a folder beside the program's own folder.
  ASSERT_TRUE(QDir().mkpath(folder.File("bin")));
  ProgramFolder::SetPath(folder.File("bin"));
  window->UpdateCalculatorMenu();
  EXPECT_FALSE(window->mnuDRY->isVisible());
  const QString exe = TfrmMain::CalculatorFile();
  EXPECT_EQ(exe, folder.File("Draymar Calculator/DRY.exe"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(exe).path()));
  folder.Write("Draymar Calculator/DRY.exe", "");
  window->UpdateCalculatorMenu();
  EXPECT_TRUE(window->mnuDRY->isVisible());
  EXPECT_FALSE(window->mnuDRY->isEnabled()) << "it waits for a configuration";
  window->EnableConfigurationCommands();
  EXPECT_TRUE(window->mnuDRY->isEnabled());
  ProgramFolder::SetPath(folder.Path());
}
}  // namespace
