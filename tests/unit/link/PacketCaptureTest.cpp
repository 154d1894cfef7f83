// The received-packet collector over a port in memory.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "FakeComPort.h"
#include "HexBytes.h"
#include "PacketCapture.h"

namespace {

// Every test watches for the start string FA00012D and the end byte FD on an in-memory port.
class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    capture.SetPort(&port);
    capture.SetStartString(Hex("FA00012D"));
    capture.SetEndString(Hex("FD"));
  }
  // Runs pending events (the scan after enabling).
  static void Settle() { QCoreApplication::processEvents(); }

  FakeComPort port;
  TPacketCapture capture;
  // Records one entry per PacketReceived emission; argument 0 of each entry holds the packet
  // bytes.
  QSignalSpy delivered{&capture, &TPacketCapture::PacketReceived};
};

struct Chunks {
  const char* name;
  std::vector<const char*> pieces;  // hex, arriving one after another
  const char* packet;               // hex, the one delivery
  const char* left;                 // hex, what stays in the port's input
};

// In GarbageBefore, the FD before any start string and the partial starts FA 00 and FA are
// skipped. The end byte is looked for only after the full start string, so the FD right after it
// ends the packet.
const Chunks kChunks[] = {
    {"Whole", {"FA00012D0102FD"}, "FA00012D0102FD", ""},
    {"GarbageBefore", {"00FD13FA00FAFA00012D0102FD"}, "FA00012D0102FD", ""},
    {"StartStringSplit", {"5566FA00", "012D01", "02FD"}, "FA00012D0102FD", ""},
    {"ByteByByte", {"FA", "00", "01", "2D", "01", "FD"}, "FA00012D01FD", ""},
    {"EndByteInStartStringNotEnd", {"FA00012D", "FD"}, "FA00012DFD", ""},
    {"BytesAfterTheEndStay", {"FA00012D01FD0203"}, "FA00012D01FD", "0203"},
};

void PrintTo(const Chunks& c, std::ostream* os) { *os << c.name; }

class CaptureChunks : public Capture, public ::testing::WithParamInterface<Chunks> {};

TEST_P(CaptureChunks, DeliversFromStartStringToEndByteOnce) {
  const Chunks& c = GetParam();
  capture.SetEnabled(true);
  Settle();
  // All pieces arrive before the final Settle, so a start string split across deliveries must be
  // joined from the port's input.
  for (const char* piece : c.pieces) port.Deliver(Hex(piece));
  Settle();
  ASSERT_EQ(delivered.count(), 1);
  EXPECT_EQ(delivered.at(0).at(0).toByteArray().toHex(), Hex(c.packet).toHex());
  // Only the packet's bytes are taken from the port; anything after the end byte stays for the
  // next reader.
  EXPECT_EQ(port.InBuffer(), Hex(c.left));
  // A delivery switches capture off, so a caller must enable it again for each packet.
  EXPECT_FALSE(capture.Enabled());
  // It does not re-arm itself: a second packet is left alone.
  port.Deliver(Hex("FA00012D0203FD"));
  Settle();
  EXPECT_EQ(delivered.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Link, CaptureChunks, ::testing::ValuesIn(kChunks),
                         [](const auto& info) { return std::string(info.param.name); });

// Enabling schedules the scan of waiting input as a queued event, so nothing is emitted until the
// event loop runs.
TEST_F(Capture, ScansInputThatCameBeforeItWasEnabled) {
  port.Deliver(Hex("00FA00012D0102FD"));
  Settle();
  EXPECT_EQ(delivered.count(), 0);
  capture.SetEnabled(true);
  EXPECT_EQ(delivered.count(), 0);  // never inside the enabling call
  Settle();
  ASSERT_EQ(delivered.count(), 1);
  EXPECT_EQ(delivered.at(0).at(0).toByteArray(), Hex("FA00012D0102FD"));
}

TEST_F(Capture, StopsAtThePacketSize) {
  capture.SetPacketSize(8192);
  capture.SetEnabled(true);
  Settle();
  port.Deliver(Hex("FA00012D"));
  // No Settle is needed here, because once the capture is armed, each Deliver is scanned as it
  // arrives.
  for (int i = 0; i < 3; ++i) port.Deliver(QByteArray(4000, '\x11'));
  ASSERT_EQ(delivered.count(), 1);
  const QByteArray packet = delivered.at(0).at(0).toByteArray();
  EXPECT_EQ(packet.size(), 8192);
  EXPECT_TRUE(packet.startsWith(Hex("FA00012D")));
  // 4 + 12000 = 12004 bytes arrive and 8192 are taken, so 3812 stay in the port.
  EXPECT_EQ(port.InBuffer().size(), 4 + 12000 - 8192);
}

TEST_F(Capture, RefusesAPacketSizeSmallerThanItsStartString) {
  // A packet of 3 bytes could never hold the 4-byte start string.
  EXPECT_FALSE(capture.SetPacketSize(3));
  // A refused size leaves the previous size in place, and a refused start string leaves the old
  // start string in place.
  EXPECT_FALSE(capture.SetPacketSize(0));
  EXPECT_EQ(capture.PacketSize(), TPacketCapture::DEFAULT_PACKET_SIZE);
  EXPECT_TRUE(capture.SetPacketSize(4));
  EXPECT_FALSE(capture.SetStartString(Hex("FA00012D00")));
  EXPECT_EQ(capture.StartString(), Hex("FA00012D"));
  // The smallest size still delivers the start string alone and takes nothing more.
  capture.SetEnabled(true);
  Settle();
  // With a packet size of 4, the packet ends when the start string is complete, before the end
  // byte is reached.
  port.Deliver(Hex("FA00012D0102FD"));
  ASSERT_EQ(delivered.count(), 1);
  EXPECT_EQ(delivered.at(0).at(0).toByteArray(), Hex("FA00012D"));
  EXPECT_EQ(port.InBuffer(), Hex("0102FD"));
}

TEST_F(Capture, DisablingDropsAHalfCollectedPacket) {
  capture.SetEnabled(true);
  Settle();
  port.Deliver(Hex("FA00012D0102"));
  // The bytes collected so far are dropped. The FD delivered while disabled comes before the next
  // start string, so it is skipped as garbage.
  capture.SetEnabled(false);
  port.Deliver(Hex("FD"));
  capture.SetEnabled(true);
  Settle();
  port.Deliver(Hex("FA00012D09FD"));
  ASSERT_EQ(delivered.count(), 1);
  EXPECT_EQ(delivered.at(0).at(0).toByteArray(), Hex("FA00012D09FD"));
}

TEST_F(Capture, FlushedInputIsGone) {
  port.Deliver(Hex("FA00012D0102FD"));
  // Input cleared before enabling is not there for the enabling scan to find.
  port.FlushInBuffer();
  capture.SetEnabled(true);
  Settle();
  EXPECT_EQ(delivered.count(), 0);
}
}  // namespace
