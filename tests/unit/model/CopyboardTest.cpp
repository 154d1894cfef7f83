#include <gtest/gtest.h>

#include "Copyboard.h"
#include "MessageScript.h"
#include "ModelDump.h"

namespace {
// A DBRef with the given base type in bits 14 to 18 and raw type in bits 6 to 13.
uint32_t Ref(uint8_t baseType, uint8_t rawType = 1) {
  return (uint32_t(baseType) << 14) | (uint32_t(rawType) << 6) | 1;
}

// Places a device with every field set away from its default.
void PlaceFull(TAddressSlot& s, uint8_t baseType, int seed) {
  s.Set(Ref(baseType, uint8_t(seed)), uint8_t(seed), baseType, 2, 2, seed % 2 == 1, true);
  s.Description = AnsiString("Device ") + AnsiString::number(seed);
  s.Zone = uint16_t(10 + seed);
  s.Event = uint16_t(100 + seed);
  s.Group = uint8_t(seed);
  s.Reserved = 1;
  s.SetFaultWarning();
  for (int i = 1; i <= 2; ++i) {
    TInputPoint& p = *s.InputPoints.Item(i);
    p = {uint8_t(9 + i), uint8_t(seed + i), uint8_t(seed + 2 * i), true, uint8_t(i)};
  }
  for (int o = 1; o <= 2; ++o) {
    TOutputPoint& p = *s.OutputPoints.Item(o);
    p = {uint16_t(500 + o), uint16_t(600 + seed), uint8_t(7 + o), false, true, true,
         uint8_t(0xA0 + o), uint8_t(o + 5), uint8_t(o + 1)};
  }
}
}  // namespace

TEST(Copyboard, NewBoardIsEmptyAndPastesNothing) {
  TCopyboard board;
  EXPECT_EQ(0, board.HeldCount());
  EXPECT_EQ(0, board.Held().Protocol);
  TLoop loop(LoopProtocols::Maltrex);
  const std::string before = DumpLoop(loop);
  EXPECT_TRUE(board.PasteAt(loop, 100));
  EXPECT_EQ(before, DumpLoop(loop));
}

// Every field survives Copy and Paste, Reserved, FaultWarning and Attribute included;
// the source keeps its devices and the pasted slots keep nothing of what they held.
TEST(Copyboard, CopyAndPasteKeepEveryField) {
  TLoop source(LoopProtocols::Apollo);
  PlaceFull(*source.Item(10), 9, 1);  // a relay with "Fault Warning"
  // 11 stays empty
  PlaceFull(*source.Item(12), 6, 2);
  source.Item(12)->Expanded = true;
  source.Item(13)->Set(TDevice::EXPANDED_SLOT, 0, 0, 0, 0, false, false);
  const std::string sourceBefore = DumpLoop(source);

  TCopyboard board;
  board.CopyRange(source, 10, 13);
  EXPECT_EQ(4, board.HeldCount());
  EXPECT_EQ(sourceBefore, DumpLoop(source));

  TLoop target(LoopProtocols::Apollo);
  for (int a = 50; a <= 53; ++a) PlaceFull(*target.Item(a), 4, 40 + a);
  ASSERT_TRUE(board.PasteAt(target, 50));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(DumpSlot(*source.Item(10 + i)), DumpSlot(*target.Item(50 + i))) << i;
  EXPECT_TRUE(target.Item(50)->GetFaultWarning());
  EXPECT_EQ(1, target.Item(50)->Reserved);
  EXPECT_EQ(0xA2, target.Item(52)->OutputPoints.Item(2)->Attribute);
  EXPECT_EQ(0u, target.Item(51)->DBRef);
  EXPECT_EQ(0, target.Item(51)->InputPoints.Count());
  EXPECT_EQ(TDevice::EXPANDED_SLOT, target.Item(53)->DBRef);

  // Copying a slot onto itself loses nothing.
  const std::string self = DumpSlot(*target.Item(52));
  TCopyboard::CopyDeviceRecord(*target.Item(52), *target.Item(52));
  EXPECT_EQ(self, DumpSlot(*target.Item(52)));

  // The run stays on the board and can be pasted again.
  ASSERT_TRUE(board.PasteAt(target, 1));
  EXPECT_EQ(DumpSlot(*source.Item(12)), DumpSlot(*target.Item(3)));
}

TEST(Copyboard, PasteThatDoesNotFitIsRefusedSilently) {
  TLoop apollo(LoopProtocols::Apollo);
  PlaceFull(*apollo.Item(10), 6, 1);
  PlaceFull(*apollo.Item(12), 6, 2);
  TCopyboard board;
  board.CopyRange(apollo, 10, 12);
  const std::string before = DumpLoop(apollo);
  EXPECT_FALSE(board.PasteAt(apollo, 125));
  EXPECT_FALSE(board.PasteAt(apollo, 0));
  EXPECT_FALSE(board.PasteAt(apollo, -5));
  EXPECT_EQ(before, DumpLoop(apollo));
  // Fits exactly at the end without wrapping.
  ASSERT_TRUE(board.PasteAt(apollo, 124));
  EXPECT_EQ(DumpSlot(*apollo.Item(10)), DumpSlot(*apollo.Item(124)));
  EXPECT_EQ(DumpSlot(*apollo.Item(12)), DumpSlot(*apollo.Item(126)));
}

TEST(Copyboard, PastePastTheEndOfAProtocol5LoopIsRefusedAlsoBeyond255) {
  TLoop loop(LoopProtocols::Maltrex);
  for (int a = 101; a <= 199; ++a) loop.Item(a)->Set(Ref(9), 1, 9, 1, 1, false, false);
  TCopyboard board;
  board.CopyRange(loop, 101, 199);  // 99 modules
  const std::string before = DumpLoop(loop);
  EXPECT_FALSE(board.PasteAt(loop, 102));
  EXPECT_FALSE(board.PasteAt(loop, 199));  // 199 + 98 > 255: no wrap to a small address
  EXPECT_EQ(before, DumpLoop(loop));
  EXPECT_TRUE(board.PasteAt(loop, 101));
}

TEST(Copyboard, RefusedPlacementShowsTheRuleAndLeavesTheTargetUnchanged) {
  TLoop loop(LoopProtocols::Tovan);
  PlaceFull(*loop.Item(1), 6, 1);
  PlaceFull(*loop.Item(2), 6, 2);
  PlaceFull(*loop.Item(101), 9, 3);
  TCopyboard board;
  board.CopyRange(loop, 1, 2);
  PlaceFull(*loop.Item(99), 4, 7);
  PlaceFull(*loop.Item(100), 4, 8);
  const std::string before = DumpLoop(loop);

  MessageScript::Current().ExpectExactly("You can only insert sensors at addresses 1 - 99",
                                         MsgType::Information, mbOK, mrOk);
  EXPECT_FALSE(board.PasteAt(loop, 99));  // the second sensor would sit at 100
  EXPECT_EQ(before, DumpLoop(loop));

  EXPECT_TRUE(board.PasteAt(loop, 98));
  EXPECT_EQ(DumpSlot(*loop.Item(2)), DumpSlot(*loop.Item(99)));

  board.CopyRange(loop, 101, 101);
  const std::string before2 = DumpLoop(loop);
  MessageScript::Current().ExpectExactly("You can only insert modules at addresses 101 - 199",
                                         MsgType::Information, mbOK, mrOk);
  EXPECT_FALSE(board.PasteAt(loop, 100));
  EXPECT_EQ(before2, DumpLoop(loop));
  EXPECT_TRUE(board.PasteAt(loop, 150));
}

// Held slots without a device of their own take no part in the placement check.
TEST(Copyboard, EmptyAndExpandedMarkerSlotsAreNotChecked) {
  TLoop loop(LoopProtocols::Maltrex);
  PlaceFull(*loop.Item(98), 6, 1);
  // 99 empty
  TCopyboard board;
  board.CopyRange(loop, 98, 99);
  EXPECT_TRUE(board.PasteAt(loop, 10));  // the empty slot lands at 11: fine

  loop.Item(150)->Set(Ref(3), 1, 3, 1, 1, true, false);
  loop.Item(151)->Set(TDevice::EXPANDED_SLOT, 0, 0, 0, 0, false, false);
  board.CopyRange(loop, 150, 151);
  EXPECT_TRUE(board.PasteAt(loop, 198));
  EXPECT_EQ(TDevice::EXPANDED_SLOT, loop.Item(199)->DBRef);
}

TEST(Copyboard, CopyRangeCarriesTheProtocolAndRefusesInvalidAddresses) {
  TLoop loop(LoopProtocols::Kestova);
  PlaceFull(*loop.Item(5), 6, 1);
  TCopyboard board;
  board.CopyRange(loop, 6, 5);  // reversed ends are taken in order
  EXPECT_EQ(2, board.HeldCount());
  EXPECT_EQ(5, board.Held().Protocol);
  EXPECT_EQ(2, board.Held().Variant);
  EXPECT_EQ(DumpSlot(*loop.Item(5)), DumpSlot(*board.Held().Item(1)));

  try {
    board.CopyRange(loop, 198, 200);
    FAIL() << "no error";
  } catch (const EModelRangeError& e) {
    EXPECT_STREQ("200 is an invalid address.", e.what());
  }
  EXPECT_EQ(2, board.HeldCount());  // the board keeps what it held
}
