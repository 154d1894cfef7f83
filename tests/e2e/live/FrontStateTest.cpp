// The front's queue, shift and control keys, with scripted messages.
#include <gtest/gtest.h>

#include "Intdisplay.h"
#include "LiveFixture.h"
#include "MessageScript.h"

namespace {
// The fixture binds every key to a recording shape that starts at the rest fill 0xE7E7E7, with
// Evac lit red and all others blue; ShowEvacuation is replaced by a counter that returns
// countdownResult, so no countdown window ever opens.
struct FrontState : ::testing::Test {
  void SetUp() override {
    for (int k = 0; k < FaciaKey::COUNT; ++k) {
      front.Keys[k] = {&shapes[k], k == FaciaKey::Evac ? clPureRed : clPureBlue, 0xE7E7E7};
      shapes[k].fill = 0xE7E7E7;
    }
    front.ShowEvacuation = [this] { ++countdowns; return countdownResult; };
  }
  // Pops the queue until empty and returns (kind, data) pairs in the order they were queued, so
  // tests compare kinds and bytes directly and leave the front with nothing pending.
  QList<QPair<int, QByteArray>> Drain() {
    QList<QPair<int, QByteArray>> out;
    TQueuedCommand c;
    while (front.HasQueuedCommand()) {
      front.PopCommand(c);
      out << qMakePair(int(c.Kind), c.Data);
    }
    return out;
  }
  TIPanel front;
  RecordingShape shapes[FaciaKey::COUNT];
  int countdowns = 0;
  int countdownResult = mrOk;
};

TEST_F(FrontState, QueueKeepsOrderAndClearDiscards) {
  front.QueueEnableDevice(2, 17);
  front.QueueDisableDevice(6, 3);
  front.QueueKey(80);
  front.QueueLogRequest();
  front.QueueReset();
  // Expected kinds: enable 1 and disable 2, each with loop then address (2, 17 gives 02 11); key 4
  // with its one byte; log request 5 with no data; reset 3 as a control code 6, the same as the
  // Reset key.
  EXPECT_EQ(Drain(), (QList<QPair<int, QByteArray>>{{1, QByteArray("\x02\x11", 2)}, {2, QByteArray("\x06\x03", 2)},
                                                     {4, QByteArray(1, char(80))}, {5, QByteArray()},
                                                     {3, QByteArray(1, char(6))}}));
  front.ClearQueue();  // on an empty queue: nothing
  front.QueueKey(1);
  front.ClearQueue();
  EXPECT_FALSE(front.HasQueuedCommand());
}

// One flip lights both Shift keys; digits released while lit are expected shifted by 78 (0 gives
// 78, 9 gives 87), while 10 and 15 pass unchanged.
TEST_F(FrontState, ShiftFlipsBothKeysAndShiftsDigitsOnly) {
  front.FlipShift();
  EXPECT_TRUE(IsKeyLit(front.Keys[FaciaKey::Shift]));
  EXPECT_TRUE(IsKeyLit(front.Keys[FaciaKey::Shift2]));
  for (quint8 k : {0, 9, 10, 15}) front.ReleaseKey(k);
  // The second flip turns shift off, so the 9 released next goes out as plain 9; releasing Shift
  // itself only flips and adds nothing to the queue.
  front.FlipShift();
  EXPECT_FALSE(front.ShiftLit());
  front.ReleaseKey(9);
  front.ReleaseKey(FaciaKey::Shift);  // never queued
  QList<QByteArray> keys;
  for (const auto& c : Drain()) keys << c.second;
  EXPECT_EQ(keys, (QList<QByteArray>{QByteArray(1, char(78)), QByteArray(1, char(87)), QByteArray(1, char(10)),
                                     QByteArray(1, char(15)), QByteArray(1, char(9))}));
  // A look without a second Shift key: only the first flips.
  front.Keys[FaciaKey::Shift2].Shape = nullptr;
  // With the second key's shape null, flipping must skip it and still light the first.
  front.FlipShift();
  EXPECT_TRUE(front.ShiftLit());
}

TEST_F(FrontState, EvacuationKeyPaintsRedOthersBlue) {
  front.PaintKey(FaciaKey::Evac, true);
  front.PaintKey(4, true);
  EXPECT_EQ(shapes[FaciaKey::Evac].fill, clPureRed);
  EXPECT_EQ(shapes[4].fill, clPureBlue);
  // Unlit returns the key to the rest fill set in SetUp, whatever colour it lit with.
  front.PaintKey(4, false);
  EXPECT_EQ(shapes[4].fill, 0xE7E7E7u);
}

// One control-key scenario: the front's remote flags and StatusBits in, the scripted message and
// answer, the countdown's result, then ControlKey's return value, how many countdowns ran and the
// control code expected in the queue.
struct ControlCase {
  const char* name;
  bool remoteConnection;
  bool remoteEvacuation;
  quint8 status;
  quint8 key;
  const char* message;    // nullptr: none
  int answer;             // to the question
  int countdownResult;
  int result;
  int countdowns;
  QByteArray queued;      // control code queued, empty for none
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

// Key 19 reads StatusBits: 0x00 queues silence (5) and 0x02 resound (9). Key 18 queues 3 only
// after Yes and a countdown ending mrOk; a countdown's mrAbort is the one result passed back from
// ControlKey.
const ControlCase kControls[] = {
    {"SilenceWhenSounding", false, true, 0x00, 19, nullptr, 0, 0, 0, 0, QByteArray(1, 5)},
    {"ResoundWhenSilenced", false, true, 0x02, 19, nullptr, 0, 0, 0, 0, QByteArray(1, 9)},
    {"Mute", false, true, 0, 20, nullptr, 0, 0, 0, 0, QByteArray(1, 2)},
    {"AcceptSameAsMute", false, true, 0, 21, nullptr, 0, 0, 0, 0, QByteArray(1, 2)},
    {"Reset", false, true, 0, 22, nullptr, 0, 0, 0, 0, QByteArray(1, 6)},
    {"RemoteRefusesReset", true, true, 0, 22, IPanelTexts::ControlKeysUnavailable, mrOk, 0, 0, 0, {}},
    {"RemoteRefusesEvacuation", true, true, 0, 18, IPanelTexts::ControlKeysUnavailable, mrOk, 0, 0, 0, {}},
    {"EvacuationDisabled", false, false, 0, 18, IPanelTexts::RemoteEvacuationDisabled, mrOk, 0, 0, 0, {}},
    {"EvacuationDeclined", false, true, 0, 18, IPanelTexts::EvacuationQuestion, mrNo, mrOk, 0, 0, {}},
    {"EvacuationCountedDown", false, true, 0, 18, IPanelTexts::EvacuationQuestion, mrYes, mrOk, 0, 1, QByteArray(1, 3)},
    {"EvacuationCancelled", false, true, 0, 18, IPanelTexts::EvacuationQuestion, mrYes, mrCancel, 0, 1, {}},
    {"EvacuationLinkGaveUp", false, true, 0, 18, IPanelTexts::EvacuationQuestion, mrYes, mrAbort, mrAbort, 1, {}},
};

class ControlKeys : public FrontState, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlKeys, QueueTheirCodeOrRefuse) {
  const ControlCase& c = GetParam();
  front.SetRemoteConnection(c.remoteConnection);
  front.SetRemoteEvacuation(c.remoteEvacuation);
  front.StatusBits = c.status;
  countdownResult = c.countdownResult;
  // Only the evacuation question is expected as a Yes/No warning; every other refusal is an
  // information box with OK, answered with c.answer.
  if (c.message) {
    const bool question = QByteArray(c.message) == IPanelTexts::EvacuationQuestion;
    MessageScript::Current().ExpectExactly(QString::fromLatin1(c.message),
                                           question ? MsgType::Warning : MsgType::Information,
                                           question ? mbYesNo : mbOK, c.answer);
  }
  EXPECT_EQ(front.ControlKey(c.key), c.result);
  EXPECT_EQ(countdowns, c.countdowns);
  const auto queued = Drain();
  if (c.queued.isEmpty()) {
    EXPECT_TRUE(queued.isEmpty());
  } else {
    ASSERT_EQ(queued.size(), 1);
    // Control codes always go out as kind 3, whichever key caused them.
    EXPECT_EQ(queued[0], qMakePair(3, c.queued));
  }
}
INSTANTIATE_TEST_SUITE_P(Front, ControlKeys, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// With Prompts set, ControlKey asks through them, and the message script expects nothing.
// ConfirmWarning answers true, standing for Yes, so the evacuation goes through the counting stub,
// whose default mrOk queues one control.
TEST_F(FrontState, PromptsGivenToTheFrontAreAskedInsteadOfMessageBoxes) {
  struct Recording : TNoPrompts {
    QStringList asked;
    bool ConfirmWarning(const QString& t) override { asked << t; return true; }
    void Inform(const QString& t) override { asked << t; }
  } prompts;
  front.Prompts = &prompts;
  QStringList& asked = prompts.asked;
  front.SetRemoteEvacuation(true);
  EXPECT_EQ(front.ControlKey(FaciaKey::Evac), 0);
  front.SetRemoteConnection(true);
  EXPECT_EQ(front.ControlKey(FaciaKey::Reset), 0);
  EXPECT_EQ(asked, (QStringList{IPanelTexts::EvacuationQuestion, IPanelTexts::ControlKeysUnavailable}));
  EXPECT_EQ(Drain().size(), 1);  // the evacuation, after the countdown
}

// A remote connection refuses only control keys: a digit and a navigation key are still queued.
TEST_F(FrontState, RemoteInspectionStillPassesDigitsAndNavigation) {
  front.SetRemoteConnection(true);
  front.ReleaseKey(5);
  front.ReleaseKey(FaciaKey::Left);
  EXPECT_EQ(Drain().size(), 2);
}

struct FaciaChoiceCase {
  const char* name;
  quint32 number;
  char letter;
  TFacia look;
};
void PrintTo(const FaciaChoiceCase& c, std::ostream* os) { *os << c.name; }
// Each row fixes the look chosen for one software number and letter; the last row covers a number
// of 0 with an unlisted letter, which must fall back to OldTovan.
const FaciaChoiceCase kLooks[] = {
    {"C800OldPellow", 800, 'C', TFacia::OldPellow}, {"E801NewPellow", 801, 'E', TFacia::NewPellow},
    {"H700OldBrennic", 700, 'H', TFacia::OldBrennic}, {"H834NewBrennic", 834, 'H', TFacia::NewBrennic},
    {"A800OldTovan", 800, 'A', TFacia::OldTovan}, {"A834NewTovan", 834, 'A', TFacia::NewTovan},
    {"NoNumberOldTovan", 0, 'X', TFacia::OldTovan},
};
class Looks : public ::testing::TestWithParam<FaciaChoiceCase> {};
TEST_P(Looks, ChosenBySoftwareNumberAndLetter) {
  EXPECT_EQ(FaciaFor(GetParam().number, quint8(GetParam().letter)), GetParam().look);
}
INSTANTIATE_TEST_SUITE_P(Front, Looks, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
