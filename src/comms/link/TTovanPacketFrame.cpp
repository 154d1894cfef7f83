/*
 * Builds and parses a packet's wire form: start byte, destination, source and command unstuffed,
 * then the data and a two-byte checksum, both byte-stuffed, then an end byte. Setters mark the
 * frame dirty; GetChecksum and Encode recompute only while it is dirty, and Encode caches the wire
 * bytes and clears the flag, so the text dumps reuse the cache. Decode parses into a separate
 * frame and copies it in only when the checksum matches.
 */
#include "TTovanPacketFrame.h"

TTovanPacketFrame& TTovanPacketFrame::operator=(const TTovanPacketFrame& other) {
  if (this == &other) return *this;
  sop_ = other.sop_;
  to_ = other.to_;
  from_ = other.from_;
  commandId_ = other.commandId_;
  data_ = other.data_;
  dirty_ = other.dirty_;
  // A dirty source has stale caches; dirty_ is copied as true, so they are rebuilt on the next
  // Encode.
  if (!other.dirty_) {
    checksum_ = other.checksum_;
    encoded_ = other.encoded_;
  }
  return *this;
}

void TTovanPacketFrame::SetTo(quint8 value) { to_ = value; dirty_ = true; }
void TTovanPacketFrame::SetFrom(quint8 value) { from_ = value; dirty_ = true; }
void TTovanPacketFrame::SetCommandID(quint8 value) { commandId_ = value; dirty_ = true; }
void TTovanPacketFrame::SetData(const AnsiString& value) { data_ = value; dirty_ = true; }

void TTovanPacketFrame::SetType(TTovanPacketFrameType type) {
  switch (type) {
    case pkt_SLAVE: sop_ = SLAVE_SOP; break;
    case pkt_BROADCAST: sop_ = BROADCAST_SOP; break;
    default: sop_ = MASTER_SOP; break;
  }
  dirty_ = true;
}

TTovanPacketFrameType TTovanPacketFrame::GetType() const {
  if (sop_ == SLAVE_SOP) return pkt_SLAVE;
  if (sop_ == BROADCAST_SOP) return pkt_BROADCAST;
  return pkt_MASTER;
}

AnsiString TTovanPacketFrame::CalculateChecksum(const AnsiString& bytes) {
  quint32 sum = 0;
  // The byte sum is kept as high then low byte: destination 1, source 0, command 5 and no data sum
  // to 6, giving bytes 0 and 6. Sums past 65535 lose their upper bits.
  for (char c : bytes) sum += static_cast<quint8>(c);
  AnsiString result(2, '\0');
  result[0] = static_cast<char>((sum >> 8) & 0xFF);
  result[1] = static_cast<char>(sum & 0xFF);
  return result;
}

AnsiString TTovanPacketFrame::GetChecksum() const {
  if (dirty_) {
    AnsiString summed;
    summed.reserve(3 + data_.size());
    summed.append(char(to_)).append(char(from_)).append(char(commandId_)).append(data_);
    checksum_ = CalculateChecksum(summed);
  }
  return checksum_;
}

AnsiString TTovanPacketFrame::Stuff(const AnsiString& bytes) {
  AnsiString out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const quint8 b = static_cast<quint8>(c);
    // Each byte at or above STUFF_CODE becomes STUFF_CODE followed by the byte plus 0x10, wrapping
    // in eight bits, so the output can be twice the input.
    if (b >= STUFF_CODE) {
      out.append(char(STUFF_CODE));
      out.append(char(quint8(b + 0x10)));
    } else {
      out.append(c);
    }
  }
  return out;
}

AnsiString TTovanPacketFrame::UnStuff(const AnsiString& bytes) {
  AnsiString out;
  out.reserve(bytes.size());
  bool escape = false;
  for (char c : bytes) {
    const quint8 b = static_cast<quint8>(c);
    if (b == STUFF_CODE) {
      // The empty result makes Decode fail, because the body then holds fewer than two bytes.
      if (escape) return AnsiString();  // two escapes in a row: not a stuffed string
      escape = true;
      continue;
    }
    out.append(escape ? char(quint8(b - 0x10)) : c);
    escape = false;
  }
  return out;  // a trailing escape has nothing to modify and is dropped
}

AnsiString TTovanPacketFrame::Encode() const {
  if (dirty_) {
    const AnsiString checksum = GetChecksum();
    AnsiString wire;
    wire.reserve(7 + data_.size() * 2 + 2);
    // The header is never stuffed: the receiver finds it by position.
    wire.append(char(sop_)).append(char(to_)).append(char(from_)).append(char(commandId_));
    wire.append(Stuff(data_));
    wire.append(Stuff(checksum));
    wire.append(char(END_OF_PKT));
    encoded_ = wire;
    dirty_ = false;
  }
  return encoded_;
}

bool TTovanPacketFrame::Decode(const AnsiString& bytes) {
  // Seven bytes is the smallest frame: four header bytes, two checksum bytes and the end byte.
  if (bytes.size() <= 6) return false;
  TTovanPacketFrame fresh;
  fresh.to_ = static_cast<quint8>(bytes[1]);
  fresh.from_ = static_cast<quint8>(bytes[2]);
  fresh.commandId_ = static_cast<quint8>(bytes[3]);
  // The body runs from the fifth byte to the last but one; the last is the end byte.
  const AnsiString body = UnStuff(bytes.mid(4, bytes.size() - 5));
  if (body.size() < 2) return false;
  fresh.data_ = body.left(body.size() - 2);
  // On any failure this frame keeps its previous contents.
  if (fresh.GetChecksum() != body.right(2)) return false;
  *this = fresh;
  return true;
}

AnsiString TTovanPacketFrame::AsHexString() const {
  static const char digits[] = "0123456789ABCDEF";
  AnsiString out;
  for (char c : Encode()) {
    const quint8 b = static_cast<quint8>(c);
    // Each byte shows as two uppercase hex digits and a space, for example 10 as "0A "; these are
    // the stuffed wire bytes, not the raw data.
    out.append(digits[b >> 4]).append(digits[b & 0x0F]).append(' ');
  }
  return out;
}

AnsiString TTovanPacketFrame::AsDecString() const {
  AnsiString out;
  for (char c : Encode()) out.append(AnsiString::number(static_cast<quint8>(c))).append(' ');
  return out;
}
