// The main window's commands that send the configuration to the panel and receive it
// from the panel, and its handling of a remote (dial-up) link around them: the
// connection before a receive, the disconnect question after it, and the watch over a
// line the engineer keeps.
#include <QAction>
#include <QTimer>

#include "DatabaseCopies.h"
#include "Editors.h"
#include "Globals.h"
#include "Ipdisplay.h"
#include "Logger.h"
#include "Main.h"
#include "Messages.h"
#include "Mismatch.h"
#include "SerialComPort.h"
#include "Tovancomms.h"
#include "Transfer.h"

namespace {
constexpr uint8_t kNoEditor = 255;
}  // namespace

void TfrmMain::SendToPanelExecute() {
  if (!CurrentPanel || !Comms || !frmTransfer) return;
  StoreGridPage(EditorState);
  // Sending never dials: a remote line is ended first, without a question or a log
  // record, and the configuration goes out over the local port.
  if (Comms->IsModemConnected()) EndRemoteConnection();
  const bool mismatch = frmTransfer->Upload();
  // The report stays beside the main window without holding it up.
  if (mismatch && frmMismatch && !frmMismatch->Lines().isEmpty()) {
    frmMismatch->show();
    frmMismatch->raise();
  }
}

void TfrmMain::ReceiveFromPanelExecute() {
  if (!CurrentPanel || !Comms || !frmTransfer) return;
  tmrRemoteWatch->stop();
  if (!ConnectIfNeeded()) return;
  StoreGridPage(EditorState);
  const int result = frmTransfer->Download();
  ReopenEditor();
  CloseRemoteOperation(result);
}

void TfrmMain::InteractivePanelDisplayExecute() {
  if (!Comms || !frmPanel) return;
  tmrRemoteWatch->stop();
  if (!ConnectIfNeeded()) return;
  frmPanel->exec();
  // The live display closes with OK whatever ended it.
  CloseRemoteOperation(frmPanel->result());
}

bool TfrmMain::ConnectIfNeeded() {
  if (Comms->IsModemConnected()) return true;
  return ChooseConnection();
}

bool TfrmMain::ChooseConnection() {
  // Still to come: the connection chooser frmConnect over the contact list. Its OK with
  // a remote choice dials the contact's "Connection" number (Comms->RemoteConnect),
  // shows the site with ShowRemoteConnection and sets Comms->NetAddress from the
  // contact's "NetAddress"; any other result ends the command. Until it exists every
  // operation runs over the local link with the address as it stands.
  return true;
}

void TfrmMain::EndRemoteConnection() {
  Comms->HangUp();
  ClearConnectionStatus();
}

bool TfrmMain::ConfirmDisconnect() {
  // The site is the one the line was dialled to.
  return MessageDlg(QStringLiteral("Disconnect from ") + ToQString(Comms->RemoteSite) + QStringLiteral(" ?"),
                    MsgType::Confirmation, mbYesNo) == mrYes;
}

void TfrmMain::CloseRemoteOperation(int result) {
  // Giving up on a silent panel ends the remote line at once.
  if (result == mrAbort) {
    if (Comms->IsModemConnected()) EndRemoteConnection();
    return;
  }
  if (!Comms->IsModemConnected()) return;
  if (ConfirmDisconnect()) {
    if (Comms->ActivityLog) Comms->ActivityLog->LogActivity(0, "Ended remote connection");
    EndRemoteConnection();
  } else {
    tmrRemoteWatch->start();
  }
}

void TfrmMain::ReopenEditor() {
  // The editor that was open is filled afresh from the model, without a commit.
  const uint8_t editor = EditorState;
  EditorState = kNoEditor;
  switch (editor) {
    case EditorNumbers::General: ::ShowGeneralEditor(false); break;
    case EditorNumbers::LoopDevices: ::ShowLoopEditor(static_cast<uint8_t>(CurrentLoop), false); break;
    case EditorNumbers::ZoneText: ::ShowZoneTextEditor(false); break;
    case EditorNumbers::Outputs: ::ShowOutputsEditor(false); break;
    case EditorNumbers::ZonalSettings: ::ShowPatternEditor(false); break;
    case EditorNumbers::EventLogic: ::ShowEventLogicEditor(false); break;
    default: break;
  }
}

void TfrmMain::tmrRemoteWatchTimer() {
  tmrRemoteWatch->stop();
  if (!Comms || !Comms->IsModemConnected()) return;
  if (Comms->Port->CarrierDetect()) {
    tmrRemoteWatch->start();
    return;
  }
  ClearConnectionStatus();
  // The line is neither hung up nor logged when the engineer lets it go.
  if (MessageDlg(QString::fromLatin1(kRemoteConnectionLost), MsgType::Confirmation, mbYesNo) != mrYes) return;
  if (!Comms->Reconnect()) return;
  ShowRemoteConnection(ToQString(Comms->RemoteSite));
  tmrRemoteWatch->start();
}

void TfrmMain::HideMismatchReport() {
  if (frmMismatch) frmMismatch->hide();
}
