#pragma once
// The requests of a configuration transfer, what command each is sent with, and the one
// check of a reply against its request before any decoder reads it.
#include <QtGlobal>

#include "AnsiString.h"
#include "RecordKey.h"

// One packet component each on the transfer dialog.
enum class TTransferRequest {
  GetInfo, GetNameService, SetLCD,
  SetNameService, SetAddress, SetOutput, SetPattern, SetZone, SetLogic,
  GetLastOutputDriver, GetOutput, GetAddress, GetPattern, GetZone, GetLogic,
};
quint8 TransferRequestCommand(TTransferRequest request);

// What a reply's data is, checked against the request it answers.
enum class TReplyOutcome {
  Ok,           // the decoder may read it
  TooShort,     // shorter than the request's reply must be
  OtherRecord,  // a read reply for another record than the one asked for
};

// The shortest data the reply to `request` must have; 0 for a reply whose data is not
// read (the write replies but the point record's status, the phase text).
int RequiredReplyLength(TTransferRequest request);

// Where a read's reply names the record it carries: points, outputs and zone texts.
// The patterns, the logic and the last output driver are answered without a name.
TRecordKey TransferRecordKey(TTransferRequest request);

// The reply's data against its request's data: its length, and for a point-record read
// the loop and address it echoes. Replies the decoders would misread never reach them.
TReplyOutcome CheckReply(TTransferRequest request, const AnsiString& requestData, const AnsiString& replyData);
