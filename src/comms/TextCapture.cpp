/*
 * Runs the text-retrieval wizard as a stack of pages. The reading logic lives in a
 * TTextCaptureSession, and the dialog handles the screens, the link and the packets. The
 * constructor makes one packet per request kind, and each packet fills itself from the session
 * just before it goes out. Each reply reaches PacketRxReply, which asks the session for the next
 * step and carries it out until the session reports complete or invalid. GoToPage is the one place
 * where pages change, and done closes the link on every exit.
 */
#include "TextCapture.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include "Messages.h"
#include "RedrawHold.h"
#include "TTovanPacket.h"
#include "Tovancomms.h"
#include "classTPanel.h"
#include "ui_TextCapture.h"

const char* const TfrmTextCapture::kInvalidTitle = "Invalid Response Received From Panel";
const char* const TfrmTextCapture::kInvalidText =
    "The panel did not respond as expected.\n\nAre you sure that the correct software version was choosen?\n";
const char* const TfrmTextCapture::kPortTitle = "Unable to Initialise Communications";

int RetrievePanelText(TLYPanel& panel, QWidget* parent) {
  // Made for each use and freed afterwards, also when showing fails.
  TfrmTextCapture wizard(panel, parent);
  return wizard.exec();
}

TfrmTextCapture::TfrmTextCapture(TLYPanel& panel, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmTextCapture>()), panel_(panel), session_(panel) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  setModal(true);
  wzdAssistant = ui_->wzdAssistant;
  butBack = ui_->butBack;
  butNext = ui_->butNext;
  butCancel = ui_->butCancel;
  cboSoftVersion = ui_->cboSoftVersion;
  cboLoops = ui_->cboLoops;
  lblQ3 = ui_->lblQ3;
  cboProtocol = ui_->cboProtocol;
  lblSearching = ui_->lblSearching;
  ProgressBar = ui_->ProgressBar;
  lblStatus = ui_->lblStatus;
  // The bar and the status line follow the retrieval a few times a second: a new status
  // text lays the whole wizard out again.
  redraw_ = new TRedrawHold({ProgressBar}, this);
  // When a hold ends, only the latest status is drawn, and only if it differs from the label, so
  // several statuses set during one hold cost a single layout.
  redraw_->OnRelease = [this] {
    if (lblStatus->text() != status_) lblStatus->setText(status_);
  };
  lblError = ui_->lblError;
  lblErrorText = ui_->lblErrorText;
  // No button keeps the focus after a page change.
  Focuser = ui_->Focuser;

  // Eight packets, one per request kind; MakePacket stores each one in packets_, where Send and
  // Packet look them up by TTextRequest.
  MakePacket(TTextRequest::RequestID, "pkt600824RequestID", "600 - TDT : Request Panel ID");
  MakePacket(TTextRequest::ZoneText, "pkt600824RequestZoneText", "600 - TDT : Request Zone Text");
  MakePacket(TTextRequest::DevText, "pkt600824RequestDevText", "600 - TDT : Request Device Text");
  MakePacket(TTextRequest::PeriphDevText, "pkt600824RequestPeriphDevText", "600 - TDT : Request Peripheral Device Text");
  MakePacket(TTextRequest::PanelDetect, "pkt400599PanelDetect", "400 - 599 : Detect Panel");
  MakePacket(TTextRequest::Config500, "pkt500599RequestConfig", "500 - 599 : Request Config Details");
  MakePacket(TTextRequest::PeriphConfig500, "pkt500599RequestPeriphConfig", "500 - 599 : Request Peripheral Details");
  MakePacket(TTextRequest::Config400, "pkt400499RequestConfig", "400 - 499 : Request Config Details");

  connect(butNext, &QPushButton::clicked, this, &TfrmTextCapture::NextClick);
  connect(butBack, &QPushButton::clicked, this, &TfrmTextCapture::BackClick);
  connect(butCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TfrmTextCapture::~TfrmTextCapture() {
  CloseLink();
  if (Comms) Comms->ReleaseExchangeOwner(this);
}

// The packet is parented to the dialog and dies with it; its command and record key come from the
// session's tables for the request.
TTovanPacket* TfrmTextCapture::MakePacket(TTextRequest request, const char* name, const char* description) {
  auto* p = new TTovanPacket(this);
  p->setObjectName(QString::fromLatin1(name));
  p->Description = QString::fromLatin1(description);
  p->SetID(TTextCaptureSession::Command(request));
  p->RecordKey = TTextCaptureSession::RecordKey(request);
  // Each text is stored under the zone or address asked: a reply for another is not the answer.
  p->AnswerOnlyTheRecordAsked();
  // The packet is filled at each send, not at creation, so a resend carries the current net
  // address and the session's current request data.
  p->BeforeTx = [this, p, request](QObject*) {
    p->SetTo(Comms->NetAddress);
    p->SetData(session_.RequestData(request));
    if (const QString status = session_.StatusText(request); !status.isEmpty()) ShowStatus(status);
  };
  // Each reply is passed on with its request kind, so one handler serves all eight packets.
  p->OnRxReply = [this, request](QObject*, TTovanPacketFrame reply) { PacketRxReply(request, reply.Data()); };
  packets_[request] = p;
  return p;
}

int TfrmTextCapture::CurrentPage() const { return wzdAssistant->currentIndex(); }

void TfrmTextCapture::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The wizard is centred over its parent once it has a size; with no parent, the window system
  // places it.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  FormShow();
}

void TfrmTextCapture::FormShow() {
  setWindowTitle(QStringLiteral("Text Retrieval Wizard"));
  lblSearching->setText(QStringLiteral("Searching on COM%1...").arg(Comms ? Comms->Port->ComNumber() : 1));
  // The combo signals are cut before the choices are reset, so setting the indexes does not reach
  // the handlers and no second connection piles up on a later show; the session is set directly
  // and the signals are reconnected afterwards.
  for (QComboBox* c : {cboSoftVersion, cboLoops, cboProtocol}) c->disconnect(this);
  session_.SetSoftwareFamily(TTextCaptureSession::FAMILY_600);
  const int loops = panel_.Loops.Count();
  // Example: 2 loops select index 1 and 5 loops select index 4; any other count falls back to
  // index 0.
  cboLoops->setCurrentIndex(loops == 2 ? 1 : loops == 5 ? 4 : 0);
  session_.SetLoopChoice(cboLoops->currentIndex());
  cboSoftVersion->setCurrentIndex(0);
  lblQ3->hide();
  cboProtocol->hide();
  cboProtocol->setCurrentIndex(0);
  // Called by hand because the signals are cut, so the session still receives protocol index 0.
  cboProtocolChange();
  connect(cboSoftVersion, &QComboBox::currentIndexChanged, this, &TfrmTextCapture::cboSoftVersionChange);
  connect(cboLoops, &QComboBox::currentIndexChanged, this, &TfrmTextCapture::cboLoopsChange);
  connect(cboProtocol, &QComboBox::currentIndexChanged, this, &TfrmTextCapture::cboProtocolChange);
  GoToPage(wzdWelcome);
}

void TfrmTextCapture::cboSoftVersionChange() {
  session_.SetSoftwareFamily(cboSoftVersion->currentIndex());
  // Only the 600 family hides the protocol question; any other family shows it.
  const bool older = session_.SoftwareFamily() != TTextCaptureSession::FAMILY_600;
  lblQ3->setVisible(older);
  cboProtocol->setVisible(older);
}

void TfrmTextCapture::cboLoopsChange() { session_.SetLoopChoice(cboLoops->currentIndex()); }

void TfrmTextCapture::cboProtocolChange() { session_.SetProtocolChoice(cboProtocol->currentIndex()); }

void TfrmTextCapture::NextClick() {
  // On the last page the button reads Finish, and it ends the wizard with mrCancel, the same
  // result as Cancel.
  if (CurrentPage() == wzdComplete) {
    done(mrCancel);  // Finish
    return;
  }
  GoToPage(CurrentPage() + 1);
}

void TfrmTextCapture::BackClick() { GoToPage(CurrentPage() - 1); }

// Out-of-range pages are dropped, such as -1 from Back on the welcome page.
void TfrmTextCapture::GoToPage(int page) {
  if (page < wzdWelcome || page > wzdComplete) return;
  // Before the change.
  if (page == wzdTransfer && CurrentPage() == wzdAbortWithError) page = wzdChooseTask;  // Back on the error page
  // CloseLink does nothing without an open link, so this holds on repeated visits, and the next
  // detection opens a fresh exchange.
  if (page == wzdWelcome || page == wzdChooseTask) CloseLink();
  if (page == wzdTransfer) SetProgressMax();
  wzdAssistant->setCurrentIndex(page);
  // After the change.
  const auto& enabled = PageButtons[size_t(page)];
  butBack->setEnabled(enabled[0]);
  butNext->setEnabled(enabled[1]);
  butCancel->setEnabled(enabled[2]);
  butNext->setText(page == wzdComplete ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
  if (page == wzdPanelDetect) {
    // On failure, ShowError has already moved to the error page, so the return skips the focus
    // move of this outer call.
    if (OpenLink()) {
      SendDetect();
    } else {
      const int com = Comms ? Comms->Port->ComNumber() : 0;
      ShowError(QString::fromLatin1(kPortTitle),
                QStringLiteral("The communications port COM%1 could not be opened.\n\nPlease ensure that this port "
                               "is valid and that it is not in use by\nanother application.").arg(com));
      return;
    }
  } else if (page == wzdTransfer) {
    StartRetrieval();
  }
  Focuser->setFocus();
}

bool TfrmTextCapture::OpenLink() {
  if (!Comms) return false;
  // Giving up on a silent panel ends the wizard with the abort result.
  linkOpen_ = Comms->StartExchange(this, [this] { done(mrAbort); });
  if (!linkOpen_) {
    // A failed start is undone completely: the manager is disabled, ownership of the exchange is
    // released and the port is closed, so a later attempt starts from a closed port.
    Comms->Mgr->SetEnabled(false);
    Comms->ReleaseExchangeOwner(this);
    Comms->ClosePort();
  }
  return linkOpen_;
}

void TfrmTextCapture::CloseLink() {
  // The flag is cleared before EndExchange, so the calls from done and then from the destructor
  // end the exchange only once.
  if (!linkOpen_ || !Comms) return;
  linkOpen_ = false;
  Comms->EndExchange(this);
}

void TfrmTextCapture::SendDetect() { Send(session_.DetectRequest()); }

void TfrmTextCapture::Send(TTextRequest request) {
  // Without an open link the request is dropped without notice.
  if (Comms && linkOpen_) Comms->Mgr->Transmit(packets_.value(request));
}

void TfrmTextCapture::SetProgressMax() {
  ProgressBar->setValue(0);
  ProgressBar->setMaximum(session_.ProgressMax());
  ProgressBar->setValue(0);
}

void TfrmTextCapture::ShowStatus(const QString& status) {
  status_ = status;
  // During a hold only status_ changes; OnRelease later shows the latest value.
  if (redraw_->IsHeld()) return;  // shown when the hold ends
  lblStatus->setText(status);
  // The first status after a quiet spell is shown at once and starts a hold that delays the ones
  // that follow.
  redraw_->Hold();
}

void TfrmTextCapture::StartRetrieval() {
  // status_ is cleared too, so a hold left over from an earlier retrieval cannot bring back an old
  // status when it is released.
  status_.clear();
  lblStatus->clear();
  Send(session_.Start());
}

void TfrmTextCapture::ShowError(const QString& title, const QString& text) {
  lblError->setText(title);
  lblErrorText->setText(text);
  GoToPage(wzdAbortWithError);
}

void TfrmTextCapture::ShowInvalidResponse(const QString& unread) {
  ShowError(QString::fromLatin1(kInvalidTitle),
            QString::fromLatin1(kInvalidText) + (unread.isEmpty() ? QString() : QStringLiteral("\n") + unread));
}

void TfrmTextCapture::ShowComplete() { GoToPage(wzdComplete); }

void TfrmTextCapture::PacketRxReply(TTextRequest request, const AnsiString& data) {
  // Detection replies count only on the detect page, and all other replies only on the transfer
  // page.
  const bool detect = request == TTextRequest::RequestID || request == TTextRequest::PanelDetect;
  // A reply that arrives after the engineer left its page changes nothing.
  if (CurrentPage() != (detect ? wzdPanelDetect : wzdTransfer)) return;
  if (detect) {
    if (session_.HandleDetectReply(data))
      GoToPage(wzdTransfer);
    else
      ShowInvalidResponse();
    return;
  }
  const TTextCaptureSession::TNext next = session_.HandleReply(request, data);
  switch (next.Step) {
    case TTextCaptureSession::TStep::Invalid: ShowInvalidResponse(session_.UnreadText(request)); return;
    case TTextCaptureSession::TStep::Send:
      // Each reply moves the bar on by one; the hold keeps redraws to a few a second while
      // requests follow back to back.
      redraw_->Hold();
      ProgressBar->setValue(ProgressBar->value() + 1);
      Send(next.Request);
      return;
    case TTextCaptureSession::TStep::Complete:
      ProgressBar->setValue(ProgressBar->value() + 1);
      // Releasing the hold draws the full bar before the completion page appears.
      redraw_->Release();
      ShowComplete();
      return;
  }
}

// Escape and the close box go through done as well, so they also close the link and return
// mrCancel.
void TfrmTextCapture::reject() { done(mrCancel); }

// Whatever the result, the link is closed before the dialog ends.
void TfrmTextCapture::done(int result) {
  CloseLink();
  QDialog::done(result);
}
