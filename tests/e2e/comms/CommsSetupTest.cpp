// The communications setup dialog with ports on pseudo-terminals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTest>

#include "Commssetup.h"
#include "Constants.h"
#include "Dialup.h"
#include "Globals.h"
#include "Inifile.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "SimModem.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "classTPanel.h"

namespace {
// This is the exact text expected when OK is pressed on a port that cannot be opened.
const char* const kUnusable =
    "Unable to use the specified communications port.\n\n"
    "It is either invalid or in use by another application.";

class CommsSetupTest : public ::testing::Test {
 protected:
  // The port map is written before the comms object exists. The dialog is a member and is
  // constructed before SetUp runs, yet the tests find these ports in its list after Show.
  void SetUp() override {
    // COM1 and COM2 are pseudo-terminals, COM3 is a device that does not exist.
    folder.Write("ostle6.ini", ("[registry]\nproduct=Tovan\nprod_name=Ostle\nversion_no=6\n"
                                "[ports]\nCOM1=" + line1.DevicePath() + "\nCOM2=" +
                                line2.DevicePath() + "\nCOM3=/nonexistent/tty\n").toLatin1());
    comms = std::make_unique<TComms>();
    // COM1 is the starting port, which the undo test checks is restored after Cancel.
    comms->Port->SetComNumber(1);
  }
  void TearDown() override {
    // Some tests load a global panel model; freeing it keeps the next test, which may expect none,
    // from seeing it.
    FreeCurrentPanel();
  }
  // A fatal assertion inside a helper returns only from the helper, so the calling test keeps
  // running after it.
  void Show() {
    dlg.show();
    ASSERT_TRUE(dlg.isVisible());
  }

  TempProgramFolder folder;
  SimModem line1, line2;
  std::unique_ptr<TComms> comms;
  TfrmCommsSetup dlg;
};

TEST_F(CommsSetupTest, ListsUsablePortsAndShowsTheSettings) {
  // With COM2 held open here and COM3 pointing at no device, COM1 is the only port the list may
  // offer.
  QSerialPort busy(line2.DevicePath());
  ASSERT_TRUE(busy.open(QIODevice::ReadWrite));  // another program holds COM2
  comms->NetAddress = 7;
  comms->SetModemConfig("E0");
  comms->SetRemoteEvacuation(true);
  Show();
  EXPECT_NE(-1, dlg.cbxComPort->findText("COM1"));
  EXPECT_EQ(-1, dlg.cbxComPort->findText("COM2"));
  EXPECT_EQ(-1, dlg.cbxComPort->findText("COM3"));
  EXPECT_EQ("COM1", dlg.cbxComPort->currentText());
  EXPECT_EQ(7, dlg.spnNetAddr->value());
  EXPECT_EQ("E0", dlg.edtAT->text());
  EXPECT_TRUE(dlg.cbxRemoteEvac->isChecked());
  // Default puts back the modem string that comms starts with, the same one checked after a
  // refused edit.
  dlg.butDefault->click();
  EXPECT_EQ("M0E1Q0X1V1", dlg.edtAT->text());
}

TEST_F(CommsSetupTest, PortsNamedWithoutTheirFolderAreListed) {
  // The serial port takes a bare name as a device under /dev; the list must too.
  ASSERT_TRUE(line2.DevicePath().startsWith("/dev/"));
  // mid(5) drops "/dev/", so COM9 holds a bare device name. COM10 is a bare name with no such
  // device, and COM1 is a path that does not exist.
  folder.Write("ostle6.ini", ("[ports]\nCOM1=/nonexistent/tty\nCOM9=" + line2.DevicePath().mid(5) +
                              "\nCOM10=no-such-tty\n").toLatin1());
  const QList<int> ports = TfrmCommsSetup::AvailablePorts();
  EXPECT_TRUE(ports.contains(9));
  EXPECT_FALSE(ports.contains(1));
  EXPECT_FALSE(ports.contains(10));
}

TEST_F(CommsSetupTest, NoPortSelected) {
  // COM3 is never listed, so no entry is selected. OK then shows the message, the dialog stays
  // open, and the address keeps its starting value of 1.
  comms->Port->SetComNumber(3);  // not listed, so nothing is selected
  Show();
  ASSERT_EQ(-1, dlg.cbxComPort->currentIndex());
  dlg.spnNetAddr->setValue(9);
  MessageScript::Current().ExpectExactly("Please Select Communication Port first",
                                         MsgType::Information, mbOK, mrOk);
  dlg.butOK->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(1, comms->NetAddress);
}

// The address goes both to comms and to the loaded panel's settings. Because the port is
// unchanged, it is not opened.
TEST_F(CommsSetupTest, AddressReachesCommsAndTheLoadedModel) {
  SetCurrentPanel(std::make_unique<TLYPanel>(PanelTypes::TwoLoop, LoopProtocols::Apollo));
  Show();
  dlg.spnNetAddr->setValue(42);
  dlg.edtAT->setText("E1V1");
  dlg.cbxRemoteEvac->setChecked(true);
  dlg.butOK->click();
  EXPECT_EQ(QDialog::Accepted, dlg.result());
  EXPECT_EQ(42, comms->NetAddress);
  EXPECT_EQ(42, CurrentPanel->Settings.NetworkAddress);
  EXPECT_EQ("E1V1", comms->GetModemConfig());
  EXPECT_TRUE(comms->GetRemoteEvacuation());
  EXPECT_FALSE(comms->Port->IsOpen());  // the same port again is not even opened
}

TEST_F(CommsSetupTest, AddressReachesCommsWithoutAConfiguration) {
  Show();
  dlg.spnNetAddr->setValue(3);
  dlg.butOK->click();
  EXPECT_EQ(3, comms->NetAddress);
}

TEST_F(CommsSetupTest, AddressFieldTakesDigitsOnly) {
  Show();
  dlg.spnNetAddr->setValue(12);
  dlg.spnNetAddr->selectAll();
  QTest::keyClicks(dlg.spnNetAddr, "ab-");
  EXPECT_EQ(12, dlg.spnNetAddr->value());
}

// After the failed OK the port number already reads 2 while remote evacuation is still off. Cancel
// then restores the port, the address in both places and the modem string.
TEST_F(CommsSetupTest, UnusablePortThenCancelUndoesEverything) {
  SetCurrentPanel(std::make_unique<TLYPanel>(PanelTypes::OneLoop, LoopProtocols::Apollo));
  CurrentPanel->Settings.NetworkAddress = 5;
  comms->NetAddress = 5;
  comms->SetModemConfig("E1");
  Show();
  ASSERT_NE(-1, dlg.cbxComPort->findText("COM2"));
  // Between showing and OK another program takes COM2.
  QSerialPort busy(line2.DevicePath());
  ASSERT_TRUE(busy.open(QIODevice::ReadWrite));
  dlg.cbxComPort->setCurrentIndex(dlg.cbxComPort->findText("COM2"));
  dlg.spnNetAddr->setValue(60);
  dlg.edtAT->setText("E0");
  dlg.cbxRemoteEvac->setChecked(true);
  MessageScript::Current().ExpectExactly(kUnusable, MsgType::Error, mbOK, mrOk);
  dlg.butOK->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(2, comms->Port->ComNumber());
  EXPECT_FALSE(comms->GetRemoteEvacuation());
  dlg.butCancel->click();
  EXPECT_EQ(mrCancel, dlg.result());
  EXPECT_EQ(1, comms->Port->ComNumber());
  EXPECT_EQ(5, comms->NetAddress);
  EXPECT_EQ(5, CurrentPanel->Settings.NetworkAddress);
  EXPECT_EQ("E1", comms->GetModemConfig());
  EXPECT_FALSE(comms->GetRemoteEvacuation());
}

TEST_F(CommsSetupTest, AnotherPortIsTriedAndTaken) {
  Show();
  dlg.cbxComPort->setCurrentIndex(dlg.cbxComPort->findText("COM2"));
  dlg.cbxRemoteEvac->setChecked(true);
  dlg.butOK->click();
  EXPECT_EQ(QDialog::Accepted, dlg.result());
  EXPECT_EQ(2, comms->Port->ComNumber());
  EXPECT_TRUE(comms->GetRemoteEvacuation());
  EXPECT_FALSE(comms->Port->IsOpen());
}

// Changing port while a call is up sends exactly one ATH0 to the modem on COM1 and drops its
// carrier. Nothing at all is written to the new port.
TEST_F(CommsSetupTest, AnotherPortWhileAModemLineIsUpHangsItUpFirst) {
  // A call is up through the modem on COM1.
  comms->Modem->PauseMs = 20;
  comms->Modem->CommandTimeout = kReplyInTimeMs;  // the modem answers at once
  line1.guardTimeMs = 30;
  // A pseudo-terminal has no carrier line, so the simulated modem drives carrier detect on the
  // port directly.
  line1.OnCarrier = [this](bool on) { comms->Port->ForceCarrierDetect(on); };
  comms->SetDialup(std::make_unique<TfrmDialup>(comms.get()));
  ASSERT_TRUE(comms->RemoteConnect("Site", "555"));
  ASSERT_TRUE(line1.Carrier());
  Show();
  dlg.cbxComPort->setCurrentIndex(dlg.cbxComPort->findText("COM2"));
  dlg.butOK->click();
  EXPECT_EQ(QDialog::Accepted, dlg.result());
  EXPECT_EQ(1, line1.CountCommands("ATH0"));
  EXPECT_FALSE(line1.Carrier());
  EXPECT_FALSE(comms->IsModemConnected());
  EXPECT_EQ(2, comms->Port->ComNumber());
  EXPECT_TRUE(line2.allReceived.isEmpty());
}

// A modem string containing "^M" is refused with a message, and nothing is applied: the address
// stays 1 and the modem string keeps its default.
TEST_F(CommsSetupTest, BadModemStringIsRefusedWithAMessage) {
  Show();
  dlg.spnNetAddr->setValue(8);
  dlg.edtAT->setText("E1^MATDT999");
  MessageScript::Current().ExpectContaining("must not contain \"^M\"", mrOk);
  dlg.butOK->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(1, comms->NetAddress);  // nothing changed
  EXPECT_EQ("M0E1Q0X1V1", comms->GetModemConfig());
}

// The stored value is the port number minus one. With no Setup section COM1 is loaded even though
// the port was 5. A stored 2 loads as COM3, and an out-of-range 999 falls back to COM1.
TEST_F(CommsSetupTest, ComPortIsStoredZeroBased) {
  auto reg = OpenRegistry();
  // No "Setup" section: COM1.
  comms->Port->SetComNumber(5);
  TfrmCommsSetup::LoadComPort();
  EXPECT_EQ(1, comms->Port->ComNumber());
  TfrmCommsSetup::SaveComPort();
  reg->sync();
  EXPECT_EQ(0, reg->value("Setup/Com Port").toInt());
  reg->setValue("Setup/Com Port", 2);
  reg->sync();
  TfrmCommsSetup::LoadComPort();
  EXPECT_EQ(3, comms->Port->ComNumber());
  reg->setValue("Setup/Com Port", 999);  // edited by hand
  reg->sync();
  TfrmCommsSetup::LoadComPort();
  EXPECT_EQ(1, comms->Port->ComNumber());
}
}  // namespace
