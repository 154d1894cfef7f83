// The link frame: decoding arbitrary bytes never reads outside them, and a frame it
// accepts encodes and decodes to the same fields; any header and payload encode and
// decode back to themselves.
#include "FuzzCommon.h"
#include "TTovanPacketFrame.h"

namespace {
void Fail(const char* what) { FuzzFail("fuzz_link_frame", what); }

bool SameFields(const TTovanPacketFrame& a, const TTovanPacketFrame& b) {
  return a.To() == b.To() && a.From() == b.From() && a.CommandID() == b.CommandID() && a.Data() == b.Data();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const AnsiString bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  // Arbitrary bytes as a received frame.
  TTovanPacketFrame received;
  const TTovanPacketFrame before = received;
  if (received.Decode(bytes)) {
    TTovanPacketFrame again;
    if (!again.Decode(received.Encode())) Fail("an accepted frame does not decode after encoding");
    if (!SameFields(received, again)) Fail("an accepted frame changes through encoding");
  } else if (!SameFields(received, before)) {
    Fail("a refused frame changed the frame");
  }

  // The same bytes as header and payload of a request.
  FuzzInput in(data, size);
  TTovanPacketFrame sent;
  sent.SetType(static_cast<TTovanPacketFrameType>(in.Byte() % 3));
  sent.SetTo(in.Byte());
  sent.SetFrom(in.Byte());
  sent.SetCommandID(in.Byte());
  sent.SetData(in.Bytes(size));
  const AnsiString wire = sent.Encode();
  if (wire != sent.Encode()) Fail("encoding twice differs");
  // Only the start byte may be the end byte; nothing after the header may be.
  if (wire.indexOf(char(TTovanPacketFrame::END_OF_PKT), 4) != wire.size() - 1) Fail("an end byte inside the frame");
  TTovanPacketFrame back;
  if (!back.Decode(wire)) Fail("an encoded frame does not decode");
  if (!SameFields(sent, back)) Fail("encode then decode changes the frame");
  return 0;
}
