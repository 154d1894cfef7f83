#pragma once
// The main window with its panel dialogs, its port on the simulated panel's
// pseudo-terminal, and robots that play the engineer at the start-up dialog, the
// transfer dialog, the connection chooser and the text retrieval wizard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "ActivityLogLines.h"
#include "Connection.h"
#include "Database.h"
#include "Globals.h"
#include "Main.h"
#include "MessageScript.h"
#include "NoDevices.h"
#include "ReplyClock.h"
#include "SimulatedConfigPanel.h"
#include "Startup.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "TextCapture.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "WaitFor.h"

class PanelCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
    ASSERT_TRUE(panel.Start());
    panel.Protocol = LoopProtocols::Apollo.Protocol;
    panel.Variant = LoopProtocols::Apollo.Variant;
    panel.Loops = 1;  // as many as a new configuration of New() has
    EditorState = 0;
    // The port is named after the window, which loads the stored port number.
    program.Start([this] { Comms->Port->SetDeviceName(panel.DeviceName()); }, true);
    // The commands' subject is what they carry and show, not how long the link waits for
    // a line that stays quiet: a panel that answers once and at once has the waits ended.
    if (Comms) quietLine = std::make_unique<QuietLineClock>(panel, *Comms->Mgr);
  }
  void TearDown() override {
    quietLine.reset();
    NoConfigLoaded = true;  // no save question on the way out
    if (window) window->close();  // none when the set-up stopped early
    program.Stop();
  }

  // A new one-loop configuration of the manufacturer's protocol through the start-up
  // dialog; the general options editor is shown.
  void New(const QString& manufacturer = QStringLiteral("Apollo")) {
    AnswerStartup(0, manufacturer);
    window->NewFile->trigger();
    ASSERT_NE(CurrentPanel, nullptr);
    ASSERT_EQ(EditorState, 0);
  }

  // Opens the file through File > Open, answering No to saving the configuration open.
  void Open(const QString& path) {
    if (!NoConfigLoaded) MessageScript::Current().Expect(QStringLiteral("Do you want to save the old file?"), mrNo);
    MessageScript::Current().ExpectFileDialog(path);
    window->OpenFile->trigger();
    ASSERT_EQ(CurrentFileName, path);
  }

  // Answers the start-up dialog once the next command shows it: a new configuration of
  // the type (0 one loop, 1 two loops, 2 five loops) and manufacturer, or, without a
  // manufacturer, "Open an existing configuration".
  void AnswerStartup(int typeIndex, const QString& manufacturer) {
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, typeIndex, manufacturer] {
      if (!frmStartup->isVisible()) return;
      poll->deleteLater();
      if (manufacturer.isEmpty()) {
        frmStartup->rbxOpen->setChecked(true);
      } else {
        frmStartup->rbxNew->setChecked(true);
        frmStartup->cbxType->setCurrentIndex(typeIndex);
        frmStartup->cbxManufacturer->setCurrentText(manufacturer);
      }
      frmStartup->butOk->click();
    });
    poll->start(2);
  }

  // Plays the engineer at the transfer dialog: Yes to the no-devices prompt, Transfer
  // once the panel has answered, Close at the end. `onShown` runs once the dialog is
  // up; it may end the dialog itself (Abort).
  void Trigger(QAction* action, std::function<void()> onShown = {}) {
    bool pressed = false, shown = false;
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      if (auto* prompt = qobject_cast<TfrmNoDevices*>(QApplication::activeModalWidget())) {
        prompt->butYes->click();
        return;
      }
      if (auto* chooser = qobject_cast<TfrmConnect*>(QApplication::activeModalWidget())) {
        AnswerChooser(*chooser);
        return;
      }
      if (!frmTransfer->isVisible()) return;
      if (!shown) {
        shown = true;
        if (onShown) return onShown();
      }
      if (frmTransfer->butClose->isVisible()) {
        frmTransfer->butClose->click();
      } else if (frmTransfer->butTransfer->isEnabled() && !pressed) {
        pressed = true;
        QTimer::singleShot(0, frmTransfer->butTransfer, &QPushButton::click);
      }
    });
    robot.start(2);
    TriggerTransfer(action);
  }

  // Triggers the action; a transfer dialog that has not ended after 20 s fails the test.
  static void TriggerTransfer(QAction* action) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "the transfer dialog did not end";
      Comms->Mgr->SetEnabled(false);
      frmTransfer->done(0);
    });
    guard.start(Patient(20000));
    action->trigger();
  }

  // The connection chooser's answer: a row of the contact list, kLocal or kCancel.
  static constexpr int kLocal = -1;
  static constexpr int kCancel = -2;
  int connectionChoice = kLocal;
  int choosersShown = 0;
  void AnswerChooser(TfrmConnect& chooser) {
    ++choosersShown;
    if (connectionChoice == kCancel) return chooser.butCancel->click();
    if (connectionChoice >= 0) {
      chooser.rbnRemote->setChecked(true);
      chooser.SelectSite(connectionChoice);
    }
    chooser.butConnect->click();
  }

  // Plays the engineer at the text retrieval wizard: Next through the questions with
  // their defaults, Finish at the end, Cancel on the error page.
  void RunWizard(QAction* action) {
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* chooser = qobject_cast<TfrmConnect*>(modal)) return AnswerChooser(*chooser);
      auto* wizard = qobject_cast<TfrmTextCapture*>(modal);
      if (!wizard) return;
      const int page = wizard->CurrentPage();
      if (page == TfrmTextCapture::wzdWelcome || page == TfrmTextCapture::wzdChooseTask ||
          page == TfrmTextCapture::wzdComplete)
        wizard->butNext->click();
      else if (page == TfrmTextCapture::wzdAbortWithError)
        wizard->butCancel->click();
    });
    robot.start(2);
    action->trigger();
  }

  // The activity log's entries, oldest first: "<code> <text>".
  static QStringList LogLines() { return ActivityLogLines(WorkingTables->tblTracker); }

  TempProgramFolder folder;
  SimulatedConfigPanel panel;
  // Ends the link's waits on the local panel's quiet line (none on a remote one).
  std::unique_ptr<QuietLineClock> quietLine;
  TestProgram program;
  TfrmMain*& window = program.window;
};
