// The download session on its own: the link manager of the communications module,
// the activity logger and the panel's address, no window.
#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "ActivityLogLines.h"
#include "EventLogSession.h"
#include "Logger.h"
#include "MessageScript.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "FreshActivityLog.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {

class EventLogSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    comms.Port->SetDeviceName(panel.DeviceName());
    GiveFreshActivityLog(comms, alog);
    ASSERT_TRUE(comms.StartExchange(&owner, [] {}));
    // The logger exists once the table is handed over.
    session = std::make_unique<TEventLogSession>(*comms.Mgr, comms.ActivityLog.get(), [] { return quint8(1); });
    session->OnRow = [this](const TEventLogRow& row) { rows << row; };
  }
  void TearDown() override { comms.EndExchange(&owner); }

  TempProgramFolder folder;
  SimulatedLogPanel panel;
  TComms comms;
  TTable alog{TableSchemas::ALog()};
  QObject owner;
  std::unique_ptr<TEventLogSession> session;
  QList<TEventLogRow> rows;
};

TEST_F(EventLogSessionTest, DownloadsWithoutAWindowAndStopsAtTheEnd) {
  panel.SetSoftware(760);
  panel.Log[500] = SimulatedLogPanel::Entry{3, 2, 40, 1, 0, 47, 720, 9, 6};
  session->Start();
  ASSERT_TRUE(WaitFor([this] { return session->Complete(); }, 20000));
  EXPECT_EQ(rows.size(), 500);
  EXPECT_EQ(rows.last(), (TEventLogRow{500, "09/06", "12:00", 3, "Head Removed", 2, 40, 1, 0, 47}));
  EXPECT_FALSE(session->StopEnabled);
  // Continue past the end sends nothing.
  session->Pause();
  EXPECT_TRUE(session->ToggleStop());
  WaitFor([] { return false; }, 50);
  EXPECT_EQ(panel.RequestedEntries().size(), 500);
  EXPECT_EQ(ActivityLogLines(alog), QStringList({"100 SOFT:760 A PROT:Apollo LOOPS:5 ZONES:200",
                                                 "120 Log download complete"}));
}

// Stopped while an entry's reply comes cut short: nothing more is asked until Continue,
// which asks for that entry again, not for the one after it.
TEST_F(EventLogSessionTest, AnEntryCutShortWhileStoppedIsAskedAgainOnContinue) {
  panel.SetSoftware(760);
  panel.CutOnce[3] = 6;
  bool stopped = false;
  panel.OnEntryRequest = [&](int entry) {
    if (entry == 3 && !stopped) stopped = !session->ToggleStop();
  };
  session->Start();
  ASSERT_TRUE(WaitFor([this] { return panel.RequestedEntries().size() == 3 && !comms.Mgr->Busy(); }));
  EXPECT_EQ(rows.size(), 2);
  EXPECT_TRUE(session->ToggleStop());
  ASSERT_TRUE(WaitFor([this] { return session->Complete(); }, 20000));
  QList<int> expected;
  for (int e = 1; e <= 500; ++e) expected << e;
  expected.insert(2, 3);
  EXPECT_EQ(panel.RequestedEntries(), expected);
  ASSERT_EQ(rows.size(), 500);
  EXPECT_EQ(rows[2].EventNo, 3);
  EXPECT_TRUE(session->MissingEntries.empty());
}

// A 16-byte information reply is no answer: asked again, then "Panel not responding.".
TEST_F(EventLogSessionTest, AShortInformationReplyNeverStartsTheDownload) {
  panel.SetHandler(0x2C, [](const SimulatedPanel::Frame&) {
    return std::optional<QByteArray>(QByteArray("\x01\x05\xC8\x00\x00\x00\x00\x00\x00\x00\x00" "834 ", 15) + ' ');
  });
  comms.Mgr->SetRxTimeout(110);
  comms.PromptPeriod = 2;
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  session->Start();
  ASSERT_TRUE(WaitFor([this] { return !comms.Mgr->Enabled(); }));
  EXPECT_EQ(panel.ReceivedCount(0x2C), 2);
  EXPECT_EQ(panel.ReceivedCount(SimulatedLogPanel::LOG_ENTRY_REQUEST), 0);
  EXPECT_EQ(session->ProgressMax, 0);
  session->Abandon();
  EXPECT_EQ(ActivityLogLines(alog), QStringList({"120 Log download incomplete"}));
}

// A panel that answers entry requests only after their resend, and then (for the
// LateThenResend cases) the resend too, or answers the first copy after the resend's
// answer, or a line that delivers each entry twice: the log downloaded equals the sound
// panel's.
struct LateEntryCase {
  const char* name;
  SimulatedPanel::Failure failure;
  int first, last;  // the entries answered late, or twice
  int lateAfterRequests = 2;  // LateAfterResend: the answer comes with this many requests later
};
void PrintTo(const LateEntryCase& c, std::ostream* os) { *os << c.name; }

class LateEntryReply : public EventLogSessionTest, public ::testing::WithParamInterface<LateEntryCase> {
 protected:
  QList<TEventLogRow> Download() {
    rows.clear();
    session = std::make_unique<TEventLogSession>(*comms.Mgr, comms.ActivityLog.get(), [] { return quint8(1); });
    session->OnRow = [this](const TEventLogRow& row) { rows << row; };
    session->Start();
    EXPECT_TRUE(WaitFor([this] { return session->Complete(); }, 60000));
    return rows;
  }
};

TEST_P(LateEntryReply, EveryEntryIsStoredAsItself) {
  const LateEntryCase& c = GetParam();
  panel.SetSoftware(760);
  for (int n = 1; n <= 30; ++n)
    panel.Log[n] = SimulatedLogPanel::Entry{1, 1, quint8(n), 1, quint8(n), 47, quint16(600 + n), 9, 6};
  comms.Mgr->SetRxTimeout(330);
  comms.Mgr->SetRxRetries(0);
  const QList<TEventLogRow> sound = Download();
  ASSERT_EQ(sound.size(), 500);

  panel.LateRequest = [&](const SimulatedPanel::Frame& f) {
    if (f.command != SimulatedLogPanel::LOG_ENTRY_REQUEST || f.data.size() != 2) return false;
    const int n = (quint8(f.data[0]) << 8) | quint8(f.data[1]);
    return n >= c.first && n <= c.last;
  };
  panel.RepeatRequest = panel.LateRequest;
  panel.LateAfterRequests = c.lateAfterRequests;
  panel.SetFailure(c.failure);
  const QList<TEventLogRow> late = Download();
  EXPECT_EQ(panel.LateAnswers() + panel.Repeats(), c.last - c.first + 1);
  EXPECT_EQ(late, sound);
  EXPECT_EQ(MessageScript::Current().Count(QString::fromLatin1(kPanelNotResponding)), 0);
}

const LateEntryCase kLateEntries[] = {
    {"OneEntryBothCopiesAnswered", SimulatedPanel::Failure::LateThenResend, 3, 3},
    {"OneEntryResendUnanswered", SimulatedPanel::Failure::LateOnly, 3, 3},
    {"SlowPanel", SimulatedPanel::Failure::LateThenResend, 10, 20},
    // The copy of the last entry would go with a request after the end: there is none.
    {"EveryEntryTwice", SimulatedPanel::Failure::Twice, 1, 499},
    {"OneEntryAfterTheResendsAnswer", SimulatedPanel::Failure::LateAfterResend, 3, 3},
    {"OneEntryFortyRequestsLate", SimulatedPanel::Failure::LateAfterResend, 3, 3, 40},
    {"SeveralEntriesLateAfterTheirResends", SimulatedPanel::Failure::LateAfterResend, 10, 20, 5},
};
INSTANTIATE_TEST_SUITE_P(Entries, LateEntryReply, ::testing::ValuesIn(kLateEntries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
