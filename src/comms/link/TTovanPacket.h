#pragma once
// The packet component: one per kind of request on a communications form, named after
// the request (GetInfoPacket, LCDPacket, ...). It holds the request frame as a template
// and three events: BeforeTx (fill in the destination and data just before sending),
// AfterTx (the frame has left the port) and OnRxReply (the matching reply).
#include <QObject>
#include <QString>
#include <functional>

#include "RecordKey.h"
#include "TTovanPacketFrame.h"

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TRxReplyEvent = std::function<void(QObject* Sender, TTovanPacketFrame RxPacket)>;
// Whether a reply (its data) is the answer to the request (the data sent).
using TIsAnswerEvent = std::function<bool(const AnsiString& request, const AnsiString& reply)>;

class TTovanPacket : public QObject {
  Q_OBJECT
 public:
  explicit TTovanPacket(QObject* owner = nullptr);

  // A copy of the frame; assigning one replaces it (frame assignment).
  virtual TTovanPacketFrame GetPacket() const { return frame_; }
  virtual void SetPacket(const TTovanPacketFrame& frame) { frame_ = frame; }
  virtual AnsiString Encode() const { return frame_.Encode(); }
  virtual bool Decode(const AnsiString& bytes) { return frame_.Decode(bytes); }
  virtual AnsiString AsHexString() const { return frame_.AsHexString(); }
  virtual AnsiString AsDecString() const { return frame_.AsDecString(); }
  // A packet destination gets a copy of this frame (not the description or events);
  // any other destination is left alone.
  virtual void AssignTo(QObject* dest) const;

  quint8 To() const { return frame_.To(); }
  void SetTo(quint8 value) { frame_.SetTo(value); }
  quint8 From() const { return frame_.From(); }
  void SetFrom(quint8 value) { frame_.SetFrom(value); }
  quint8 ID() const { return frame_.CommandID(); }
  void SetID(quint8 value) { frame_.SetCommandID(value); }
  AnsiString Data() const { return frame_.Data(); }
  void SetData(const AnsiString& value) { frame_.SetData(value); }
  TTovanPacketFrameType Type() const { return frame_.GetType(); }
  void SetType(TTovanPacketFrameType value) { frame_.SetType(value); }
  // What the request is, for the reader of the form; never read at run time.
  QString Description;
  // A reply with less data than this says nothing the form can use: the link manager
  // takes it for no reply at all (the request is resent at the timeout and counts
  // towards "Panel not responding."). 0: every reply is delivered.
  int MinReplyData = 0;
  // Where the request and its reply name the record (none: the reply names nothing).
  // A reply naming the record of an earlier request that went on the line more than
  // once, and whose copies are not all answered yet, is the answer to one of those
  // copies: the link manager drops it and waits on. Without such a resend a reply
  // naming another record is delivered as it came.
  TRecordKey RecordKey;
  // Whether a reply is this request's answer; none: every reply that matches the
  // request's command is. A reply that is not (a repeated or late reply, one for another
  // record) is dropped by the link manager, and the wait goes on with the timeout and
  // resends as they are, so that the exchange finds its place again by itself.
  TIsAnswerEvent IsAnswer;
  // IsAnswer by RecordKey: only a reply naming the record asked is the answer.
  void AnswerOnlyTheRecordAsked() {
    const TRecordKey key = RecordKey;
    IsAnswer = [key](const AnsiString& request, const AnsiString& reply) { return key.Answers(request, reply); };
  }

  TNotifyEvent BeforeTx;    // Sender: this packet
  TNotifyEvent AfterTx;     // Sender: the port
  TRxReplyEvent OnRxReply;  // Sender: the reply capture

 private:
  TTovanPacketFrame frame_;
};

// A request packet of a form: its name, its description, its command and the
// destination 1 until its BeforeTx sets the panel's address.
TTovanPacket* NewRequestPacket(QObject* owner, const char* name, const char* description, quint8 command);
