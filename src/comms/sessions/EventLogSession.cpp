#include "EventLogSession.h"

#include "ActivityCodes.h"
#include "Logger.h"
#include "NumberRuns.h"
#include "PanelInfo.h"
#include "PanelSoftware.h"
#include "TTovanPacket.h"
#include "Tovancommsmanager.h"

TEventLogSession::TEventLogSession(TTovanCommsMgr& link, TLogger* logger,
                                   std::function<quint8()> netAddress)
    : RequestInfoPacket(new TTovanPacket),
      LogEntryPacket(new TTovanPacket),
      link_(link),
      logger_(logger),
      netAddress_(std::move(netAddress)),
      info_(RequestInfoPacket),
      entry_(LogEntryPacket) {
  RequestInfoPacket->setObjectName(QStringLiteral("RequestInfoPacket"));
  RequestInfoPacket->Description = QStringLiteral("Panel info request");
  RequestInfoPacket->SetID(PanelInfoCommand::ID);
  RequestInfoPacket->SetTo(1);
  // Too short a reply is taken for none, so a panel that cannot say what it is ends
  // in "Panel not responding." instead of a window that waits for ever.
  RequestInfoPacket->MinReplyData = PANEL_INFO_FULL_LENGTH;
  RequestInfoPacket->BeforeTx = [this](QObject*) {
    RequestInfoPacket->SetTo(netAddress_());
    RequestInfoPacket->SetData(PanelInfoRequestData());
  };
  RequestInfoPacket->OnRxReply = [this](QObject*, TTovanPacketFrame reply) {
    RequestInfoPacketRxReply(reply.Data());
  };

  LogEntryPacket->setObjectName(QStringLiteral("LogEntryPacket"));
  LogEntryPacket->Description = QStringLiteral("Request a log entry");
  LogEntryPacket->SetID(LogEntryCommand);
  LogEntryPacket->SetTo(1);
  LogEntryPacket->RecordKey = RecordKeys::LogEntry;
  // A repeated or late entry is not the one asked: it would take the next one's row.
  LogEntryPacket->AnswerOnlyTheRecordAsked();
  LogEntryPacket->BeforeTx = [this](QObject*) {
    LogEntryPacket->SetTo(netAddress_());
    ++EntryCounter;
    LogEntryPacket->SetData(LogEntryRequestData(EntryCounter));
  };
  LogEntryPacket->OnRxReply = [this](QObject*, TTovanPacketFrame reply) {
    LogEntryPacketRxReply(reply.Data());
  };
}

TEventLogSession::~TEventLogSession() = default;

void TEventLogSession::Start() {
  Downloading = true;
  EntryCounter = 0;
  SoftwareNumber = 0;
  ProgressValue = 0;
  ProgressMax = 0;
  StopEnabled = false;
  MissingEntries.clear();
  shortReplies_ = 0;
  link_.Transmit(RequestInfoPacket);
}

void TEventLogSession::RequestInfoPacketRxReply(const AnsiString& data) {
  const auto info = ParsePanelInfo(data);
  if (!info) return;  // the link manager already refuses a reply this short
  if (logger_)
    logger_->LogPanelSummary(ActivityCode::LogDownloadStarted, info->VersionText,
                             PanelProtocolName(info->Protocol, info->Variant),
                             AnsiString::number(info->Loops), AnsiString::number(info->Zones));
  SoftwareNumber = info->SoftwareNumber;
  ProgressMax = SoftwareNumber < PanelSoftware::LongEventLog ? SHORT_LOG : LONG_LOG;
  if (info->Protocol == HOCHIKI && OnLongPromptPeriod) OnLongPromptPeriod();
  if (Downloading) SendNextEntry();
}

void TEventLogSession::LogEntryPacketRxReply(const AnsiString& data) {
  const auto record = TLogEntryRecord::Decode(data);
  if (!record && ++shortReplies_ < ENTRY_TRIES) {
    // Too short to hold the entry: as if no reply had come, the entry is asked again
    // (now, or when the download continues).
    --EntryCounter;
    if (Downloading) SendNextEntry();
    return;
  }
  shortReplies_ = 0;
  ++ProgressValue;
  if (record) {
    if (OnRow) OnRow(DecodeLogEntry(*record));
  } else {
    // The panel's log has this entry, but no reply could hold it: the download goes on
    // without it and says so at the end.
    MissingEntries.push_back(EntryCounter);
  }
  if (ProgressValue < ProgressMax) {
    StopEnabled = true;
    if (OnEntryReply) OnEntryReply();
    if (Downloading) SendNextEntry();
  } else {
    StopEnabled = false;
    if (OnEntryReply) OnEntryReply();
    Log(ActivityCode::LogDownloadEnded,
        MissingEntries.empty() ? "Log download complete" : "Log download incomplete");
    if (OnComplete) OnComplete();
  }
}

QString TEventLogSession::MissingEntriesText() const {
  if (MissingEntries.empty()) return QString();
  const QString entries = MissingEntries.size() == 1 ? QStringLiteral("Entry %1").arg(MissingEntries.front())
                                                     : QStringLiteral("Entries ") + NumberRuns(MissingEntries);
  return QStringLiteral(
             "Every reply of the panel to these entries of its event log was too short to hold the entry, "
             "so the download went on without them:\n\n%1\n\n"
             "The log shown, saved and printed lacks them: download it again to read them.")
      .arg(entries);
}

bool TEventLogSession::ToggleStop() {
  Downloading = !Downloading;
  // A request still in flight carries the chain on when its reply comes; a second
  // one now would skip entries.
  if (Downloading && !link_.Busy()) SendNextEntry();
  return Downloading;
}

void TEventLogSession::Pause() {
  Downloading = true;
  ToggleStop();
}

void TEventLogSession::Abandon() {
  Downloading = false;
  if (ProgressValue < ProgressMax || ProgressMax == 0)
    Log(ActivityCode::LogDownloadEnded, "Log download incomplete");
}

void TEventLogSession::SendNextEntry() {
  // Never past the end of the log, whatever presses came before.
  if (ProgressMax == 0 || EntryCounter >= ProgressMax) return;
  link_.Transmit(LogEntryPacket);
}

void TEventLogSession::Log(quint8 activity, const AnsiString& text) const {
  if (logger_) logger_->LogActivity(activity, text);
}
