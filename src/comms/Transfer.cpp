/*
 * Drives a configuration transfer in either direction, with the steps kept in a TTransferSession
 * and the dialog showing progress and carrying out each step. Run builds the session over the
 * current panel, or over a clone of it for a receive, and runs the dialog modally. Showing the
 * dialog resets the form, starts the panel exchange and asks for the panel's information. Each
 * packet fills itself from the session just before it is sent and hands its reply back, and Carry
 * performs the step the session returns until it reports completion. A received clone reaches the
 * current panel only on completion, and every exit goes through done, which refuses to close while
 * the link manager is enabled.
 */
#include "Transfer.h"

#include "PanelSoftware.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ActivityCodes.h"
#include "Logger.h"
#include "Messages.h"
#include "PanelExchange.h"
#include "Mismatch.h"
#include "NoDevices.h"
#include "Tovancomms.h"
#include "classTPanel.h"
#include "DeviceLookups.h"
#include "NearestDeviceType.h"
#include "Globals.h"
#include "UsedPatterns.h"
#include "PanelCopy.h"
#include "RedrawHold.h"

// Points at the first dialog built, and is cleared by that dialog's destructor.
TfrmTransfer* frmTransfer = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// Each value label shows TransferTexts::NotAvailable in navy until ShowPanelLabels fills it from
// the session.
QLabel* MakeValue(QWidget* parent, const char* name) {
  QLabel* l = MakeLabel(parent, name, TransferTexts::NotAvailable);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
  l->setPalette(pal);
  return l;
}

}  // namespace

TfrmTransfer::TfrmTransfer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmTransfer"));
  setWindowTitle(QStringLiteral("Configuration Transfer"));
  setModal(true);

  grpInformation = new QGroupBox(this);
  grpInformation->setObjectName(QStringLiteral("grpInformation"));
  lblInformation = MakeLabel(grpInformation, "lblInformation", "Panel Information");
  QFont bold = lblInformation->font();
  bold.setBold(true);
  lblInformation->setFont(bold);
  lblCentre = MakeLabel(grpInformation, "lblCentre", "Searching for Panel...");
  lblCentre->setAlignment(Qt::AlignCenter);
  lblNameTitle = MakeLabel(grpInformation, "lblNameTitle", "Panel Name");
  lblName = MakeValue(grpInformation, "lblName");
  lblServiceTitle = MakeLabel(grpInformation, "lblServiceTitle", "Service No");
  lblService = MakeValue(grpInformation, "lblService");
  lblSoftVersionTitle = MakeLabel(grpInformation, "lblSoftVersionTitle", "Software Version");
  lblSoftVersion = MakeValue(grpInformation, "lblSoftVersion");
  lblProtocolTitle = MakeLabel(grpInformation, "lblProtocolTitle", "Loop Protocol");
  lblProtocol = MakeValue(grpInformation, "lblProtocol");
  lblLoopsInUseTitle = MakeLabel(grpInformation, "lblLoopsInUseTitle", "Loops In Use");
  lblLoopsInUse = MakeValue(grpInformation, "lblLoopsInUse");
  lblMaxZonesTitle = MakeLabel(grpInformation, "lblMaxZonesTitle", "Max Zones");
  lblMaxZones = MakeValue(grpInformation, "lblMaxZones");
  for (auto [title, value] : {std::pair{lblNameTitle, lblName}, {lblServiceTitle, lblService},
                              {lblSoftVersionTitle, lblSoftVersion}, {lblProtocolTitle, lblProtocol},
                              {lblLoopsInUseTitle, lblLoopsInUse}, {lblMaxZonesTitle, lblMaxZones}})
    title->setBuddy(value);
  // Two full-width rows, the heading and then the searching text, sit above two columns of title
  // and value pairs.
  auto* grid = new QGridLayout(grpInformation);
  grid->addWidget(lblInformation, 0, 0, 1, 4);
  grid->addWidget(lblCentre, 1, 0, 1, 4);
  grid->addWidget(lblNameTitle, 2, 0);
  grid->addWidget(lblName, 2, 1);
  grid->addWidget(lblServiceTitle, 3, 0);
  grid->addWidget(lblService, 3, 1);
  grid->addWidget(lblSoftVersionTitle, 4, 0);
  grid->addWidget(lblSoftVersion, 4, 1);
  grid->addWidget(lblProtocolTitle, 2, 2);
  grid->addWidget(lblProtocol, 2, 3);
  grid->addWidget(lblLoopsInUseTitle, 3, 2);
  grid->addWidget(lblLoopsInUse, 3, 3);
  grid->addWidget(lblMaxZonesTitle, 4, 2);
  grid->addWidget(lblMaxZones, 4, 3);

  cbxText = new QCheckBox(QStringLiteral("Overwrite existing device text and zone text"), this);
  cbxText->setObjectName(QStringLiteral("cbxText"));
  lblPressname = MakeLabel(this, "lblPressname", "Progress");
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setTextVisible(true);
  lblPressname->setBuddy(ProgressBar);
  lblProgress = MakeLabel(this, "lblProgress", "");
  lblProgress->setAlignment(Qt::AlignCenter);
  butTransfer = new QPushButton(QStringLiteral("&Transfer"), this);
  butTransfer->setObjectName(QStringLiteral("butTransfer"));
  butAbort = new QPushButton(QStringLiteral("&Abort"), this);
  butAbort->setObjectName(QStringLiteral("butAbort"));
  butClose = new QPushButton(QStringLiteral("&Close"), this);
  butClose->setObjectName(QStringLiteral("butClose"));
  // No button becomes the default, so Enter presses neither Transfer nor Abort.
  for (QPushButton* b : {butTransfer, butAbort, butClose}) b->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpInformation);
  layout->addWidget(cbxText);
  layout->addWidget(lblPressname);
  layout->addWidget(ProgressBar);
  // The bar moves on with every reply and is drawn a few times a second.
  redraw_ = new TRedrawHold({ProgressBar}, this);
  layout->addWidget(lblProgress);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butTransfer);
  buttons->addWidget(butAbort);
  buttons->addWidget(butClose);
  layout->addLayout(buttons);

  // Only Transfer runs guarded: an exception thrown by its checks ends in Fail instead of leaving
  // the slot.
  connect(butTransfer, &QPushButton::clicked, this, [this] { Guarded([this] { butTransferClick(); }); });
  connect(butAbort, &QPushButton::clicked, this, [this] { butAbortClick(); });
  connect(butClose, &QPushButton::clicked, this, [this] { butCloseClick(); });

  // Each MakePacket call also stores the packet in packets_ under its request, where Send and
  // PacketBeforeTx look it up.
  GetInfoPacket = MakePacket(TTransferRequest::GetInfo, "GetInfoPacket", "Panel info request");
  GetNameServicePacket = MakePacket(TTransferRequest::GetNameService, "GetNameServicePacket",
                                    "Requests the name and service of the panel");
  SetLCDPacket = MakePacket(TTransferRequest::SetLCD, "SetLCDPacket", "");
  SetNameServicePacket =
      MakePacket(TTransferRequest::SetNameService, "SetNameServicePacket", "Set the name and service no");
  SetAddressPacket = MakePacket(TTransferRequest::SetAddress, "SetAddressPacket",
                                "Set the device details at a specified loop address");
  SetOutputPacket = MakePacket(TTransferRequest::SetOutput, "SetOutputPacket", "Set Output Settings");
  SetPatternPacket = MakePacket(TTransferRequest::SetPattern, "SetPatternPacket", "Sets zonal ringing patterns");
  SetZonePacket = MakePacket(TTransferRequest::SetZone, "SetZonePacket", "Defines packet for uploading zone text");
  SetLogicPacket = MakePacket(TTransferRequest::SetLogic, "SetLogicPacket", "Used to set event logic");
  GetLastOutputDriverPacket =
      MakePacket(TTransferRequest::GetLastOutputDriver, "GetLastOutputDriverPacket",
                 "From 826 onwards, this can be used to discover the last output driver");
  GetOutputPacket = MakePacket(TTransferRequest::GetOutput, "GetOutputPacket", "Get Output Settings");
  GetAddressPacket = MakePacket(TTransferRequest::GetAddress, "GetAddressPacket",
                                "Get the device details at a specified loop address");
  GetPatternPacket = MakePacket(TTransferRequest::GetPattern, "GetPatternPacket", "Gets zonal ringing patterns");
  GetZonePacket = MakePacket(TTransferRequest::GetZone, "GetZonePacket", "Defines packet for downloading zone text");
  GetLogicPacket = MakePacket(TTransferRequest::GetLogic, "GetLogicPacket", "Used for receiving event logic");
  // Without the panel's information, or from software 814 its name and service number,
  // Transfer cannot be offered: a reply too short to read counts as none, so it is
  // asked for again and in the end the engineer hears "Panel not responding." instead
  // of a dialog that searches for ever. (A short record during a receive is skipped and
  // the receive moves on; a short last output driver the session asks for again.)
  for (const TTransferRequest request : {TTransferRequest::GetInfo, TTransferRequest::GetNameService})
    packets_.value(request)->MinReplyData = RequiredReplyLength(request);

  // Without a catalogue no type is listed, as for the other lookups.
  DeviceInputCount = [](quint32 dbref) { return CatalogueOpen() ? ::DeviceInputCount(dbref) : 0; };
  // Run copies these hooks into each new session, so a hook replaced before a transfer changes
  // what that session uses.
  NewInputPoint = [](quint32 dbref) { return CatalogueInputPoint(dbref); };
  CataloguedType = [](quint32 dbref, quint8 reportedBase) { return NearestCataloguedType(dbref, reportedBase); };
  IsCatalogued = [](quint32 dbref) { return IsCataloguedType(dbref); };
  ClearUsedPatterns = [] { ::ClearUsedPatterns(); };
  AddUsedPattern = [](int pattern) { ::AddUsedPattern(pattern, false); };
  // Uses the registered frmNoDevices when one exists, otherwise a temporary prompt parented to
  // this dialog; only a Yes answer confirms.
  AskNoDevices = [this] {
    if (frmNoDevices) return frmNoDevices->exec() == mrYes;
    TfrmNoDevices prompt(this);
    return prompt.exec() == mrYes;
  };
  if (!frmTransfer) frmTransfer = this;
}

// Drops any ownership of the exchange, then clears the global pointer if it points at this dialog.
TfrmTransfer::~TfrmTransfer() {
  if (Comms) Comms->ReleaseExchangeOwner(this);
  if (frmTransfer == this) frmTransfer = nullptr;
}

TTovanPacket* TfrmTransfer::MakePacket(TTransferRequest request, const char* name, const char* description) {
  TTovanPacket* p = NewRequestPacket(this, name, description, TransferRequestCommand(request));
  p->RecordKey = TransferRecordKey(request);
  // Before any session exists every reply counts as the answer; afterwards the session decides
  // from the request, the data asked for and the reply.
  p->IsAnswer = [this, request](const AnsiString& asked, const AnsiString& reply) {
    return !session_ || session_->IsAnswer(request, asked, reply);
  };
  p->BeforeTx = [this, request](QObject*) { PacketBeforeTx(request); };
  // The data is copied out before the guarded handler runs; the two information requests have
  // their own handlers because they fill the information box instead of moving a transfer on.
  p->OnRxReply = [this, request](QObject*, TTovanPacketFrame reply) {
    const AnsiString data = reply.Data();
    Guarded([&] {
      if (request == TTransferRequest::GetInfo)
        GetInfoPacketRxReply(data);
      else if (request == TTransferRequest::GetNameService)
        GetNameServicePacketRxReply(data);
      else
        PacketRxReply(request, data);
    });
  };
  packets_[request] = p;
  return p;
}

// ---- Entry points ------------------------------------------------------------------

int TfrmTransfer::Run(quint8 direction) {
  // Each run starts with no clone and nothing committed; a receive fills a clone, so the session
  // never writes to the current panel directly while receiving.
  received_.reset();
  committed_ = false;
  if (direction == TTransferSession::TO_PC) received_ = ClonePanel(*CurrentPanel);
  TSessionContext context;
  context.ActivityLog = Comms->ActivityLog.get();
  // A fresh watch is made for each run, over the same activity log that the session is given.
  logWatch_ = TMissedLogWatch(context.ActivityLog);
  context.Prompts = &prompts_;
  // The session asks through this whether the link is a modem connection; without Comms the link
  // counts as local.
  context.RemoteLink = [] { return Comms && Comms->IsModemConnected(); };
  session_ = std::make_unique<TTransferSession>(received_ ? *received_ : *CurrentPanel, std::move(context));
  session_->Direction = direction;
  // The mismatch callbacks do nothing while no mismatch window exists.
  session_->OnMismatchClear = [] { if (frmMismatch) frmMismatch->Clear(); };
  session_->OnStart = [] {
    if (!Comms->IsModemConnected() && Comms->ActivityLog)
      Comms->ActivityLog->LogActivity(ActivityCode::LocalConnectionStarted, "Local connection started");
  };
  session_->OnMismatch = [](quint8 loop, quint16 address) { if (frmMismatch) frmMismatch->Add(loop, address); };
  // With no AskNoDevices hook, the question counts as answered No.
  session_->ConfirmNoDevices = [this] { return AskNoDevices && AskNoDevices(); };
  session_->DeviceInputCount = DeviceInputCount;
  session_->NewInputPoint = NewInputPoint;
  session_->CataloguedType = CataloguedType;
  session_->IsCatalogued = IsCatalogued;
  // With a copy, the list of used patterns changes with the model, at the commit.
  if (!received_) session_->ClearUsedPatterns = ClearUsedPatterns;
  session_->AddUsedPattern = AddUsedPattern;
  setWindowTitle(direction == TTransferSession::TO_PANEL ? QStringLiteral("Transferring to Panel")
                                                         : QStringLiteral("Transferring to PC"));
  // However the dialog ends, the session it keeps no longer reaches the configuration,
  // which a New or an Open may replace afterwards.
  struct ReleaseOnExit {
    TTransferSession& session;
    ~ReleaseOnExit() { session.ReleasePanel(); }
  } release{*session_};
  // done passes only QDialog::Accepted on, so that is what exec returns here; the guard releases
  // the panel when Run leaves, by any path.
  return exec();
}

bool TfrmTransfer::Upload() {
  // Returns false when there is no configuration.
  if (!CurrentPanel) return false;
  // The session makes the configuration consistent once the engineer has agreed to send it.
  Run(TTransferSession::TO_PANEL);
  // session_ outlives the modal run, so its flags can still be read after exec.
  return session_->MismatchFound;
}

int TfrmTransfer::Download() {
  // With no configuration, returns mrCancel without showing anything.
  if (!CurrentPanel) return mrCancel;
  // What was received was made consistent before it reached the configuration; a
  // receive that stopped part-way leaves the configuration as it was.
  return Run(TTransferSession::TO_PC);
}

// ---- Opening -----------------------------------------------------------------------

void TfrmTransfer::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The dialog is centred over its parent once it has a size.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  FormShow();
}

void TfrmTransfer::ResetForm() {
  // Until the panel answers, everything but the searching text and the two working buttons is
  // hidden, and Transfer stays disabled.
  session_->ResetForm(session_->Direction);
  receiveClosed_ = false;
  transferring_ = false;
  const bool toPC = session_->Direction == TTransferSession::TO_PC;
  lblCentre->setText(QStringLiteral("Searching for Panel..."));
  lblCentre->show();
  ShowPanelLabels();
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblInformation, lblName, lblService, lblSoftVersion, lblProtocol, lblLoopsInUse, lblMaxZones,
           lblNameTitle, lblServiceTitle, lblSoftVersionTitle, lblProtocolTitle, lblLoopsInUseTitle,
           lblMaxZonesTitle, lblPressname, ProgressBar, cbxText, butClose})
    w->hide();
  // A receive starts with the overwrite box ticked; a send leaves the box as it was, hidden.
  if (toPC) cbxText->setChecked(true);
  butTransfer->show();
  butTransfer->setEnabled(false);
  butAbort->show();
  butAbort->setEnabled(true);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  lblProgress->clear();
}

void TfrmTransfer::FormShow() {
  ResetForm();
  // When the port cannot open, StartPanelExchange has already reported the error and scheduled the
  // close, so nothing is sent.
  if (!StartPanelExchange(this, &prompts_)) return;
  // Comms asks for this note when the exchange is cut short; CutShortNote returns nothing unless a
  // transfer is under way.
  Comms->SetCutShortNote(this, [this](bool connectionLost) { return CutShortNote(connectionLost); });
  // The first request of every opening; its reply arrives in GetInfoPacketRxReply.
  Guarded([this] { Send(TTransferRequest::GetInfo); });
}

void TfrmTransfer::ShowPanelLabels() {
  lblName->setText(ToQString(session_->NameText));
  lblService->setText(ToQString(session_->ServiceText));
  lblSoftVersion->setText(ToQString(session_->SoftVersionText));
  lblProtocol->setText(ToQString(session_->ProtocolText));
  lblLoopsInUse->setText(ToQString(session_->LoopsText));
  lblMaxZones->setText(ToQString(session_->ZonesText));
}

void TfrmTransfer::ShowPanelInfo() {
  // The panel's information takes the place of the searching text only now, so the box
  // is never blank while the name and service number are still asked for.
  lblCentre->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblInformation, lblName, lblService, lblSoftVersion, lblProtocol, lblLoopsInUse, lblMaxZones,
           lblNameTitle, lblServiceTitle, lblSoftVersionTitle, lblProtocolTitle, lblLoopsInUseTitle,
           lblMaxZonesTitle})
    w->show();
}

// ---- Requests and replies ------------------------------------------------------------

void TfrmTransfer::Send(TTransferRequest request) { Comms->Mgr->Transmit(packets_.value(request)); }

void TfrmTransfer::PacketBeforeTx(TTransferRequest request) {
  TTovanPacket* p = packets_.value(request);
  p->SetTo(Comms->NetAddress);
  // The request data is built at send time, so a resend carries the session's current state.
  p->SetData(session_->RequestData(request));
  // The status line changes only for the transfer's own requests, not for the two information
  // requests or the display message.
  if (request != TTransferRequest::GetInfo && request != TTransferRequest::GetNameService &&
      request != TTransferRequest::SetLCD)
    lblProgress->setText(ToQString(session_->StatusText));
}

void TfrmTransfer::GetInfoPacketRxReply(const AnsiString& data) {
  const auto result = session_->HandlePanelInfo(data);
  // An ignored reply leaves the form as it was.
  if (result == TTransferSession::InfoResult::Ignored) return;
  lblPressname->show();
  ProgressBar->show();
  cbxText->setVisible(session_->Direction == TTransferSession::TO_PC);
  ShowPanelLabels();
  // Here the name and service number must be read first, and Transfer is enabled only after their
  // reply.
  if (result == TTransferSession::InfoResult::ReadNameService) {
    Send(TTransferRequest::GetNameService);
    return;
  }
  ShowPanelInfo();
  butTransfer->setEnabled(true);
  if (session_->SoftwareNumber < PanelSoftware::OldSoftware)
    MessageDlg(QString::fromLatin1(TransferTexts::OldSoftware), MsgType::Warning, mbOK);
}

void TfrmTransfer::GetNameServicePacketRxReply(const AnsiString& data) {
  // A reply the session rejects leaves Transfer disabled.
  if (!session_->HandleNameService(data)) return;
  ShowPanelLabels();
  ShowPanelInfo();
  butTransfer->setEnabled(true);
}

void TfrmTransfer::butTransferClick() {
  // The box is read at the click, so only its state when Transfer is pressed counts.
  session_->ReadText = cbxText->isChecked();
  AnsiString phase;
  // The check fills phase with the text of the first phase; a refusal leaves the form as it was,
  // ready for another try.
  const bool go = session_->Direction == TTransferSession::TO_PANEL ? session_->CheckUpload(phase)
                                                                     : session_->CheckDownload(phase);
  if (!go) return;
  // From here CutShortNote treats the transfer as under way, and both buttons are off, so only the
  // session's steps drive the dialog.
  transferring_ = true;
  session_->SetProgressMax();
  ShowProgress();
  butTransfer->setEnabled(false);
  butAbort->setEnabled(false);
  ShowPhase(phase);
}

void TfrmTransfer::ShowPhase(const AnsiString& text) {
  // Each phase begins by sending its text to the panel's display; the SetLCD reply then asks the
  // session for the next step.
  session_->PhaseText = text;
  Send(TTransferRequest::SetLCD);
}

void TfrmTransfer::PacketRxReply(TTransferRequest request, const AnsiString& data) {
  const TTransferStep step = session_->HandleReply(request, data);
  ShowProgress();
  Carry(step);
}

void TfrmTransfer::Carry(const TTransferStep& step) {
  switch (step.What) {
    // Wait sends nothing and leaves the next move to a later reply.
    case TTransferStep::Wait: break;
    case TTransferStep::Send: Send(step.Request); break;
    case TTransferStep::Phase: ShowPhase(step.PhaseText); break;
    case TTransferStep::Complete:
      // The received clone reaches the current panel before the session completes and before the
      // closing messages are shown.
      CommitReceived();
      session_->Complete();
      ShowProgress();
      Finish();
      // What was missed, or had to be cut to fit a file, is said, not hidden.
      if (const QString unread = session_->UnreadRecordsText(); !unread.isEmpty()) prompts_.Warn(unread);
      if (const QString limited = session_->LimitedDevicesText(); !limited.isEmpty()) prompts_.Warn(limited);
      if (const QString loops = session_->LoopsLeftOutText(); !loops.isEmpty()) prompts_.Warn(loops);
      if (const QString defaulted = session_->DefaultedOutputsText(); !defaulted.isEmpty()) prompts_.Inform(defaulted);
      if (const QString onboard = session_->LeftOutOnboardText(); !onboard.isEmpty()) prompts_.Warn(onboard);
      if (const QString devices = session_->UnkeptDevicesText(); !devices.isEmpty()) prompts_.Warn(devices);
      if (const QString attributes = session_->UnkeptAttributesText(); !attributes.isEmpty()) prompts_.Warn(attributes);
      if (const QString normalised = session_->NormalisedText(); !normalised.isEmpty()) prompts_.Inform(normalised);
      if (const QString callPoints = session_->RenumberedCallPointsText(); !callPoints.isEmpty()) prompts_.Inform(callPoints);
      TellMissedLog();
      break;
  }
}

void TfrmTransfer::CommitReceived() {
  if (!received_ || committed_) return;
  CopyPanelContents(*received_, *CurrentPanel);
  // committed_ stops a second completion from copying the clone again, and tells FormCloseQuery
  // that the model was reached.
  committed_ = true;
  // The ringing patterns were read afresh: the list of patterns in use is rebuilt from
  // them at the close. A receive of devices only keeps the list and adds to it.
  if (!session_->DevicesOnly && ClearUsedPatterns) ClearUsedPatterns();
}

void TfrmTransfer::ShowProgress() {
  redraw_->Hold();
  // The range is at least 1 and the value is capped to it; for example, a maximum of 0 gives the
  // range 0 to 1, and position 7 with a maximum of 5 shows 5.
  ProgressBar->setRange(0, std::max(1, session_->ProgressMax));
  ProgressBar->setValue(std::min(session_->ProgressPosition, ProgressBar->maximum()));
}

QString TfrmTransfer::CutShortNote(bool connectionLost) const {
  // Nothing is returned outside a transfer, so a link lost before Transfer was pressed, or after
  // Finish, adds no note.
  if (!transferring_) return QString();
  const QString stopped = session_->StoppedText(connectionLost);
  // A send made the configuration consistent when the engineer agreed: that is said either way.
  const QString normalised = session_->Direction == TTransferSession::TO_PANEL ? session_->NormalisedText() : QString();
  return normalised.isEmpty() ? stopped : stopped + QStringLiteral("\n\n") + normalised;
}

void TfrmTransfer::Finish() {
  // Clears the transfer state, draws the held bar and shows the last status, leaving Close as the
  // only button.
  transferring_ = false;
  redraw_->Release();
  lblProgress->setText(ToQString(session_->StatusText));
  butTransfer->hide();
  butAbort->hide();
  butClose->show();
  // With the manager disabled, FormCloseQuery lets the dialog close.
  Comms->Mgr->SetEnabled(false);
}

// Any std::exception from a reply or from the Transfer click stops the transfer through Fail
// instead of leaving the slot.
template <class F>
void TfrmTransfer::Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    // The exception's text is read in the local 8-bit encoding.
    Fail(QString::fromLocal8Bit(e.what()));
  }
}

void TfrmTransfer::Fail(const QString& what) {
  // Nothing more goes to the panel; the engineer is told and may close the dialog.
  Comms->Mgr->SetEnabled(false);
  redraw_->Release();
  lblProgress->setText(QStringLiteral("Transfer stopped"));
  butTransfer->hide();
  butAbort->hide();
  butClose->show();
  // The exception's text follows TransferStoppedText directly.
  QString text = QString::fromLatin1(TransferStoppedText) + what;
  // Stopped in the middle of the phases: the panel or the configuration is partly written.
  if (const QString note = CutShortNote(false); !note.isEmpty()) text += QStringLiteral("\n\n") + note;
  MessageDlg(text, MsgType::Error, mbOK);
  TellMissedLog();
}

void TfrmTransfer::TellMissedLog() {
  // The link's work is done either way; the engineer learns that the log lacks it.
  if (const QString missed = logWatch_.Take(); !missed.isEmpty()) prompts_.Warn(missed);
}

// ---- Closing -----------------------------------------------------------------------

void TfrmTransfer::butAbortClick() {
  // Abort disables the manager first, so that FormCloseQuery lets done close the dialog.
  Comms->Mgr->SetEnabled(false);
  Comms->ClosePort();
  done(QDialog::Accepted);
}

void TfrmTransfer::butCloseClick() {
  // Close appears only after Finish or Fail, and both have already disabled the manager.
  Comms->ClosePort();
  done(QDialog::Accepted);
}

bool TfrmTransfer::FormCloseQuery() {
  // While the manager is enabled, every way of closing is refused, and done returns without
  // closing.
  if (Comms && Comms->Mgr->Enabled()) return false;
  // A receive is wound up once: a clone that was never committed only frees the pattern flags, and
  // otherwise the session closes the receive.
  if (session_ && session_->Direction == TTransferSession::TO_PC && !receiveClosed_) {
    receiveClosed_ = true;
    if (received_ && !committed_)
      session_->FreePatternFlags();  // nothing reached the model
    else
      session_->CloseReceive();
  }
  return true;
}

void TfrmTransfer::done(int) {
  // The argument is ignored: every close that passes reports QDialog::Accepted.
  if (!FormCloseQuery()) return;
  // Every way out closes the port, also giving up on a silent panel.
  if (Comms) Comms->EndExchange(this);
  QDialog::done(QDialog::Accepted);
}

void TfrmTransfer::closeEvent(QCloseEvent* e) {
  // Alt+F4 and the like: refused while the link manager is enabled.
  e->ignore();
  done(QDialog::Accepted);
}

void TfrmTransfer::reject() {
  // Escape acts as Abort while Abort is visible and enabled, so it also stops the link; otherwise
  // it tries an ordinary close.
  if (butAbort->isVisible() && butAbort->isEnabled())
    butAbortClick();
  else
    done(QDialog::Accepted);
}
