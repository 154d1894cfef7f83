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

}  // namespace
