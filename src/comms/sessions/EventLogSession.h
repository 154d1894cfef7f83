#pragma once
// The event-log download without its window: the panel-information request, then
// one log entry request per entry, 500 entries from panels below software 800 and
// 999 from 800 on. The window hands the session its link manager, the activity
// logger and the panel's address; the session owns its two packets, decodes each
// entry and tells the window through its hooks. Only one request is outstanding at
// a time: Stop lets the request in flight finish, Continue sends only when the link
// is idle.
#include <QtGlobal>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "EventLogTable.h"

class TLogger;
class TTovanCommsMgr;
class TTovanPacket;

class TEventLogSession {
 public:
  static constexpr quint16 SHORT_LOG = 500;
  static constexpr quint16 LONG_LOG = 999;
  static constexpr quint8 HOCHIKI = 2;
  static constexpr quint8 LOG_ENTRY_REPLY_COMMAND = 0x39;
  // Times an entry is asked for while its replies are too short to hold it.
  static constexpr int ENTRY_TRIES = 3;

  TEventLogSession(TTovanCommsMgr& link, TLogger* logger, std::function<quint8()> netAddress);
  ~TEventLogSession();

  TTovanPacket* const RequestInfoPacket;
  TTovanPacket* const LogEntryPacket;

  // ---- State ----
  bool Downloading = false;   // the next entry may be requested
  quint16 EntryCounter = 0;   // the last entry requested
  quint32 SoftwareNumber = 0;
  int ProgressValue = 0;
  int ProgressMax = 0;
  bool StopEnabled = false;
  // Entries whose every reply was too short to hold them: the download went on without.
  std::vector<quint16> MissingEntries;
  // The entries read so far, for the progress bar.
  int EntriesRead() const { return ProgressValue - int(MissingEntries.size()); }
  // The engineer's note on MissingEntries; empty when every entry was read.
  QString MissingEntriesText() const;

  // ---- Hooks ----
  std::function<void(const TEventLogRow&)> OnRow;
  std::function<void()> OnEntryReply;  // after each entry reply: progress, buttons
  std::function<void()> OnLongPromptPeriod;  // a Hochiki panel: prompt every 40 timeouts
  std::function<void()> OnComplete;  // the last entry has been dealt with

  // Clears the state and sends the panel-information request.
  void Start();
  // The stop button: flips the downloading flag; true when the download now runs.
  bool ToggleStop();
  // Leaves the download stopped (saving and printing pause it this way).
  void Pause();
  bool Complete() const { return ProgressMax > 0 && ProgressValue >= ProgressMax; }
  // The close button: stops the chain and logs an incomplete download.
  void Abandon();

  // Reply handlers (public so a test can feed replies without a port).
  void RequestInfoPacketRxReply(const AnsiString& data);
  void LogEntryPacketRxReply(const AnsiString& data);

 private:
  void SendNextEntry();
  void Log(quint8 activity, const AnsiString& text) const;

  TTovanCommsMgr& link_;
  TLogger* logger_;
  std::function<quint8()> netAddress_;
  std::unique_ptr<TTovanPacket> info_;
  std::unique_ptr<TTovanPacket> entry_;
  int shortReplies_ = 0;  // replies too short to hold the entry asked
};
