/*
 * Reads zone texts and device descriptions from a panel into the model, one request at a time. The
 * dialog sends DetectRequest and hands its reply to HandleDetectReply. It then calls Start for the
 * first retrieval request and passes every later reply to HandleReply, which stores the texts and
 * returns the next request, Complete or Invalid. RequestData builds each request from
 * currentZone_, currentLoop_ and currentAddress_, and HandleReply moves those same counters, so
 * each request's data must be taken before its reply is handled. The 600 family reads zones, then
 * loop addresses, then peripheral addresses; 500 reads configuration records per loop address,
 * then peripheral ones; 400 reads loop addresses only.
 */
#include "TextCaptureSession.h"

#include <algorithm>

#include "Constants.h"
#include "PanelInfo.h"
#include "PointRecord.h"
#include "TransferRecords.h"
#include "classTPanel.h"

namespace {

// Command falls back to this for every request it does not name, so PanelDetect goes with it too.
constexpr quint8 CONFIG_COMMAND = 30;  // the 400 to 599 families' requests

// The reply lengths below which a reply is not the one asked for.
int MinimumLength(TTextRequest request) {
  // HandleReply answers Invalid to any reply shorter than this; PanelDetect's 0 lets any reply
  // through. The configuration lengths equal 8 plus two texts: 8 + 2 × 20 = 48 and 8 + 2 × 16 =
  // 40.
  switch (request) {
    case TTextRequest::RequestID: return PANEL_INFO_SHORT_LENGTH;
    case TTextRequest::ZoneText: return 22;
    case TTextRequest::DevText:
    case TTextRequest::PeriphDevText: return TPointRecord::SIZE;
    case TTextRequest::PanelDetect: return 0;
    case TTextRequest::Config500:
    case TTextRequest::PeriphConfig500: return 48;
    case TTextRequest::Config400: return 40;
  }
  return 0;
}

// Six bytes: 1, 1, 1, loop, 1, address; loop and address are cut to one char each.
AnsiString ConfigRequest(int loop, int address) {
  AnsiString d;
  d.append(char(1)).append(char(1)).append(char(1)).append(char(loop)).append(char(1)).append(char(address));
  return d;
}

// A text of the reply without its trailing blanks.
AnsiString TextAt(const AnsiString& data, int offset, int width) {
  // mid stops at the end of the data, so a short reply gives a shorter text rather than failing.
  return TrimTrailingBlanks(data.mid(offset, width));
}

// The highest address of the protocol that a panel of the 600 family reports.
int ReportedProtocolMaxAddress(quint8 protocol) {
  // The panel's numbering differs from the questions page's order in SetProtocolChoice, where 1 is
  // Hochiki rather than Hakuto. Any number above 4 gives Maltrex.
  switch (protocol) {
    case 0: return LoopProtocols::Apollo.MaxAddress;
    case 1: return LoopProtocols::Hakuto.MaxAddress;
    case 2: return LoopProtocols::Hochiki.MaxAddress;
    case 3: return LoopProtocols::Nittan.MaxAddress;
    case 4: return LoopProtocols::Kilsen.MaxAddress;
    default: return LoopProtocols::Maltrex.MaxAddress;
  }
}

}  // namespace

TTextCaptureSession::TTextCaptureSession(TLYPanel& panel) : panel_(panel) {
  // At least one loop, even for a model without loops.
  loopCount_ = std::max(1, panel_.Loops.Count());
  SetProtocolChoice(0);
}

void TTextCaptureSession::SetSoftwareFamily(int family) {
  // Values outside the three families are ignored, and the family keeps its previous value.
  if (family >= FAMILY_600 && family <= FAMILY_400) family_ = Family(family);
}

void TTextCaptureSession::SetLoopChoice(int position) {
  // Position 2 gives 3 loops, and -1 or 7 give 5. The result is then clamped to the model's loops,
  // so a model with 2 loops gets 2.
  const int wanted = position >= 0 && position <= 4 ? position + 1 : 5;
  loopCount_ = std::clamp(wanted, 1, std::max(1, panel_.Loops.Count()));
}

void TTextCaptureSession::SetProtocolChoice(int position) {
  static constexpr int kMaxAddress[] = {LoopProtocols::Apollo.MaxAddress, LoopProtocols::Hochiki.MaxAddress,
                                        LoopProtocols::Hakuto.MaxAddress, LoopProtocols::Kilsen.MaxAddress,
                                        LoopProtocols::Nittan.MaxAddress};
  // A position outside 0..4 takes Apollo's highest address.
  maxAddress_ = LimitAddress(position >= 0 && position < 5 ? kMaxAddress[position] : kMaxAddress[0]);
}

int TTextCaptureSession::LimitAddress(int maxAddress) const {
  // Loop 1's slot count stands for every loop; with no loops, or no slots, the limit is 1.
  const int slotCount = panel_.Loops.Count() > 0 ? panel_.Loops.Item(1)->Slots.Count() : 1;
  return std::clamp(maxAddress, 1, std::max(1, slotCount));
}

TRecordKey TTextCaptureSession::RecordKey(TTextRequest request) {
  switch (request) {
    case TTextRequest::ZoneText: return RecordKeys::Zone;
    case TTextRequest::DevText:
    case TTextRequest::PeriphDevText: return RecordKeys::Point;
    default: return {};
  }
}

quint8 TTextCaptureSession::Command(TTextRequest request) {
  switch (request) {
    case TTextRequest::RequestID: return PanelInfoCommand::ID;
    case TTextRequest::ZoneText: return TransferCommand::Zone;
    case TTextRequest::DevText:
    case TTextRequest::PeriphDevText: return PointCommand::ID;
    default: return CONFIG_COMMAND;
  }
}

AnsiString TTextCaptureSession::RequestData(TTextRequest request) const {
  switch (request) {
    case TTextRequest::RequestID: return PanelInfoRequestData();
    case TTextRequest::ZoneText: return ByteReadRequest(quint8(currentZone_));
    case TTextRequest::DevText: return PointReadRequest(quint8(currentLoop_), quint8(currentAddress_));
    case TTextRequest::PeriphDevText: return PointReadRequest(PERIPHERAL_LOOP, quint8(currentAddress_));
    case TTextRequest::PanelDetect: return AnsiString(6, char(1));
    case TTextRequest::Config500:
    case TTextRequest::Config400: return ConfigRequest(currentLoop_, currentAddress_);
    case TTextRequest::PeriphConfig500: return ConfigRequest(PERIPHERAL_LOOP, currentAddress_);
  }
  return AnsiString();
}

QString TTextCaptureSession::ItemName(TTextRequest request) const {
  switch (request) {
    case TTextRequest::ZoneText: return QStringLiteral("zone %1").arg(currentZone_);
    case TTextRequest::DevText:
    case TTextRequest::Config500:
    case TTextRequest::Config400: return QStringLiteral("loop %1 address %2").arg(currentLoop_).arg(currentAddress_);
    case TTextRequest::PeriphDevText:
    case TTextRequest::PeriphConfig500: return QStringLiteral("peripheral address %1").arg(currentAddress_);
    default: return QString();
  }
}

QString TTextCaptureSession::StatusText(TTextRequest request) const {
  const QString item = ItemName(request);
  return item.isEmpty() ? QString() : QStringLiteral("Retrieving text for ") + item;
}

QString TTextCaptureSession::UnreadText(TTextRequest request) const {
  const QString item = ItemName(request);
  if (item.isEmpty()) return QString();
  return QStringLiteral("The reply for %1 could not be read. The text of %1 and the texts after it were not "
                        "retrieved: they keep what the configuration held.").arg(item);
}

TTextRequest TTextCaptureSession::DetectRequest() const {
  return family_ == FAMILY_600 ? TTextRequest::RequestID : TTextRequest::PanelDetect;
}

bool TTextCaptureSession::HandleDetectReply(const AnsiString& data) {
  // Replies for the 400 and 500 families carry nothing used here, so they are accepted as they
  // come.
  if (family_ != FAMILY_600) return true;  // any answer will do
  const auto info = ParsePanelInfo(data, PANEL_INFO_SHORT_LENGTH);
  if (!info) return false;
  // The reported zone count is kept within 1 and the model's zones, so ZoneText never addresses a
  // zone the model lacks. The reported protocol then replaces the engineer's protocol choice.
  zoneCount_ = std::clamp(int(info->Zones), 1, std::max(1, panel_.Zones.Count()));
  maxAddress_ = LimitAddress(ReportedProtocolMaxAddress(info->Protocol));
  return true;
}

int TTextCaptureSession::ProgressMax() const {
  switch (family_) {
    // With 2 loops, a highest address of 100 and 10 zones: 126 + 2 × 100 + 10 = 336 replies.
    case FAMILY_600: return PERIPHERAL_SLOTS + loopCount_ * maxAddress_ + zoneCount_;
    case FAMILY_500: return PERIPHERAL_SLOTS + loopCount_ * maxAddress_;
    case FAMILY_400: return loopCount_ * maxAddress_;
  }
  return 0;
}

TTextRequest TTextCaptureSession::Start() {
  // All three counters go back to 1, so a retrieval can be started again from the first item.
  currentZone_ = currentAddress_ = currentLoop_ = 1;
  switch (family_) {
    case FAMILY_600: return TTextRequest::ZoneText;
    case FAMILY_500: return TTextRequest::Config500;
    case FAMILY_400: return TTextRequest::Config400;
  }
  return TTextRequest::ZoneText;
}

bool TTextCaptureSession::NextLoopAddress() {
  // With a highest address of 3 and 2 loops, (loop 1, address 3) moves to (2, 1) and returns true.
  // (2, 3) moves the loop to 3, past the count, and returns false with the address left at 1.
  if (++currentAddress_ <= maxAddress_) return true;
  currentAddress_ = 1;
  return ++currentLoop_ <= loopCount_;
}

void TTextCaptureSession::StoreConfigRecord(bool peripheral, const AnsiString& data, int textWidth) {
  // Zone number at offset 4, the zone's text at 8, the description after it.
  currentZone_ = quint8(data.at(4));
  // The peripheral records use the peripheral loop at currentAddress_; the others use loop
  // currentLoop_ at the same address.
  TLoop* loop = peripheral ? &panel_.PeripheralLoop : panel_.Loops.Item(currentLoop_);
  // The description follows the zone text: at offset 28 for 20-character texts and at 24 for
  // 16-character ones.
  loop->Item(currentAddress_)->Description = TextAt(data, 8 + textWidth, textWidth);
  // A zone number of 0, or one past the model's zones, leaves the zone texts alone. Each address
  // rewrites its zone's text, so the last address read in a zone sets it.
  if (currentZone_ >= 1 && currentZone_ <= panel_.Zones.Count())
    *panel_.Zones.Item(currentZone_) = TextAt(data, 8, textWidth);
}

TTextCaptureSession::TNext TTextCaptureSession::HandleReply(TTextRequest request, const AnsiString& data) {
  if (data.size() < MinimumLength(request)) return {TStep::Invalid};
  switch (request) {
    case TTextRequest::ZoneText:
      *panel_.Zones.Item(currentZone_) = TextAt(data, 2, 20);
      if (++currentZone_ <= zoneCount_) return {TStep::Send, TTextRequest::ZoneText};
      // After the last zone the loop devices start at loop 1, address 1.
      currentLoop_ = currentAddress_ = 1;
      return {TStep::Send, TTextRequest::DevText};
    case TTextRequest::DevText:
      panel_.Loops.Item(currentLoop_)->Item(currentAddress_)->Description =
          TextAt(data, 29, TPointRecord::DESCRIPTION_WIDTH);
      if (NextLoopAddress()) return {TStep::Send, TTextRequest::DevText};
      currentAddress_ = 1;
      return {TStep::Send, TTextRequest::PeriphDevText};
    case TTextRequest::PeriphDevText:
      panel_.PeripheralLoop.Item(currentAddress_)->Description = TextAt(data, 29, TPointRecord::DESCRIPTION_WIDTH);
      // The peripheral addresses stop at the smaller of 126 and the model's peripheral slot count.
      if (++currentAddress_ <= std::min(PERIPHERAL_SLOTS, panel_.PeripheralLoop.Slots.Count()))
        return {TStep::Send, TTextRequest::PeriphDevText};
      return {TStep::Complete};
    case TTextRequest::Config500:
    case TTextRequest::Config400: {
      // The 400 family has 16-character texts and ends after its loops with no peripheral phase.
      const bool old = request == TTextRequest::Config400;
      StoreConfigRecord(false, data, old ? 16 : 20);
      if (NextLoopAddress()) return {TStep::Send, request};
      if (old) return {TStep::Complete};
      currentAddress_ = 1;
      return {TStep::Send, TTextRequest::PeriphConfig500};
    }
    case TTextRequest::PeriphConfig500:
      StoreConfigRecord(true, data, 20);
      if (++currentAddress_ <= std::min(PERIPHERAL_SLOTS, panel_.PeripheralLoop.Slots.Count()))
        return {TStep::Send, TTextRequest::PeriphConfig500};
      return {TStep::Complete};
    default:
      return {TStep::Invalid};
  }
}
