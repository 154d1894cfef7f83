#include "TransferRequests.h"

#include <iterator>

#include "PanelInfo.h"
#include "PointRecord.h"
#include "TransferRecords.h"

namespace {

struct TRequestRule {
  TTransferRequest Request;
  quint8 Command;
  int ReplyLength;  // the least the reply's data must hold
};

// One row per request: its command and the reply length it must have.
constexpr TRequestRule kRules[] = {
    {TTransferRequest::GetInfo, PanelInfoCommand::ID, PANEL_INFO_FULL_LENGTH},
    {TTransferRequest::GetNameService, TransferCommand::NameService, 1 + 2 * NAME_WIDTH},
    {TTransferRequest::SetLCD, TransferCommand::SetLCD, 0},
    {TTransferRequest::SetNameService, TransferCommand::NameService, 0},
    {TTransferRequest::SetAddress, TransferCommand::Point, 0},  // the status byte, when there is one
    {TTransferRequest::SetOutput, TransferCommand::Output, 0},
    {TTransferRequest::SetPattern, TransferCommand::Pattern, 0},
    {TTransferRequest::SetZone, TransferCommand::Zone, 0},
    {TTransferRequest::SetLogic, TransferCommand::Logic, 0},
    {TTransferRequest::GetLastOutputDriver, TransferCommand::Output, 3},  // "d" and the number
    {TTransferRequest::GetOutput, TransferCommand::Output, TOutputRecord::SIZE},
    {TTransferRequest::GetAddress, TransferCommand::Point, TPointRecord::SIZE},
    {TTransferRequest::GetPattern, TransferCommand::Pattern, 4 + PATTERN_ENTRY_SIZE},
    {TTransferRequest::GetZone, TransferCommand::Zone, 2 + NAME_WIDTH},  // "d", zone, text
    {TTransferRequest::GetLogic, TransferCommand::Logic, LOGIC_READ_MIN_LENGTH},
};

// The rows stand in the order of the requests, so each request finds its own at once
// (every reply of a receive looks its rule up).
constexpr bool RowsInRequestOrder() {
  for (size_t i = 0; i < std::size(kRules); ++i)
    if (static_cast<size_t>(kRules[i].Request) != i) return false;
  return true;
}
static_assert(RowsInRequestOrder(), "one row per request, in the order of the requests");

const TRequestRule& RuleOf(TTransferRequest request) {
  const auto i = static_cast<size_t>(request);
  return i < std::size(kRules) ? kRules[i] : kRules[0];
}

}  // namespace

quint8 TransferRequestCommand(TTransferRequest request) { return RuleOf(request).Command; }

int RequiredReplyLength(TTransferRequest request) { return RuleOf(request).ReplyLength; }

TRecordKey TransferRecordKey(TTransferRequest request) {
  switch (request) {
    case TTransferRequest::GetAddress: return RecordKeys::Point;
    case TTransferRequest::GetOutput: return RecordKeys::Output;
    case TTransferRequest::GetZone: return RecordKeys::Zone;
    default: return {};
  }
}

TReplyOutcome CheckReply(TTransferRequest request, const AnsiString& requestData, const AnsiString& replyData) {
  if (replyData.size() < RequiredReplyLength(request)) return TReplyOutcome::TooShort;
  // A point-record read names its loop and address, and so does the record.
  if (request == TTransferRequest::GetAddress) {
    const AnsiString asked = RecordKeys::Point.OfRequest(requestData);
    if (!asked.isEmpty() && RecordKeys::Point.OfReply(replyData) != asked) return TReplyOutcome::OtherRecord;
  }
  return TReplyOutcome::Ok;
}
