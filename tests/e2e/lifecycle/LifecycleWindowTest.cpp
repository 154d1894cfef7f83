// The program's life as the engineer sees it in the main window: the commands a
// configuration makes available, New, Open, Save and Save As from the menus with their
// prompts and what a save tells, a save past a file-size limit, the editors and Save on a
// full disk, the recent-file items across a restart, the close, and a start that cannot
// find a shipped table.
#include "WaitFor.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "CellTyping.h"
#include "Commssetup.h"
#include "ConfigFile.h"
#include "Database.h"
#include "DatabaseCopies.h"
#include "DialupHandler.h"
#include "Evlogicframe.h"
#include "FileCommands.h"
#include "Globals.h"
#include "GridCells.h"
#include "Inifile.h"
#include "Loopframe.h"
#include "Main.h"
#include "MessageLoop.h"
#include "MessageScript.h"
#include "Outpframe.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "Setupform.h"
#include "ShutdownSignals.h"
#include "Startup.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "CommsModule.h"
#include "Tovancomms.h"
#include "Zoneframe.h"
#include "classTPanel.h"

namespace {
const char* const kSavePrompt = "Do you want to save the old file?";

class LifecycleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
    ASSERT_TRUE(QDir(folder.Path()).mkdir("sites"));
    FileHistory.Clear();
    EditorState = 0;
    StartProgram();
  }
  void TearDown() override {
    if (window) {
      NoConfigLoaded = true;  // no save question on the way out
      window->close();
    }
    StopProgram();
  }
  void StartProgram() { program.Start(); }
  void StopProgram() { program.Stop(); }
  void Restart() {
    window->close();
    StopProgram();
    FileHistory.Clear();
    StartProgram();
  }
  QString Site(const QString& name) const { return folder.File("sites/" + name); }
  // Runs answer once the start-up dialog is up.
  void WhenStartupShown(std::function<void()> answer) {
    auto* poll = new QTimer(window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
      if (!frmStartup->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      answer();
    });
    poll->start();
  }
  // Answers the start-up dialog that the next command shows.
  void AnswerStartup(int typeIndex, const QString& manufacturer) {
    WhenStartupShown([=] {
      frmStartup->rbxNew->setChecked(true);
      frmStartup->cbxType->setCurrentIndex(typeIndex);
      frmStartup->cbxManufacturer->setCurrentText(manufacturer);
      frmStartup->butOk->click();
    });
  }
  void New(int typeIndex, const QString& manufacturer = "Apollo") {
    if (!NoConfigLoaded) MessageScript::Current().Expect(kSavePrompt, mrNo);
    AnswerStartup(typeIndex, manufacturer);
    window->NewFile->trigger();
    ASSERT_NE(CurrentPanel, nullptr);
  }
  void Open(const QString& path) {
    if (!NoConfigLoaded) MessageScript::Current().Expect(kSavePrompt, mrNo);
    MessageScript::Current().ExpectFileDialog(path);
    window->OpenFile->trigger();
  }
  // Configuration files with their project name, made through New and Save As.
  void MakeSites(const QStringList& names) {
    for (const QString& n : names) {
      New(0);
      window->GeneralEditor().edtName->setText(n);  // the general options editor is shown
      MessageScript::Current().ExpectFileDialog(Site(n));
      window->SaveFileAs->trigger();
    }
  }
  QStringList VisibleHistory() const {
    QStringList l;
    for (QAction* a : window->menHistory)
      if (a->isVisible()) l << a->text();
    return l;
  }
  QString Caption(const QString& n) const { return n + " - Ostle 6.23A"; }
  // The program as the engineer starts it: the window comes up, the start-up dialog is
  // answered with a new configuration, and the window has the keyboard.
  // The file-size test's child process runs this again, where the window manager may not
  // hand the window the keyboard: it waits with QTest's own bound there.
  void ShowWithNewConfiguration(int typeIndex, const QString& manufacturer, bool inAChild = false) {
    AnswerStartup(typeIndex, manufacturer);
    window->show();
    ASSERT_TRUE(WaitForState([] { return CurrentPanel != nullptr; }));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(inAChild ? QTest::qWaitForWindowActive(window) : WaitForWindowActive(window));
  }
  // Ends a child process that ran part of a test: with `done` and success when it found
  // no fault, else with each fault it found.
  [[noreturn]] static void EndChild(const QStringList& faults, const char* done) {
    std::fprintf(stderr, "%s\n", faults.isEmpty() ? done : qPrintable(faults.join("\n")));
    std::fflush(stderr);
    std::_Exit(faults.isEmpty() ? 0 : 1);
  }
  // Save As past a file-size limit, in a child process; ends it (see its definition).
  [[noreturn]] void SaveAsUnderAFileSizeLimit(const QString& path);
  // A shutdown signal to the running program, in a child process; ends it (see its definition).
  [[noreturn]] void EndOnSignal(int signal, bool duringADialog, bool editedAfterSave);
  // A key as the engineer presses it: to the control that has the keyboard.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key(key), modifiers);
  }
  QString Entry(int pos, const QString& n) const { return QStringLiteral("%1    ").arg(pos) + Site(n); }

  TempProgramFolder folder;
  TestProgram program;
  TfrmMain*& window = program.window;
};

struct EnabledCase {
  const char* name;
  bool beforeAny;
};
const EnabledCase kCommands[] = {
    {"NewFile", true},          {"OpenFile", true},        {"CommsSetup", true},
    {"Contact", true},          {"UserManual", true},      {"About", true},
    {"SaveFile", false},        {"SaveFileAs", false},     {"SendToPanel", false},
    {"ReceiveFromPanel", false}, {"actCaptureText", false}, {"Loop11", false},
    {"PeripheralLoop1", false}, {"ZoneText1", false},      {"Outputs1", false},
    {"RingingPatterns1", false}, {"EventLogic1", false},   {"GeneralOptions1", false},
};

TEST_F(LifecycleWindow, CommandsWaitForAConfigurationAndThenFollowItsLoops) {
  for (const EnabledCase& c : kCommands) {
    auto* a = window->findChild<QAction*>(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->isEnabled(), c.beforeAny) << c.name;
  }
  EXPECT_FALSE(window->butSave->isEnabled());
  EXPECT_FALSE(window->butPanel->isEnabled());
  EXPECT_FALSE(window->butLoops[0]->isEnabled());

  struct LoopCase {
    int typeIndex;  // "1 Loop", "2 Loop", "5 Loop"
    int loops;
  };
  for (const LoopCase& lc : {LoopCase{1, 2}, LoopCase{2, 5}, LoopCase{0, 1}}) {
    New(lc.typeIndex, "Nittan");
    EXPECT_EQ(window->windowTitle(), "New File - Ostle 6.23A");
    for (const EnabledCase& c : kCommands)
      EXPECT_TRUE(window->findChild<QAction*>(c.name)->isEnabled()) << c.name;
    for (QToolButton* b : {window->butSave, window->butPanel, window->butPC, window->butZone,
                           window->ToolButton15, window->butLoops[0]})
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (int loop = 2; loop <= 5; ++loop) {
      EXPECT_EQ(window->LoopItems[loop - 1]->isEnabled(), loop <= lc.loops) << lc.loops << " loops, loop " << loop;
      EXPECT_EQ(window->butLoops[loop - 1]->isEnabled(), loop <= lc.loops) << lc.loops << " loops, loop " << loop;
    }
    EXPECT_EQ(Comms->NetAddress, 1);
  }
}

TEST_F(LifecycleWindow, NewCancelledLeavesTheWindowAsItWas) {
  WhenStartupShown([] { frmStartup->butCancel->click(); });
  window->NewFile->trigger();
  EXPECT_EQ(CurrentPanel, nullptr);
  EXPECT_EQ(window->windowTitle(), "Ostle 6.23A");
  EXPECT_FALSE(window->SaveFile->isEnabled());
}

TEST_F(LifecycleWindow, OpenSaveAndSaveAsFromTheMenus) {
  MakeSites({"North", "South"});
  EXPECT_EQ(window->windowTitle(), Caption("South.lyf"));

  Open(Site("North.lyf"));
  EXPECT_EQ(window->windowTitle(), Caption("North.lyf"));
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "North");

  // Save As onto the other file asks before overwriting; Cancel keeps the old name.
  MessageScript::Current()
      .ExpectFileDialog(Site("South.lyf"))
      .ExpectExactly("A file of this name already exists.\nOK to overwrite it?", MsgType::Confirmation,
                     mbOKCancel, mrCancel);
  window->SaveFileAs->trigger();
  EXPECT_EQ(window->windowTitle(), Caption("North.lyf"));
  EXPECT_EQ(CurrentFileName, Site("North.lyf"));

  // Save As under an upper-case extension gets ".lyf" too, so that Open lists it.
  MessageScript::Current().ExpectFileDialog(Site("East.LYF"));
  window->SaveFileAs->trigger();
  EXPECT_FALSE(QFileInfo::exists(Site("East.LYF")));
  EXPECT_TRUE(QFileInfo::exists(Site("East.LYF.lyf")));
  EXPECT_EQ(window->windowTitle(), Caption("East.LYF.lyf"));
  EXPECT_TRUE(QDir(Site("")).entryList({"*.lyf"}, QDir::Files).contains("East.LYF.lyf"));

  // Ctrl+S saves under that name without a dialog.
  window->GeneralEditor().edtName->setText("East");
  window->SaveFile->trigger();
  QFile east(Site("East.LYF.lyf"));
  ASSERT_TRUE(east.open(QIODevice::ReadOnly));
  EXPECT_TRUE(east.readAll().contains("East"));
}

TEST_F(LifecycleWindow, AFailedOpenKeepsThePreviousConfigurationAndCaption) {
  MakeSites({"Good"});
  TLYPanel* before = CurrentPanel;
  QFile bad(Site("Bad.lyf"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("[general]\nversion=6-99a\n");
  bad.close();
  MessageScript::Current()
      .Expect(kSavePrompt, mrNo)
      .ExpectFileDialog(Site("Bad.lyf"))
      .ExpectContaining("cannot read this file");
  window->OpenFile->trigger();
  EXPECT_EQ(CurrentPanel, before);
  EXPECT_EQ(window->windowTitle(), Caption("Good.lyf"));
  EXPECT_EQ(CurrentFileName, Site("Good.lyf"));
  EXPECT_EQ(VisibleHistory(), QStringList{Entry(1, "Good.lyf")});
}

TEST_F(LifecycleWindow, RecentFilesReorderWarnOnARemovedFileAndSurviveARestart) {
  MakeSites({"a", "b", "c", "d", "e", "f"});
  // Each Save As put its file at the top; the sixth dropped the first made.
  EXPECT_EQ(VisibleHistory(), (QStringList{Entry(1, "f.lyf"), Entry(2, "e.lyf"), Entry(3, "d.lyf"),
                                           Entry(4, "c.lyf"), Entry(5, "b.lyf")}));

  // The third of five goes to the top; the two above it move down; no repeats.
  MessageScript::Current().Expect(kSavePrompt, mrNo);
  window->menHistory[2]->trigger();
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "d");
  EXPECT_EQ(window->windowTitle(), Caption("d.lyf"));
  EXPECT_EQ(VisibleHistory(), (QStringList{Entry(1, "d.lyf"), Entry(2, "f.lyf"), Entry(3, "e.lyf"),
                                           Entry(4, "c.lyf"), Entry(5, "b.lyf")}));

  // A sixth file drops the fifth entry.
  Open(Site("a.lyf"));
  EXPECT_EQ(VisibleHistory(), (QStringList{Entry(1, "a.lyf"), Entry(2, "d.lyf"), Entry(3, "f.lyf"),
                                           Entry(4, "e.lyf"), Entry(5, "c.lyf")}));

  // A file removed behind the program's back: the exact warning, no save question,
  // and the entry stays.
  ASSERT_TRUE(QFile::remove(Site("f.lyf")));
  MessageScript::Current().ExpectExactly(
      "               FILE REMOVED.\nThis recently-used file no longer exists.", MsgType::Warning,
      mbOK, mrOk);
  window->menHistory[2]->trigger();
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "a");
  EXPECT_EQ(VisibleHistory()[2], Entry(3, "f.lyf"));

  // The list is kept in the per-user settings across a restart.
  MessageScript::Current().Expect(kSavePrompt, mrNo);
  Restart();
  EXPECT_EQ(VisibleHistory(), (QStringList{Entry(1, "a.lyf"), Entry(2, "d.lyf"), Entry(3, "f.lyf"),
                                           Entry(4, "e.lyf"), Entry(5, "c.lyf")}));
  for (QAction* a : window->menHistory) EXPECT_TRUE(a->isEnabled());
  EXPECT_EQ(window->menHistory[0]->shortcut(), QKeySequence("Ctrl+1"));
  auto reg = OpenRegistry();
  EXPECT_EQ(reg->value("File History/FILE 3").toString(), Site("f.lyf"));

  // A recent file opens in the restarted program, which has no configuration yet.
  window->menHistory[1]->trigger();
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "d");
  EXPECT_TRUE(window->SaveFile->isEnabled());
}

TEST_F(LifecycleWindow, TwoFilesLeaveTwoNamedValuesAndThreeEmptyOnes) {
  MakeSites({"one", "two"});
  MessageScript::Current().Expect(kSavePrompt, mrNo);
  Restart();
  auto reg = OpenRegistry();
  reg->beginGroup("File History");
  EXPECT_EQ(reg->value("FILE 1").toString(), Site("two.lyf"));
  EXPECT_EQ(reg->value("FILE 2").toString(), Site("one.lyf"));
  for (const char* k : {"FILE 3", "FILE 4", "FILE 5"}) {
    EXPECT_TRUE(reg->contains(k)) << k;
    EXPECT_EQ(reg->value(k).toString(), "") << k;
  }
  EXPECT_EQ(VisibleHistory().size(), 2);
}

TEST_F(LifecycleWindow, ClosingWithAConfigurationAsksAndYesSavesItToItsFile) {
  MakeSites({"Kept"});
  window->GeneralEditor().edtName->setText("Kept at close");
  MessageScript::Current().ExpectExactly(kSavePrompt, MsgType::Confirmation, mbYesNo, mrYes);
  EXPECT_TRUE(window->close());
  QFile f(Site("Kept.lyf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("Kept at close"));
  // The close freed the model and the communications module and closed the tables.
  EXPECT_EQ(CurrentPanel, nullptr);
  EXPECT_EQ(Comms, nullptr);
  EXPECT_FALSE(QFileInfo::exists(folder.File("Loop Devices.db")));
  EXPECT_TRUE(QFileInfo::exists(folder.File("ALog.db")));
}

// Enter in a cell's control commits it once the control has taken the key. Typed fast,
// with the close right behind it (the close frees the tables the grids show, which
// closes their controls), the commit that follows finds its control gone from the grid:
// it commits nothing and says nothing; no commit reaches a grid that no longer has the
// control. The same for a control that loses the keyboard once it is closed.
QStringList* itemViewWarnings = nullptr;
void KeepItemViewWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg && itemViewWarnings && text.contains("QAbstractItemView")) *itemViewWarnings << text;
}

TEST_F(LifecycleWindow, EnterTypedRightBeforeTheCloseCommitsNothingToAGridWithoutItsControl) {
  QStringList warnings;
  itemViewWarnings = &warnings;
  ShowWithNewConfiguration(1, "Apollo");
  const QtMessageHandler previous = qInstallMessageHandler(KeepItemViewWarning);
  Press(Qt::Key_F7);
  QTableView* grid = window->ZoneTextEditor().Grid();
  QWidget* control = TypeIntoCell(grid, GridCell(grid, 0, "Description"), "East wing");
  ASSERT_NE(control, nullptr);
  QTest::keyClick(control, Qt::Key_Return);  // the commit waits for the next turn of the loop
  MessageScript::Current().ExpectExactly(kSavePrompt, MsgType::Confirmation, mbYesNo, mrNo);
  EXPECT_TRUE(window->close());
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qInstallMessageHandler(previous);
  itemViewWarnings = nullptr;
  EXPECT_EQ(warnings, QStringList());
}

TEST_F(LifecycleWindow, ClosingWithoutAConfigurationAsksNothingAndStoresTheComPort) {
  Comms->Port->SetComNumber(3);
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(MessageScript::Current().Seen().isEmpty());
  EXPECT_EQ(OpenRegistry()->value("Setup/Com Port").toInt(), 2);
  // The next start takes the stored port.
  StopProgram();
  StartProgram();
  EXPECT_EQ(Comms->Port->ComNumber(), 3);
}

// A dial-up line that is up: what the close sees of a remote connection.
class ConnectedLine : public TDialupHandler {
 public:
  bool Dial(const AnsiString&) override { return true; }
  void HangUp() override {}
  bool IsConnected() const override { return true; }
  bool IsIdle() const override { return false; }
};

QStringList ActivityTexts(TTable& log) {
  QStringList texts;
  for (log.First(); !log.Eof(); log.Next())
    texts << QString::number(log.FieldByName("Activity").AsInteger()) + ' ' +
                 QString::fromLatin1(log.FieldByName("Description").AsString());
  return texts;
}

TEST_F(LifecycleWindow, ClosingWithARemoteLineUpLogsItsEnd) {
  Comms->SetDialup(std::make_unique<ConnectedLine>());
  EXPECT_TRUE(window->close());
  ASSERT_NE(WorkingTables, nullptr);
  EXPECT_EQ(ActivityTexts(WorkingTables->tblTracker), QStringList{"0 Ended remote connection."});

  // Without a remote line the close logs nothing.
  StopProgram();
  StartProgram();
  const int before = int(ActivityTexts(WorkingTables->tblTracker).size());
  EXPECT_TRUE(window->close());
  EXPECT_EQ(ActivityTexts(WorkingTables->tblTracker).size(), before);
}

TEST_F(LifecycleWindow, TheStartupDialogsAnswerOpensOrBuilds) {
  MakeSites({"Start"});
  MessageScript::Current().Expect(kSavePrompt, mrNo);
  Restart();
  // "Open an existing configuration": the open dialog, no second start-up dialog.
  WhenStartupShown([] {
    frmStartup->rbxOpen->setChecked(true);
    frmStartup->butOk->click();
  });
  MessageScript::Current().ExpectFileDialog(Site("Start.lyf"));
  window->show();
  ASSERT_TRUE(WaitForState([] { return CurrentPanel != nullptr; }));
  EXPECT_EQ(window->windowTitle(), Caption("Start.lyf"));

  MessageScript::Current().Expect(kSavePrompt, mrNo);
  Restart();
  // "New Configuration": built from the answer without showing the dialog again.
  int shown = 0;
  WhenStartupShown([&] {
    ++shown;
    frmStartup->cbxType->setCurrentIndex(2);
    frmStartup->cbxManufacturer->setCurrentText("Brennic");
    frmStartup->butOk->click();
  });
  window->show();
  ASSERT_TRUE(WaitForState([] { return CurrentPanel != nullptr; }));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(CurrentPanel->Loops.Count(), 5);
  EXPECT_EQ(ProtocolVariant, 3);
  EXPECT_EQ(window->windowTitle(), "New File - Ostle 6.23A");
}

TEST_F(LifecycleWindow, CommsSetupOpensTheSetupDialog) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TfrmCommsSetup*>(QApplication::activeModalWidget());
    seen = dlg != nullptr;
    if (dlg) dlg->butCancel->click();
  });
  window->ShowRemoteConnection("North Site");
  window->CommsSetup->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(window->StatusText(), "") << "no remote line is up";
}

// --- what a configuration file cannot keep ---------------------------------------------

// Types into a cell of the loop grid and presses Return.
void TypeIntoLoopCell(TfrmMain& window, int address, int column, const QString& text) {
  QTableView* grid = window.LoopEditor().grdDevices;
  QWidget* cell = TypeIntoCell(grid, grid->model()->index(address - 1, column), text);
  ASSERT_NE(cell, nullptr) << "address " << address << ", column " << column;
  QTest::keyClick(cell, Qt::Key_Return);
}

// Places a device type of the peripheral loop's list at an address with the Insert key
// and types its description into the grid.
void PlaceWithKeys(TfrmMain& window, const char* partNo, int address, const QString& description) {
  TfrmLoopEdit& loop = window.LoopEditor();
  ASSERT_TRUE(loop.isVisible());
  const int type = loop.cbDeviceTypes->findText(partNo, Qt::MatchStartsWith);
  ASSERT_GE(type, 0) << partNo;
  loop.cbDeviceTypes->setCurrentIndex(type);
  loop.GoToAddress(address);
  loop.grdDevices->setFocus();
  QTest::keyClick(loop.grdDevices, Qt::Key_Insert);
  ASSERT_EQ(CurrentPanel->PeripheralLoop.Item(uint8_t(address))->InputPoints.Count() +
                CurrentPanel->PeripheralLoop.Item(uint8_t(address))->OutputPoints.Count(),
            0) << partNo << " has neither inputs nor outputs";
  ASSERT_NE(CurrentPanel->PeripheralLoop.Item(uint8_t(address))->DBRef, 0u) << partNo << " placed";
  if (!description.isEmpty()) TypeIntoLoopCell(window, address, TfrmLoopEdit::colDescription, description);
}

const char* const kUnkeptFirstLine =
    "The configuration was saved, but a configuration file does not keep the type of a device without inputs and "
    "outputs.";
const char* const kUnkeptDescribed =
    "\nWhen the file is opened again, these addresses will have no device but keep their description, zone, event "
    "and group:\n";
const char* const kUnkeptBare = "\nThese addresses have no description and will be empty when the file is opened again:\n";

// Announces the warning of a save after which the described addresses keep no device
// and the bare ones are empty.
void ExpectUnkeptWarning(const QString& described, const QString& bare) {
  QString text = kUnkeptFirstLine;
  if (!described.isEmpty()) text += kUnkeptDescribed + described;
  if (!bare.isEmpty()) text += kUnkeptBare + bare;
  MessageScript::Current().ExpectExactly(text, MsgType::Warning, mbOK, mrOk);
}

// A device type without inputs and outputs (a peripheral display, printer or network
// module) is not kept by the file; its description, zone, event and group are when it
// has a description. Save says so once for each such device of a configuration:
// Ctrl+S twice tells once, the save question of Open and New tells nothing more, a
// device placed later is told of alone, and a new configuration is told again.
TEST_F(LifecycleWindow, SaveTellsOnceWhatTheFileCannotKeepOfADeviceWithoutPoints) {
  // The times the engineer was told, whatever else was asked.
  auto told = [] {
    int n = 0;
    for (const MessageRequest& r : MessageScript::Current().SeenRequests()) n += r.text.startsWith(kUnkeptFirstLine);
    return n;
  };
  ShowWithNewConfiguration(1, "Apollo");
  Press(Qt::Key_F6);  // the peripheral loop
  PlaceWithKeys(*window, "OS-P016", 9, "Network");
  PlaceWithKeys(*window, "OS-P011", 10, "");
  TypeIntoLoopCell(*window, 9, TfrmLoopEdit::colZone, "7");
  TypeIntoLoopCell(*window, 9, TfrmLoopEdit::colGroup, "3");

  MessageScript::Current().ExpectFileDialog(Site("Modules"));
  ExpectUnkeptWarning("Peripheral Address 9", "Peripheral Address 10");
  Press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(told(), 1);
  // What the file keeps is what was said.
  QFile saved(Site("Modules.lyf"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const TReadFile back = ReadConfigBytes(saved.readAll(), nullptr, 1);
  ASSERT_TRUE(back.Error.isEmpty()) << back.Error.toStdString();
  const TAddressSlot& described = *back.Model.Panel->PeripheralLoop.Item(9);
  EXPECT_EQ(described.DBRef, 0u);
  EXPECT_EQ(described.Description, "Network");
  EXPECT_EQ(described.Zone, 7);
  EXPECT_EQ(described.Group, 3);
  EXPECT_EQ(back.Model.Panel->PeripheralLoop.Item(10)->DBRef, 0u);
  EXPECT_EQ(back.Model.Panel->PeripheralLoop.Item(10)->Description, "");
  EXPECT_NE(CurrentPanel->PeripheralLoop.Item(9)->DBRef, 0u) << "the configuration keeps the device";

  // Told once: the next Ctrl+S saves without a word.
  QFile::remove(Site("Modules.lyf"));
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFileInfo::exists(Site("Modules.lyf")));
  EXPECT_EQ(told(), 1);

  // A device placed later is told of, alone.
  PlaceWithKeys(*window, "OS-P012", 11, "");
  ExpectUnkeptWarning("", "Peripheral Address 11");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(told(), 2);

  // The save question of Open saves without telling again; the open dialog is cancelled.
  QFile::remove(Site("Modules.lyf"));
  MessageScript::Current().Expect(kSavePrompt, mrYes).ExpectFileDialog(std::nullopt);
  Press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(QFileInfo::exists(Site("Modules.lyf")));
  EXPECT_EQ(told(), 2);

  // Nor does the save question of New; the new configuration is told again.
  QFile::remove(Site("Modules.lyf"));
  MessageScript::Current().Expect(kSavePrompt, mrYes);
  AnswerStartup(0, "Apollo");
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(QFileInfo::exists(Site("Modules.lyf")));
  EXPECT_EQ(told(), 2);
  EXPECT_EQ(window->windowTitle(), "New File - Ostle 6.23A");
  QApplication::setActiveWindow(window);
  Press(Qt::Key_F6);
  PlaceWithKeys(*window, "OS-P016", 9, "Network");
  MessageScript::Current().ExpectFileDialog(Site("Other"));
  ExpectUnkeptWarning("Peripheral Address 9", "");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFileInfo::exists(Site("Other.lyf")));
  EXPECT_EQ(told(), 3);
}

// After the warning about a device without inputs and outputs, clearing its address's
// description makes the file lose the whole address (its zone, event and group too): the
// next Ctrl+S tells it again, under the addresses that will be empty. A save that loses
// nothing more says nothing; a description typed back loses less and is not told either.
TEST_F(LifecycleWindow, SaveTellsAgainWhenTheFileLosesMoreOfADeviceWithoutPoints) {
  ShowWithNewConfiguration(1, "Apollo");
  Press(Qt::Key_F6);  // the peripheral loop
  PlaceWithKeys(*window, "OS-P016", 9, "Network");
  TypeIntoLoopCell(*window, 9, TfrmLoopEdit::colZone, "7");
  MessageScript::Current().ExpectFileDialog(Site("Modules"));
  ExpectUnkeptWarning("Peripheral Address 9", "");
  Press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFileInfo::exists(Site("Modules.lyf")));

  // The description cleared with the keys: the cell's text selected and deleted.
  QTableView* grid = window->LoopEditor().grdDevices;
  QWidget* cell = TypeIntoCell(grid, grid->model()->index(8, TfrmLoopEdit::colDescription), QString());
  ASSERT_NE(cell, nullptr);
  QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(cell, Qt::Key_Delete);
  QTest::keyClick(cell, Qt::Key_Return);
  ExpectUnkeptWarning("", "Peripheral Address 9");
  Press(Qt::Key_S, Qt::ControlModifier);
  MessageScript::Current().VerifyAllShown();
  EXPECT_EQ(CurrentPanel->PeripheralLoop.Item(9)->Description, "");
  auto savedAddress9 = [this] {
    QFile saved(Site("Modules.lyf"));
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
    const TReadFile back = ReadConfigBytes(saved.readAll(), nullptr, 1);
    EXPECT_TRUE(back.Error.isEmpty()) << back.Error.toStdString();
    const TAddressSlot& slot = *back.Model.Panel->PeripheralLoop.Item(9);
    return QStringList{QString::number(slot.DBRef), ToQString(slot.Description), QString::number(slot.Zone)};
  };
  const QStringList emptyAddress = savedAddress9();
  EXPECT_EQ(emptyAddress[0], "0");
  EXPECT_EQ(emptyAddress[1], "");
  EXPECT_NE(emptyAddress[2], "7") << "the zone went with the address";

  // The same loss again: told once.
  Press(Qt::Key_S, Qt::ControlModifier);
  // A description typed back: the file loses less than it was told.
  TypeIntoLoopCell(*window, 9, TfrmLoopEdit::colDescription, "Hub");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(savedAddress9(), QStringList({"0", "Hub", "7"}));
  int told = 0;
  for (const MessageRequest& r : MessageScript::Current().SeenRequests()) told += r.text.startsWith(kUnkeptFirstLine);
  EXPECT_EQ(told, 2);
}

// --- a file-size limit --------------------------------------------------------------

// With a file-size limit (ulimit -f) below the file, Save As over the old file is a
// failed save: the engineer is told as of a full disk, the program lives on with the
// configuration as it was, the old file stays whole, and once the limit is lifted Ctrl+S
// saves it. Runs in a child process of its own (the limit is the process's), which
// reports each fault it finds and says "lived on" when there is none.
[[noreturn]] void LifecycleWindow::SaveAsUnderAFileSizeLimit(const QString& path) {
  MessageScript::Install();  // the child hears none of the test's events, which install it
  QStringList faults;
  auto check = [&](bool ok, const QString& fault) {
    if (!ok) faults << fault;
  };
  auto fileBytes = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  TfrmGenSetup& general = window->GeneralEditor();
  general.edtName->setFocus();
  TypeKeys(general.edtName, "Harbour");
  MessageScript::Current().ExpectFileDialog(path);
  Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  const QByteArray old = fileBytes();
  check(old.contains("Harbour"), "the first Save As did not write the file");

  // Notes of 60,000 characters make the file far larger than the limit.
  general.memNotes->setPlainText(QString(600, 'n').repeated(100));
  general.edtName->setFocus();
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t unlimited = limit.rlim_cur;
  limit.rlim_cur = rlim_t(old.size() + 4096);
  check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit could not be set");

  MessageScript::Current()
      .ExpectFileDialog(path)
      .Expect("A file of this name already exists.\nOK to overwrite it?", mrOk)
      .ExpectExactly("The configuration could not be saved to " + path +
                         ":\nFile too large\nThe file was not changed.",
                     MsgType::Error, mbOK, mrOk);
  Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  auto messages = [] {
    QStringList texts;
    for (const MessageRequest& r : MessageScript::Current().SeenRequests()) texts << r.text;
    return texts;
  };
  check(messages().size() == 2 && messages().last().contains("File too large"), "messages: " + messages().join(" | "));
  check(fileBytes() == old, "the old file changed");
  check(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size() == 1,
        "files left beside it: " + QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).join(", "));
  check(CurrentPanel && CurrentPanel->Settings.Notes.size() >= 60000, "the notes are gone from the configuration");
  check(window->windowTitle() == FileCaption(path), "caption " + window->windowTitle());

  limit.rlim_cur = unlimited;
  check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit could not be lifted");
  Press(Qt::Key_S, Qt::ControlModifier);
  check(fileBytes().size() > 60000, "Ctrl+S after the limit was lifted did not save the notes");
  check(messages().size() == 2, "messages: " + messages().join(" | "));

  EndChild(faults, "lived on");
}

TEST_F(LifecycleWindow, SaveAsPastAFileSizeLimitIsAFailedSaveAndTheProgramLivesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, without the parent's threads
  ShowWithNewConfiguration(1, "Apollo", true);
  EXPECT_EXIT(SaveAsUnderAFileSizeLimit(Site("Harbour.lyf")), ::testing::ExitedWithCode(0), "lived on");
}

// --- a full disk under the editors ----------------------------------------------------

// Where the limit comes: before the editor fills its table, or once it has.
struct FullDiskCase {
  const char* name;
  int editorKey;        // the function key that shows the editor
  uint8_t editor;       // its EditorState
  const char* table;    // its working table
  const char* field;    // the column typed into
  const char* typed;    // what is typed into rows 1 and 2 of it
  QString (*stored)(int row);  // the configuration's value behind a row of that column
  bool limitBeforeFill;
};

QString StoredLoopDescription(int row) { return QString::fromLatin1(CurrentPanel->Loops.Item(1)->Item(row + 1)->Description); }
QString StoredContinuousEvent(int row) { return QString::number(CurrentPanel->OnboardOutputs.Item(row + 1)->PrimaryEvent); }
QString StoredZoneText(int row) { return QString::fromLatin1(*CurrentPanel->Zones.Item(row + 1)); }
QString StoredFirstCause(int row) { return QString::number(CurrentPanel->EventLogic.Item(row + 1)->GetCause(1)); }

const FullDiskCase kFullDiskCases[] = {
    {"LoopBeforeFill", Qt::Key_F1, EditorNumbers::LoopDevices, "Loop Devices", "Description", "Boiler room", StoredLoopDescription, true},
    {"LoopAfterFill", Qt::Key_F1, EditorNumbers::LoopDevices, "Loop Devices", "Description", "Boiler room", StoredLoopDescription, false},
    {"OutputsBeforeFill", Qt::Key_F8, EditorNumbers::Outputs, "Outputs", "Primary Event", "77", StoredContinuousEvent, true},
    {"OutputsAfterFill", Qt::Key_F8, EditorNumbers::Outputs, "Outputs", "Primary Event", "77", StoredContinuousEvent, false},
    {"ZoneTextBeforeFill", Qt::Key_F7, EditorNumbers::ZoneText, "ZoneText", "Description", "East wing", StoredZoneText, true},
    {"EventLogicAfterFill", Qt::Key_F10, EditorNumbers::EventLogic, "Event Logic", "Cause 1", "5", StoredFirstCause, false},
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

// The main window with its program folder unable to take more: a file-size limit below
// the working table's size stands in for a full disk.
class FullDiskWindow : public LifecycleWindow, public ::testing::WithParamInterface<FullDiskCase> {
 protected:
  QTableView* Grid(uint8_t editor) const {
    switch (editor) {
      case EditorNumbers::LoopDevices: return window->LoopEditor().Grid();
      case EditorNumbers::ZoneText: return window->ZoneTextEditor().Grid();
      case EditorNumbers::Outputs: return window->OutputsEditor().Grid();
      default: return window->EventLogicEditor().Grid();
    }
  }
  // Runs in a child process of its own (the limit is the process's); ends it, saying
  // "kept" when every check held and each fault found otherwise.
  [[noreturn]] void EditUnderAFileSizeLimit(const FullDiskCase& c);
};

[[noreturn]] void FullDiskWindow::EditUnderAFileSizeLimit(const FullDiskCase& c) {
  MessageScript::Install();  // the child hears none of the test's events, which install it
  QStringList faults;
  auto check = [&](bool ok, const QString& fault) {
    if (!ok) faults << fault;
  };
  const QString path = Site("Harbour.lyf");
  auto fileBytes = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  auto messages = [] {
    QStringList texts;
    for (const MessageRequest& r : MessageScript::Current().SeenRequests()) texts << r.text;
    return texts;
  };
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t unlimited = limit.rlim_cur;
  auto setLimit = [&](rlim_t bytes) {
    limit.rlim_cur = bytes;
    check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit could not be changed");
  };
  // The cell's old text goes first, whether its control opens with it selected or not.
  auto typeInto = [&](int row) {
    return TypeIntoCell(Grid(c.editor), GridCell(Grid(c.editor), row, c.field), "\b\b\b" + QString(c.typed));
  };
  // Return in the cell's control: the grid commits once the key is handled.
  auto commit = [&](QWidget* control, int row) {
    if (!control) return;
    QTest::keyClick(control, Qt::Key_Return);
    const QModelIndex index = GridCell(Grid(c.editor), row, c.field);
    check(WaitForState([&] { return Grid(c.editor)->indexWidget(index) == nullptr; }), "the cell stayed open");
  };

  window->GeneralEditor().edtName->setFocus();
  MessageScript::Current().ExpectFileDialog(path);
  Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  const QByteArray old = fileBytes();
  check(!old.isEmpty(), "Save As did not write the file");
  if (!c.limitBeforeFill) Press(c.editorKey);

  // Beyond the table file's first page nothing can be written.
  const QString tableLine = QString("The table \"%1\" cannot be written to the program folder \"%2\": "
                                    "the program's file-size limit is reached.")
                                .arg(c.table, QDir::toNativeSeparators(ProgramFolder::Path()));
  const QString told = tableLine + "\n" + TableFileBehindNote;
  MessageScript::Current().ExpectExactly(told, MsgType::Error, mbOK, mrOk);
  setLimit(4096);
  QWidget* cell = nullptr;
  if (c.limitBeforeFill) {
    Press(c.editorKey);  // the fill cannot reach the file: told at once
    check(messages() == QStringList{told}, "after the fill: " + messages().join(" | "));
    cell = typeInto(0);  // left open
  } else {
    cell = typeInto(0);
    commit(cell, 0);  // the edit cannot reach the file: told at once
    check(messages() == QStringList{told}, "after the edit: " + messages().join(" | "));
  }
  check(cell != nullptr, "the cell opened no control");
  check(EditorState == c.editor && Grid(c.editor)->isVisible(), "the editor is not shown");
  check(Grid(c.editor)->model() && Grid(c.editor)->model()->rowCount() > 1,
        "the grid shows no rows");

  // Save As to another folder with room: the configuration is saved from the rows the
  // editor shows, and the engineer is told that their table could not be written.
  const QString elsewhere = Site("Elsewhere.lyf");
  const QString savedNote = "The configuration was saved to " + elsewhere + ".\n" + told;
  MessageScript::Current().ExpectFileDialog(elsewhere).ExpectExactly(savedNote, MsgType::Warning, mbOK, mrOk);
  Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  check(messages().size() == 2 && messages().last() == savedNote, "after Save As: " + messages().join(" | "));
  check(fileBytes() == old, "the first file changed");
  QFile saved(elsewhere);
  check(saved.open(QIODevice::ReadOnly) &&
            saved.readAll() == WriteConfigBytes(*CurrentPanel, {ProtocolId, ProtocolVariant, ProtocolName}).Bytes,
        "the file saved is not the configuration");
  check(c.stored(0) == c.typed, "row 1's value in the saved configuration: " + c.stored(0));
  check(window->windowTitle() == FileCaption(elsewhere), "caption " + window->windowTitle());
  check(GridText(Grid(c.editor), 0, c.field) == c.typed,
        "the cell shows \"" + GridText(Grid(c.editor), 0, c.field) + "\"");
  check(EditorState == c.editor && Grid(c.editor)->isVisible(), "the editor is gone after Save As");
  // Leaving the editor would store it: refused the same way, and the editor stays.
  MessageScript::Current().ExpectExactly(tableLine, MsgType::Error, mbOK, mrOk);
  Press(Qt::Key_F11);
  check(messages().size() == 3 && messages().last() == tableLine, "after F11: " + messages().join(" | "));
  check(EditorState == c.editor && Grid(c.editor)->isVisible(), "the editor is gone after F11");
  check(GridText(Grid(c.editor), 0, c.field) == c.typed,
        "after F11 the cell shows \"" + GridText(Grid(c.editor), 0, c.field) + "\"");

  setLimit(unlimited);
  const QDateTime before = QFileInfo(elsewhere).lastModified();
  QFile(elsewhere).setFileTime(before.addSecs(-60), QFileDevice::FileModificationTime);
  Press(Qt::Key_S, Qt::ControlModifier);
  check(messages().size() == 3, "after Save with room again: " + messages().join(" | "));
  check(QFileInfo(elsewhere).lastModified() > before.addSecs(-30), "Save with room again did not write the file");
  check(!WorkingTables->tblDevices.FileBehind() && !WorkingTables->tblOutputs.FileBehind() &&
            !WorkingTables->tblZoneText.FileBehind() && !WorkingTables->tblEventLogic.FileBehind(),
        "a table file is still behind");
  // The editor works on: an edit reaches its table, and leaving the editor stores it.
  cell = typeInto(1);
  commit(cell, 1);
  Press(Qt::Key_F11);
  check(EditorState == EditorNumbers::General, "the general options are not shown");
  check(messages().size() == 3, "after the last edit: " + messages().join(" | "));
  for (int row : {0, 1})
    check(c.stored(row) == c.typed, QString("row %1's value in the configuration: ").arg(row + 1) + c.stored(row));

  EndChild(faults, "kept");
}

// A full disk before and after an editor fills its table: the failure is told when it
// happens, what the engineer typed stays in its cell, Save As to a folder with room saves
// it from the rows shown (and says that their table could not be written), leaving the
// editor stay refuses, and once there is room again the editor and Save work on
// without a restart.
TEST_P(FullDiskWindow, TheFailureIsToldTheTypedValueStaysAndSaveAsElsewhereKeepsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, without the parent's threads
  ShowWithNewConfiguration(1, "Apollo", true);
  EXPECT_EXIT(EditUnderAFileSizeLimit(GetParam()), ::testing::ExitedWithCode(0), "kept");
}

INSTANTIATE_TEST_SUITE_P(Editors, FullDiskWindow, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a logout or shutdown ---------------------------------------------------------------

// SIGTERM or SIGHUP (a logout, a shutdown) with a configuration open from its file ends
// the program as Exit ends it, without a question: the file is in the recent list at the
// next start, no working table or lock file is left, and the configuration is not saved
// over its file, which standard error says. The signal comes while the main window waits,
// or while a modal dialog (the start-up dialog of File > New) is up. Runs in a child
// process of its own (the signals' dispositions are the process's), which reports each
// fault it finds and says "ended cleanly" when there is none.
[[noreturn]] void LifecycleWindow::EndOnSignal(int signal, bool duringADialog, bool editedAfterSave) {
  MessageScript::Install();  // the child hears none of the test's events, which install it
  QStringList faults;
  auto check = [&](bool ok, const QString& fault) {
    if (!ok) faults << fault;
  };
  const QString path = Site("North.lyf");
  MessageScript::Current().ExpectFileDialog(path);
  Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  check(QFileInfo::exists(path), "Save As wrote no file");
  const QByteArray saved = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Typed into the editor shown and not yet taken into the configuration: an edit all the same.
  if (editedAfterSave) window->GeneralEditor().edtName->setText("Typed after the save");
  TShutdownSignals shutdown;  // as the entry point holds it from the start
  if (duringADialog) {
    MessageScript::Current().Expect(kSavePrompt, mrNo);
    WhenStartupShown([signal] { ::kill(::getpid(), signal); });
    QTimer::singleShot(0, window->NewFile, &QAction::trigger);
  } else {
    QTimer::singleShot(0, window, [signal] { ::kill(::getpid(), signal); });
  }
  // Standard error names the configuration not saved only when it held unsaved edits.
  QTemporaryFile said;
  check(said.open(), "no file for standard error");
  std::fflush(stderr);
  const int stderrCopy = ::dup(STDERR_FILENO);
  ::dup2(said.handle(), STDERR_FILENO);
  check(RunMessageLoop(*window, shutdown) == 0, "the loop did not end as on Exit");
  std::fflush(stderr);
  ::dup2(stderrCopy, STDERR_FILENO);
  ::close(stderrCopy);
  said.seek(0);
  const QByteArray told = said.readAll();
  std::fputs(told.constData(), stderr);
  check(told.contains("without saving") == editedAfterSave, "standard error said: " + QString::fromUtf8(told));
  check(shutdown.Received() == signal, QString("received %1").arg(shutdown.Received()));
  check(!frmStartup->isVisible(), "the start-up dialog is still up");
  QStringList left;
  for (const QString& name : QDir(folder.Path()).entryList(QDir::Files))
    if (name.endsWith(".db") && !TempProgramFolder::ShippedFiles().contains(name) && name != "ALog.db") left << name;
  check(left.isEmpty(), "working tables left: " + left.join(", "));
  check(!QFileInfo::exists(folder.File(WorkingTablesLockName)), "the lock file was left");
  QFile file(path);
  check(file.open(QIODevice::ReadOnly) && file.readAll() == saved, "the configuration's file changed");

  StopProgram();
  FileHistory.Clear();
  StartProgram();
  check(VisibleHistory().value(0) == QStringLiteral("1    ") + path, "recent list: " + VisibleHistory().join(" | "));
  NoConfigLoaded = true;
  window->close();
  StopProgram();

  std::fprintf(stderr, "%s\n", faults.isEmpty() ? "ended cleanly" : qPrintable(faults.join("\n")));
  std::fflush(stderr);
  std::_Exit(faults.isEmpty() ? 0 : 1);
}

TEST_F(LifecycleWindow, ALogoutOrShutdownEndsTheProgramAsExitDoesWithoutQuestions) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, without the parent's threads
  ShowWithNewConfiguration(1, "Apollo", true);
  const QString told = "ended on signal %1 without saving the configuration \"[^\"]*/sites/North\\.lyf\"\\.(.|\n)*ended cleanly";
  EXPECT_EXIT(EndOnSignal(SIGTERM, false, true), ::testing::ExitedWithCode(0), told.arg(SIGTERM).toStdString());
  EXPECT_EXIT(EndOnSignal(SIGHUP, true, true), ::testing::ExitedWithCode(0), told.arg(SIGHUP).toStdString());
  // Nothing changed since the save: nothing is lost, and standard error does not say so.
  EXPECT_EXIT(EndOnSignal(SIGTERM, false, false), ::testing::ExitedWithCode(0), "ended cleanly");
  EXPECT_EXIT(EndOnSignal(SIGHUP, true, false), ::testing::ExitedWithCode(0), "ended cleanly");
}

// A program folder without the device catalogue: the start stops with a message that
// names the file, and nothing of the half-made start stays open or locked.
TEST(LifecycleStart, AMissingCatalogueStopsTheStartCleanly) {
  TempProgramFolder folder;
  folder.CopyShippedFiles();
  const QString catalogue = folder.File("SupportedDevices.db");
  ASSERT_TRUE(QFile::rename(catalogue, folder.File("aside.db")));
  InstallComms(std::make_unique<TComms>());
  QString message;
  try {
    TfrmMain w;
    ADD_FAILURE() << "the main window was made without its catalogue";
  } catch (const ETableError& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, QStringLiteral("The table file \"%1\" is missing.").arg(QDir::toNativeSeparators(catalogue)));
  EXPECT_EQ(MainWindowLink, nullptr);
  EXPECT_EQ(WorkingTables, nullptr);
  EXPECT_FALSE(QFileInfo::exists(folder.File("Loop Devices.db")));

  ASSERT_TRUE(QFile::rename(folder.File("aside.db"), catalogue));
  {
    TfrmMain w;  // the folder is not left locked
    EXPECT_NE(WorkingTables, nullptr);
    w.close();
  }
  FreeComms();
}
}  // namespace
