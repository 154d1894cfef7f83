#pragma once
// One frame of the master/slave link between the tool and a panel:
//   start byte, To, From, CommandID, stuffed Data, stuffed 16-bit checksum (high byte
//   first), END_OF_PKT.
// The checksum and the wire bytes are cached and rebuilt only after a field changed,
// so a request resent after a timeout goes out again without being re-encoded.
#include <QtGlobal>

#include "AnsiString.h"

// Held as an int, as a packet component's property is: a value outside the three is
// a master frame.
enum TTovanPacketFrameType : int { pkt_MASTER = 0, pkt_SLAVE = 1, pkt_BROADCAST = 2 };

class TTovanPacketFrame {
 public:
  static constexpr quint8 MASTER_SOP = 0xF1;
  static constexpr quint8 SLAVE_SOP = 0xFA;
  static constexpr quint8 BROADCAST_SOP = 0xFC;
  static constexpr quint8 STUFF_CODE = 0xF0;
  static constexpr quint8 END_OF_PKT = 0xFD;
  static constexpr int MAX_PKT_LENGTH = 100;  // declared by the protocol; nothing enforces it

  // A new frame is a request to address 1 from the tool (address 0), command 0.
  TTovanPacketFrame() = default;
  TTovanPacketFrame(const TTovanPacketFrame& other) { *this = other; }
  virtual ~TTovanPacketFrame() = default;

  // Copies the fields and the dirty flag; the caches only when the source is clean,
  // so a copy of a changed frame encodes itself afresh.
  virtual TTovanPacketFrame& operator=(const TTovanPacketFrame& other);
  // The wire bytes.
  virtual AnsiString Encode() const;
  // Replaces the frame with the one held in `bytes` when its checksum is right;
  // otherwise returns false and leaves the frame as it was. The start and end bytes
  // are not examined (the reply capture has matched them), so a decoded frame is
  // always of type pkt_MASTER.
  virtual bool Decode(const AnsiString& bytes);
  // The wire bytes for tracing: "F1 01 ... FD " and "241 1 ... 253 ".
  virtual AnsiString AsHexString() const;
  virtual AnsiString AsDecString() const;

  quint8 To() const { return to_; }
  quint8 From() const { return from_; }
  quint8 CommandID() const { return commandId_; }
  const AnsiString& Data() const { return data_; }
  quint8 StartByte() const { return sop_; }

  void SetTo(quint8 value);
  void SetFrom(quint8 value);
  void SetCommandID(quint8 value);
  void SetData(const AnsiString& value);
  void SetType(TTovanPacketFrameType type);
  TTovanPacketFrameType GetType() const;
  bool Dirty() const { return dirty_; }

  // The 2-byte checksum (high byte first) of the current contents.
  AnsiString GetChecksum() const;
  // The 2-byte checksum of any byte string: the low 16 bits of its byte sum.
  static AnsiString CalculateChecksum(const AnsiString& bytes);
  // Every byte from 0xF0 up becomes STUFF_CODE, byte + 0x10.
  static AnsiString Stuff(const AnsiString& bytes);
  // Undoes Stuff; an escape followed by another escape makes the whole input invalid
  // (empty result); an escape as the very last byte is dropped.
  static AnsiString UnStuff(const AnsiString& bytes);

 private:
  quint8 sop_ = MASTER_SOP;
  quint8 to_ = 1;
  quint8 from_ = 0;
  quint8 commandId_ = 0;
  AnsiString data_;
  mutable AnsiString checksum_;  // cache, high byte first
  mutable AnsiString encoded_;   // cache of the wire bytes
  mutable bool dirty_ = true;    // a field changed since the last Encode
};
