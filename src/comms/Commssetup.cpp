/*
 * Builds the Setup dialog in code and keeps it tied to the live Comms module and the current
 * panel's settings. Each time it is shown, FormShow lists the ports that can be opened now and
 * records the present state in saved_. OK checks the address, port and modem string, then writes
 * them straight into Comms and CurrentPanel. Any other result passes through done, which puts
 * saved_ back. LoadComPort and SaveComPort move the port number between the registry and
 * Comms->Port, and need no dialog.
 */
#include "Commssetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Globals.h"
#include "IniReader.h"
#include "Inifile.h"
#include "LimitedSpinBox.h"
#include "Messages.h"
#include "SerialComPort.h"
#include "ProgramFolder.h"
#include "Tovancomms.h"
#include "classTPanel.h"

namespace {
const char* const kSelectPort = "Please Select Communication Port first";
const char* const kUnusablePort =
    "Unable to use the specified communications port.\n\n"
    "It is either invalid or in use by another application.";

// The label is parented to the group, and its buddy takes the focus when the label's shortcut is
// used.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}
}  // namespace

TfrmCommsSetup::TfrmCommsSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCommsSetup"));
  setWindowTitle(QStringLiteral("Setup"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);

  auto* grpGeneral = new QGroupBox(QStringLiteral("General"), this);
  cbxComPort = new QComboBox(grpGeneral);
  cbxComPort->setObjectName(QStringLiteral("cbxComPort"));
  cbxComPort->setEditable(false);
  auto* general = new QFormLayout(grpGeneral);
  general->addRow(BuddyLabel(QStringLiteral("Communications Port"), cbxComPort, grpGeneral), cbxComPort);

  auto* grpLocal = new QGroupBox(QStringLiteral("Direct/Local Connection"), this);
  spnNetAddr = new TLimitedSpinBox(grpLocal);
  spnNetAddr->setObjectName(QStringLiteral("spnNetAddr"));
  // The same 1 to 99 range that the connection dialog requires of a site's address.
  spnNetAddr->setRange(1, 99);
  spnNetAddr->setValue(1);
  auto* local = new QFormLayout(grpLocal);
  local->addRow(BuddyLabel(QStringLiteral("Panel Network Address"), spnNetAddr, grpLocal), spnNetAddr);

  auto* grpRemote = new QGroupBox(QStringLiteral("Remote Connection"), this);
  edtAT = new QLineEdit(grpRemote);
  edtAT->setObjectName(QStringLiteral("edtAT"));
  // The field cannot hold more characters than the Comms module accepts for a modem string.
  edtAT->setMaxLength(TComms::MAX_MODEM_INIT);
  butDefault = new QPushButton(QStringLiteral("&Default"), grpRemote);
  butDefault->setObjectName(QStringLiteral("butDefault"));
  cbxRemoteEvac = new QCheckBox(QStringLiteral("&Allow Remote Evacuation"), grpRemote);
  cbxRemoteEvac->setObjectName(QStringLiteral("cbxRemoteEvac"));
  auto* remote = new QFormLayout(grpRemote);
  auto* atRow = new QHBoxLayout;
  atRow->addWidget(edtAT);
  atRow->addWidget(butDefault);
  remote->addRow(BuddyLabel(QStringLiteral("Modem AT Initialisation Sequence"), edtAT, grpRemote), atRow);
  remote->addRow(cbxRemoteEvac);

  butOK = new QPushButton(QStringLiteral("OK"), this);
  butOK->setObjectName(QStringLiteral("butOK"));
  butOK->setDefault(true);
  butCancel = new QPushButton(QStringLiteral("Cancel"), this);
  butCancel->setObjectName(QStringLiteral("butCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butOK);
  buttons->addWidget(butCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpGeneral);
  layout->addWidget(grpLocal);
  layout->addWidget(grpRemote);
  layout->addLayout(buttons);

  connect(butDefault, &QPushButton::clicked, this,
          [this] { edtAT->setText(ToQString(TComms::GetDefaultModemConfig())); });
  connect(butOK, &QPushButton::clicked, this, [this] { butOKClick(); });
  // Cancel goes through the overridden done, so it restores the state saved at show time.
  connect(butCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmCommsSetup::LoadComPort() {
  auto reg = OpenRegistry();
  int comNumber = 1;
  // The registry keeps the COM number minus one: a stored 2 gives COM3. A section with no "Com
  // Port" key reads as 0, which gives COM1.
  if (RegistryHasSection(*reg, QStringLiteral("Setup")))
    comNumber = reg->value(QStringLiteral("Setup/Com Port"), 0).toInt() + 1;
  // A stored number out of range (edited by hand) gives COM1.
  if (!Comms->Port->SetComNumber(comNumber)) Comms->Port->SetComNumber(1);
}

void TfrmCommsSetup::SaveComPort() {
  auto reg = OpenRegistry();
  // qMax keeps the stored value at 0 or above: a port number of 0 or less is saved as COM1.
  SetRegistryValue(*reg, QStringLiteral("Setup/Com Port"), qMax(1, Comms->Port->ComNumber()) - 1);
}

QList<int> TfrmCommsSetup::AvailablePorts() {
  QList<int> ports;
  const IniReader ini(ProgramFolder::File(QStringLiteral("ostle6.ini")));
  for (int n = TSerialComPort::MIN_COM_NUMBER; n <= TSerialComPort::MAX_COM_NUMBER; ++n) {
    const QString device = TSerialComPort::DeviceForComNumber(n, ini);
    // Most numbers name no device at all; only those that are there are tried.
    if (!TSerialComPort::DeviceExists(device)) continue;
    // Opening and closing at once leaves out a port that another program holds.
    QSerialPort probe(device);
    if (probe.open(QIODevice::ReadWrite)) {
      ports << n;
      probe.close();
    }
  }
  return ports;
}

void TfrmCommsSetup::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TfrmCommsSetup::FormShow() {
  cbxComPort->clear();
  for (int n : AvailablePorts()) cbxComPort->addItem(QStringLiteral("COM%1").arg(n));
  const int current = Comms->Port->ComNumber();
  // If the current port is missing or busy, findText gives -1 and nothing is selected; OK then
  // asks for a port.
  cbxComPort->setCurrentIndex(cbxComPort->findText(QStringLiteral("COM%1").arg(current)));
  // The snapshot is taken at every showing, so Cancel returns to the state of this showing, not of
  // the first.
  saved_.comNumber = current;
  saved_.netAddress = Comms->NetAddress;
  // -1 records that there was no panel, so done leaves the panel alone.
  saved_.modelNetAddress = CurrentPanel ? CurrentPanel->Settings.NetworkAddress : -1;
  saved_.modemConfig = Comms->GetModemConfig();
  saved_.remoteEvacuation = Comms->GetRemoteEvacuation();
  spnNetAddr->setValue(Comms->NetAddress);
  edtAT->setText(ToQString(saved_.modemConfig));
  cbxRemoteEvac->setChecked(Comms->GetRemoteEvacuation());
}

void TfrmCommsSetup::butOKClick() {
  // A panel address typed out of range is refused at its field before anything changes.
  const std::optional<int> address = spnNetAddr->NumberToStore();
  if (!address) return;
  if (cbxComPort->currentIndex() < 0) {
    MessageDlg(QString::fromLatin1(kSelectPort), MsgType::Information, mbOK);
    return;
  }
  // A modem string that would break the command is refused before anything changes.
  const AnsiString modemConfig = ToAnsi(edtAT->text());
  const QString badConfig = TComms::CheckModemConfig(modemConfig);
  if (!badConfig.isEmpty()) {
    MessageDlg(badConfig, MsgType::Error, mbOK);
    return;
  }
  // Strips the "COM" prefix: "COM12" gives 12.
  const int port = cbxComPort->currentText().mid(3).toInt();
  // The address is applied before the port is tested. If the port then fails, the dialog stays
  // open and a later Cancel restores the address.
  if (CurrentPanel) CurrentPanel->Settings.NetworkAddress = quint8(*address);
  Comms->NetAddress = quint8(*address);
  bool usable = true;
  // With the port unchanged there is no hang-up and no test open.
  if (port == saved_.comNumber) {
    Comms->SetRemoteEvacuation(cbxRemoteEvac->isChecked());
  } else {
    // A new port hangs up any modem call first. The port is then opened and closed only to see
    // whether it can be used.
    if (Comms->IsModemConnected()) Comms->HangUp();
    Comms->Port->SetComNumber(port);
    usable = Comms->Port->Open();
    Comms->Port->Close();
    if (usable)
      Comms->SetRemoteEvacuation(cbxRemoteEvac->isChecked());
    else
      MessageDlg(QString::fromLatin1(kUnusablePort), MsgType::Error, mbOK);
  }
  // The modem string is applied even when the port failed. In that case done is not called, and a
  // later cancel puts the saved string back.
  Comms->SetModemConfig(modemConfig);
  if (usable) done(mrOk);
}

// Every result other than mrOk restores saved_, including the close button's reject.
void TfrmCommsSetup::done(int result) {
  if (result != mrOk) {
    // Cancel puts back everything, also what an OK that failed on the port had set.
    if (Comms->Port->ComNumber() != saved_.comNumber) Comms->Port->SetComNumber(saved_.comNumber);
    Comms->NetAddress = saved_.netAddress;
    if (CurrentPanel && saved_.modelNetAddress >= 0)
      CurrentPanel->Settings.NetworkAddress = quint8(saved_.modelNetAddress);
    Comms->SetModemConfig(saved_.modemConfig);
    Comms->SetRemoteEvacuation(saved_.remoteEvacuation);
  }
  QDialog::done(result);
}
