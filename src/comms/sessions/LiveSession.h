#pragma once
// The live panel display without its window: the poll that keeps one request at a
// time on the link (queued commands, the display request, runs of device-state
// requests, recent-events fetches), the panel's information, the device tree's state
// and the recent events. The live display (TfrmPanel) holds one session, shows what
// it reports and puts the engineer's keys into the front's queue (TIPanel).
//
// The session is given its link manager, the panel's network address, the activity
// logger and the front; it never reaches for the communications module.
#include <QObject>
#include <QTimer>
#include <QList>
#include <array>
#include <functional>

#include "AnsiString.h"
#include "Intdisplay.h"

class TLogger;
class TTovanCommsMgr;
class TTovanPacket;

// The look that imitates the connected panel's front.
enum class TFacia { OldPellow, NewPellow, OldTovan, NewTovan, OldBrennic, NewBrennic };
// Older looks up to software 800; "C" and "E" Pellow, "H" Brennic, any other Tovan.
TFacia FaciaFor(quint32 softwareNumber, quint8 softwareLetter);

// One row of the recent events, newest first.
struct TRecentEvent {
  quint16 EventNo = 0;
  AnsiString Date;  // "dd/mm"
  AnsiString Time;  // "hh:mm"
  quint16 Panel = 0;
  AnsiString Description;
  quint16 Loop = 0;
  quint16 Address = 0;
  quint16 Sub = 0;
  quint16 Value = 0;
  quint16 Type = 0;
  // The grid's texts of the Loop, Address and Sub columns.
  QString LoopText() const;
  QString AddressText() const;
  QString SubText() const;
};

// What the session needs of the connection it runs on.
struct TLiveConnection {
  TTovanCommsMgr* Mgr = nullptr;
  std::function<quint8()> NetAddress;  // the destination of every request
  TLogger* Logger = nullptr;           // may be null: nothing is logged
  bool Modem = false;                  // a remote (dial-up) link
  bool InspectOnly = false;            // remote links are limited to inspection
  bool RemoteEvacuation = false;       // the setup allows a remote evacuation
  // Hochiki panels answer slowly: the "Panel not responding." prompt comes later.
  std::function<void(bool longPeriod)> SetPromptPeriod;
};

namespace LiveTexts {
inline constexpr const char* NotAvailable = "Not Available";
inline constexpr const char* LocalStarted = "Local connection started";
inline constexpr const char* LocalEnded = "Ended local connection";
inline constexpr const char* FinishedInspecting = "Finished inspecting panel";
}  // namespace LiveTexts

class TLiveSession : public QObject {
  Q_OBJECT
 public:
  static constexpr int POLL_PERIOD = 750;        // ms after each answer, when no command waits
  static constexpr int FIRE_FLASH_PERIOD = 500;  // ms
  static constexpr int LINK_WAIT_PERIOD = 55;    // ms between looks at a busy link
  static constexpr quint8 STATE_PERIOD = 5;
  static constexpr quint8 HOCHIKI_STATE_PERIOD = 12;
  static constexpr quint32 RECENT_EVENTS_SOFTWARE = 814;
  static constexpr int GROUPS = 6;          // 0 the peripheral loop, 1 to 5 the loops
  static constexpr int MAX_ADDRESS = 200;   // addresses shown in the tree
  static constexpr int MAX_LOOPS = 5;
  static constexpr int RECENT_EVENTS = 10;
  static constexpr qint8 NO_NODE = -1;
  // Device images: the tree's pictures of a device's state.
  enum : qint8 { imgNormal = 0, imgFire = 1, imgFault = 2, imgDisabled = 3 };
  // Commands of the requests.
  static constexpr quint8 cmdDisplay = 34, cmdKey = 38, cmdDeviceState = 72, cmdEnableDisable = 0x07,
                          cmdNameService = 102, cmdLogEntry = 56;

  TLiveSession(TIPanel& front, QObject* parent = nullptr);
  ~TLiveSession() override;

  // Opening: the state of a new opening, then the panel-information request. The
  // connection's link must be open and enabled.
  void Open(const TLiveConnection& connection);
  // Closing: the poll stops, the link manager is disabled, the end is logged. Nothing
  // the session receives afterwards acts.
  void Close();
  bool IsOpen() const { return open_; }

  // Inspection: the poll stops; Resume waits until the link has nothing outstanding,
  // then polls again (unless the session was closed meanwhile).
  void SuspendPoll();
  void ResumePoll();

  // The Recent Events page became (or stopped being) the active page.
  void SetRecentEventsPageActive(bool active);
  // The tree's popup: enable a disabled device, disable any other.
  void ToggleDevice(quint8 group, quint8 address);

  // ---- State (the display's members) ----
  bool PollActive = false;
  quint8 TickCount = 0;
  quint8 StatePeriod = STATE_PERIOD;
  quint8 StatePhase = 0;  // 0 presence, 1 fire, 2 fault, 3 disabled, 4 run over
  quint8 StateGroup = 0;
  quint32 SoftwareNumber = 0;
  quint8 SoftwareLetter = 0;
  quint8 PanelProtocol = 0;
  quint8 PanelVariant = 0;
  quint8 LoopCount = 1;
  quint32 NewestLogEntry = 0;
  quint8 LogRowCount = 0;
  TQueuedCommand CurrentCommand;
  bool RecentEventsPageActive = false;
  bool RecentEventsAvailable = false;  // from software 814
  bool TreeBuilt = false;
  bool TreeEnabled = false;  // from the first display reply on

  AnsiString SoftVersionText = LiveTexts::NotAvailable;
  AnsiString ProtocolText = LiveTexts::NotAvailable;
  AnsiString LoopsText = LiveTexts::NotAvailable;
  AnsiString ZonesText = LiveTexts::NotAvailable;
  AnsiString NameText = LiveTexts::NotAvailable;
  AnsiString ServiceText = LiveTexts::NotAvailable;

  // The device tree: per group, per address 1 to 200, the node's image or NO_NODE.
  std::array<std::array<qint8, MAX_ADDRESS + 1>, GROUPS> Nodes{};
  bool GroupExists(int group) const { return TreeBuilt && group >= 0 && group <= LoopCount; }
  bool GroupHasDevices(int group) const;
  quint8 LastDeviceNumber(int group) const;
  // The loop number on the wire: 1 to 5, 6 for the peripheral loop.
  static quint8 WireLoop(int group) { return group == 0 ? 6 : quint8(group); }

  QList<TRecentEvent> RecentEvents;

  // ---- What the window shows ----
  std::function<void()> OnPanelInfo;            // the General Info values changed
  std::function<void(TFacia)> OnSelectFacia;    // attach this look now
  std::function<void()> OnTreeBuilt;            // group nodes made afresh (empty)
  std::function<void(int group)> OnDevicesChanged;  // nodes or images of a group changed
  std::function<void()> OnTreeEnabled;
  std::function<void()> OnRecentEvents;         // the rows changed
  // The message of an event type and value: by default the panel's own event messages.
  std::function<AnsiString(quint8 type, quint8 value)> EventText;

  // Timers, shortened by tests on their own instances.
  QTimer UpdateTimer;
  QTimer QueueTimer;  // a queued command's tick: at once when the link is free
  QTimer FireFlashTimer;
  QTimer LinkWaitTimer;

  // The requests, as the window's packet components.
  TTovanPacket* RequestInfoPacket;
  TTovanPacket* LCDPacket;
  TTovanPacket* SendKeyPacket;
  TTovanPacket* DevStatePacket;
  TTovanPacket* EDPacket;
  TTovanPacket* BroadcastPacket;
  TTovanPacket* NameAndServicePacket;
  TTovanPacket* LogEntryPacket;

  // Exposed for the display's tests of single steps.
  void UpdateTimerTimer();
  void ApplyStatusLeds(quint8 status);
  void AddLogEntryRow(const AnsiString& record);

 private:
  TTovanPacket* MakePacket(const char* name, const char* description, quint8 command);
  void Send(TTovanPacket* packet);
  void PollOn();
  void Log(quint8 code, const AnsiString& text);
  bool Local() const { return !connection_.Modem; }

  void RequestInfoPacketRxReply(const AnsiString& data);
  void NameAndServicePacketRxReply(const AnsiString& data);
  void LCDPacketBeforeTx();
  void LCDPacketRxReply(const AnsiString& data);
  void SendKeyPacketBeforeTx();
  void DevStatePacketBeforeTx();
  void DevStatePacketRxReply(const AnsiString& data);
  void EDPacketBeforeTx();
  void EDPacketAfterTx();
  void BroadcastPacketBeforeTx();
  void BroadcastPacketAfterTx();
  void LogEntryPacketBeforeTx();
  void LogEntryPacketRxReply(const AnsiString& data);
  void FireFlashTimerTimer();
  void CommandQueued();

  void BuildDeviceTree();
  void AddDeviceNodes(const AnsiString& bits);
  void UpdateDeviceStates(const AnsiString& bits);
  void ClearDeviceState(qint8 image);
  void LogConnectionStart();
  void EndFetch();

  TIPanel& front_;
  TLiveConnection connection_;
  bool open_ = false;
  bool lcdFilled_ = false;  // the display request's frame is filled once per opening
  bool fireLit_ = false;
  AnsiString lastEdData_;
};
