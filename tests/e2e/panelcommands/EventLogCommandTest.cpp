// The main window's "Download Event Log" and "Printer Setup" commands: after the
// connection choice (local) the event-log window runs over the local port against the
// simulated panel and ends the link.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "ActivityLogLines.h"
#include "Connection.h"
#include "Database.h"
#include "EventLog.h"
#include "EventLogForms.h"
#include "MessageScript.h"
#include "PrintSetup.h"
#include "Printer.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "WaitFor.h"

namespace {

class EventLogCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
    ASSERT_TRUE(panel.Start());
    SetPrinterListSource([] { return QStringList{"Office Laser"}; });
    // The callback points the comms port at the simulated panel's device, so a local connection
    // reaches the panel and not a real port.
    program.Start([this] { Comms->Port->SetDeviceName(panel.DeviceName()); });
    CreateEventLogForms(program.window);
  }
  void TearDown() override {
    // Set so that closing the main window asks no save question.
    NoConfigLoaded = true;
    program.window->close();
    program.Stop(FreeEventLogForms);
    SetPrinterListSource({});
    // Puts copies back to 1, so the 4 set by the printer-setup test does not carry into later
    // tests.
    Printer().SetCopies(1);
  }
  TempProgramFolder folder;
  SimulatedLogPanel panel;
  TestProgram program;
};

TEST_F(EventLogCommands, DownloadEventLogRunsTheWindowOverTheLocalPort) {
  panel.SetSoftware(834);
  QTimer robot;
  // The robot ticks every 2 ms while the command runs modally. It accepts the connection chooser
  // as it stands, which is a local connection. It closes the event-log window once its session
  // reports complete, and only then does trigger() return.
  QObject::connect(&robot, &QTimer::timeout, [] {
    // The connection chooser comes first: a local connection.
    if (auto* chooser = qobject_cast<TfrmConnect*>(QApplication::activeModalWidget())) {
      chooser->butConnect->click();
      return;
    }
    if (frmEventLog->isVisible() && frmEventLog->Session() && frmEventLog->Session()->Complete())
      frmEventLog->butClose->click();
  });
  robot.start(2);
  ASSERT_TRUE(program.window->DownloadEventLog->isEnabled());
  program.window->DownloadEventLog->trigger();
  // The command requests 999 entries from the panel and the window stores 999 records.
  EXPECT_EQ(panel.RequestedEntries().size(), 999);
  EXPECT_EQ(frmEventLog->Log().RecordCount(), 999);
  // Ending the link leaves the local port closed.
  EXPECT_FALSE(Comms->Port->IsOpen());
  const QStringList log = ActivityLogLines(WorkingTables->tblTracker);
  // The activity log ends with the download's completion followed by the end of the connection, in
  // that order.
  EXPECT_EQ(log.mid(log.size() - 2), QStringList({"120 Log download complete", "0 Ended local connection"}));
}

TEST_F(EventLogCommands, PrinterSetupSetsTheCopiesOfEveryReport) {
  QTimer robot;
  // The robot waits until the print-setup dialog shows, then sets 4 copies and confirms.
  QObject::connect(&robot, &QTimer::timeout, [] {
    if (!frmPrintSetup->isVisible()) return;
    frmPrintSetup->spnCopies->setValue(4);
    frmPrintSetup->butOk->click();
  });
  robot.start(2);
  // The command is enabled once a configuration is open.
  program.window->actPrintSetup->setEnabled(true);
  program.window->actPrintSetup->trigger();
  EXPECT_EQ(Printer().Copies(), 4);
}

}  // namespace
