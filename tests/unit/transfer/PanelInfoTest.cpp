// The panel-information request and the one parser of its reply.
#include <gtest/gtest.h>

#include "PanelInfo.h"
#include "TTovanPacketFrame.h"

namespace {

// Builds a reply of 11 zero bytes with loops at offset 3, zones at 4, variant at 6 and protocol at
// 7, then the version text from offset 11 and a closing zero; a five-character version gives 17
// bytes.
AnsiString InfoReply(quint8 loops, quint8 zones, quint8 protocol, quint8 variant, const char* version) {
  AnsiString d(11, '\0');
  d[3] = char(loops);
  d[4] = char(zones);
  d[6] = char(variant);
  d[7] = char(protocol);
  d += version;
  d += '\0';  // offset 16: the reply is longer than 16 bytes
  return d;
}

// The whole encoded frame is compared as spaced upper-case hex, so any change to the header, data
// or checksum bytes fails here.
TEST(PanelInfo, RequestFrameToAddress1) {
  TTovanPacketFrame f;
  f.SetCommandID(PanelInfoCommand::ID);
  f.SetData(PanelInfoRequestData());
  EXPECT_EQ(f.Encode().toHex(' ').toUpper(), "F1 01 00 2C 00 00 00 00 00 00 14 00 41 FD");
}

TEST(PanelInfo, ReadsCountsProtocolAndVersion) {
  // The software number comes from the version's leading digits and the letter from its fifth
  // character: "834A " gives 834 and ' '.
  const auto info = ParsePanelInfo(InfoReply(5, 200, 5, 1, "834A "));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Loops, 5);
  EXPECT_EQ(info->Zones, 200);  // unsigned
  EXPECT_EQ(info->Protocol, 5);
  EXPECT_EQ(info->Variant, 1);
  EXPECT_EQ(info->VersionText, "834A ");
  EXPECT_EQ(info->SoftwareNumber, 834u);
  EXPECT_EQ(info->SoftwareLetter, ' ');
}

TEST(PanelInfo, VersionTextWithoutDigitsGivesSoftwareZero) {
  EXPECT_EQ(ParsePanelInfo(InfoReply(1, 20, 0, 0, "V8-1B"))->SoftwareNumber, 0u);
  EXPECT_EQ(ParsePanelInfo(InfoReply(1, 20, 0, 0, "81x1B"))->SoftwareNumber, 0u);
  EXPECT_EQ(ParsePanelInfo(InfoReply(1, 20, 0, 0, "759 B"))->SoftwareLetter, 'B');
}

TEST(PanelInfo, LengthThresholdsOfTheReaders) {
  // This version makes the full reply 17 bytes, so left(17) is the shortest reply the default
  // reader accepts.
  const AnsiString full = InfoReply(2, 100, 2, 0, "814 A");
  EXPECT_FALSE(ParsePanelInfo(full.left(16)));  // 16 bytes: ignored by the transfer
  EXPECT_TRUE(ParsePanelInfo(full.left(17)));
  // The text retrieval reads offsets 4 and 7 from 8 bytes on.
  const auto shortInfo = ParsePanelInfo(full.left(8), PANEL_INFO_SHORT_LENGTH);
  ASSERT_TRUE(shortInfo);
  EXPECT_EQ(shortInfo->Zones, 100);
  EXPECT_EQ(shortInfo->Protocol, 2);
  EXPECT_FALSE(ParsePanelInfo(full.left(7), PANEL_INFO_SHORT_LENGTH));
}

TEST(PanelInfo, ProtocolNames) {
  // Protocol 5 is named by its variant (0 and 2 Maltrex, 1 Tovan, 3 Brennic), while protocols 1
  // and 6 fall to "Unknown".
  struct { quint8 p, v; const char* name; } cases[] = {
      {0, 0, "Apollo"}, {2, 0, "Hochiki"}, {3, 0, "Nittan"}, {5, 0, "Maltrex"}, {5, 1, "Tovan"},
      {5, 2, "Maltrex"}, {5, 3, "Brennic"}, {1, 0, "Unknown"}, {6, 0, "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(PanelProtocolName(c.p, c.v), c.name) << int(c.p) << "/" << int(c.v);
}

}  // namespace
