#include "Copyboard.h"

#include <utility>

#include "Constants.h"
#include "DeviceCapabilities.h"
#include "DeviceRules.h"
#include "Messages.h"
#include "Utilities.h"

namespace {

QString ProtocolNameOf(const TLoop& loop) {
  for (const TLpProtocolDetails& row : LoopProtocols::All)
    if (row.Protocol == loop.Protocol && row.Variant == loop.Variant) return QString::fromLatin1(row.Name);
  return QStringLiteral("protocol %1").arg(loop.Protocol);
}

}  // namespace

TCopyboard::TCopyboard() : held_(std::make_unique<TLoop>(0, 0, 0)) {}

void TCopyboard::CopyDeviceRecord(const TAddressSlot& source, TAddressSlot& target) {
  if (&source == &target) return;
  target.Set(source.DBRef, source.RawType, source.BaseType,
             static_cast<uint8_t>(source.InputPoints.Count()),
             static_cast<uint8_t>(source.OutputPoints.Count()), source.Expanded,
             source.BaseSounder);
  target.Description = source.Description;
  target.Zone = source.Zone;
  target.Event = source.Event;
  target.Group = source.Group;
  target.Reserved = source.Reserved;
  target.FaultWarning = source.FaultWarning;
  // Set gave the target default points of the right number; copy every field.
  for (int i = source.InputPoints.Count(); i >= 1; --i)
    *target.InputPoints.Item(i) = *source.InputPoints.Item(i);
  for (int o = source.OutputPoints.Count(); o >= 1; --o)
    *target.OutputPoints.Item(o) = *source.OutputPoints.Item(o);
}

void TCopyboard::CopyRange(const TLoop& loop, int first, int last) {
  if (first > last) std::swap(first, last);
  loop.Item(first);  // both ends must be addresses of the loop; the board stays as it was
  loop.Item(last);
  const int count = last - first + 1;
  auto held = std::make_unique<TLoop>(loop.Protocol, loop.Variant, count);
  for (int i = 0; i < count; ++i) CopyDeviceRecord(*loop.Item(first + i), *held->Item(i + 1));
  held_ = std::move(held);
}

bool TCopyboard::HoldsTypesOf(const TLoop& loop) const {
  const TDBRefRange held = GetDBRefRange(held_->Protocol, held_->Variant);
  const TDBRefRange target = GetDBRefRange(loop.Protocol, loop.Variant);
  return HeldCount() == 0 || (held.Low == target.Low && held.High == target.High);
}

bool TCopyboard::CanPlaceAt(const TLoop& loop, int start) {
  // Device types of another protocol would be unknown devices on this loop.
  if (!HoldsTypesOf(loop)) {
    MessageDlg(QStringLiteral("The copied devices are %1 devices: they cannot be pasted into a %2 loop.")
                   .arg(ProtocolNameOf(*held_), ProtocolNameOf(loop)),
               MsgType::Information, mbOK);
    return false;
  }
  for (int i = 1; i <= HeldCount(); ++i) {
    const uint32_t dbref = held_->Item(i)->DBRef;
    // An empty slot or the second address of an expanded device places no device of
    // its own; the expanded device itself is checked at its first address.
    if (dbref == 0 || dbref == TDevice::EXPANDED_SLOT) continue;
    AnsiString message;
    if (!CheckDevicePlacement(loop, static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::BaseType)), start + i - 1, message)) {
      MessageDlg(ToQString(message), MsgType::Information, mbOK);
      return false;
    }
  }
  return true;
}

bool TCopyboard::PasteAt(TLoop& loop, int start) {
  const int count = HeldCount();
  if (count == 0) return true;
  if (start < 1 || start + count - 1 > loop.Slots.Count()) return false;
  if (!CanPlaceAt(loop, start)) return false;
  for (int c = count; c >= 1; --c) CopyDeviceRecord(*held_->Item(c), *loop.Item(start + c - 1));
  return true;
}
