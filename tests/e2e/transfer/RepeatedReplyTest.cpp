// A line that brings a reply twice, back to back (the second copy a few ms after the
// first), with no resend. A reply that names nothing (a logic sequence, a ringing-pattern
// read, a write's status) cannot be told from the next request's answer by its bytes:
// the link waits a short quiet time after such an answer before the next request of its
// kind, in which the second copy comes and is dropped. Every receive equals the clean
// one, and a send's mismatch report names exactly the addresses the panel reported.
#include "NeighbourRecords.h"
#include "PanelDiff.h"
#include "RecordIndex.h"
#include "TransferFixture.h"

namespace {

using Frame = SimulatedPanel::Frame;
using Delivery = SimulatedPanel::Delivery;

// The second copy's distance from the first, as the line brings it.
constexpr int kRepeatAfterMs = 5;
// The link's quiet time after the answer that comes twice. The simulated panel runs in
// the program's own thread: on a busy machine the program may store the answer and build
// the next request later than the short quiet time, before the panel's timer has even put
// the copy on the line, which a panel of its own would have done in time. The answer
// repeated is given a longer quiet time, so that what is tested is that a copy coming
// within it is dropped, on any machine; every other answer keeps the link's own.
constexpr int kRepeatedAnswerQuietMs = 300;

struct RepeatCase {
  const char* name;
  std::function<bool(const Frame&)> repeated;  // the request whose reply comes twice
};
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

bool Read(const Frame& f, quint8 command, const QByteArray& record) {
  return f.command == command && f.data == QByteArray("d") + record;
}

const RepeatCase kReceiveCases[] = {
    {"Logic1", [](const Frame& f) { return Read(f, 0x54, QByteArray(1, char(1))); }},
    {"Logic3", [](const Frame& f) { return Read(f, 0x54, QByteArray(1, char(3))); }},
    {"PatternIndex1", [](const Frame& f) { return Read(f, 0x50, RecordIndex(1)); }},
    {"LastOutputDriver", [](const Frame& f) { return Read(f, 0x4E, RecordIndex(0)); }},
};

class RepeatedReply : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    comms->Mgr->SetRxRetries(0);
    panel.SetSoftware(834);
  }
  // The requests `repeated` picks are answered twice, the second copy kRepeatAfterMs
  // after the first; every other request at once.
  void RepeatReplies(std::function<bool(const Frame&)> repeated) {
    panel.Plan = [this, repeated](const Frame& f, int) {
      if (!repeated(f)) {
        comms->Mgr->SetQuietAfterAnswer(TTovanCommsMgr::QUIET_AFTER_ANSWER);
        return QList<Delivery>{{0, Delivery::Whole}};
      }
      comms->Mgr->SetQuietAfterAnswer(kRepeatedAnswerQuietMs);
      ++repeats;
      return QList<Delivery>{{0, Delivery::Whole}, {kRepeatAfterMs, Delivery::Whole}};
    };
  }
  // Every second copy planned went on the line.
  void ExpectRepeated() {
    EXPECT_GE(repeats, 1) << "no reply came twice";
    EXPECT_EQ(panel.QueuedAnswers(), 0);
    EXPECT_EQ(panel.ResentCopies(), 0);
  }
  int repeats = 0;
  void Send() {
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    EXPECT_EQ(transfer->lblProgress->text(), "Upload Complete");
  }
};

class RepeatedReadReply : public RepeatedReply, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedReadReply, IsNotTakenForTheNextRecord) {
  FillNeighbourRecords(NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo));
  Send();
  FreeCurrentPanel();
  const std::unique_ptr<TLYPanel> clean = ReceiveIntoNewOneLoopApollo();
  RepeatReplies(GetParam().repeated);
  const std::unique_ptr<TLYPanel> repeated = ReceiveIntoNewOneLoopApollo();
  EXPECT_EQ(PanelDiff(*clean, *repeated), QStringList());
  ExpectRepeated();
}

INSTANTIATE_TEST_SUITE_P(Receive, RepeatedReadReply, ::testing::ValuesIn(kReceiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A point write's status answered twice: the copy taken for the next write's status
// would drop that write's mismatch line or add one for an address the panel accepted.
struct StatusCase {
  const char* name;
  QList<int> mismatched;  // loop 1 addresses whose write the panel reports as a mismatch
  int repeated;           // the loop 1 address whose status comes twice
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

const StatusCase kStatusCases[] = {
    // An accepted write's status repeated among mismatches: a line would be lost.
    {"AcceptedAmongMismatches", {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 8},
    // A mismatch status repeated among accepted writes: a line would be added.
    {"MismatchAmongAccepted", {2}, 2},
};

class RepeatedStatus : public RepeatedReply, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RepeatedStatus, TheMismatchReportNamesExactlyThePanelsMismatches) {
  const StatusCase& c = GetParam();
  FillNeighbourRecords(NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo));
  QStringList expected;
  for (int a : c.mismatched) {
    panel.Mismatch[{1, a}] = 2;
    expected << QStringLiteral("Mismatch on Loop 1 at address %1.").arg(a);
  }
  RepeatReplies([&c](const Frame& f) {
    return f.command == 0x52 && f.data.size() >= 3 && f.data[0] == 'U' && f.data[1] == 1 && f.data[2] == char(c.repeated);
  });
  Send();
  EXPECT_EQ(mismatch->Lines(), expected);
  ExpectRepeated();
}

INSTANTIATE_TEST_SUITE_P(Send, RepeatedStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
