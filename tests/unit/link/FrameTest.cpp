// The link frame: wire format, stuffing, checksum, decoding and the encoding cache.
#include <gtest/gtest.h>

#include "HexBytes.h"

#include "TTovanPacketFrame.h"

namespace {

// Sets only the destination, command and data, leaving the sender and the frame type at their
// defaults. The wire cases show these defaults as sender 0 and start byte F1.
TTovanPacketFrame Request(quint8 command, const QByteArray& data, quint8 to = 1) {
  TTovanPacketFrame f;
  f.SetTo(to);
  f.SetCommandID(command);
  f.SetData(data);
  return f;
}

// Each wire case is laid out as start byte, to, from, command, stuffed data, a two-byte checksum
// and FD. For EmptyData, 01+00+2C = 2D gives checksum 00 2D. For ChecksumLowByteStuffed, 01+2C+C4
// = F1, and F1 is stuffed as F0 01.
struct WireCase {
  const char* name;
  quint8 command;
  const char* data;  // hex
  const char* wire;  // hex
};

// Requests to address 1 from the tool (address 0), as they go on the line.
const WireCase kWireCases[] = {
    {"PanelInformation", 0x2C, "00000000000014", "F101002C00000000000014 0041FD"},
    {"ChecksumLowByteStuffed", 0x2C, "C4", "F101002CC400F001FD"},
    {"DataBytesStuffed", 0x20, "FD10", "F1010020F00D10012EFD"},
    {"EmptyData", 0x2C, "", "F101002C002DFD"},
    {"HighDataBytesStuffed", 0x01, "F0FDFF", "F1010001F000F00DF00F02EEFD"},
};

void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

class FrameWire : public ::testing::TestWithParam<WireCase> {};

TEST_P(FrameWire, EncodesAndDecodesByteForByte) {
  const WireCase& c = GetParam();
  const QByteArray wire = Hex(c.wire);
  TTovanPacketFrame f = Request(c.command, Hex(c.data));
  // Comparing hex with spaces makes a mismatch show the exact differing byte in the failure
  // output.
  EXPECT_EQ(f.Encode().toHex(' '), wire.toHex(' '));

  TTovanPacketFrame back;
  // Decoding the expected wire must recover every header field and the unstuffed data, and
  // re-encoding must give back the same bytes.
  ASSERT_TRUE(back.Decode(wire));
  EXPECT_EQ(back.To(), 1);
  EXPECT_EQ(back.From(), 0);
  EXPECT_EQ(back.CommandID(), c.command);
  EXPECT_EQ(back.Data().toHex(), Hex(c.data).toHex());
  EXPECT_EQ(back.Encode(), wire);
}

INSTANTIATE_TEST_SUITE_P(Link, FrameWire, ::testing::ValuesIn(kWireCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both traces cover the whole stuffed frame, one byte per entry, each followed by a space,
// including after the last byte.
TEST(Frame, TracesWireBytesAsHexAndDecimal) {
  const TTovanPacketFrame f = Request(0x2C, Hex("00000000000014"));
  EXPECT_EQ(f.AsHexString(), "F1 01 00 2C 00 00 00 00 00 00 14 00 41 FD ");
  EXPECT_EQ(f.AsDecString(), "241 1 0 44 0 0 0 0 0 0 20 0 65 253 ");
}

// The destination F0, sender FF and command FD are all bytes that get stuffed in data, yet they go
// out raw here. The broadcast type gives start byte FC.
TEST(Frame, HeaderIsNeverStuffed) {
  TTovanPacketFrame f = Request(0xFD, QByteArray(), 0xF0);
  f.SetFrom(0xFF);
  f.SetType(pkt_BROADCAST);
  // Sum F0 + FF + FD = 0x02EC; neither checksum byte needs stuffing.
  EXPECT_EQ(f.Encode(), Hex("FCF0FFFD02ECFD"));
}

TEST(Frame, ChecksumKeepsLow16BitsAndIsStuffed) {
  // 300 bytes of 0xFF plus header 01+00+01: 300*255 + 2 = 76502 = 0x12AD6 -> 2A D6.
  const TTovanPacketFrame f = Request(0x01, QByteArray(300, char(0xFF)));
  // Only the low 16 bits of the sum are kept, so the 0x1 above them is dropped.
  EXPECT_EQ(f.GetChecksum(), Hex("2AD6"));
  // Both checksum bytes 0xF0: a sum of 0xF0F0.
  QByteArray data(242, char(0xFE));       // 242 * 254 = 61468 = 0xF01C
  data.append(char(0xD2));                // + 0xD2 -> 0xF0EE, + header 2 -> 0xF0F0
  const TTovanPacketFrame g = Request(0x01, data);
  EXPECT_EQ(g.GetChecksum(), Hex("F0F0"));
  // Each checksum byte of F0 is escaped to F0 00 on its own, and decoding must still recover the
  // 243 data bytes.
  EXPECT_TRUE(g.Encode().endsWith(Hex("F000F000FD")));
  TTovanPacketFrame back;
  ASSERT_TRUE(back.Decode(g.Encode()));
  EXPECT_EQ(back.Data(), data);
}

TEST(Frame, StuffAndUnStuff) {
  // Each of F0, F1, FD and FF becomes F0 followed by a second byte, while EF passes through
  // unchanged. UnStuff reverses the mapping.
  EXPECT_EQ(TTovanPacketFrame::Stuff(Hex("00EFF0F1FDFF")), Hex("00EFF000F001F00DF00F"));
  EXPECT_EQ(TTovanPacketFrame::UnStuff(Hex("00EFF000F001F00DF00F")), Hex("00EFF0F1FDFF"));
  // An escape followed by another escape makes the whole result empty, not just the bad pair; a
  // lone trailing escape is dropped.
  EXPECT_EQ(TTovanPacketFrame::UnStuff(Hex("0102F0F001")), QByteArray());  // two escapes
  EXPECT_EQ(TTovanPacketFrame::UnStuff(Hex("0102F0")), Hex("0102"));      // trailing escape
}

struct BadInput {
  const char* name;
  const char* wire;
};

const BadInput kBadInputs[] = {
    {"Empty", ""},
    {"SixBytes", "F101002C2DFD"},
    {"DoubleEscapeInBody", "F101002CF0F0002DFD"},
    {"WrongChecksum", "F101002C002EFD"},
    {"BodyOfOneByte", "F101002C2DFDFD"},
};

// Each bad input covers one refusal: too short, a double escape, a checksum off by one, and a body
// too short to hold the header and checksum.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class FrameRefuses : public ::testing::TestWithParam<BadInput> {};

// A refused decode must leave the frame unchanged, including its type, its data and the encoding
// it would produce.
TEST_P(FrameRefuses, LeavesTheFrameUnchanged) {
  TTovanPacketFrame f = Request(0x33, Hex("0A0B"), 7);
  f.SetType(pkt_SLAVE);
  const QByteArray before = f.Encode();
  EXPECT_FALSE(f.Decode(Hex(GetParam().wire)));
  EXPECT_EQ(f.Encode(), before);
  EXPECT_EQ(f.GetType(), pkt_SLAVE);
  EXPECT_EQ(f.Data(), Hex("0A0B"));
}

INSTANTIATE_TEST_SUITE_P(Link, FrameRefuses, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Frame, DecodeIgnoresStartAndEndByteAndYieldsARequest) {
  TTovanPacketFrame f;
  f.SetType(pkt_BROADCAST);
  // Decode does not check the start byte or the end byte, here FA and 77. It always sets the type
  // to master and marks the frame dirty, so the next Encode rebuilds the bytes with F1.
  ASSERT_TRUE(f.Decode(Hex("FA0001 2D 00 2E 77")));  // reply to the tool, odd end byte
  EXPECT_EQ(f.GetType(), pkt_MASTER);
  EXPECT_EQ(f.To(), 0);
  EXPECT_EQ(f.From(), 1);
  EXPECT_EQ(f.CommandID(), 0x2D);
  EXPECT_TRUE(f.Data().isEmpty());
  EXPECT_TRUE(f.Dirty());
}

TEST(Frame, TypeMapsStartBytes) {
  TTovanPacketFrame f;
  EXPECT_EQ(f.GetType(), pkt_MASTER);
  EXPECT_EQ(f.StartByte(), 0xF1);
  f.SetType(pkt_SLAVE);
  EXPECT_EQ(f.StartByte(), 0xFA);
  f.SetType(pkt_BROADCAST);
  EXPECT_EQ(f.StartByte(), 0xFC);
  // A type outside the known values falls back to master.
  f.SetType(static_cast<TTovanPacketFrameType>(7));
  EXPECT_EQ(f.GetType(), pkt_MASTER);
}

// The first Encode stores the bytes and clears Dirty, and a repeat returns the same bytes.
TEST(Frame, EncodingIsCachedUntilAFieldChanges) {
  TTovanPacketFrame f = Request(0x2C, Hex("01"));
  const QByteArray first = f.Encode();
  EXPECT_FALSE(f.Dirty());
  EXPECT_EQ(f.Encode(), first);
  using Setter = void (*)(TTovanPacketFrame&);
  const Setter setters[] = {
      [](TTovanPacketFrame& x) { x.SetTo(2); },
      [](TTovanPacketFrame& x) { x.SetFrom(3); },
      [](TTovanPacketFrame& x) { x.SetCommandID(0x2D); },
      [](TTovanPacketFrame& x) { x.SetData(Hex("02")); },
      [](TTovanPacketFrame& x) { x.SetType(pkt_SLAVE); },
  };
  for (Setter set : setters) {
    // Each setter runs on a fresh copy, so every field is checked alone for setting Dirty and
    // changing the bytes.
    TTovanPacketFrame g = f;
    set(g);
    EXPECT_TRUE(g.Dirty());
    EXPECT_NE(g.Encode(), first);
  }
}

TEST(Frame, CopyOfAChangedFrameEncodesAfresh) {
  TTovanPacketFrame clean = Request(0x2C, Hex("01"));
  clean.Encode();
  TTovanPacketFrame copy = clean;
  EXPECT_FALSE(copy.Dirty());
  EXPECT_EQ(copy.Encode(), clean.Encode());

  // The stale cache from before SetData travels with the assignment, but the copy is dirty, so
  // Encode rebuilds from the new data.
  clean.SetData(Hex("02"));  // dirty, caches stale
  TTovanPacketFrame copy2;
  copy2 = clean;
  EXPECT_TRUE(copy2.Dirty());
  EXPECT_EQ(copy2.Encode(), Hex("F101002C02002FFD"));
}
}  // namespace
