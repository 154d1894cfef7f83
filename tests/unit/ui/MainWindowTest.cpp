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
#include <QMenuBar>
#include <QToolBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "AboutBox.h"
#include "Globals.h"
#include "Main.h"
#include "MessageScript.h"
#include "ProgramFolder.h"
#include "ShellOpen.h"
#include "Startup.h"
#include "WaitFor.h"
#include "TempProgramFolder.h"
#include "ToolbarImages.h"

namespace {
// The exact text of the warning that each device clipboard command shows outside a loop editor.
// The clipboard test answers it with OK every time and counts how often it appears, so the line
// breaks must match the shown message character for character.
const char* const kDeviceWarning =
    "You can only use Cut, Copy and Paste\non loop address and device details within\na Loop Editor.";

// Each test gets a fresh temporary program folder and a freshly built main window with no
// configuration loaded. The global frmMain points at that window for the length of the test.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();  // the main window opens the tables of the program folder
    // Globals outlive a single test, so each is reset before the window is built. With
    // NoConfigLoaded set, a close asks no save question, as the closing test shows.
    NoConfigLoaded = true;
    EditorState = 0;
    CreateWindow();
  }
  // Only the startup-timer test creates frmStartup; deleting a null pointer in every other test
  // does nothing. Clearing the global keeps a freed dialog from leaking into the next test.
  void TearDown() override {
    delete frmStartup;
    frmStartup = nullptr;
    window.reset();
  }
  // The old window is destroyed before the new one is built, so two main windows never exist at
  // once, and frmMain always follows the current one. Tests call this again after changing the
  // program folder, because the window reads its files when it is made.
  void CreateWindow() {
    window.reset();
    window = std::make_unique<TfrmMain>();
    frmMain = window.get();
  }
  // Shows the window active, with an edit field and a grid in its client area.
  void ShowWithControls() {
    // The edit field and the grid are children of the box, and the model is parented to the grid,
    // so each is freed with its owner. The box is then placed in the window's client area through
    // AddEditorFrame.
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
    // QTest delivers keys to the focused widget, and shortcuts follow the active window, so the
    // key tests wait until the window is really active. A fatal failure here returns only from
    // this helper; the calling test goes on.
    ASSERT_TRUE(WaitForWindowActive(window.get()));
  }
  // Looks a child up by object name, so every table below depends on each action and button having
  // its objectName set. A missing name gives nullptr, which the tests assert before using the
  // result.
  template <class T>
  T* Find(const char* name) {
    return window->findChild<T*>(name);
  }

  TempProgramFolder folder;
  std::unique_ptr<TfrmMain> window;
  QLineEdit* edit = nullptr;
  QTableView* grid = nullptr;
};

// One row of the enabled-state tables: an object name, and whether that object is enabled in a
// window with no configuration.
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
// The buttons follow their menu commands, with one split: butCut, butCopy and butPaste start
// disabled, while the menu's CutDevice, CopyDevice and PasteDevice start enabled.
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
  // ASSERT_NE ends the test at the first missing name, so the next line never dereferences a null
  // pointer.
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
  // The Loops submenu as a whole is disabled, apart from the state of its items.
  EXPECT_FALSE(window->Loops1->menuAction()->isEnabled());
  // With no recent files, every history entry is hidden.
  for (QAction* h : window->menHistory) EXPECT_FALSE(h->isVisible());
}

TEST_F(MainWindowTest, AConfigurationEnablesItsCommandsAndTheLoopsOfItsPanel) {
  // Turns on the commands that need a configuration. The loops beyond the first are set separately
  // by SetLoopCommands below.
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

  // on[i] is the expected state of loop i+2. Loop 1 is not in this table because
  // EnableConfigurationCommands alone turns it on.
  struct LoopCase {
    int loops;
    bool on[4];  // Loop 2 .. Loop 5
  };
  // Worked example: with 2 loops, only LoopItems[1] and butLoops[1] (loop 2) are on; with 5 loops,
  // all four are on.
  for (const LoopCase& c : {LoopCase{1, {false, false, false, false}},
                            LoopCase{2, {true, false, false, false}},
                            LoopCase{5, {true, true, true, true}}}) {
    // The cases run in rising order on one window. This checks that a count enables its loops, not
    // that a smaller count turns higher loops back off.
    window->SetLoopCommands(c.loops);
    for (int i = 0; i < 4; ++i) {
      // Index i+1 skips element 0, which is loop 1.
      EXPECT_EQ(window->LoopItems[i + 1]->isEnabled(), c.on[i]) << c.loops << " loops, loop " << i + 2;
      EXPECT_EQ(window->butLoops[i + 1]->isEnabled(), c.on[i]) << c.loops << " loops, loop " << i + 2;
    }
  }
}

// Every command of the menus with its caption, image of the shared list and shortcut.
// The recent-file items are hidden with empty captions until the list has entries.
struct CommandCase {
  const char* name;
  const char* caption;
  int image;  // -1: none
  const char* shortcut;
};
// Captions must match exactly, including the & mnemonic marker. The device clipboard commands use
// their object names as captions. The image numbers are positions in ToolbarImages.
const CommandCase kCommands[] = {
    {"NewFile", "&New", 0, "Ctrl+N"},
    {"OpenFile", "&Open", 1, "Ctrl+O"},
    {"SaveFile", "Save", 2, "Ctrl+S"},
    {"SaveFileAs", "Save As...", -1, "Ctrl+Alt+S"},
    {"actPreview", "Print P&review", 4, ""},
    {"actPrint", "&Print", 3, "Ctrl+P"},
    {"actPrintSetup", "Printer S&etup", -1, ""},
    {"menHistory1", "", -1, "Ctrl+1"},
    {"menHistory2", "", -1, "Ctrl+2"},
    {"menHistory3", "", -1, "Ctrl+3"},
    {"menHistory4", "", -1, "Ctrl+4"},
    {"menHistory5", "", -1, "Ctrl+5"},
    {"Exit1", "E&xit", -1, ""},
    {"Loop11", "Loop 1", 8, "F1"},
    {"Loop21", "Loop 2", 9, "F2"},
    {"Loop31", "Loop 3", 10, "F3"},
    {"Loop41", "Loop 4", 11, "F4"},
    {"Loop51", "Loop 5", 12, "F5"},
    {"PeripheralLoop1", "Peripheral Loop", 21, "F6"},
    {"ZoneText1", "&Zone Text", 33, "F7"},
    {"Outputs1", "Outp&uts", 23, "F8"},
    {"RingingPatterns1", "Ringing &Patterns", 24, "F9"},
    {"EventLogic1", "Event &Logic", 20, "F10"},
    {"GeneralOptions1", "&General Options", 19, "F11"},
    {"Contact", "Contact Management", -1, ""},
    {"mnuDRY", "Draymar Calculator", -1, ""},
    {"SendToPanel", "Panel", 13, ""},
    {"ReceiveFromPanel", "PC", 14, ""},
    {"actCaptureText", "&Retrieve Panel Text", 37, ""},
    {"InteractivePanelDisplay", "Panel Diagnostics", 16, ""},
    {"DownloadEventLog", "Download Event Log", 18, ""},
    {"CommsSetup", "&Setup", 35, ""},
    {"UserManual", "User Manual", 17, "Ctrl+H"},
    {"About", "About...", -1, "Ctrl+Z"},
    {"CutDevice", "CutDevice", 5, "Ctrl+X"},
    {"CopyDevice", "CopyDevice", 6, "Ctrl+C"},
    {"PasteDevice", "PasteDevice", 7, "Ctrl+V"},
};

TEST_F(MainWindowTest, EveryCommandCarriesItsCaptionImageAndShortcut) {
  for (const CommandCase& c : kCommands) {
    auto* a = Find<QAction>(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->text(), c.caption) << c.name;
    // An empty shortcut string gives an empty QKeySequence, so the "" rows assert that the command
    // has no shortcut.
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.name;
    if (c.image >= 0)
      EXPECT_EQ(a->icon().cacheKey(), ToolbarImages::Image(c.image).cacheKey()) << c.name;
    else
      EXPECT_TRUE(a->icon().isNull()) << c.name;
  }
}

// The toolbar left to right ("|" a separator), each button with its hint.
struct ButtonCase {
  const char* name;
  const char* hint;
};
// The "|" rows mark separators and have empty hints. They count in the order check and are skipped
// in the hint checks.
const ButtonCase kToolbar[] = {
    {"butNew", "New Project"},
    {"butOpen", "Open File"},
    {"butSave", "Save File"},
    {"|", ""},
    {"butPrint", "Print Reports"},
    {"butPreview", "Preview Reports"},
    {"|", ""},
    {"butCut", "Cut Device"},
    {"butCopy", "Copy Device"},
    {"butPaste", "Paste Device"},
    {"|", ""},
    {"butLoop1", "Edit Loop 1"},
    {"butLoop2", "Edit Loop 2"},
    {"butLoop3", "Edit Loop 3"},
    {"butLoop4", "Edit Loop 4"},
    {"butLoop5", "Edit Loop 5"},
    {"butPeriphs", "Edit Peripherals"},
    {"|", ""},
    {"butZone", "Edit Zone Text"},
    {"ToolButton11", "Edit Outputs"},
    {"ToolButton12", "Edit Ringing Patterns"},
    {"ToolButton13", "Edit Event Logic"},
    {"|", ""},
    {"ToolButton15", "Edit General Options"},
    {"|", ""},
    {"butPanel", "Configure Panel"},
    {"butPC", "Configure PC"},
    {"butDiagnostics", "Panel Diagnostics"},
    {"butEventLog", "Download Event Log"},
    {"|", ""},
    {"butSetup", "Comms Setup"},
};

TEST_F(MainWindowTest, ToolbarHoldsItsButtonsInOrderWithTheirHints) {
  QStringList order;
  // Separators are recorded as "|" and widget-backed actions by their widget's objectName. An
  // action without a widget adds nothing to the list.
  for (QAction* a : window->ToolBar1->actions()) {
    if (a->isSeparator())
      order << "|";
    else if (QWidget* w = window->ToolBar1->widgetForAction(a))
      order << w->objectName();
  }
  QStringList expected;
  for (const ButtonCase& c : kToolbar) expected << c.name;
  EXPECT_EQ(order, expected);

  // The hints stay when a configuration changes the buttons' enabled state.
  for (bool configured : {false, true}) {
    if (configured) {
      window->EnableConfigurationCommands();
      window->SetPrintCommands(true);
      window->SetLoopCommands(5);
    }
    for (const ButtonCase& c : kToolbar) {
      if (QByteArray(c.name) == "|") continue;
      auto* b = Find<QToolButton>(c.name);
      ASSERT_NE(b, nullptr) << c.name;
      EXPECT_EQ(b->toolTip(), c.hint) << c.name << (configured ? " after a configuration" : "");
    }
  }
}

// Screen readers and accessibility-driven tests find every button by a name: a
// picture-only button by its hint; a menu command by its caption.
TEST_F(MainWindowTest, EveryToolbarButtonAndMenuCommandHasANameAndEveryButtonAPicture) {
  // Each button's accessible name must equal its hint. The non-null pixmap at 24×24 proves that
  // the icon really renders at toolbar size, not merely that the QIcon is non-empty.
  for (const ButtonCase& c : kToolbar) {
    if (QByteArray(c.name) == "|") continue;
    auto* b = Find<QToolButton>(c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->accessibleName(), c.hint) << c.name;
    EXPECT_FALSE(b->icon().isNull()) << c.name;
    EXPECT_FALSE(b->icon().pixmap(24, 24).isNull()) << c.name << " draws nothing";
  }
  // std::function lets the lambda call itself on submenus. A submenu is walked rather than
  // checked, because its caption is the menu title. Hidden entries are skipped, as are unused
  // recent-file slots.
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;  // an unused recent-file entry
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      // Captions are stripped of & markers and surrounding spaces before the emptiness check, so a
      // caption made only of "&" fails.
      EXPECT_FALSE(QString(a->text()).remove('&').trimmed().isEmpty()) << a->objectName().toStdString();
    }
  };
  for (QAction* a : window->menuBar()->actions()) walk(a->menu());
  // Every command that carries a picture draws one.
  for (const CommandCase& c : kCommands)
    if (c.image >= 0) {
      // A 16×16 pixmap is the menu size; this proves every image named in kCommands draws at that
      // size.
      EXPECT_FALSE(Find<QAction>(c.name)->icon().pixmap(16, 16).isNull()) << c.name;
    }
  // The status picture has no text, so it carries its own accessible name.
  EXPECT_EQ(window->StatusImage->accessibleName(), "Connection status");
}

TEST_F(MainWindowTest, MenusHoldTheirItemsInGroups) {
  // Renders a menu as a list: "|" for a separator, the title for a submenu, and the object name
  // for a command.
  auto Items = [](QMenu* menu) {
    QStringList l;
    for (QAction* a : menu->actions())
      l << (a->isSeparator() ? QStringLiteral("|") : a->menu() ? a->menu()->title() : a->objectName());
    return l;
  };
  QStringList titles;
  for (QAction* a : window->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Tools", "&Communications", "&Help"}));
  EXPECT_EQ(Items(window->File1),
            QStringList({"NewFile", "OpenFile", "SaveFile", "SaveFileAs", "|", "actPreview",
                         "actPrint", "actPrintSetup", "|", "menHistory1", "menHistory2",
                         "menHistory3", "menHistory4", "menHistory5", "|", "Exit1"}));
  EXPECT_EQ(Items(window->Loops1), QStringList({"Loop11", "Loop21", "Loop31", "Loop41", "Loop51",
                                                "PeripheralLoop1"}));
  // mid(1) drops the first entry of the Edit menu, so whatever stands before the first separator
  // is not checked here.
  EXPECT_EQ(Items(window->Edit1).mid(1), QStringList({"|", "ZoneText1", "Outputs1", "RingingPatterns1",
                                                      "EventLogic1", "|", "GeneralOptions1"}));
  EXPECT_EQ(Items(window->Tools1), QStringList({"Contact", "mnuDRY"}));
  // "&Configure" is the title of the Configure1 submenu, whose items are checked next.
  EXPECT_EQ(Items(window->Communications1),
            QStringList({"&Configure", "actCaptureText", "|", "InteractivePanelDisplay",
                         "DownloadEventLog", "|", "CommsSetup"}));
  EXPECT_EQ(Items(window->Configure1), QStringList({"SendToPanel", "ReceiveFromPanel"}));
  EXPECT_EQ(Items(window->Help1), QStringList({"UserManual", "About"}));
}

TEST_F(MainWindowTest, FunctionKeysAndTheManualKeyReachTheirCommandsFromAnEditField) {
  // Disabled commands leave their keys to the control, as a later test shows. Every function-key
  // command is therefore enabled first, including all five loops.
  window->EnableConfigurationCommands();
  window->SetLoopCommands(5);
  ShowWithControls();
  auto opened = std::make_shared<int>(0);
  // The handler counts calls and reports failure, so no outside program starts. Capturing the
  // shared_ptr by value keeps the counter alive for as long as the handler is.
  auto old = SetShellOpenHandler([opened](const QString&) {
    ++*opened;
    return false;
  });
  struct KeyCase {
    Qt::Key key;
    QAction* action;
  };
  const KeyCase keys[] = {
      {Qt::Key_F1, window->LoopItems[0]},      {Qt::Key_F2, window->LoopItems[1]},
      {Qt::Key_F3, window->LoopItems[2]},      {Qt::Key_F4, window->LoopItems[3]},
      {Qt::Key_F5, window->LoopItems[4]},      {Qt::Key_F6, window->PeripheralLoop1},
      {Qt::Key_F7, window->ZoneText1},         {Qt::Key_F8, window->Outputs1},
      {Qt::Key_F9, window->RingingPatterns1},  {Qt::Key_F10, window->EventLogic1},
      {Qt::Key_F11, window->GeneralOptions1},
  };
  // The keys go to a line edit that has focus. The window's shortcuts must fire while a child
  // control holds the keyboard.
  edit->setFocus();
  for (const KeyCase& k : keys) {
    // A fresh spy per key proves that each key triggers exactly its own command, once.
    QSignalSpy spy(k.action, &QAction::triggered);
    QTest::keyClick(edit, k.key);
    EXPECT_EQ(spy.count(), 1) << k.action->objectName().toStdString();
  }
  // Ctrl+H reaches the opener only when the manual file exists; without it, a message is shown
  // instead.
  folder.Write("UserManual.chm", "a manual");
  QTest::keyClick(edit, Qt::Key_H, Qt::ControlModifier);
  // The handler is restored before the check, so a failed expectation cannot leave the counting
  // handler installed.
  SetShellOpenHandler(old);
  EXPECT_EQ(*opened, 1) << "Ctrl+H opens the user manual";
}

TEST_F(MainWindowTest, ClipboardKeysEditATextFieldAndReachTheDeviceCommandsFromAGrid) {
  ShowWithControls();
  QSignalSpy copies(window->CopyDevice, &QAction::triggered);
  QSignalSpy cuts(window->CutDevice, &QAction::triggered);
  QSignalSpy pastes(window->PasteDevice, &QAction::triggered);

  // In a text field the standard keys cut, copy and paste its text; no device command runs.
  edit->setFocus();
  // Worked example: Ctrl+C copies "some text" and Ctrl+X empties the field. Two Ctrl+V presses
  // then give "some textsome text".
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "some textsome text");
  // While the text field has focus, none of the three device commands fires.
  EXPECT_EQ(copies.count() + cuts.count() + pastes.count(), 0);

  // Elsewhere they stay the device commands: outside a loop editor each one warns.
  MessageScript::Current().AlwaysAnswer(kDeviceWarning, mrOk);
  grid->setFocus();
  // Giving the grid a current cell puts the keys in a control that does not edit text, so each of
  // them reaches its device command.
  grid->setCurrentIndex(grid->model()->index(1, 1));
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(copies.count(), 1);
  EXPECT_EQ(cuts.count(), 1);
  EXPECT_EQ(pastes.count(), 1);
  // Three is one warning per command: copy, cut and paste.
  EXPECT_EQ(MessageScript::Current().Count(kDeviceWarning), 3);
}

// Without a configuration, ZoneText1 and SaveFile are disabled, as kActions lists. Their keys F7
// and Ctrl+S then trigger nothing and stay with the focused field.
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

// The main window stays shown while another dialog is active. Ctrl+X there must cut the dialog's
// "abc" to "" and leave CutDevice untriggered.
TEST_F(MainWindowTest, KeysInAnotherWindowStayWithItsControls) {
  ShowWithControls();
  QDialog other;
  auto* otherEdit = new QLineEdit("abc", &other);
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(WaitForWindowActive(&other));
  otherEdit->setFocus();
  otherEdit->selectAll();
  QSignalSpy cuts(window->CutDevice, &QAction::triggered);
  QTest::keyClick(otherEdit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(cuts.count(), 0);
  EXPECT_EQ(otherEdit->text(), "");
}

TEST_F(MainWindowTest, WindowIconComesFromTheProgramFolderAndIsNotNeededToStart) {
  EXPECT_TRUE(window->windowIcon().isNull()) << "no icon file in the folder";

  // A file that is not a valid icon gives a null icon, yet the window still builds with its title.
  folder.Write("Ostle6.ico", "this is not an icon");
  CreateWindow();
  EXPECT_TRUE(window->windowIcon().isNull());
  EXPECT_EQ(window->windowTitle(), "Ostle 6.23A");

  // The real icon is copied from the source tree's data folder. The window is rebuilt because it
  // reads the icon only when it is made.
  QFile shipped(QStringLiteral(OSTLE_SOURCE_DIR "/data/Ostle6.ico"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  folder.Write("Ostle6.ico", shipped.readAll());
  CreateWindow();
  EXPECT_FALSE(window->windowIcon().isNull());
}

// Help opens the manual from the program folder; without one there it says so and where
// it looks, from the menu and from Ctrl+H alike. A manual that no program can open is
// not reported.
TEST_F(MainWindowTest, UserManualOpensTheFileInTheProgramFolderOrSaysThereIsNone) {
  ShowWithControls();
  QStringList opened;
  bool openerWorks = false;
  // Capturing by reference lets each case change the opener's result and record the paths it was
  // asked to open.
  auto old = SetShellOpenHandler([&](const QString& path) {
    opened << path;
    return openerWorks;
  });
  const QString manual = folder.File("UserManual.chm");
  // The message names the full path where help looks for the manual.
  const QString none = "No user manual is installed.\nHelp looks for it in the file:\n" + manual;
  struct HelpCase {
    const char* name;
    bool manualPresent;
    bool openerWorks;
    bool byKey;
  };
  // Worked example: with no manual, the message shows once and the opener is not called. With a
  // manual, the opener gets its path and nothing is shown, even when the opener returns false.
  const HelpCase cases[] = {
      {"menu, no manual", false, false, false},
      {"Ctrl+H, no manual", false, false, true},
      {"menu, manual present", true, true, false},
      {"Ctrl+H, manual nothing can open", true, false, true},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the file first stops a manual from an earlier case carrying over. In the first case
    // there is nothing to remove.
    QFile::remove(manual);
    if (c.manualPresent) folder.Write("UserManual.chm", "a manual");
    openerWorks = c.openerWorks;
    opened.clear();
    // The message is scripted only when the manual is absent. VerifyAllShown then fails if a
    // scripted message never appeared.
    if (!c.manualPresent) MessageScript::Current().ExpectExactly(none, MsgType::Information, mbOK, mrOk);
    if (c.byKey) {
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_H, Qt::ControlModifier);
    } else {
      window->UserManual->trigger();
    }
    MessageScript::Current().VerifyAllShown();
    EXPECT_EQ(opened, c.manualPresent ? QStringList{manual} : QStringList{});
  }
  SetShellOpenHandler(old);
  // Two is the number of no-manual cases. A total of two messages seen means no case with a manual
  // showed anything, including the one whose opener fails.
  EXPECT_EQ(MessageScript::Current().Count(none), 2);
  EXPECT_EQ(MessageScript::Current().Seen().size(), 2) << "nothing said when a manual is there";
}

TEST_F(MainWindowTest, AboutShowsTheProductAndItsVersion) {
  QString name, version;
  bool titleFits = false;
  // trigger() blocks inside the About box's modal loop. The zero-delay timer runs inside that
  // loop, reads the box, and accepts it so that trigger() returns.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    name = box->AppName();
    version = box->VersionLine();
    // The title bar holds the caption with room for the window's buttons.
    titleFits = box->width() >= box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100;
    box->accept();
  });
  window->About->trigger();
  EXPECT_EQ(name, "Ostle 6.23A");
  EXPECT_TRUE(titleFits);
  EXPECT_TRUE(version.contains("6.23A")) << version.toStdString();
}

TEST_F(MainWindowTest, ClosingAsksToSaveOnlyWhenAConfigurationIsOpen) {
  window->show();
  // With no configuration open, the window closes without any message.
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(MessageScript::Current().Seen().isEmpty());

  CreateWindow();
  window->show();
  NoConfigLoaded = false;
  // A fresh window with a configuration open asks this confirmation. Answering No still lets
  // close() succeed.
  MessageScript::Current().ExpectExactly("Do you want to save the old file?", MsgType::Confirmation,
                                         mbYesNo, mrNo);
  EXPECT_TRUE(window->close());
  // Reset so that the teardown's destruction and later tests ask no save question.
  NoConfigLoaded = true;
}

TEST_F(MainWindowTest, StartupTimerOpensTheStartupDialogOnceAndCancelLeavesAnEmptyWindow) {
  // The timer shows the global start-up dialog, so the test creates it here; TearDown frees it.
  frmStartup = new TfrmStartup;
  ASSERT_EQ(window->Timer->interval(), 55);
  int shown = 0;
  // Every 5 ms the poll clicks Cancel as soon as the dialog is visible, and counts each time it is
  // found shown.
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
  QTRY_COMPARE_WITH_TIMEOUT(shown, 1, Patient(5000));
  // The extra 150 ms, nearly three 55 ms timer periods, gives a second showing time to appear. The
  // timer must have stopped by then.
  QTest::qWait(150);
  EXPECT_EQ(shown, 1) << "the start-up dialog shows once";
  EXPECT_FALSE(window->Timer->isActive());
  EXPECT_EQ(window->windowTitle(), "Ostle 6.23A");
  EXPECT_TRUE(window->NewFile->isEnabled());
  EXPECT_TRUE(window->OpenFile->isEnabled());
  EXPECT_FALSE(window->SaveFile->isEnabled());
  // Cancel leaves the window empty, with no configuration loaded.
  EXPECT_EQ(CurrentPanel, nullptr);
}

TEST_F(MainWindowTest, StatusBarShowsTheRemoteConnection) {
  EXPECT_EQ(window->StatusText(), "");
  window->ShowRemoteConnection("North Site");
  // The status text is "Connected remotely to " followed by the site name, and a picture is set
  // beside it. ClearConnectionStatus empties both.
  EXPECT_EQ(window->StatusText(), "Connected remotely to North Site");
  EXPECT_FALSE(window->StatusImage->pixmap().isNull());
  window->ClearConnectionStatus();
  EXPECT_EQ(window->StatusText(), "");
  EXPECT_TRUE(window->StatusImage->pixmap().isNull());
}

TEST_F(MainWindowTest, CalculatorItemIsShownOnlyWhenTheCalculatorIsPresent) {
  // The calculator lies in a folder beside the program's own folder.
  ASSERT_TRUE(QDir().mkpath(folder.File("bin")));
  // The program folder becomes the bin subfolder, so the calculator is looked for in a folder
  // beside bin, inside the temporary folder.
  ProgramFolder::SetPath(folder.File("bin"));
  window->UpdateCalculatorMenu();
  // With no calculator file present, the item is hidden.
  EXPECT_FALSE(window->mnuDRY->isVisible());
  const QString exe = TfrmMain::CalculatorFile();
  EXPECT_EQ(exe, folder.File("Draymar Calculator/DRY.exe"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(exe).path()));
  // An empty file is enough to make the item visible.
  folder.Write("Draymar Calculator/DRY.exe", "");
  window->UpdateCalculatorMenu();
  EXPECT_TRUE(window->mnuDRY->isVisible());
  // Being visible does not enable the item; it stays disabled until a configuration enables it
  // with the other commands.
  EXPECT_FALSE(window->mnuDRY->isEnabled()) << "it waits for a configuration";
  window->EnableConfigurationCommands();
  EXPECT_TRUE(window->mnuDRY->isEnabled());
  // The program folder is set back to the temporary folder itself, for later tests.
  ProgramFolder::SetPath(folder.Path());
}
}  // namespace
