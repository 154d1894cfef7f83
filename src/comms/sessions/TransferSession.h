#pragma once
// The configuration transfer without its window: the state of one send (PC -> panel)
// or receive (panel -> PC), the data of every request and what every reply does to
// the model and to the next step. The transfer dialog (TfrmTransfer) holds one
// session, hands each packet's BeforeTx and reply to it and carries out the step it
// returns; everything here runs without widgets.
//
// A transfer is a chain: panel information, (name and service), the engineer's start,
// then per phase a phase text for the panel's display followed by the phase's
// requests. Only one request is outstanding at a time.
#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "PanelInfo.h"
#include "PanelPrompts.h"
#include "PointRecord.h"
#include "TransferRecords.h"
#include "TransferRequests.h"

class TLYPanel;
class TLoop;


// One queued zonal setting of a send: pattern number and setting number, both from 1.
struct TZoneSettingID {
  quint16 Pattern = 0;
  quint16 Setting = 0;
};

// One queued output of a send: loop 0 onboard, 1 to 5, 6 the peripheral loop.
struct TOutputID {
  quint16 Loop = 0;
  quint16 Address = 0;  // 0 for an onboard output
  quint8 Output = 0;    // from 1
};

// What the dialog does after a reply.
struct TTransferStep {
  enum Kind {
    Wait,      // nothing more is sent (an ignored reply before the start)
    Send,      // send Request
    Phase,     // show PhaseText on the panel's display, then send Request
    Complete,  // the completion text has been answered: the transfer is done
  };
  Kind What = Wait;
  TTransferRequest Request = TTransferRequest::GetInfo;
  AnsiString PhaseText;
};

// Phase texts, each exactly 40 characters.
namespace PhaseTexts {
inline constexpr const char* UpGeneral = "Transferring General Settings(PC->Panel)";
inline constexpr const char* UpDevices = "Transferring Device Settings (PC->Panel)";
inline constexpr const char* UpOutputs = "Transferring Output Settings (PC->Panel)";
inline constexpr const char* UpPatterns = "Transferring Ringing Patterns(PC->Panel)";
inline constexpr const char* UpZones = "Transferring Zones           (PC->Panel)";
inline constexpr const char* UpLogic = "Transferring Event Logic     (PC->Panel)";
inline constexpr const char* UpDone = "Transfer Completed           (PC->Panel)";
inline constexpr const char* DownOutputs = "Transferring Output Settings (Panel->PC)";
inline constexpr const char* DownDevices = "Transferring Device Settings (Panel->PC)";
inline constexpr const char* DownPatterns = "Transferring Patterns Table  (Panel->PC)";
inline constexpr const char* DownZones = "Transferring Zones           (Panel->PC)";
inline constexpr const char* DownLogic = "Transferring Event Logic     (Panel->PC)";
inline constexpr const char* DownDone = "Transfer Completed           (Panel->PC)";
}  // namespace PhaseTexts

// The questions and refusals of the start.
namespace TransferTexts {
inline constexpr const char* NotAvailable = "Not Available";
inline constexpr const char* OldSoftware =
    "This panel contains old software, which may not work correctly with the \nWindows tool.\n\n"
    "To ensure compatibility, please use the appropriate DOS configuration \ntool.";
inline constexpr const char* OverwritePanel = "This will overwrite the existing panel configuration\nContinue ?";
inline constexpr const char* OverwritePC = "This will overwrite the existing PC configuration\nContinue ?";
inline constexpr const char* OtherProtocol =
    "Unable to configure the panel.\n\nThe panel has been set up to use a loop protocol\n"
    "that is not compatible with the one used in the\nconfiguration file.";
inline constexpr const char* OtherVariant =
    "The panel is set up for a different loop protocol.\n\nDo you still wish to continue ?";
inline constexpr const char* ApolloSounders =
    "This configuration contains Apollo Ancillary Sounders, which are not \n"
    "supported by the version of software contained in the panel.\n\n"
    "It is possible to transfer this configuration to the panel, but be aware that \n"
    "Apollo Ancillary Sounder settings will not be sent.\n\nProceed with transfer ?";
inline constexpr const char* ReceiveOtherProtocol =
    "It may not be possible to retrieve all configuration \nsettings as the loop protocol of the "
    "panel is not the \nsame as the loop protocol used by the configuration file\n\n"
    "Do you still wish to continue ?";
}  // namespace TransferTexts

class TTransferSession {
 public:
  static constexpr quint8 TO_PANEL = 1;
  static constexpr quint8 TO_PC = 0;
  static constexpr quint16 DEFAULT_LAST_OUTPUT = 400;
  // Accepted last-output-driver replies; anything else keeps DEFAULT_LAST_OUTPUT.
  static constexpr quint16 MAX_LAST_OUTPUT = 2000;
  // A last-output-driver reply that cannot be read is asked for again, this many times
  // in all; then the records up to DEFAULT_LAST_OUTPUT are read and the end says so.
  static constexpr int LAST_OUTPUT_DRIVER_ASKS = 3;
  static constexpr quint16 PATTERN_INDEX_END = 1200;

  // The session reads and writes `panel`, logs to the context's activity log and asks
  // through its prompts; it reaches for nothing else.
  explicit TTransferSession(TLYPanel& panel, TSessionContext context = {})
      : panel_(&panel), context_(std::move(context)) {}
  // The dialog keeps its last session for its results (mismatch, loops and zones in
  // use) after the transfer has ended; the configuration it worked on may be replaced
  // or freed by then, so the session lets go of it when the transfer ends. A step of
  // the transfer asked for after that throws instead of reading a configuration that
  // may be gone.
  void ReleasePanel() { panel_ = nullptr; }

  // ---- State (the dialog's members) ----
  quint8 Direction = TO_PANEL;
  quint32 SoftwareNumber = 0;
  quint8 SoftwareLetter = 0;
  quint8 PanelProtocol = 0;
  quint8 PanelVariant = 0;
  quint8 PanelLoops = 0;  // the loops the panel reports
  quint8 LoopsInUse = 0;
  quint16 ZonesInUse = 0;
  quint8 CurrentLoop = 0;
  quint8 CurrentAddress = 0;
  quint16 OutputCounter = 0;
  quint16 PatternCounter = 0;
  quint16 ZoneCounter = 0;
  quint16 LogicCounter = 0;
  quint16 LastOutput = DEFAULT_LAST_OUTPUT;
  bool Finished = false;
  bool MismatchFound = false;
  bool DevicesOnly = false;
  TExpandedState Expanded;  // ExpandedIndex, ExpandedActions
  TTransferRequest NextPacket = TTransferRequest::GetInfo;
  std::deque<TZoneSettingID> PatternQueue;
  std::deque<TOutputID> OutputQueue;
  std::vector<quint8> PatternFlags;  // receive only: pattern count + 1 bytes
  bool ReadText = true;              // cbxText: take device and zone texts
  // Receive: devices whose record asked for more inputs than a configuration file can
  // hold; each was received with MaxFileDeviceInputs.
  struct TLimitedDevice {
    quint8 Loop = 0;     // as the panel numbers it (6: the peripheral loop)
    quint8 Address = 0;
    int Reported = 0;
  };
  std::vector<TLimitedDevice> LimitedDevices;
  // The engineer's note on LimitedDevices; empty when there are none.
  QString LimitedDevicesText() const;
  // Receive: outputs whose sounder settings the panel does not hold and that got their
  // defaults, the configuration holding no such device there.
  struct TDefaultedOutput {
    quint8 Loop = 0;  // as the panel numbers it
    quint8 Address = 0;
    quint8 Output = 0;
  };
  std::vector<TDefaultedOutput> DefaultedOutputs;
  // The engineer's note on DefaultedOutputs; empty when there are none.
  QString DefaultedOutputsText() const;
  // Receive: the records that did not come in a form that could be read (cut short, or
  // a device's record that needs the record of its own address, which did not come);
  // the receive went on without them. A device address not read keeps what the model
  // held there, and so do a zone text and a logic sequence. Every device's outputs are
  // made afresh from the records that came (ClearReceivedOutputs): a device that lacks
  // outputs whose records did not come keeps the outputs its point count and type give
  // it, those outputs taking what the configuration held for the same device, else
  // their defaults, and is named (OutputDevices). A pattern record not read leaves its
  // settings out of a table that was cleared for the receive.
  struct TUnreadRecords {
    struct TAddress {
      quint8 Loop = 0;  // as the panel numbers it (6: the peripheral loop)
      quint8 Address = 0;
    };
    std::vector<TAddress> Points;
    std::vector<quint16> Outputs;   // output record numbers
    std::vector<quint16> Patterns;  // the ringing-pattern indexes asked for
    std::vector<quint16> Zones;     // zone numbers
    std::vector<quint16> Logic;     // logic sequence numbers
    // The devices that lack outputs whose records did not come.
    std::vector<TAddress> OutputDevices;
    // The last-output-driver reply could not be read: the records past
    // DEFAULT_LAST_OUTPUT, if the panel holds any, were not asked for.
    bool LastOutputDriver = false;
    // The records not received (the progress bar's count of them).
    size_t Count() const { return Points.size() + Outputs.size() + Patterns.size() + Zones.size() + Logic.size(); }
    bool Any() const { return Count() > 0 || !OutputDevices.empty() || LastOutputDriver; }
  };
  TUnreadRecords Unread;
  // The engineer's note on Unread; empty when every record was read.
  QString UnreadRecordsText() const;
  // The engineer's note on the loops that only the panel or only the configuration has;
  // empty when both have the same loops.
  QString LoopsLeftOutText() const;

  // The texts the dialog shows and the activity log records.
  AnsiString SoftVersionText = TransferTexts::NotAvailable;
  AnsiString ProtocolText = TransferTexts::NotAvailable;
  AnsiString LoopsText = TransferTexts::NotAvailable;
  AnsiString ZonesText = TransferTexts::NotAvailable;
  AnsiString NameText = TransferTexts::NotAvailable;
  AnsiString ServiceText = TransferTexts::NotAvailable;
  AnsiString StatusText;  // lblProgress
  AnsiString PhaseText;   // the text the next SetLCD request carries

  int ProgressMax = 0;
  int ProgressPosition = 0;

  // ---- Hooks ----
  std::function<void()> OnMismatchClear;                            // TfrmMismatch::Clear
  // The engineer has agreed to every question: the transfer really starts (the dialog
  // logs the local connection here, so that a refusal logs nothing).
  std::function<void()> OnStart;
  std::function<void(quint8 loop, quint16 address)> OnMismatch;     // TfrmMismatch::Add
  std::function<bool()> ConfirmNoDevices;  // the no-devices prompt; true: send anyway
  std::function<int(quint32 dbref)> DeviceInputCount;  // the catalogue's input count
  std::function<std::optional<TInputPoint>(quint32 dbref)> NewInputPoint;  // the catalogue's fresh input
  std::function<quint32(quint32 dbref, quint8 reportedBase)> CataloguedType;  // the catalogued type taken
  std::function<bool(quint32 dbref)> IsCatalogued;  // the catalogue holds the reference
  std::function<std::optional<int>(quint32 dbref)> DeviceOutputCount;  // the catalogue's output count
  std::function<void()> ClearUsedPatterns;
  std::function<void(int pattern)> AddUsedPattern;  // without reset

  // ---- Operations ----
  // The searching state of a new transfer in the given direction.
  void ResetForm(quint8 direction);

  enum class InfoResult { Ignored, Ready, ReadNameService };
  // The panel-information reply: Ignored (16 bytes or fewer), Ready (Transfer may be
  // enabled) or ReadNameService (from software 814 the name and service come first).
  InfoResult HandlePanelInfo(const AnsiString& data);
  // The name and service reply; true when Transfer may be enabled.
  bool HandleNameService(const AnsiString& data);

  // The confirmations of the start; false stops it and changes nothing. On true,
  // NextPacket is the first request and `phase` its phase text.
  bool CheckUpload(AnsiString& phase);
  bool CheckDownload(AnsiString& phase);
  void SetProgressMax();

  // The data of a request, filled just before it is sent (also sets StatusText). It
  // reads the counters and never moves them: a request asked for twice is the same.
  AnsiString RequestData(TTransferRequest request);
  // Moves the counters on to the request that is about to be sent (the next output,
  // address, pattern index, zone or logic sequence). HandleReply does it for the step
  // it returns.
  void Advance(TTransferRequest request);
  // What a reply does; the next step.
  TTransferStep HandleReply(TTransferRequest request, const AnsiString& data);
  // Whether a reply is the answer to a request sent with `asked` as its data. A receive
  // takes a record only as itself: a reply naming another point, output record or zone
  // of the receive than the one asked is not the answer. A zone text for another zone
  // not yet received is stored here under the zone it names (the panel names the zone
  // it sends), and the wait for the zone asked goes on.
  bool IsAnswer(TTransferRequest request, const AnsiString& asked, const AnsiString& reply);
  // Logs the end of the transfer and sets the final status text.
  void Complete();

  // Send helpers.
  bool HasNoDevices() const;
  bool LoopIsEmpty(quint8 loop) const;
  bool FillQueues();
  void FillPatternQueue();
  bool FillOutputQueue();
  void ClearPatternQueue() { PatternQueue.clear(); }
  void ClearOutputQueue() { OutputQueue.clear(); }
  void CheckMismatch(quint8 status);

  // Receive helpers.
  void ReadOutputRecord(const TOutputRecord& record);
  int ReadPatternRecords(const TPatternRecord& record);
  void FillFlaggedPatterns();
  void ReadZoneText(const TZoneRecord& record);
  void ReadLogicRecord(const AnsiString& data);
  void ClearReceivedPatterns();
  // The output lists of the loops that are received, before the output records fill them.
  void ClearReceivedOutputs();
  void AllocPatternFlags();
  void FreePatternFlags() { PatternFlags.clear(); }
  void RegisterUsedPatterns();
  // The receive's closing step.
  void CloseReceive();

  // The phase-text block of PhaseText.
  AnsiString PhaseData() const { return PhaseTextBlock(PhaseText); }
  static AnsiString ProtocolName(quint8 protocol, quint8 variant) {
    return PanelProtocolName(protocol, variant);
  }

 private:
  TTransferStep SendReply(TTransferRequest request, const AnsiString& data);
  TTransferStep ReceiveReply(TTransferRequest request, const AnsiString& data);
  TTransferStep PhaseStep(TTransferRequest next, const char* text);
  TTransferStep CompletionStep();
  // Notes a receive reply that could not be read; false when its record is not taken anyway.
  bool NoteUnread(TTransferRequest request);
  // A point record of an address taken by an expanded device whose own address's record
  // did not come: its types and actions are that record's, so it cannot be read either.
  bool FollowsUnreadDevice(const AnsiString& reply) const;
  // The end of the zone phase: the zones whose texts did not come.
  void NoteUnreadZones();
  bool ZoneReceived(int zone) const;
  bool Ask(const char* text) const;
  TPanelPrompts& Prompts() const;
  void Log(quint8 activity, const AnsiString& text) const;
  bool IsLocalLink() const;
  void LogSummary(quint8 activity) const;
  void StoreSoftwareVersion();
  quint16 LogicLimit() const;
  int SlotCount(quint8 loop) const;  // 0: the peripheral loop
  TLoop* LoopOf(quint8 loop) const;  // 0: the peripheral loop
  AnsiString OutputRecordData();
  // The data of a read request at the current counters.
  AnsiString ReadRequest(TTransferRequest request) const;
  AnsiString PatternRecordData();
  // StatusText for the address requests of the current loop.
  void SetLoopStatus(bool upload);
  // The devices with outputs that ClearReceivedOutputs found, by loop (0: the peripheral
  // loop) and address.
  std::map<std::pair<int, int>, TDevice> heldDevices_;
  // The output numbers the output records gave each device, keyed as heldDevices_.
  std::map<std::pair<int, int>, std::vector<quint8>> receivedOutputs_;
  int lastOutputAsks_ = 0;  // last-output-driver requests answered so far
  bool deviceUnread_ = false;          // the last point record could not be read
  std::vector<bool> zonesReceived_;    // by zone number, during the zone phase
  int loopStatusKey_ = -1;  // the loop, loop count and direction loopStatus_ was made for
  AnsiString loopStatus_;

  // The configuration being sent or received into; throws once released.
  TLYPanel& Model() const;
  TLYPanel* panel_;
  TSessionContext context_;
};
