#pragma once
// The transfer dialog and the link code on one side of a pseudo-terminal, the simulated
// panel with its configuration memory on the other. A robot presses the dialog's
// buttons as an engineer would: Transfer once, then Close when it appears, or Abort
// when the start was refused; it answers the no-devices prompt as told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "ActivityLogLines.h"
#include "Globals.h"
#include "Logger.h"
#include "MessageScript.h"
#include "PlaceDevice.h"
#include "ReplyClock.h"
#include "Mismatch.h"
#include "NoDevices.h"
#include "SerialComPort.h"
#include "SimulatedConfigPanel.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "FreshActivityLog.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "classTPanel.h"

// The prompts the transfers ask, as the engineer reads them.
inline const QString kOverwritePanel = QString::fromLatin1(TransferTexts::OverwritePanel);
inline const QString kOverwritePC = QString::fromLatin1(TransferTexts::OverwritePC);
inline const QString kReceiveOtherProtocol = QString::fromLatin1(TransferTexts::ReceiveOtherProtocol);
// What a receive that stopped part-way says.
inline const QString kPartlyReceived = QStringLiteral(
    "The configuration was only partly received, and the configuration on the PC has been left as it was.");

// Readable lists in failure messages.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "\n  " << list.join("\n  ").toStdString(); }

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    auto serial = std::make_unique<TSerialComPort>();
    serial->SetDeviceName(panel.DeviceName());
    StartOn(std::move(serial));
    // The transfers' own subject is what they carry, not how long the link waits for a
    // line that stays quiet: a panel that answers once and at once has the waits ended.
    quietLine = std::make_unique<QuietLineClock>(panel, *comms->Mgr);
  }
  // The module on the given port, its activity log and the dialogs.
  void StartOn(std::unique_ptr<TComPort> port) {
    comms = std::make_unique<TComms>(std::move(port), nullptr);
    GiveFreshActivityLog(*comms, alog);
    mismatch = std::make_unique<TfrmMismatch>();
    transfer = std::make_unique<TfrmTransfer>();
  }
  void TearDown() override {
    quietLine.reset();
    transfer.reset();
    mismatch.reset();
    comms.reset();
    FreeCurrentPanel();
  }

  TLYPanel& NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& row) {
    SetCurrentPanel(std::make_unique<TLYPanel>(caps, row));
    panel.Protocol = row.Protocol;
    panel.Variant = row.Variant;
    panel.Loops = caps.Loops;
    return *CurrentPanel;
  }

  struct Robot {
    int noDevicesAnswer = mrYes;
    bool pressTransfer = true;
    bool refused = false;       // Transfer was pressed and stayed enabled
    bool closeWhenDone = true;  // press Close when it appears
    int transferPresses = 0;
    int noDevicesShown = 0;
  };

  // Runs the dialog with the robot until it ends.
  template <class Entry>
  auto RunDialog(Entry entry) {
    robot.transferPresses = robot.noDevicesShown = 0;
    robot.refused = false;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [this] { RobotStep(); });
    timer.start();
    // A transfer that hangs fails the test rather than the whole run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
      ADD_FAILURE() << "the transfer dialog did not end";
      comms->Mgr->SetEnabled(false);
      transfer->done(0);
    });
    guard.start(60000);
    return entry();
  }
  bool Upload() { return RunDialog([this] { return transfer->Upload(); }); }
  int Download() { return RunDialog([this] { return transfer->Download(); }); }
  // Receives the panel into a new one-loop Apollo configuration, to the end, and hands it over.
  std::unique_ptr<TLYPanel> ReceiveIntoNewOneLoopApollo() {
    NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    return ReceiveAndTake();
  }
  // Receives into CurrentPanel and takes it: the engineer agrees to overwrite it and
  // is told `notReceived` at the end (nothing when empty), which ends the receive
  // "Download Incomplete" instead of "Download Complete", then `alsoTold`.
  std::unique_ptr<TLYPanel> ReceiveAndTake(const QString& notReceived = QString(), const QStringList& alsoTold = {}) {
    MessageScript::Current().Expect(kOverwritePC, mrYes);
    if (!notReceived.isEmpty()) MessageScript::Current().Expect(notReceived, mrOk);
    for (const QString& text : alsoTold) MessageScript::Current().Expect(text, mrOk);
    Download();
    EXPECT_EQ(transfer->lblProgress->text(), notReceived.isEmpty() ? "Download Complete" : "Download Incomplete");
    return TakeCurrentPanel();
  }

  void RobotStep() {
    if (auto* prompt = qobject_cast<TfrmNoDevices*>(QApplication::activeModalWidget())) {
      ++robot.noDevicesShown;
      (robot.noDevicesAnswer == mrYes ? prompt->butYes : prompt->butNo)->click();
      return;
    }
    if (!transfer->isVisible()) return;
    if (transfer->butClose->isVisible()) {
      if (robot.closeWhenDone) transfer->butClose->click();
      return;
    }
    if (!transfer->butTransfer->isEnabled()) return;
    if (robot.pressTransfer && robot.transferPresses == 0) {
      ++robot.transferPresses;
      // Pressed outside this tick, so that this timer also answers a prompt the press opens.
      QTimer::singleShot(0, transfer->butTransfer, &QPushButton::click);
      return;
    }
    // A refused start leaves Transfer enabled; the engineer then aborts.
    robot.refused = robot.transferPresses > 0;
    if (transfer->butAbort->isEnabled()) transfer->butAbort->click();
  }

  // The activity log's descriptions, oldest first.
  QStringList LogLines() { return ActivityLogLines(alog); }

  TempProgramFolder folder;
  SimulatedConfigPanel panel;
  std::unique_ptr<TComms> comms;
  std::unique_ptr<QuietLineClock> quietLine;
  TTable alog{TableSchemas::ALog()};
  std::unique_ptr<TfrmMismatch> mismatch;
  std::unique_ptr<TfrmTransfer> transfer;
  Robot robot;
};

