// A panel that answers each copy of a request after a delay of its own, as a slow or
// unsteady panel on a slow line does: a resend answered more slowly than the first
// copy, late answers with the resend answered at once, several copies each answered
// late, the answers in order behind one another. No answer to any copy may be taken for
// a later request's: every receive equals the same panel's clean receive field for
// field, and every send leaves the panel as a clean send of the same file does.
//
// The panel's times are those of a panel on the program's 2035 ms reply timeout, scaled
// down together with the timeout the case gives the link.
#include "NeighbourRecords.h"
#include "PanelDiff.h"
#include "PanelMemory.h"
#include "RecordIndex.h"
#include "TransferFixture.h"

namespace {

using Frame = SimulatedPanel::Frame;
using Delivery = SimulatedPanel::Delivery;

constexpr int kProgramTimeoutMs = 2035;

enum class Direction { Receive, Send };

// A request of `command` for the record `record` names right after its letter: a read
// ("d") or a write ("U").
bool ForRecord(const Frame& f, quint8 command, const QByteArray& record) {
  return f.command == command && (f.data.startsWith('d') || f.data.startsWith('U')) &&
         f.data.mid(1, record.size()) == record;
}
QByteArray Byte(int n) { return QByteArray(1, char(n)); }

struct TimedCase {
  const char* name;
  Direction direction;
  int timeoutMs;  // the link's reply timeout; the panel's times scale with it
  // The requests answered as `times` says; every other one at once.
  std::function<bool(const Frame&)> slow;
  // The panel's answer times of each copy (ms after the copy came, on the program's
  // timeout); an empty list leaves the copy unanswered.
  std::function<QList<int>(const Frame&, int copy)> times;
  // The resends the panel's times force: a copy is resent for sure only when every answer
  // due so far comes a whole reply period or more after its reply timer runs out. An answer
  // due sooner may reach a busy machine's link before it turns to the timer, and is then
  // rightly taken without a resend.
  int forcedResends;
};
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

// The first copy answered after `first` ms, every later one after `later`.
std::function<QList<int>(const Frame&, int)> FirstThen(int first, int later) {
  return [first, later](const Frame&, int copy) { return QList<int>{copy == 1 ? first : later}; };
}
// Copy n answered after times[n - 1] ms; copies beyond the list at once.
std::function<QList<int>(const Frame&, int)> PerCopy(QList<int> times) {
  return [times](const Frame&, int copy) { return QList<int>{copy <= times.size() ? times[copy - 1] : 0}; };
}

auto Pattern1 = [](const Frame& f) { return ForRecord(f, 0x50, RecordIndex(1)); };
auto Logic2 = [](const Frame& f) { return ForRecord(f, 0x54, Byte(2)); };
auto LastOutputDriver = [](const Frame& f) { return f.command == 0x4E && f.data == "d" + RecordIndex(0); };
auto OutputRecord1 = [](const Frame& f) { return ForRecord(f, 0x4E, RecordIndex(1)); };
auto Point5 = [](const Frame& f) { return ForRecord(f, 0x52, Byte(1) + Byte(5)); };
auto Zone7 = [](const Frame& f) { return ForRecord(f, 0x4C, Byte(7)); };

// A slow, unsteady panel: each of logic sequences 1 to 16 answered 2.1 to 2.6 s after
// its copy came, spread by sequence and copy.
QList<int> Unsteady(const Frame& f, int copy) { return {2100 + (quint8(f.data[1]) * 37 + copy * 101) % 501}; }
bool FirstSixteenLogicReads(const Frame& f) {
  return f.command == 0x54 && f.data.size() == 2 && f.data[0] == 'd' && quint8(f.data[1]) <= 16;
}

// A timeout of 1100 ms keeps the 55 ms the link adds to the last copy's three reply
// periods small against the 200 ms by which a resend's answer comes later than the first
// copy's, so that a hold reaching only as far as one resend period past the first answer is
// seen to be too short; 1500 ms later is seen at the others' scale as well.
const TimedCase kTimedCases[] = {
    {"PatternResendSlowerBy200ms", Direction::Receive, 1100, Pattern1, FirstThen(2500, 2700), 0},
    {"PatternResendSlowerBy1500ms", Direction::Receive, 330, Pattern1, FirstThen(2500, 4000), 0},
    {"LogicResendSlowerBy200ms", Direction::Receive, 1100, Logic2, FirstThen(2100, 2300), 0},
    {"LogicResendSlowerBy1500ms", Direction::Receive, 330, Logic2, FirstThen(2500, 4000), 0},
    {"LastOutputDriverResendSlowerBy200ms", Direction::Receive, 1100, LastOutputDriver, FirstThen(2500, 2700), 0},
    {"LastOutputDriverResendSlowerBy1500ms", Direction::Receive, 330, LastOutputDriver, FirstThen(2500, 4000), 0},
    {"OutputResendSlowerBy1500ms", Direction::Receive, 330, OutputRecord1, FirstThen(2500, 4000), 0},
    {"PointResendSlowerBy1500ms", Direction::Receive, 330, Point5, FirstThen(2500, 4000), 0},
    {"SixteenUnsteadyLogicReads", Direction::Receive, 330, FirstSixteenLogicReads, Unsteady, 0},
    {"LogicLate4500ResendAtOnce", Direction::Receive, 330, Logic2, FirstThen(4500, 0), 1},
    {"LogicLate6000ResendAtOnce", Direction::Receive, 330, Logic2, FirstThen(6000, 0), 1},
    {"PatternLate6000ResendAtOnce", Direction::Receive, 330, Pattern1, FirstThen(6000, 0), 1},
    {"PointLate6000ResendAtOnce", Direction::Receive, 330, Point5, FirstThen(6000, 0), 1},
    {"LogicTwoCopiesLate", Direction::Receive, 330, Logic2, PerCopy({3000, 3000}), 0},
    // The second copy's timer runs out 130 ms (at the program's timeout) before the first
    // copy's answer comes: only the first resend is forced.
    {"PatternThreeCopiesLate", Direction::Receive, 330, Pattern1, PerCopy({4200, 4200, 5400}), 1},
    {"ZoneTextThreeCopiesLate", Direction::Receive, 330, Zone7, PerCopy({4200, 4200, 5400}), 1},
    {"OutputThreeCopiesLate", Direction::Receive, 330, OutputRecord1, PerCopy({4200, 4200, 5400}), 1},
    // A send's status replies.
    {"LogicWriteResendSlowerBy200ms", Direction::Send, 1100, Logic2, FirstThen(2500, 2700), 0},
    {"LogicWriteResendSlowerBy1500ms", Direction::Send, 330, Logic2, FirstThen(2500, 4000), 0},
    {"PatternWriteResendSlowerBy200ms", Direction::Send, 1100, Pattern1, FirstThen(2500, 2700), 0},
    {"PointWriteResendSlowerBy1500ms", Direction::Send, 330, Point5, FirstThen(2500, 4000), 0},
    {"OutputWriteLate6000ResendAtOnce", Direction::Send, 330, OutputRecord1, FirstThen(6000, 0), 1},
    {"ZoneTextWriteThreeCopiesLate", Direction::Send, 330, Zone7, PerCopy({4200, 4200, 5400}), 1},
};

class CopyTiming : public TransferTest, public ::testing::WithParamInterface<TimedCase> {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    comms->Mgr->SetRxTimeout(GetParam().timeoutMs);
    comms->Mgr->SetRxRetries(0);
    panel.SetSoftware(834);
  }

  // Answers the case's requests copy by copy, at the case's scale.
  void PlanCopies() {
    const TimedCase& c = GetParam();
    panel.Plan = [&c](const Frame& f, int copy) {
      if (!c.slow(f)) return QList<Delivery>{{0, Delivery::Whole}};
      QList<Delivery> out;
      for (int ms : c.times(f, copy)) out.append({ms * c.timeoutMs / kProgramTimeoutMs, Delivery::Whole});
      return out;
    };
  }

  void Send() {
    FillNeighbourRecords(NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo));
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
    FreeCurrentPanel();
  }
  std::unique_ptr<TLYPanel> Receive() { return ReceiveIntoNewOneLoopApollo(); }
};

TEST_P(CopyTiming, NoAnswerToACopyIsTakenForALaterRequest) {
  const TimedCase& c = GetParam();
  Send();
  const PanelMemory clean(panel);
  if (c.direction == Direction::Receive) {
    const std::unique_ptr<TLYPanel> sound = Receive();
    PlanCopies();
    const std::unique_ptr<TLYPanel> timed = Receive();
    EXPECT_EQ(PanelDiff(*sound, *timed), QStringList());
  } else {
    panel.ForgetWrittenRecords();
    PlanCopies();
    Send();
    EXPECT_EQ(MemoryDifferences(clean, PanelMemory(panel)), QStringList());
  }
  EXPECT_GE(panel.ResentCopies(), c.forcedResends) << "the program did not resend a copy left unanswered";
  EXPECT_EQ(MessageScript::Current().Count(QString::fromLatin1(kPanelNotResponding)), 0);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, CopyTiming, ::testing::ValuesIn(kTimedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
