// The main window's panel commands (send, receive, text retrieval, live display, event
// log), the communications setup and the contact management, and its handling of a
// remote (dial-up) link around them: the connection before an operation, the
// disconnect question after it, and the watch over a line the engineer keeps.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "Commssetup.h"
#include "Connection.h"
#include "Contact.h"
#include "Database.h"
#include "DatabaseCopies.h"
#include "Editors.h"
#include "EventLog.h"
#include "Globals.h"
#include "Ipdisplay.h"
#include "Logger.h"
#include "Main.h"
#include "Messages.h"
#include "Mismatch.h"
#include "ReportSetup.h"
#include "Setupform.h"
#include "TextCapture.h"
#include "SerialComPort.h"
#include "Tovancomms.h"
#include "Transfer.h"

namespace {
constexpr uint8_t kNoEditor = 255;

// Held while a panel dialog started from the main window runs. The dialog, a message
// over it and the window manager's choice of the next window end in any order; when
// the command is over the main window takes the keyboard back, to the control that had
// it, so that the engineer's next key (Ctrl+S, F1 ...) reaches a command.
class TKeyboardBack {
 public:
  explicit TKeyboardBack(QWidget* window) : window_(window), hadFocus_(QApplication::focusWidget()) {}
  ~TKeyboardBack() {
    if (!window_ || !window_->isVisible()) return;
    // Asked for even when Qt already counts the window as active: it does so while the
    // keyboard sits in one of its dialogs, also one that has just been hidden.
    if (QWindow* own = window_->windowHandle()) own->requestActivate();
    QWidget* target = hadFocus_ && hadFocus_->window() == window_ && hadFocus_->isVisible() && hadFocus_->isEnabled()
                          ? hadFocus_.data()
                          : window_->focusWidget();
    if (target) target->setFocus(Qt::ActiveWindowFocusReason);
  }
  TKeyboardBack(const TKeyboardBack&) = delete;
  TKeyboardBack& operator=(const TKeyboardBack&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> hadFocus_;
};
}  // namespace

void TfrmMain::SendToPanelExecute() {
  if (!CurrentPanel || !Comms || !frmTransfer) return;
  const TKeyboardBack keyboard(this);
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
  RunPanelDialog([this] {
    StoreGridPage(EditorState);
    const int result = frmTransfer->Download();
    ReopenEditor();
    return result;
  });
}

int TfrmMain::RunPanelDialog(const std::function<int()>& showDialog) {
  if (!Comms) return mrCancel;
  const TKeyboardBack keyboard(this);
  tmrRemoteWatch->stop();
  if (!ConnectIfNeeded()) return mrCancel;
  const int result = showDialog();
  CloseRemoteOperation(result);
  return result;
}

void TfrmMain::InteractivePanelDisplayExecute() {
  if (!frmPanel) return;
  // The live display closes with OK whatever ended it.
  RunPanelDialog([] { return frmPanel->exec(); });
}

void TfrmMain::DownloadEventLogExecute() {
  if (!frmEventLog) return;
  RunPanelDialog([] { return frmEventLog->exec(); });
}

void TfrmMain::actCaptureTextExecute() {
  if (!CurrentPanel || !Comms) return;
  RunPanelDialog([this] {
    StoreGridPage(EditorState);
    const int result = RetrievePanelText(*CurrentPanel, this);
    ReopenEditor();
    return result;
  });
}

bool TfrmMain::ConnectIfNeeded() {
  if (Comms->IsModemConnected()) return true;
  return ChooseConnection();
}

bool TfrmMain::ChooseConnection() {
  if (!WorkingTables) return false;
  TfrmConnect chooser(WorkingTables->tblContactDetails, this);
  if (chooser.exec() != mrOk) return false;
  if (!chooser.RemoteChosen()) return true;  // local: status bar and address as they are
  const TSiteContact contact = *chooser.Chosen();
  TMissedLogWatch logWatch(Comms->ActivityLog.get());
  if (!Comms->RemoteConnect(contact.SiteName, contact.Connection)) return false;
  TellMissedLog(logWatch);
  ShowRemoteConnection(ToQString(contact.SiteName));
  if (!addressBeforeDial_) addressBeforeDial_ = Comms->NetAddress;
  dialledAddress_ = static_cast<quint8>(contact.NetAddress);
  Comms->NetAddress = dialledAddress_;
  return true;
}

void TfrmMain::TellMissedLog(TMissedLogWatch& watch) {
  if (const QString missed = watch.Take(); !missed.isEmpty()) MessageDlg(missed, MsgType::Warning, mbOK);
}

void TfrmMain::EndRemoteConnection() {
  Comms->HangUp();
  ClearConnectionStatus();
  RestoreLocalAddress();
}

void TfrmMain::RestoreLocalAddress() {
  // A later local operation must reach the local panel, not the distant one.
  if (!addressBeforeDial_) return;
  // An address set meanwhile (setup, a configuration opened) stays.
  if (Comms->NetAddress == dialledAddress_) Comms->NetAddress = *addressBeforeDial_;
  addressBeforeDial_.reset();
}

bool TfrmMain::ConfirmDisconnect() {
  // The site is the one the line was dialled to.
  return MessageDlg(QStringLiteral("Disconnect from ") + ToQString(Comms->RemoteSite) + QStringLiteral(" ?"),
                    MsgType::Confirmation, mbYesNo) == mrYes;
}

void TfrmMain::CloseRemoteOperation(int result) {
  if (!Comms->IsModemConnected()) {
    // No line (any more): a dialled connection lost during the operation has ended.
    if (addressBeforeDial_) {
      ClearConnectionStatus();
      RestoreLocalAddress();
    }
    return;
  }
  // Giving up on a silent panel ends the remote line at once.
  if (result == mrAbort) {
    EndRemoteConnection();
    return;
  }
  if (ConfirmDisconnect()) {
    TMissedLogWatch logWatch(Comms->ActivityLog.get());
    if (Comms->ActivityLog) Comms->ActivityLog->LogActivity(0, "Ended remote connection");
    EndRemoteConnection();
    TellMissedLog(logWatch);
  } else {
    tmrRemoteWatch->start();
  }
}

void TfrmMain::ReopenEditor() {
  // The preview, when it is up, shows what was read too; laid out first, so that the
  // editor's own fill of a table that a report also fills comes last.
  RefreshPreview();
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
  const TKeyboardBack keyboard(this);  // the question, and a dial-up run after it
  // Nothing is logged when the engineer lets the line go, and with the carrier gone
  // there is nothing to hang up; but the connection has ended: the dial-up state goes
  // back to idle with the address, so that the next command asks for a connection
  // again instead of running over the dead line.
  if (MessageDlg(QString::fromLatin1(kRemoteConnectionLost), MsgType::Confirmation, mbYesNo) != mrYes ||
      !Comms->Reconnect()) {
    EndRemoteConnection();
    return;
  }
  ShowRemoteConnection(ToQString(Comms->RemoteSite));
  tmrRemoteWatch->start();
}

void TfrmMain::CommsSetupExecute() {
  if (!Comms) return;
  const TKeyboardBack keyboard(this);
  TfrmCommsSetup setup(this);
  setup.exec();
  if (EditorState == 0 && frmGenSetup1) frmGenSetup1->lblNetAddr->setText(QString::number(Comms->NetAddress));
  if (!Comms->IsModemConnected()) ClearConnectionStatus();
}

void TfrmMain::ContactExecute() {
  if (!WorkingTables) return;
  const TKeyboardBack keyboard(this);
  // With a configuration open, its editor is committed first.
  if (butLoops[0]->isEnabled()) StoreGridPage(EditorState);
  TfrmContactMgmt contacts(WorkingTables->tblContactDetails, this);
  contacts.exec();
}

void TfrmMain::HideMismatchReport() {
  if (frmMismatch) frmMismatch->hide();
}
