// The keyboard after a panel dialog started from the main window has ended, on an error
// (the port, a carrier that will not go, a silent panel) or by Escape: the main window
// is the active window again and Ctrl+S and the editors' F-keys, typed as keys, reach
// their commands. The program's real message boxes come up and are answered with keys,
// since the window that closes last decides where the window manager sends the keyboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <functional>

#include "Commssetup.h"
#include "Connection.h"
#include "Contact.h"
#include "Dialup.h"
#include "EventLog.h"
#include "Globals.h"
#include "Ipdisplay.h"
#include "Main.h"
#include "MessageBoxes.h"
#include "MessageScript.h"
#include "SimulatedConfigPanel.h"
#include "Startup.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "TextCapture.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "WaitFor.h"

namespace {

class KeyboardAfterPanelDialog;

// One way of ending a panel dialog: how the command is started, what is arranged
// before, whether the engineer presses Escape on the dialog, and the message it ends on.
struct PanelDialogEnding {
  const char* name;
  std::function<void(KeyboardAfterPanelDialog&)> arrange;
  std::function<void(TfrmMain&)> start;
  bool escape;           // Escape ends the dialog, once it has been up a while
  const char* message;   // the start of the message it ends on; empty: none
};
void PrintTo(const PanelDialogEnding& c, std::ostream* os) { *os << c.name; }

class KeyboardAfterPanelDialog : public ::testing::TestWithParam<PanelDialogEnding> {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
    ASSERT_TRUE(panel.Start());  // an Apollo panel of one loop, as the configuration
    panel.Loops = 1;
    program.Start([this] { Comms->Port->SetDeviceName(panel.DeviceName()); }, true);
    window = program.window;
    // The engineer's desktop: the window comes up, the start-up dialog over it asks
    // for a new one-loop Apollo configuration.
    QTimer startup;
    QObject::connect(&startup, &QTimer::timeout, [&] {
      if (!frmStartup->isVisible()) return;
      startup.stop();
      frmStartup->rbxNew->setChecked(true);
      frmStartup->cbxType->setCurrentIndex(0);
      frmStartup->cbxManufacturer->setCurrentText("Apollo");
      frmStartup->butOk->click();
    });
    startup.start(2);
    window->show();
    ASSERT_TRUE(WaitFor([] { return CurrentPanel != nullptr; }, 10000));
    window->activateWindow();  // the engineer's click on it, where no window manager gives it back
    ASSERT_TRUE(WaitForWindowActive(window));
    // The configuration has its file, so Ctrl+S writes it without asking.
    MessageScript::Current().ExpectFileDialog(File());
    window->SaveFileAs->trigger();
    ASSERT_TRUE(QFile::remove(File()));
    ASSERT_TRUE(WaitForWindowActive(window));
  }
  void TearDown() override {
    NoConfigLoaded = true;  // no save question on the way out
    window->close();
    program.Stop();
  }
  QString File() const { return folder.File("site.lyf"); }

  // Starts the command and plays the engineer until it is over: Escape on each real
  // message box, Return in the connection chooser (Direct/Local), and Escape on the
  // panel dialog when the case says so.
  void RunCommand(const PanelDialogEnding& c) {
    const MessageHandler script = SetMessageHandler(ShowMessageBox);
    QElapsedTimer up;
    QWidget* dialog = nullptr;
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages << box->text();
        QTest::keyClick(box, Qt::Key_Escape);
        return;
      }
      if (qobject_cast<TfrmConnect*>(modal)) return QTest::keyClick(modal, Qt::Key_Return);
      if (qobject_cast<TfrmDialup*>(modal)) return;  // the hang-up run ends by itself
      if (modal != dialog) {
        dialog = modal;
        up.start();
      }
      if (c.escape && up.elapsed() > 150) QTest::keyClick(modal, Qt::Key_Escape);
    });
    robot.start(5);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "the panel dialog did not end";
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard.start(Patient(20000));  // a guard against a hang, stretched on a slow build
    c.start(*window);
    robot.stop();
    SetMessageHandler(script);
  }

 public:
  TempProgramFolder folder;
  SimulatedConfigPanel panel;
  TestProgram program;
  TfrmMain* window = nullptr;
  QStringList messages;
};

TEST_P(KeyboardAfterPanelDialog, CtrlSAndFKeysReachTheMainWindow) {
  const PanelDialogEnding& c = GetParam();
  if (c.arrange) c.arrange(*this);
  RunCommand(c);
  if (*c.message) {
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QString::fromLatin1(c.message))) << messages.last().toStdString();
  } else {
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The window manager has had its turn: the main window itself has the keyboard (not
  // a dialog of it that has gone, which would still count it as active).
  ASSERT_TRUE(WaitForState([this] { return QGuiApplication::focusWindow() == window->windowHandle(); }))
      << "the keyboard is with "
      << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "no window");
  QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->window(), window) << "the keyboard is with " << keys->window()->objectName().toStdString();
  QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFileInfo::exists(File())) << "Ctrl+S wrote nothing";
  keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  ASSERT_NE(keys, nullptr);
  QTest::keyClick(keys, Qt::Key_F7);
  EXPECT_EQ(EditorState, 2) << "F7 did not open the zone-text editor";
}

void ClickToolButton(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

INSTANTIATE_TEST_SUITE_P(
    Dialogs, KeyboardAfterPanelDialog,
    ::testing::Values(
        PanelDialogEnding{"SendOnAPortThatCannotBeOpened",
                          [](KeyboardAfterPanelDialog& t) {
                            Comms->Port->SetDeviceName(t.folder.File("no-such-port"));
                          },
                          [](TfrmMain& w) { ClickToolButton(w.butPanel); }, false, "The port could not be opened."},
        PanelDialogEnding{"SendOnAPortThatHoldsACarrier",
                          [](KeyboardAfterPanelDialog&) {
                            Comms->Port->ForceCarrierDetect(true);
                            if (auto* dialup = dynamic_cast<TfrmDialup*>(Comms->Dialup())) dialup->WaitLimit = 100;
                          },
                          [](TfrmMain& w) { ClickToolButton(w.butPanel); }, false, "A panel answered on "},
        PanelDialogEnding{"ReceiveFromASilentPanel",
                          [](KeyboardAfterPanelDialog& t) {
                            t.panel.SetFailure(SimulatedPanel::Failure::Silent);
                            Comms->Mgr->SetRxTimeout(110);
                            Comms->PromptPeriod = 1;
                          },
                          [](TfrmMain& w) { ClickToolButton(w.butPC); }, false, kPanelNotResponding},
        PanelDialogEnding{"LiveDisplayClosedWithEscape", {},
                          [](TfrmMain& w) { ClickToolButton(w.butDiagnostics); }, true, ""},
        PanelDialogEnding{"EventLogClosedWithEscape", {},
                          [](TfrmMain& w) { ClickToolButton(w.butEventLog); }, true, ""},
        PanelDialogEnding{"TextRetrievalCancelledWithEscape", {},
                          [](TfrmMain& w) { w.actCaptureText->trigger(); }, true, ""},
        PanelDialogEnding{"CommsSetupClosedWithEscape", {},
                          [](TfrmMain& w) { ClickToolButton(w.butSetup); }, true, ""},
        PanelDialogEnding{"ContactManagementClosedWithEscape", {},
                          [](TfrmMain& w) { w.Contact->trigger(); }, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
