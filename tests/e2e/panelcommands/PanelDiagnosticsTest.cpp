// "Panel Diagnostics" from the main window: the live display over the local port, and
// over a kept remote line limited to inspection, against the simulated live panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "ActivityLogLines.h"
#include "Connection.h"
#include "Database.h"
#include "Intdisplay.h"
#include "Ipdisplay.h"
#include "Main.h"
#include "MessageScript.h"
#include "RemoteLine.h"
#include "SimulatedLivePanel.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {
// Drives the live panel display through the real main window, with a simulated panel standing in
// for the hardware.
class PanelDiagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
    ASSERT_TRUE(panel.Start());
    // The start callback points the communications port at the simulated panel's device, so the
    // local connection reaches it.
    program.Start([this] { Comms->Port->SetDeviceName(panel.DeviceName()); }, true);
    ASSERT_NE(frmPanel, nullptr);
    // A 5 ms update interval makes the display poll often, so the robot's two-poll wait below
    // passes quickly.
    frmPanel->Session()->UpdateTimer.setInterval(5);
  }
  void TearDown() override {
    NoConfigLoaded = true;
    program.window->close();
    program.Stop();
  }
  // Opens the display from the main window; once it polls the panel, `atDisplay`
  // runs at every robot step until it returns true (it has closed the display).
  void Open(std::function<bool()> atDisplay) {
    bool done = false;
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      // The connection chooser (no line is up yet): the local port.
      if (auto* chooser = qobject_cast<TfrmConnect*>(QApplication::activeModalWidget())) {
        chooser->butConnect->click();
        return;
      }
      // Acts only while the display is the modal window and `atDisplay` has not yet finished.
      if (done || !frmPanel->isVisible() || QApplication::activeModalWidget() != frmPanel) return;
      // Two display requests at `target` show that polling is under way; `target` is the far panel
      // in remote tests.
      if (target->ReceivedCount(SimulatedLivePanel::cmdDisplay) < 2) return;
      done = atDisplay();
    });
    // Both timers fire from inside the display's modal loop, so they must be running before
    // `trigger()` is called.
    robot.start(3);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "the live display did not end";
      // After the patience limit, closes the display with a failure so the test ends rather than
      // hangs.
      frmPanel->done(0);
    });
    guard.start(Patient(15000));
    // Returns only once the display has closed, either through `atDisplay` or through the guard.
    program.window->InteractivePanelDisplay->trigger();
    EXPECT_TRUE(done);
    EXPECT_FALSE(frmPanel->isVisible());
  }
  static QStringList LogLines() { return ActivityLogLines(WorkingTables->tblTracker); }

  TempProgramFolder folder;
  SimulatedLivePanel panel;
  // Open waits on this panel's request count; RemoteDiagnostics repoints it at the far panel.
  SimulatedLivePanel* target = &panel;
  TestProgram program;
};

TEST_F(PanelDiagnostics, OpensTheLiveDisplayOnTheLocalPort) {
  Open([] {
    frmPanel->butClose->click();
    return true;
  });
  EXPECT_EQ(LogLines(), (QStringList{"1 Local connection started", "70 SOFT:834 A PROT:Tovan LOOPS:2 ZONES:200",
                                     "90 Finished inspecting panel", "0 Ended local connection"}));
  // Closing the display also ends the local connection and closes the port.
  EXPECT_FALSE(Comms->Port->IsOpen());
}

class RemoteDiagnostics : public PanelDiagnostics {
 protected:
  void SetUp() override {
    PanelDiagnostics::SetUp();
    // If the base SetUp failed an assertion, the program or panel may not be running, so dialling
    // is skipped.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(DialThroughSimModem(modem, far, "Head Office"));
    program.window->ShowRemoteConnection("Head Office");
    // The display now polls over the modem line, so Open must count requests at the far panel.
    target = &far;
  }
  SimulatedLivePanel far;
  SimModem modem;
};

TEST_F(RemoteDiagnostics, InspectionOnlyHidesEnablingAndRefusesControlKeysThenOffersToHangUp) {
  Comms->InspectOnly = true;
  MessageScript::Current()
      .Expect(QString::fromLatin1(IPanelTexts::ControlKeysUnavailable), mrOk)
      .Expect(QStringLiteral("Disconnect from Head Office ?"), mrYes);
  bool edVisible = true;
  // Notes whether the enabling menu item is shown, presses Reset (refused with a message), then
  // closes; the closing question is answered Yes.
  Open([&] {
    edVisible = frmPanel->pmiEDDevice->isVisible();
    frmPanel->Front().ReleaseKey(FaciaKey::Reset);
    frmPanel->butClose->click();
    return true;
  });
  EXPECT_FALSE(edVisible);
  // The refused Reset sent nothing to the far panel.
  EXPECT_TRUE(far.ControlsReceived.isEmpty());
  EXPECT_FALSE(Comms->IsModemConnected());
  const QStringList log = LogLines();
  // A remote session logs only remote connection lines, not local ones.
  EXPECT_FALSE(log.contains("1 Local connection started")) << log.join(" | ").toStdString();
  EXPECT_FALSE(log.contains("0 Ended local connection")) << log.join(" | ").toStdString();
  EXPECT_TRUE(log.contains("0 Ended remote connection")) << log.join(" | ").toStdString();
}

TEST_F(RemoteDiagnostics, WithoutRemoteEvacuationTheEvacKeyIsRefused) {
  Comms->InspectOnly = false;
  Comms->SetRemoteEvacuation(false);
  MessageScript::Current()
      .Expect(QString::fromLatin1(IPanelTexts::RemoteEvacuationDisabled), mrOk)
      .Expect(QStringLiteral("Disconnect from Head Office ?"), mrNo);
  // The first step presses the keys; later steps only wait, because the Mute control arrives some
  // polls later.
  bool edVisible = false, pressed = false;
  Open([&] {
    if (!pressed) {
      pressed = true;
      edVisible = frmPanel->pmiEDDevice->isVisible();
      frmPanel->Front().ReleaseKey(FaciaKey::Evac);
      frmPanel->Front().ReleaseKey(FaciaKey::Mute);  // other control keys still work
      return false;
    }
    if (far.ControlsReceived.isEmpty()) return false;
    frmPanel->butClose->click();
    return true;
  });
  EXPECT_TRUE(edVisible);
  // Exactly one control reaches the far panel: the refused Evac sent none, so this one is Mute's.
  EXPECT_EQ(far.ControlsReceived, QList<quint8>{2});
  EXPECT_TRUE(Comms->IsModemConnected());
  // Answering No keeps the line and its watch timer running, so the test hangs up itself.
  EXPECT_TRUE(program.window->tmrRemoteWatch->isActive());
  Comms->HangUp();
}
}  // namespace
