// The event-log window against the simulated panel on a pseudo-terminal: the
// download's length by panel software, the rows, the filters and colours, Stop and
// Continue, saving, closing, and a silent or short-spoken panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <memory>

#include "ActivityLogLines.h"
#include "DrawingWatch.h"
#include "EventLog.h"
#include "EventLogExport.h"
#include "Logger.h"
#include "MessageBoxes.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TableModel.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "UnwritableActivityLog.h"
#include "FreshActivityLog.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {

inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "\n  " << list.join("\n  ").toStdString(); }

using Entry = SimulatedLogPanel::Entry;

class EventLogDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(panel.Start());
    comms = std::make_unique<TComms>();
    comms->Port->SetDeviceName(panel.DeviceName());
    GiveFreshActivityLog(*comms, alog);
    window = std::make_unique<TfrmEventLog>();
  }
  void TearDown() override {
    window.reset();
    comms.reset();
  }

  // Opens the window and waits until `done` holds.
  template <class Pred>
  void OpenUntil(Pred done, int timeoutMs = 20000) {
    window->show();
    ASSERT_TRUE(WaitFor(done, timeoutMs)) << "entries requested: " << panel.RequestedEntries().size();
  }
  void OpenUntilComplete() {
    OpenUntil([this] { return window->Session() && window->Session()->Complete(); });
    // The last reply has been handled; let the window settle.
    WaitFor([this] { return !comms->Mgr->Busy(); });
  }
  QList<int> Sequence(int first, int last) {
    QList<int> out;
    for (int i = first; i <= last; ++i) out << i;
    return out;
  }
  QStringList LogLines() { return ActivityLogLines(alog); }

  TempProgramFolder folder;
  SimulatedLogPanel panel;
  std::unique_ptr<TComms> comms;
  TTable alog{TableSchemas::ALog()};
  std::unique_ptr<TfrmEventLog> window;
};

struct SizeCase {
  const char* name;
  QByteArray version;
  quint8 protocol;
  int entries;
  const char* summary;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

const SizeCase kSizes[] = {
    {"Software799", "799 A", 0, 500, "100 SOFT:799 A PROT:Apollo LOOPS:5 ZONES:200"},
    {"Software800", "800 A", 0, 999, "100 SOFT:800 A PROT:Apollo LOOPS:5 ZONES:200"},
    {"VersionWithoutNumber", "X12 A", 3, 500, "100 SOFT:X12 A PROT:Nittan LOOPS:5 ZONES:200"},
};

class EventLogDownload : public EventLogDialog, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(EventLogDownload, AsksForEveryEntryOnceAndLogsTheSteps) {
  const SizeCase& c = GetParam();
  panel.Version = c.version;
  panel.Protocol = c.protocol;
  panel.Log[1] = Entry{1, 1, 12, 0, 3, 5, 510, 25, 12};
  DrawingWatch bar(window->ProgressBar);
  OpenUntilComplete();
  // The bar follows the download a few times a second, and is drawn at its end.
  ASSERT_TRUE(WaitFor([&] { return bar.LastDrawnValue() == c.entries; })) << bar.LastDrawnValue();
  EXPECT_LE(bar.Paints(), bar.Most(3));
  EXPECT_EQ(panel.ReceivedCount(0x2C), 1);
  EXPECT_EQ(panel.RequestedEntries(), Sequence(1, c.entries));
  EXPECT_EQ(window->Log().RecordCount(), c.entries);
  EXPECT_EQ(window->ProgressBar->maximum(), c.entries);
  EXPECT_EQ(window->ProgressBar->value(), c.entries);
  EXPECT_FALSE(window->butStop->isEnabled());
  EXPECT_TRUE(window->butSave->isEnabled());
  EXPECT_TRUE(window->butPrint->isEnabled());
  const QList<TEventLogRow> rows = window->FilteredRows();
  EXPECT_EQ(rows.first(), (TEventLogRow{1, "25/12", "08:30", 1, "Fire Alarm", 1, 12, 0, 3, 5}));
  EXPECT_EQ(rows.last(), (TEventLogRow{quint16(c.entries), "", "", 0, "[Unused]", 0, 0, 0, 0, 0}));
  window->butClose->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(LogLines(), QStringList({c.summary, "120 Log download complete", "0 Ended local connection"}));
}
INSTANTIATE_TEST_SUITE_P(EventLog, EventLogDownload, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// An activity log that cannot be written (here made read-only) stops no download: every
// entry comes, and the close says that the download's activity was not logged.
TEST_F(EventLogDialog, ADownloadThatCannotBeLoggedCompletesAndSaysSo) {
  TReadOnlyActivityLog readOnly(alog);
  panel.Version = "800 A";
  OpenUntilComplete();
  EXPECT_EQ(window->Log().RecordCount(), 999);
  CloseSaysNotLogged(window->butClose, window.get(), "readonly");
  EXPECT_EQ(LogLines(), QStringList());
}

TEST_F(EventLogDialog, FiltersAndColoursFollowTheTab) {
  panel.SetSoftware(799);
  panel.Log[1] = Entry{1, 1, 12, 0, 0, 5, 60, 1, 1};    // fire
  panel.Log[2] = Entry{1, 2, 3, 0, 0, 15, 61, 1, 1};    // fault
  panel.Log[3] = Entry{1, 0, 0, 0, 0, 8, 62, 1, 1};     // panel reset
  panel.Log[4] = Entry{1, 6, 9, 1, 0, 48, 63, 1, 1};    // fault on the peripheral loop
  OpenUntilComplete();
  TTableModel& model = window->LogModel();
  auto colour = [&](int row) { return model.data(model.index(row, 0), Qt::ForegroundRole); };
  EXPECT_EQ(colour(0).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(colour(1).value<QColor>(), QColor(0x80, 0x80, 0x00));
  EXPECT_FALSE(colour(2).isValid());
  EXPECT_EQ(model.data(model.index(3, 5)).toString(), "Peripheral");
  EXPECT_EQ(model.data(model.index(2, 5)).toString(), "");
  EXPECT_EQ(model.data(model.index(2, 6)).toString(), "");

  window->tabFilter->setCurrentIndex(2);
  EXPECT_EQ(window->FilterMode(), TEventLogFilter::Faults);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(0, 0)).toInt(), 2);
  EXPECT_EQ(model.data(model.index(1, 0)).toInt(), 4);
  EXPECT_FALSE(colour(0).isValid());

  window->tabFilter->setCurrentIndex(1);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 4)).toString(), "Fire Alarm");
  EXPECT_FALSE(colour(0).isValid());

  window->tabFilter->setCurrentIndex(0);
  EXPECT_EQ(model.rowCount(), 500);
  window->butClose->click();
}

TEST_F(EventLogDialog, StopHoldsTheChainAndContinueNeverSendsASecondRequest) {
  panel.SetSoftware(799);
  panel.SetFailure(SimulatedPanel::Failure::Delay);
  panel.ReplyDelayMs = 30;
  window->show();
  ASSERT_TRUE(WaitFor([this] { return window->butStop->isEnabled() && window->Log().RecordCount() >= 3; }));
  // Stop and Continue while the next request is in flight: its reply carries on.
  ASSERT_TRUE(comms->Mgr->Busy());
  window->butStop->click();
  EXPECT_EQ(window->butStop->text(), "&Continue");
  window->butStop->click();
  EXPECT_EQ(window->butStop->text(), "&Stop");
  ASSERT_TRUE(WaitFor([this] { return window->Log().RecordCount() >= 10; }, 10000));

  // Stopped, the request in flight is answered and nothing follows it.
  window->butStop->click();
  ASSERT_TRUE(WaitFor([this] { return !comms->Mgr->Busy(); }));
  const int held = panel.RequestedEntries().size();
  WaitFor([] { return false; }, 150);
  EXPECT_EQ(panel.RequestedEntries().size(), held);
  EXPECT_EQ(window->Log().RecordCount(), held);

  panel.SetFailure(SimulatedPanel::Failure::None);
  window->butStop->click();
  ASSERT_TRUE(WaitFor([this] { return window->Session()->Complete(); }, 20000));
  EXPECT_EQ(panel.RequestedEntries(), Sequence(1, 500));
  const QList<TEventLogRow> rows = window->FilteredRows();
  ASSERT_EQ(rows.size(), 500);
  for (int i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].EventNo, i + 1);
  window->butClose->click();
}

TEST_F(EventLogDialog, CloseBeforeTheEndLogsAnIncompleteDownload) {
  panel.SetSoftware(834);
  panel.OnEntryRequest = [this](int entry) {
    if (entry == 5) QMetaObject::invokeMethod(window->butClose, &QPushButton::click, Qt::QueuedConnection);
  };
  OpenUntil([this] { return !window->isVisible(); });
  WaitFor([] { return false; }, 100);
  EXPECT_LE(panel.RequestedEntries().size(), 6);
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_EQ(LogLines(), QStringList({"100 SOFT:834 A PROT:Apollo LOOPS:5 ZONES:200",
                                     "120 Log download incomplete", "0 Ended local connection"}));
}

TEST_F(EventLogDialog, TitleBarCloseEndsTheLinkWithoutTheIncompleteRecord) {
  panel.SetSoftware(834);
  panel.OnEntryRequest = [this](int entry) {
    if (entry == 5) QMetaObject::invokeMethod(window.get(), &QWidget::close, Qt::QueuedConnection);
  };
  OpenUntil([this] { return !window->isVisible(); });
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(LogLines(), QStringList({"100 SOFT:834 A PROT:Apollo LOOPS:5 ZONES:200", "0 Ended local connection"}));
}

TEST_F(EventLogDialog, SaveWritesTheFilteredLogAndSaysWhenTheFileCannotBeMade) {
  panel.SetSoftware(799);
  panel.Log[1] = Entry{1, 1, 12, 0, 0, 5, 60, 1, 1};
  panel.Log[2] = Entry{1, 2, 3, 0, 0, 15, 61, 1, 1};
  OpenUntilComplete();
  window->tabFilter->setCurrentIndex(2);

  const QString file = folder.File("faults.html");
  MessageScript::Current().ExpectFileDialog(file, 2);
  window->butSave->click();
  // The disabled stop button still reads Continue after a save.
  EXPECT_EQ(window->butStop->text(), "&Continue");
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray html = saved.readAll();
  EXPECT_EQ(html, EventLogHtmlExport({TEventLogRow{2, "01/01", "01:01", 1, "NO REPLY", 2, 3, 0, 0, 15}},
                                     TEventLogFilter::Faults));
  EXPECT_TRUE(html.contains("Panel Event Log (FAULTS)</center>"));

  const QString bad = folder.File("missing folder/log.txt");
  MessageScript::Current().ExpectFileDialog(bad);
  MessageScript::Current().ExpectContaining("The log could not be saved to " + bad);
  window->butSave->click();
  EXPECT_FALSE(QFile::exists(bad));

  // Cancelling the dialog writes nothing.
  MessageScript::Current().ExpectFileDialog(std::nullopt);
  window->butSave->click();
  const auto& requests = MessageScript::Current().SeenRequests();
  (void)requests;
  window->butClose->click();
  EXPECT_EQ(LogLines().filter("incomplete").size(), 0);
}

// "Save Log" in the real file dialog (the widget dialog, driven as the engineer does):
// the filter chosen gives the layout, and a name typed without an extension gets the
// filter's. The text filter names its pattern once.
TEST_F(EventLogDialog, SaveLogWritesTheLayoutOfTheFilterChosenInTheDialog) {
  panel.SetSoftware(799);
  panel.Log[1] = Entry{1, 1, 12, 0, 0, 5, 60, 1, 1};
  panel.Log[2] = Entry{1, 2, 3, 0, 0, 15, 61, 1, 1};
  OpenUntilComplete();
  const QList<TEventLogRow> rows = window->FilteredRows();
  ASSERT_EQ(rows.size(), 500);

  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  const FileDialogHandler scripted = SetFileDialogHandler(ShowFileDialog);
  struct SaveCase {
    const char* filter;  // as the dialog lists it
    const char* typed;
    const char* written;
    TEventLogFormat format;
  };
  const SaveCase cases[] = {
      {"Text (*.txt)", "plain", "plain.txt", TEventLogFormat::Text},
      {"CSV (Comma delimited) (*.csv)", "sheet", "sheet.csv", TEventLogFormat::Csv},
      {"Web Page (*.html)", "page", "page.html", TEventLogFormat::Html},
      // A name with an extension keeps it; the layout is still the filter's.
      {"CSV (Comma delimited) (*.csv)", "named.log", "named.log", TEventLogFormat::Csv},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.typed);
    QStringList listed;
    bool driven = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->windowTitle(), "Save Log");
      auto* types = dlg->findChild<QComboBox*>("fileTypeCombo");
      auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
      auto* buttons = dlg->findChild<QDialogButtonBox*>("buttonBox");
      ASSERT_TRUE(types && name && buttons) << "the widget dialog";
      for (int i = 0; i < types->count(); ++i) listed << types->itemText(i);
      // Choose the filter with the keyboard, then type the name and press Save.
      types->setFocus();
      QTest::keyClick(types, Qt::Key_Home);
      while (types->currentText() != c.filter && types->currentIndex() + 1 < types->count())
        QTest::keyClick(types, Qt::Key_Down);
      name->setFocus();
      name->clear();
      QTest::keyClicks(name, c.typed);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
      driven = true;
    });
    window->butSave->click();
    ASSERT_TRUE(driven);
    EXPECT_EQ(listed, QStringList({"Text (*.txt)", "CSV (Comma delimited) (*.csv)", "Web Page (*.html)"}));
    QFile saved(folder.File(c.written));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.written;
    EXPECT_EQ(saved.readAll(), EventLogExport(c.format, rows, TEventLogFilter::All));
  }
  SetFileDialogHandler(scripted);
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
  EXPECT_EQ(QDir(folder.Path()).entryList({"plain*", "sheet*", "page*", "named*"}, QDir::Files),
            QStringList({"named.log", "page.html", "plain.txt", "sheet.csv"}));
}

TEST_F(EventLogDialog, ASilentEntryIsAskedAgainAndOneNeverReadIsNamedAtTheEnd) {
  panel.SetSoftware(799);
  panel.Protocol = 2;  // Hochiki: the no-response prompt comes every 40 timeouts
  // The replies keep their time; the test ends the wait for the entry left unanswered.
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);
  UnansweredRequestClock clock(panel, *comms->Mgr);
  panel.SilentOnce = {7};
  panel.ShortReply = {9};
  MessageScript::Current().ExpectContaining("download went on without them:\n\nEntry 9\n\n");
  window->show();
  ASSERT_TRUE(WaitFor([this] { return window->Session()->ProgressMax > 0; }));
  EXPECT_EQ(comms->PromptPeriod, TComms::LONG_PROMPT_PERIOD);
  ASSERT_TRUE(WaitFor([this] { return window->Session()->Complete(); }, 20000));
  QList<int> expected = Sequence(1, 500);
  expected.insert(7, 7);  // the resend of entry 7
  expected.insert(9, 2, 9);  // entry 9 asked again twice, its every reply too short
  EXPECT_EQ(panel.RequestedEntries(), expected);
  EXPECT_EQ(window->Log().RecordCount(), 499);
  EXPECT_EQ(window->ProgressBar->value(), 499);
  window->butClose->click();
  EXPECT_EQ(comms->PromptPeriod, TComms::SHORT_PROMPT_PERIOD);
}

// An entry's reply cut to 5 to 11 bytes still names the entry but holds none of it: it is
// taken for no reply and the entry asked again. Cut once, the entry comes with the next
// reply; cut every time, the download goes on without it and says at the end which entry
// is missing. No entry of the panel's log is lost without a word.
struct CutCase {
  const char* name;
  int bytes;
  bool everyTime;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

const CutCase kCuts[] = {
    {"FiveBytesOnce", 5, false},         {"EightBytesOnce", 8, false},
    {"ElevenBytesOnce", 11, false},      {"FiveBytesEveryTime", 5, true},
    {"ElevenBytesEveryTime", 11, true},
};

class CutEntryReply : public EventLogDialog, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutEntryReply, EveryEntryIsReadOrNamedAsMissing) {
  const CutCase& c = GetParam();
  panel.SetSoftware(799);
  panel.Log[431] = Entry{1, 2, 16, 0, 4, 5, 599, 3, 4};
  panel.Log[432] = Entry{1, 2, 17, 0, 4, 5, 600, 3, 4};
  panel.Log[433] = Entry{1, 2, 18, 0, 4, 5, 601, 3, 4};
  (c.everyTime ? panel.CutEveryTime : panel.CutOnce)[432] = c.bytes;
  if (c.everyTime) MessageScript::Current().ExpectContaining("download went on without them:\n\nEntry 432\n\n");
  OpenUntilComplete();
  QList<int> expected = Sequence(1, 500);
  expected.insert(431, c.everyTime ? 2 : 1, 432);
  EXPECT_EQ(panel.RequestedEntries(), expected);
  const QList<TEventLogRow> rows = window->FilteredRows();
  QList<int> shown;
  for (const TEventLogRow& r : rows) shown << r.EventNo;
  QList<int> present = Sequence(1, 500);
  if (c.everyTime) present.removeOne(432);
  EXPECT_EQ(shown, present);
  EXPECT_EQ(window->ProgressBar->value(), present.size());
  const QString file = folder.File("log.txt");
  ASSERT_EQ(SaveEventLog(file, TEventLogFormat::Text, rows, TEventLogFilter::All), QString());
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().contains("  432  03/04 10:00"), !c.everyTime);
  window->butClose->click();
  EXPECT_EQ(LogLines().mid(1), QStringList({c.everyTime ? "120 Log download incomplete" : "120 Log download complete",
                                            "0 Ended local connection"}));
}
INSTANTIATE_TEST_SUITE_P(EventLog, CutEntryReply, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// An information reply too short to read is no answer: the window does not wait for
// ever with no rows, it asks "Panel not responding." as for a silent panel.
TEST_F(EventLogDialog, AShortInformationReplyEndsInPanelNotResponding) {
  panel.SetHandler(0x2C, [](const SimulatedPanel::Frame&) {
    return std::optional<QByteArray>(QByteArray(16, '\x01'));
  });
  comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  comms->PromptPeriod = 3;
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  window->show();
  ASSERT_TRUE(WaitFor([this] { return !window->isVisible(); }, 5000));
  EXPECT_EQ(panel.ReceivedCount(0x2C), 3);
  EXPECT_EQ(panel.ReceivedCount(SimulatedLogPanel::LOG_ENTRY_REQUEST), 0);
  EXPECT_EQ(window->Log().RecordCount(), 0);
  EXPECT_FALSE(comms->Port->IsOpen());
}

TEST_F(EventLogDialog, APortThatCannotBeOpenedSaysSoAndCloses) {
  comms->Port->SetDeviceName(folder.File("no-such-port"));
  MessageScript::Current().ExpectContaining("The port could not be opened.");
  window->show();
  ASSERT_TRUE(WaitFor([this] { return !window->isVisible(); }));
  EXPECT_EQ(panel.ReceivedCount(), 0);
  EXPECT_EQ(window->result(), QDialog::Accepted);
}

}  // namespace
