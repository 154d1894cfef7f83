// A panel that answers a request after the reply timeout, once the program has resent
// it, and then answers the resend as well, or a line that delivers a reply twice: every
// record read must still land where it belongs. Each case reads the same panel twice,
// once sound and once with the late or repeated answers, into new configurations, and
// the two must be equal. A late answer comes when a later request has reached the
// panel, and a repeated one just before the panel answers the next request, so "late"
// does not depend on the machine's speed.
#include "NeighbourRecords.h"
#include "PanelDiff.h"
#include "PointRecord.h"
#include "RecordIndex.h"
#include "TextCapture.h"
#include "TransferFixture.h"
#include "WaitFor.h"

namespace {

using Failure = SimulatedPanel::Failure;
using Frame = SimulatedPanel::Frame;
using Page = TfrmTextCapture::Page;

// A request that asks for one thing: its command, the read letter and what follows.
bool Asks(const Frame& f, quint8 command, QByteArray rest) {
  return f.command == command && f.data == QByteArray("d") + rest;
}
// A read request of the command ("d" first).
bool IsRead(const Frame& f, quint8 command) { return f.command == command && f.data.startsWith('d'); }
QByteArray Bytes(std::initializer_list<int> bytes) {
  QByteArray b;
  for (int v : bytes) b += char(v);
  return b;
}

enum class Operation { Receive, TextRetrieval };

struct LateCase {
  const char* name;
  Operation operation;
  Failure failure;
  // Which requests come late, given the panel holding the configuration.
  std::function<bool(const SimulatedConfigPanel&, const Frame&)> late;
  int lateAnswers;  // how many late (or repeated) answers the case makes at least
  // LateAfterResend: the late answer comes as the panel answers this many requests after
  // the first copy (the resend is the first of them).
  int lateAfterRequests = 2;
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

// The output record of a loop device's output, as the panel numbers it.
int OutputRecordOf(const SimulatedConfigPanel& p, int loop, int address) {
  for (auto it = p.Outputs.cbegin(); it != p.Outputs.cend(); ++it)
    if (quint8(it.value()[4]) == loop && quint8(it.value()[5]) == address) return it.key();
  return -1;
}

const LateCase kCases[] = {
    {"PointRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1},
    {"PointReadResendUnanswered", Operation::Receive, Failure::LateOnly,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1},
    {"PeripheralPointRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({6, 126})); }, 1},
    {"PatternRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x50, RecordIndex(1)); }, 1},
    {"PatternReadResendUnanswered", Operation::Receive, Failure::LateOnly,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x50, RecordIndex(1)); }, 1},
    {"LogicRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x54, Bytes({2})); }, 1},
    {"LogicReadResendUnanswered", Operation::Receive, Failure::LateOnly,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x54, Bytes({2})); }, 1},
    // Sequences 4 and 5 are the same, and so are the empty 6 and 7.
    {"IdenticalLogicNeighbours", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) {
       return Asks(f, 0x54, Bytes({5})) || Asks(f, 0x54, Bytes({7}));
     },
     2},
    {"OutputRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel& p, const Frame& f) { return Asks(f, 0x4E, RecordIndex(OutputRecordOf(p, 1, 6))); },
     1},
    {"LastOutputDriverRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x4E, RecordIndex(0)); }, 1},
    {"ZoneTextRead", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x4C, Bytes({7})); }, 1},
    {"PanelInformation", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return f.command == 0x2C; }, 1},
    // A slow panel: a run of point reads (the first twelve of loop 1) and of logic reads,
    // each answered only after its resend.
    {"SlowPointReads", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) {
       return f.command == 0x52 && f.data.size() == 3 && f.data[0] == 'd' && f.data[1] == 1 && f.data[2] <= 12;
     },
     12},
    {"SlowLogicReads", Operation::Receive, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) {
       return f.command == 0x54 && f.data.size() == 2 && f.data[0] == 'd' && f.data[1] <= 10;
     },
     10},
    {"TextRetrievalZoneText", Operation::TextRetrieval, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x4C, Bytes({7})); }, 1},
    {"TextRetrievalDeviceText", Operation::TextRetrieval, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1},
    {"TextRetrievalLastLoopAddress", Operation::TextRetrieval, Failure::LateThenResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 126})); }, 1},
    // A line that delivers every reply of a kind twice: the copy reaches the program
    // while the next request waits for its own answer.
    {"ZoneTextsTwice", Operation::Receive, Failure::Twice,
     [](const SimulatedConfigPanel&, const Frame& f) { return IsRead(f, 0x4C); }, 100},
    {"OutputRecordsTwice", Operation::Receive, Failure::Twice,
     [](const SimulatedConfigPanel&, const Frame& f) { return IsRead(f, 0x4E) && !Asks(f, 0x4E, RecordIndex(0)); }, 5},
    {"PointRecordsTwice", Operation::Receive, Failure::Twice,
     [](const SimulatedConfigPanel&, const Frame& f) { return IsRead(f, 0x52); }, 200},
    {"TextRetrievalTwice", Operation::TextRetrieval, Failure::Twice,
     [](const SimulatedConfigPanel&, const Frame& f) { return IsRead(f, 0x4C) || IsRead(f, 0x52); }, 300},
    // The resend is answered at once and the first copy's answer comes after it, while a
    // later request waits.
    {"ZoneTextAfterTheResendsAnswer", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x4C, Bytes({7})); }, 1},
    {"ZoneTextFiveRequestsLate", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x4C, Bytes({7})); }, 1, 5},
    {"OutputAfterTheResendsAnswer", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel& p, const Frame& f) { return Asks(f, 0x4E, RecordIndex(OutputRecordOf(p, 1, 6))); },
     1},
    // Answered as the last output record waits.
    {"OutputThreeRequestsLate", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel& p, const Frame& f) { return Asks(f, 0x4E, RecordIndex(OutputRecordOf(p, 1, 6))); }, 1,
     3},
    {"PointAfterTheResendsAnswer", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1},
    // At 9600 baud a point read and its record take about 60 ms: a reply 4.5 s (6 s) late,
    // whose resend went after the 2 s timeout and was answered at once, comes about 40
    // (60) requests later.
    {"PointFourAndAHalfSecondsLate", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1, 40},
    {"PointSixSecondsLate", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1, 60},
    {"PeripheralPointSixSecondsLate", Operation::Receive, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({6, 3})); }, 1, 60},
    {"TextRetrievalZoneTextAfterTheResendsAnswer", Operation::TextRetrieval, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x4C, Bytes({7})); }, 1, 3},
    {"TextRetrievalDeviceTextSixSecondsLate", Operation::TextRetrieval, Failure::LateAfterResend,
     [](const SimulatedConfigPanel&, const Frame& f) { return Asks(f, 0x52, Bytes({1, 5})); }, 1, 60},
};

class LateReply : public TransferTest, public ::testing::WithParamInterface<LateCase> {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // Short enough that the late answers cost little; a sound reply that comes later
    // still on a loaded machine is only resent, which the link copes with as well.
    comms->Mgr->SetRxTimeout(330);
    comms->Mgr->SetRxRetries(0);
    panel.SetSoftware(834);
    LoadPanel();
  }

  // Sends a one-loop configuration into the simulated panel, whose neighbouring
  // records differ, except where the case wants them the same.
  void LoadPanel() {
    FillNeighbourRecords(NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo));
    MessageScript::Current().Expect(kOverwritePanel, mrYes);
    Upload();
    ASSERT_EQ(transfer->lblProgress->text(), "Upload Complete");
    FreeCurrentPanel();
  }

  // Reads the panel into a new configuration the case's way; the configuration read.
  std::unique_ptr<TLYPanel> Read() {
    NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
    if (GetParam().operation == Operation::Receive) {
      MessageScript::Current().Expect(kOverwritePC, mrYes);
      Download();
      EXPECT_EQ(transfer->lblProgress->text(), "Download Complete");
    } else {
      RetrieveText(*CurrentPanel);
    }
    return TakeCurrentPanel();
  }

  void RetrieveText(TLYPanel& model) {
    TfrmTextCapture capture(model);
    capture.show();
    capture.butNext->click();
    ASSERT_EQ(capture.CurrentPage(), Page::wzdChooseTask);
    capture.butNext->click();
    ASSERT_TRUE(WaitFor([&] { return capture.CurrentPage() == Page::wzdComplete; }, 60000))
        << "the retrieval did not complete";
    capture.butNext->click();  // Finish
    EXPECT_FALSE(capture.isVisible());
  }
};

TEST_P(LateReply, EveryRecordLandsWhereItBelongs) {
  const LateCase& c = GetParam();
  const std::unique_ptr<TLYPanel> sound = Read();
  ASSERT_EQ(panel.LateAnswers(), 0);

  panel.LateRequest = [&](const Frame& f) { return c.late(panel, f); };
  panel.RepeatRequest = panel.LateRequest;
  panel.LateAfterRequests = c.lateAfterRequests;
  panel.SetFailure(c.failure);
  const std::unique_ptr<TLYPanel> late = Read();
  EXPECT_GE(panel.LateAnswers() + panel.Repeats(), c.lateAnswers) << "the panel never answered late or twice";
  EXPECT_EQ(PanelDiff(*sound, *late), QStringList());
  EXPECT_EQ(MessageScript::Current().Count(QString::fromLatin1(kPanelNotResponding)), 0);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, LateReply, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
