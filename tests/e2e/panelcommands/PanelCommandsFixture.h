#pragma once
// The main window of a started program with its port on the simulated panel (on a
// pseudo-terminal), and a robot that plays the engineer at the transfer dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "ActivityLogLines.h"
#include "Database.h"
#include "Dialup.h"
#include "Globals.h"
#include "Main.h"
#include "MessageScript.h"
#include "Mismatch.h"
#include "NoDevices.h"
#include "Setupform.h"
#include "SimModem.h"
#include "SimulatedConfigPanel.h"
#include "Startup.h"
#include "TableModel.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "TransferForms.h"
#include "WaitFor.h"
#include "Zoneframe.h"
#include "classTPanel.h"


inline const QString kOverwritePanel = QString::fromLatin1(TransferTexts::OverwritePanel);
inline const QString kOverwritePC = QString::fromLatin1(TransferTexts::OverwritePC);
inline const QString kDisconnect = QStringLiteral("Disconnect from Head Office ?");

class PanelCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
    ASSERT_TRUE(panel.Start());
    panel.Protocol = LoopProtocols::Apollo.Protocol;
    panel.Variant = LoopProtocols::Apollo.Variant;
    EditorState = 0;
    // The port is named after the window, which loads the stored port number.
    program.Start([this] { Comms->Port->SetDeviceName(panel.DeviceName()); });
    CreateTransferForms(window.get());
  }
  void TearDown() override {
    NoConfigLoaded = true;  // no save question on the way out
    window->close();
    program.Stop(FreeTransferForms);
  }

  // A new one-loop Apollo configuration through the start-up dialog; the general
  // options editor is shown.
  void New() {
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
      if (!frmStartup->isVisible()) return;
      poll->deleteLater();
      frmStartup->rbxNew->setChecked(true);
      frmStartup->cbxType->setCurrentIndex(0);
      frmStartup->cbxManufacturer->setCurrentText("Apollo");
      frmStartup->butOk->click();
    });
    poll->start(2);
    window->NewFile->trigger();
    ASSERT_NE(CurrentPanel, nullptr);
    ASSERT_EQ(EditorState, 0);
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
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "the transfer dialog did not end";
      Comms->Mgr->SetEnabled(false);
      frmTransfer->done(0);
    });
    guard.start(20000);
    action->trigger();
  }

  // The activity log's entries, oldest first: "<code> <text>".
  static QStringList LogLines() { return ActivityLogLines(WorkingTables->tblTracker); }

  TempProgramFolder folder;
  SimulatedConfigPanel panel;
  TestProgram program;
  std::unique_ptr<TfrmMain>& window = program.window;
};
