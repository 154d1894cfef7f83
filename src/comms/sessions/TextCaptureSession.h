#pragma once
// Reading the zone texts and device descriptions of a panel into a configuration,
// for three panel software families with requests of their own:
//   600 and later: the panel information, each zone's text (76), then each address's
//                  point record (82) on every loop and the peripheral loop;
//   500 to 599:    one configuration record (30) per loop address, which carries the
//                  address's zone number, that zone's text and the description;
//   400 to 499:    as 500 to 599 with 16-character texts and no peripheral loop.
// Only texts change in the model. The session knows nothing of windows or ports: its
// dialog sends what it asks for and hands it every reply.
#include <QString>
#include <QtGlobal>

#include "AnsiString.h"
#include "RecordKey.h"

class TLYPanel;

enum class TTextRequest {
  RequestID,         // 600+: the panel information
  ZoneText,          // 600+: "d", zone
  DevText,           // 600+: "d", loop, address
  PeriphDevText,     // 600+: "d", 6, address
  PanelDetect,       // 400-599: six 0x01
  Config500,         // 500-599: 1, 1, 1, loop, 1, address
  PeriphConfig500,   // 500-599: 1, 1, 1, 6, 1, address
  Config400,         // 400-499: 1, 1, 1, loop, 1, address
};

class TTextCaptureSession {
 public:
  enum Family : quint8 { FAMILY_600 = 0, FAMILY_500 = 1, FAMILY_400 = 2 };
  // What the dialog does after a reply.
  enum class TStep { Send, Invalid, Complete };
  struct TNext {
    TStep Step = TStep::Invalid;
    TTextRequest Request = TTextRequest::RequestID;  // with Send
  };

  static constexpr int PERIPHERAL_SLOTS = 126;
  static constexpr quint8 PERIPHERAL_LOOP = 6;

  explicit TTextCaptureSession(TLYPanel& panel);

  // The answers on the questions page. Loop choice: position 0..4 ("One Loop" ..
  // "Five Loops"), anything else means five; never more than the model has.
  // Protocol choice: 0 Apollo, 1 Hochiki, 2 HRE (Hakuto), 3 Kilsen, 4 Nittan.
  void SetSoftwareFamily(int family);
  void SetLoopChoice(int position);
  void SetProtocolChoice(int position);

  Family SoftwareFamily() const { return family_; }
  int LoopCount() const { return loopCount_; }
  int MaxAddress() const { return maxAddress_; }
  int ZoneCount() const { return zoneCount_; }
  int CurrentZone() const { return currentZone_; }
  int CurrentAddress() const { return currentAddress_; }
  int CurrentLoop() const { return currentLoop_; }

  static quint8 Command(TTextRequest request);
  // Where a reply names what it answers: the 600 family's zone texts and point records.
  static TRecordKey RecordKey(TTextRequest request);
  AnsiString RequestData(TTextRequest request) const;
  // The status line of a retrieval request; empty for the detection requests.
  QString StatusText(TTextRequest request) const;
  // What the engineer is told when the reply to a retrieval request could not be read:
  // which item, and that the later ones were not retrieved. Empty for the detection requests.
  QString UnreadText(TTextRequest request) const;

  // The detection request of the chosen family.
  TTextRequest DetectRequest() const;
  // The detection reply: Send (with the first retrieval request, after Start) or Invalid.
  bool HandleDetectReply(const AnsiString& data);
  // How many replies the retrieval expects.
  int ProgressMax() const;
  // Back to the first item; the first request.
  TTextRequest Start();
  // Stores a reply's texts and says what comes next.
  TNext HandleReply(TTextRequest request, const AnsiString& data);

 private:
  // The item a retrieval request asks for: "zone 3", "loop 1 address 5", "peripheral
  // address 7"; empty for the detection requests.
  QString ItemName(TTextRequest request) const;
  // The model's highest address for a protocol's highest address.
  int LimitAddress(int maxAddress) const;
  // Moves to the next address of the loops; false past the last loop.
  bool NextLoopAddress();
  void StoreConfigRecord(bool peripheral, const AnsiString& data, int textWidth);

  TLYPanel& panel_;
  Family family_ = FAMILY_600;
  int loopCount_ = 1;
  int maxAddress_ = 1;
  int zoneCount_ = 1;
  int currentZone_ = 1;
  int currentAddress_ = 1;
  int currentLoop_ = 1;
};
