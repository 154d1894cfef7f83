// The live display, its looks, the evacuation countdown and the inspection, with the
// communications module on one side of a pseudo-terminal and the simulated live panel
// on the other.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMap>
#include <QSignalSpy>
#include <QWindow>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "UnwritableActivityLog.h"
#include "ActivityLogLines.h"
#include "Evacuation.h"
#include "Facia.h"
#include "Inspectform.h"
#include "Ipdisplay.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "SimulatedLivePanel.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "FreshActivityLog.h"
#include "Tovancomms.h"
#include "ValueGraph.h"
#include "WaitFor.h"

namespace {
using P = SimulatedLivePanel;

class LiveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    comms = std::make_unique<TComms>();
    comms->Port->SetDeviceName(panel.DeviceName());
    GiveFreshActivityLog(*comms, alog);
    dialog = std::make_unique<TfrmPanel>(nullptr, &front, comms.get());
    dialog->setModal(true);
    TLiveSession* s = dialog->Session();
    s->UpdateTimer.setInterval(5);
    s->FireFlashTimer.setInterval(20);
    s->LinkWaitTimer.setInterval(5);
    dialog->Inspector->Session.InspectTimer.setInterval(5);
    dialog->Inspector->Session.UpdateTimer.setInterval(5);
    dialog->Evacuate()->SecondPeriod = 5;
  }
  void TearDown() override {
    if (dialog->isVisible()) dialog->butClose->click();
    dialog.reset();
    comms.reset();
  }
  // Shows the display and waits until it polls the panel's display.
  void OpenDisplay() {
    dialog->show();
    ASSERT_TRUE(WaitForState([&] { return panel.ReceivedCount(P::cmdDisplay) >= 1; }));
  }
  bool Polls(int n) {
    const int start = panel.ReceivedCount(P::cmdDisplay) + panel.ReceivedCount(P::cmdKey);
    return WaitForState(
        [&] { return panel.ReceivedCount(P::cmdDisplay) + panel.ReceivedCount(P::cmdKey) >= start + n; });
  }
  // Runs `blocking` (which opens a nested modal dialog) while `drive` is called every
  // few milliseconds; `drive` returns true once it has closed the nested dialog.
  void WhileModal(std::function<bool()> drive, std::function<void()> blocking) {
    QTimer robot;
    bool done = false;
    QObject::connect(&robot, &QTimer::timeout, [&] {
      if (!done) done = drive();
    });
    robot.start(3);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "the nested dialog did not end";
      if (QWidget* w = QApplication::activeModalWidget())
        if (auto* d = qobject_cast<QDialog*>(w); d && d != dialog.get()) d->done(0);
    });
    guard.start(Patient(10000));
    blocking();
  }
  QStringList LogLines() { return ActivityLogLines(alog); }
  void ClickKey(quint8 tag, QPoint releaseAt = {3, 3}) {
    TShape* shape = dialog->ShownLook()->KeyShape(tag);
    ASSERT_NE(shape, nullptr);
    QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(shape, Qt::LeftButton, {}, releaseAt);
  }

  TempProgramFolder folder;
  SimulatedLivePanel panel;
  std::unique_ptr<TComms> comms;
  TTable alog{TableSchemas::ALog()};
  TIPanel front;
  std::unique_ptr<TfrmPanel> dialog;
};

struct LookShownCase {
  const char* name;
  QByteArray version;
  const char* look;  // object name of the look shown
  bool accept;       // has its own Accept key
  bool shift2Visible;
};
void PrintTo(const LookShownCase& c, std::ostream* os) { *os << c.name; }
const LookShownCase kLookCases[] = {
    {"NewTovan", "834 A", "NewTovanFacia", true, false},   {"OldTovan", "790 A", "OldTovanFacia", false, true},
    {"NewBrennic", "834 H", "NewBrennicFacia", true, false}, {"OldBrennic", "800 H", "OldBrennicFacia", false, true},
    {"NewPellow", "826 C", "NewPellowFacia", true, true},  {"OldPellow", "780 E", "OldPellowFacia", false, true},
};
class LookShown : public LiveDialog, public ::testing::WithParamInterface<LookShownCase> {};

TEST_P(LookShown, ByTheSoftwareAndItsFrontFollowsThePanel) {
  const LookShownCase& c = GetParam();
  panel.Version = c.version;
  panel.Line1 = "<b>SYSTEM NORMAL</b>";
  panel.Status = 0x10;  // fault
  OpenDisplay();
  ASSERT_TRUE(Polls(1));
  TFaciaLook* look = dialog->ShownLook();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->objectName(), c.look);
  EXPECT_FALSE(dialog->lblPleaseWait->isVisible());
  // Panel texts are plain text: markup shows as it came.
  EXPECT_EQ(look->lblLCDLine1->textFormat(), Qt::PlainText);
  EXPECT_EQ(look->lblLCDLine1->text(), QString("<b>SYSTEM NORMAL</b>").leftJustified(40, ' '));
  auto* fault = look->findChild<TIndicatorLight*>("FaultLED");
  ASSERT_NE(fault, nullptr);
  EXPECT_TRUE(fault->IsOn());
  EXPECT_FALSE(look->findChild<TIndicatorLight*>("TestLED")->IsOn());
  EXPECT_EQ(look->KeyShape(FaciaKey::Accept)->objectName(), c.accept ? "shpAccept" : "shpMute");
  EXPECT_EQ(look->KeyShape(FaciaKey::Shift2)->isVisibleTo(look), c.shift2Visible);
  for (quint8 k = 0; k < FaciaKey::COUNT; ++k) ASSERT_NE(look->KeyShape(k), nullptr) << int(k);
  EXPECT_EQ(dialog->lblSoftVersion->text(), QString::fromLatin1(c.version));
}
INSTANTIATE_TEST_SUITE_P(Live, LookShown, ::testing::ValuesIn(kLookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveDialog, GeneralInfoTreeAndClosingLog) {
  panel.Loops = 2;
  panel.Name = "Riverside";
  panel.SetDevice(1, 1);
  panel.SetDevice(1, 12);
  panel.SetDevice(2, 3);
  dialog->show();
  EXPECT_EQ(dialog->lblName->text(), "Not Available");
  EXPECT_FALSE(dialog->trvDevices->isEnabled());
  ASSERT_TRUE(WaitForState([&] { return panel.ReceivedCount(P::cmdDisplay) >= 1; }));
  ASSERT_TRUE(Polls(1));
  EXPECT_TRUE(dialog->trvDevices->isEnabled());
  EXPECT_EQ(dialog->lblName->text(), "Riverside");
  EXPECT_EQ(dialog->lblService->text(), "0800 123456");
  EXPECT_EQ(dialog->lblProtocol->text(), "Tovan");
  EXPECT_EQ(dialog->lblLoopsInUse->text(), "2");
  EXPECT_EQ(dialog->lblMaxZones->text(), "200");
  QStringList top;
  for (int i = 0; i < dialog->trvDevices->topLevelItemCount(); ++i) top << dialog->trvDevices->topLevelItem(i)->text(0);
  EXPECT_EQ(top, (QStringList{"Loop 1", "Loop 2", "Peripherals"}));
  ASSERT_EQ(dialog->GroupNode(1)->childCount(), 2);
  EXPECT_EQ(dialog->GroupNode(1)->child(1)->text(0), "Address 12");
  EXPECT_EQ(dialog->GroupNode(0)->childCount(), 0);
  dialog->butClose->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), int(mrOk));
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_EQ(LogLines(), (QStringList{"1 Local connection started", "70 SOFT:834 A PROT:Tovan LOOPS:2 ZONES:200",
                                     "90 Finished inspecting panel", "0 Ended local connection"}));
}

// An activity log that cannot be written (here made read-only) stops no live display:
// the panel is shown and polled, and the close says that the display's activity was not
// logged.
TEST_F(LiveDialog, ADisplayThatCannotBeLoggedRunsAndItsCloseSaysSo) {
  TReadOnlyActivityLog readOnly(alog);
  OpenDisplay();
  ASSERT_TRUE(WaitForState([&] { return dialog->lblProtocol->text() == "Tovan"; }));
  ASSERT_TRUE(Polls(2));
  CloseSaysNotLogged(dialog->butClose, dialog.get(), "readonly");
  EXPECT_EQ(LogLines(), QStringList());
}

TEST_F(LiveDialog, ReopeningClearsTheQueueAndShowsKeysAtRest) {
  OpenDisplay();
  front.FlipShift();
  ASSERT_TRUE(IsKeyLit(front.Keys[FaciaKey::Shift]));
  dialog->butClose->click();
  front.QueueKey(4);  // left over: never sent
  panel.ClearRecords();
  OpenDisplay();
  ASSERT_TRUE(Polls(2));
  EXPECT_TRUE(panel.KeysReceived.isEmpty());
  EXPECT_FALSE(IsKeyLit(front.Keys[FaciaKey::Shift]));
  EXPECT_FALSE(IsKeyLit(front.Keys[FaciaKey::Shift2]));
}

// ---- Keys --------------------------------------------------------------------------------

struct TypedCase {
  const char* name;
  std::function<void(QWidget*)> type;
  QList<quint8> sent;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
const TypedCase kTyped[] = {
    {"DigitAndItsLetters", [](QWidget* w) { QTest::keyClick(w, Qt::Key_5); QTest::keyClick(w, Qt::Key_F);
                                            QTest::keyClick(w, Qt::Key_S); }, {5, 5, 5}},
    {"NavigationKeys", [](QWidget* w) { QTest::keyClick(w, Qt::Key_K); QTest::keyClick(w, Qt::Key_Backspace);
                                        QTest::keyClick(w, Qt::Key_F4); QTest::keyClick(w, Qt::Key_F11);
                                        QTest::keyClick(w, Qt::Key_F10); QTest::keyClick(w, Qt::Key_Return); },
     {10, 11, 12, 13, 14, 15}},
    {"ShiftPressedAndReleasedThenDigit", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Shift);
                                                          QTest::keyClick(w, Qt::Key_3); }, {81}},
    {"ShiftHeldWithDigitFlipsTwice", [](QWidget* w) {
       QTest::keyPress(w, Qt::Key_Shift, Qt::ShiftModifier);
       QTest::keyClick(w, Qt::Key_3, Qt::ShiftModifier);
       QTest::keyRelease(w, Qt::Key_Shift); }, {3}},
    {"AltIgnored", [](QWidget* w) { QTest::keyClick(w, Qt::Key_4, Qt::AltModifier); QTest::keyClick(w, Qt::Key_1); },
     {1}},
    {"KeypadNotMapped", [](QWidget* w) { QTest::keyClick(w, Qt::Key_7, Qt::KeypadModifier); QTest::keyClick(w, Qt::Key_2); },
     {2}},
};
class Typed : public LiveDialog, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(Typed, KeysReachThePanelInOrder) {
  OpenDisplay();
  GetParam().type(dialog.get());
  ASSERT_TRUE(WaitForState([&] { return panel.KeysReceived.size() >= GetParam().sent.size(); }));
  ASSERT_TRUE(Polls(2));
  EXPECT_EQ(panel.KeysReceived, GetParam().sent);
}
INSTANTIATE_TEST_SUITE_P(Live, Typed, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardMap, EveryMappedKey) {
  const std::pair<int, QList<int>> map[] = {
      {0, {Qt::Key_0, Qt::Key_A, Qt::Key_N}},  {1, {Qt::Key_1, Qt::Key_B, Qt::Key_O}},
      {2, {Qt::Key_2, Qt::Key_C, Qt::Key_P}},  {3, {Qt::Key_3, Qt::Key_D, Qt::Key_Q}},
      {4, {Qt::Key_4, Qt::Key_E, Qt::Key_R}},  {5, {Qt::Key_5, Qt::Key_F, Qt::Key_S}},
      {6, {Qt::Key_6, Qt::Key_G, Qt::Key_T}},  {7, {Qt::Key_7, Qt::Key_H, Qt::Key_U}},
      {8, {Qt::Key_8, Qt::Key_I, Qt::Key_V}},  {9, {Qt::Key_9, Qt::Key_J, Qt::Key_W}},
      {10, {Qt::Key_K, Qt::Key_X, Qt::Key_F2, Qt::Key_Period}},
      {11, {Qt::Key_L, Qt::Key_Y, Qt::Key_F3, Qt::Key_Comma, Qt::Key_Backspace, Qt::Key_Delete}},
      {12, {Qt::Key_M, Qt::Key_Z, Qt::Key_F4}}, {13, {Qt::Key_F11}}, {14, {Qt::Key_F10}},
      {15, {Qt::Key_Return, Qt::Key_F9}}, {18, {Qt::Key_F8}}, {19, {Qt::Key_F7}}, {20, {Qt::Key_F6}},
      {21, {Qt::Key_F1}}, {22, {Qt::Key_F5}},
      {-1, {Qt::Key_Escape, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Space, Qt::Key_F12, Qt::Key_Enter, Qt::Key_Tab}},
  };
  for (const auto& [index, keys] : map)
    for (int key : keys) EXPECT_EQ(TfrmPanel::FaciaKeyOf(key, Qt::NoModifier), index) << Qt::Key(key);
  EXPECT_EQ(TfrmPanel::FaciaKeyOf(Qt::Key_7, Qt::KeypadModifier), -1);
  EXPECT_EQ(TfrmPanel::FaciaKeyOf(Qt::Key_7, Qt::ControlModifier), 7);  // Ctrl changes nothing
}

TEST_F(LiveDialog, FunctionKeysAreControlKeysWithTheirLogTexts) {
  OpenDisplay();
  for (Qt::Key k : {Qt::Key_F6, Qt::Key_F1, Qt::Key_F7, Qt::Key_F5}) QTest::keyClick(dialog.get(), k);
  ASSERT_TRUE(WaitForState([&] { return panel.ControlsReceived.size() == 4; }));
  ASSERT_TRUE(Polls(1));
  EXPECT_EQ(panel.ControlsReceived, (QList<quint8>{2, 2, 5, 6}));
  EXPECT_EQ(LogLines().mid(2), (QStringList{"48 Mute/Accept performed", "48 Mute/Accept performed",
                                            "50 Silence performed", "47 Reset performed"}));
}

TEST_F(LiveDialog, MouseOnTheLooksKeys) {
  panel.Version = "790 H";  // the older Brennic look: Shift 2 is a key, Mute serves as Accept
  OpenDisplay();
  TFaciaLook* look = dialog->ShownLook();
  ASSERT_EQ(look->objectName(), "OldBrennicFacia");
  // Released outside: painted back, nothing sent.
  TShape* seven = look->KeyShape(7);
  QTest::mousePress(seven, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(seven->Brush().rgb() & 0xFFFFFF, clPureBlue);
  QTest::mouseRelease(seven, Qt::LeftButton, {}, QPoint(seven->width() + 5, 3));
  EXPECT_NE(seven->Brush().rgb() & 0xFFFFFF, clPureBlue);
  // The caption on a key acts as the key; Shift 2 flips both Shift keys.
  auto* caption = look->KeyShape(8)->findChild<QLabel*>();
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
  ClickKey(8);
  ClickKey(FaciaKey::Shift2);
  EXPECT_TRUE(IsKeyLit(front.Keys[FaciaKey::Shift]));
  ClickKey(2);
  ClickKey(FaciaKey::Mute);
  ASSERT_TRUE(WaitForState([&] { return panel.KeysReceived.size() == 2 && panel.ControlsReceived.size() == 1; }));
  EXPECT_EQ(panel.KeysReceived, (QList<quint8>{8, 80}));
  EXPECT_EQ(panel.ControlsReceived, (QList<quint8>{2}));
}

TEST_F(LiveDialog, OlderPellowShiftBarIgnoresTheMouse) {
  panel.Version = "780 C";
  OpenDisplay();
  TShape* bar = dialog->ShownLook()->KeyShape(FaciaKey::Shift2);
  EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
  ClickKey(FaciaKey::Shift);
  EXPECT_TRUE(IsKeyLit(front.Keys[FaciaKey::Shift2]));
}

TEST_F(LiveDialog, EvacuationAfterQuestionAndCountdown) {
  OpenDisplay();
  MessageScript::Current().ExpectExactly(QString::fromLatin1(IPanelTexts::EvacuationQuestion), MsgType::Warning,
                                         mbYesNo, mrYes);
  bool countdownSeen = false;
  WhileModal(
      [&] {
        countdownSeen = countdownSeen || dialog->Evacuate()->isVisible();
        return !dialog->Evacuate()->isVisible() && countdownSeen;
      },
      [&] {
        QTest::keyPress(dialog.get(), Qt::Key_F8);
        QTest::keyRelease(dialog.get(), Qt::Key_F8);
      });
  EXPECT_TRUE(countdownSeen);
  ASSERT_TRUE(WaitForState([&] { return panel.ControlsReceived.size() == 1; }));
  EXPECT_EQ(panel.ControlsReceived, QList<quint8>{3});
  ASSERT_TRUE(Polls(1));
  EXPECT_TRUE(LogLines().contains("46 Evacuate performed"));
  EXPECT_TRUE(dialog->isVisible());
}

// The evacuation question is still open when the display ends (the link given up on
// a silent panel, or the display closed): a Yes given afterwards starts no countdown,
// puts nothing on the wire and leaves nothing queued for the next opening.
struct QuestionOutlivedCase {
  const char* name;
  bool giveUp;  // else the display is closed
};
void PrintTo(const QuestionOutlivedCase& c, std::ostream* os) { *os << c.name; }
class EvacuationQuestionOutlived : public LiveDialog, public ::testing::WithParamInterface<QuestionOutlivedCase> {};

TEST_P(EvacuationQuestionOutlived, StartsNoCountdownAndSendsNothing) {
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);  // short once the panel falls silent
  comms->PromptPeriod = 1;
  OpenDisplay();
  TfrmEvacuate* evac = dialog->Evacuate();
  bool countdownSeen = false, evacuatingSeen = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    countdownSeen = countdownSeen || evac->isVisible();
    evacuatingSeen = evacuatingSeen || evac->lblTime->text() == "EVACUATING...";
  });
  watch.start(1);
  MessageScript& script = MessageScript::Current();
  script.ExpectHeld(QString::fromLatin1(IPanelTexts::EvacuationQuestion), mrYes, [&] {
    if (GetParam().giveUp) {
      panel.SetFailure(SimulatedPanel::Failure::Silent);
      comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
    } else
      dialog->close();
    EXPECT_TRUE(WaitForState([&] { return !dialog->isVisible(); }));
  });
  if (GetParam().giveUp) script.Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  QTest::keyPress(dialog.get(), Qt::Key_F8);
  QTest::keyRelease(dialog.get(), Qt::Key_F8);
  QTest::qWait(300);  // a countdown would have run out by now (5 ms a second)
  EXPECT_FALSE(countdownSeen);
  EXPECT_FALSE(evacuatingSeen);
  EXPECT_TRUE(panel.ControlsReceived.isEmpty());
  EXPECT_EQ(front.QueuedCount(), 0);
  EXPECT_FALSE(LogLines().contains("46 Evacuate performed"));
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_FALSE(dialog->isVisible());
}
INSTANTIATE_TEST_SUITE_P(Live, EvacuationQuestionOutlived,
                         ::testing::Values(QuestionOutlivedCase{"LinkGivenUp", true},
                                           QuestionOutlivedCase{"DisplayClosed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On screen the question is a message box over the display: the display's end closes
// it with its cautious answer rather than leaving it for a late Yes.
TEST_F(LiveDialog, EndingTheDisplayClosesTheQuestionBoxOverIt) {
  OpenDisplay();
  int answer = -1;
  const MessageHandler script = SetMessageHandler([&](const MessageRequest& r) {
    QMessageBox box(QMessageBox::Warning, QString(), r.text, QMessageBox::Yes | QMessageBox::No, dialog.get());
    QTimer::singleShot(50, dialog.get(), [&] { dialog->close(); });
    box.exec();
    answer = box.clickedButton() == box.button(QMessageBox::Yes) ? mrYes : mrNo;
    return answer;
  });
  QTimer guard;  // a box left open would hold the test: answer Yes after a while
  QObject::connect(&guard, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->button(QMessageBox::Yes)->click();
  });
  guard.start(Patient(10000));
  QTest::keyPress(dialog.get(), Qt::Key_F8);
  QTest::keyRelease(dialog.get(), Qt::Key_F8);
  SetMessageHandler(script);
  EXPECT_EQ(answer, int(mrNo));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->Evacuate()->isVisible());
  EXPECT_TRUE(panel.ControlsReceived.isEmpty());
}

// The link given up while the countdown runs ends it with abort, before "EVACUATING...".
TEST_F(LiveDialog, LinkGivenUpDuringTheCountdownEndsItUnsent) {
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);  // short once the panel falls silent
  comms->PromptPeriod = 1;
  dialog->Evacuate()->SecondPeriod = 50;  // 1.5 s to run out: the link gives up first
  OpenDisplay();
  MessageScript::Current().Expect(QString::fromLatin1(IPanelTexts::EvacuationQuestion), mrYes);
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  bool evacuatingSeen = false;
  WhileModal(
      [&] {
        TfrmEvacuate* evac = dialog->Evacuate();
        evacuatingSeen = evacuatingSeen || evac->lblTime->text() == "EVACUATING...";
        if (evac->isVisible() && panel.CurrentFailure() != SimulatedPanel::Failure::Silent) {
          panel.SetFailure(SimulatedPanel::Failure::Silent);
          comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
        }
        return !dialog->isVisible();
      },
      [&] {
        QTest::keyPress(dialog.get(), Qt::Key_F8);
        QTest::keyRelease(dialog.get(), Qt::Key_F8);
      });
  EXPECT_FALSE(evacuatingSeen);
  EXPECT_EQ(dialog->Evacuate()->result(), int(mrAbort));
  QTest::qWait(100);
  EXPECT_TRUE(panel.ControlsReceived.isEmpty());
  EXPECT_EQ(front.QueuedCount(), 0);
}

TEST_F(LiveDialog, EnableAndDisableFromThePopup) {
  panel.Loops = 1;
  panel.SetDevice(1, 6);
  OpenDisplay();
  ASSERT_TRUE(WaitForState([&] { return dialog->DeviceNode(1, 6) != nullptr; }));
  dialog->trvDevices->setCurrentItem(dialog->GroupNode(1));
  EXPECT_FALSE(dialog->butInspect->isEnabled());
  EXPECT_FALSE(dialog->PopupAvailable());
  dialog->trvDevices->setCurrentItem(dialog->DeviceNode(1, 6));
  EXPECT_TRUE(dialog->butInspect->isEnabled());
  ASSERT_TRUE(dialog->PopupAvailable());
  dialog->menDevicePopup();
  EXPECT_EQ(dialog->pmiEDDevice->text(), "&Disable Device");
  EXPECT_TRUE(dialog->pmiEDDevice->isVisible());
  dialog->pmiEDDevice->trigger();
  ASSERT_TRUE(WaitForState([&] { return TfrmPanel::NodeImage(dialog->DeviceNode(1, 6)) == 3; }));
  dialog->menDevicePopup();
  EXPECT_EQ(dialog->pmiEDDevice->text(), "&Enable Device");
  dialog->pmiEDDevice->trigger();
  ASSERT_TRUE(WaitForState([&] { return panel.EnableDisableReceived.size() == 2; }));
  ASSERT_TRUE(Polls(1));
  EXPECT_EQ(LogLines().mid(2), (QStringList{"52 Disabling Loop: 1 Address: 6", "53 Enabling Loop: 1 Address: 6"}));
}

TEST_F(LiveDialog, RecentEventsPage) {
  for (quint16 n = 1; n <= 3; ++n) panel.AddLogEntry(n, 8, 0, n == 2 ? 2 : 0, 9, 1);
  OpenDisplay();
  ASSERT_TRUE(Polls(1));
  dialog->PageControl->setCurrentIndex(1);
  auto cell = [&](int r, int c) { return dialog->grdLog->model()->index(r, c).data().toString(); };
  ASSERT_TRUE(WaitForState([&] { return dialog->grdLog->model()->rowCount() == 3; }));
  EXPECT_TRUE(dialog->grdLog->isVisibleTo(dialog.get()));
  EXPECT_FALSE(dialog->lblNotAvailable->isVisibleTo(dialog.get()));
  EXPECT_EQ(cell(0, 0), "3");
  EXPECT_EQ(cell(1, 5), "L2");
  EXPECT_EQ(cell(1, 6), "9");
  EXPECT_EQ(cell(0, 6), "");
  EXPECT_EQ(cell(0, 1), "25/12");
  EXPECT_EQ(cell(0, 2), "10:00");
  EXPECT_EQ(cell(0, 4), "Panel reset");  // the panel's own message
  EXPECT_EQ(dialog->grdLog->model()->headerData(3, Qt::Horizontal).toString(), "Panel ID");
  EXPECT_EQ(dialog->grdLog->model()->columnCount(), 8);
  // The rows stand in the table "RELog" in the program folder.
  EXPECT_TRUE(QFile::exists(folder.File("RELog.db")));
  EXPECT_EQ(dialog->tblLog.RecordCount(), 3);
}

TEST_F(LiveDialog, RecentEventsTableThatCannotBeMadeIsReportedAndTheDisplayGoesOn) {
  ASSERT_TRUE(QDir(folder.Path()).mkpath("RELog.db/blocked"));  // a folder where the file should go
  panel.AddLogEntry(1, 8, 0);
  MessageScript::Current().ExpectContaining("The recent events cannot be shown:", mrOk);
  OpenDisplay();
  ASSERT_TRUE(Polls(2));
  dialog->PageControl->setCurrentIndex(1);
  ASSERT_TRUE(WaitForState([&] { return dialog->Session()->RecentEvents.size() == 1; }));
  ASSERT_TRUE(Polls(1));
  EXPECT_EQ(dialog->grdLog->model()->rowCount(), 0);
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LiveDialog, RecentEventsPageOfOlderSoftwareSaysNotAvailable) {
  panel.Version = "813 A";
  OpenDisplay();
  ASSERT_TRUE(Polls(1));
  dialog->PageControl->setCurrentIndex(1);
  EXPECT_FALSE(dialog->grdLog->isVisibleTo(dialog.get()));
  EXPECT_TRUE(dialog->lblNotAvailable->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->lblNotAvailable->text(), "Feature not available with this version of the panel software");
}

TEST_F(LiveDialog, SilentPanelClosesTheDisplay) {
  comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  comms->Mgr->SetRxRetries(0);
  comms->PromptPeriod = 1;
  panel.SetFailure(SimulatedPanel::Failure::Silent);
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  dialog->show();
  ASSERT_TRUE(WaitForState([&] { return !dialog->isVisible(); }));
  EXPECT_EQ(dialog->result(), int(mrOk));
  EXPECT_FALSE(comms->Port->IsOpen());
}

TEST_F(LiveDialog, PortThatCannotOpenSaysSoAndCloses) {
  comms->Port->SetDeviceName("/dev/nonexistent-port");
  MessageScript::Current().ExpectContaining("The port could not be opened.", mrOk);
  dialog->show();
  ASSERT_TRUE(WaitForState([&] { return !dialog->isVisible(); }));
}

// The cable pulled while the display runs: the port reports its error once, one message
// says so and the display ends at once, without waiting for "Panel not responding.".
TEST_F(LiveDialog, PortErrorEndsTheDisplayWithOneMessage) {
  OpenDisplay();
  MessageScript::Current().ExpectContaining(QString::fromLatin1(kConnectionLost), mrOk);
  QSignalSpy errors(comms->Port, &TComPort::PortError);
  comms->ResetTimeoutCount();
  panel.Unplug();
  ASSERT_TRUE(WaitForState([&] { return !dialog->isVisible(); }));
  EXPECT_EQ(comms->TimeoutCount, 0) << "the display waited for a reply before it ended";
  QTest::qWait(200);
  EXPECT_LE(errors.count(), 1);
  EXPECT_EQ(MessageScript::Current().Seen().filter(QString::fromLatin1(kConnectionLost)).size(), 1);
  EXPECT_FALSE(comms->Port->IsOpen());
  EXPECT_FALSE(comms->Mgr->Enabled());
  EXPECT_EQ(dialog->result(), int(mrOk));
}

// An information reply too short to read is no answer: it is asked for again and the
// engineer hears "Panel not responding." as of a silent panel.
TEST_F(LiveDialog, ShortInformationReplyEndsInPanelNotResponding) {
  comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  comms->PromptPeriod = 3;
  panel.ShortReply[P::cmdInfo] = 16;
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  dialog->show();
  ASSERT_TRUE(WaitForState([&] { return !dialog->isVisible(); }));
  EXPECT_EQ(panel.ReceivedCount(P::cmdInfo), 3);  // the request and its two resends
  EXPECT_EQ(panel.ReceivedCount(), 3);
  EXPECT_EQ(dialog->Session()->SoftVersionText, "Not Available");
  EXPECT_FALSE(comms->Port->IsOpen());
}

// ---- Inspection --------------------------------------------------------------------------

class Inspection : public LiveDialog {
 protected:
  void OpenOn(int group, int address) {
    OpenDisplay();
    ASSERT_TRUE(WaitForState([&] { return dialog->DeviceNode(group, address) != nullptr; }));
    dialog->trvDevices->setCurrentItem(dialog->DeviceNode(group, address));
  }
  TfrmInspect* inspector() { return dialog->Inspector; }
};

TEST_F(Inspection, ShowsTheDeviceAndItsAnalogueValuesThenStopsAllTrafficOnClose) {
  panel.Protocol = 0;  // Apollo
  panel.Loops = 2;
  panel.SetDevice(2, 17);
  panel.PointRecords[P::Key(2, 17)] = P::PointRecord(2, 5, 6, 0x20, 30, 55, 300, 4, "Stair <b>well</b>");
  panel.ZoneTexts[5] = "Plant Room";
  panel.AnalogueValues = {23, 40, 18, 25};
  OpenOn(2, 17);
  int framesAtClose = 0;
  QString caption, zone;
  WhileModal(
      [&] {
        if (!inspector()->isVisible()) return false;
        if (inspector()->Session.LowValue != 18 || inspector()->lblAV->text() != "25") return false;
        caption = inspector()->windowTitle();
        zone = inspector()->lblZone->text();
        framesAtClose = panel.ReceivedCount();
        inspector()->butClose->click();
        return true;
      },
      [&] { dialog->InspectSelected(); });
  EXPECT_EQ(caption, "Inspecting Loop 2 Address 17");
  EXPECT_EQ(inspector()->lblDescription->text(), "Stair <b>well</b>");
  EXPECT_EQ(inspector()->lblDescription->textFormat(), Qt::PlainText);
  EXPECT_EQ(inspector()->lblType->text(), "Apollo XP95/xplorer Optical Smoke");
  EXPECT_EQ(zone, "5 (Plant Room)");
  EXPECT_EQ(inspector()->lblEvent->text(), "300");
  EXPECT_EQ(inspector()->lblGroup->text(), "4");
  EXPECT_EQ(inspector()->lblPre->text(), "30");
  EXPECT_EQ(inspector()->lblFire->text(), "55");
  EXPECT_EQ(inspector()->lblLow->text(), "18");
  EXPECT_EQ(inspector()->lblHigh->text(), "40");
  // Once closed, the inspection sends nothing more; the display polls again.
  const int statusAtClose = panel.ReceivedCount(P::cmdDeviceStatus);
  ASSERT_TRUE(Polls(3));
  EXPECT_LE(panel.ReceivedCount(P::cmdDeviceStatus), statusAtClose + 1);
  const int status = panel.ReceivedCount(P::cmdDeviceStatus);
  ASSERT_TRUE(Polls(3));
  EXPECT_EQ(panel.ReceivedCount(P::cmdDeviceStatus), status);
  EXPECT_GT(panel.ReceivedCount(), framesAtClose);
}

// A reply too short to read on the way to the analogue values: a short point record
// leaves the details empty and skips the zone step (there is no zone to ask for); a
// zone reply too short to hold the zone's text leaves the zone's number alone. Either
// way the analogue values, what the device is inspected for, still come.
struct ShortInspectionReply {
  const char* name;
  quint8 command;
  int length;
  int group, address;  // the device inspected
  const char* caption;
  int zoneRequests;
  const char* zone, *description, *type;
};
void PrintTo(const ShortInspectionReply& c, std::ostream* os) { *os << c.name; }

class InspectionShortReply : public Inspection, public ::testing::WithParamInterface<ShortInspectionReply> {};

TEST_P(InspectionShortReply, StillGivesTheAnalogueValues) {
  const ShortInspectionReply& c = GetParam();
  panel.Loops = 1;
  panel.SetDevice(1, 3);
  panel.SetDevice(0, 4);
  panel.PointRecords[P::Key(1, 3)] = P::PointRecord(1, 5, 7, 0, 30, 55, 300, 4, "Stair");
  panel.ZoneTexts[5] = "Plant Room";
  panel.ShortReply[c.command] = c.length;
  panel.AnalogueValues = {20, 21};
  OpenOn(c.group, c.address);
  WhileModal(
      [&] {
        if (!inspector()->isVisible() || inspector()->lblAV->text() != "21") return false;
        inspector()->butClose->click();
        return true;
      },
      [&] { dialog->InspectSelected(); });
  EXPECT_EQ(inspector()->windowTitle(), c.caption);
  EXPECT_EQ(panel.ReceivedCount(P::cmdZoneText), c.zoneRequests);
  EXPECT_EQ(inspector()->lblZone->text(), c.zone);
  EXPECT_EQ(inspector()->lblDescription->text(), c.description);
  EXPECT_EQ(inspector()->lblType->text(), c.type);
  EXPECT_EQ(inspector()->lblLow->text(), "20");
  EXPECT_EQ(inspector()->lblHigh->text(), "21");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, InspectionShortReply,
    ::testing::Values(ShortInspectionReply{"PointRecordSkipsTheZoneStep", P::cmdPoint, 48, 0, 4,
                                           "Inspecting Peripheral Address 4", 0, "", "", ""},
                      ShortInspectionReply{"ZoneReplyLeavesTheZoneNumber", P::cmdZoneText, 21, 1, 3,
                                           "Inspecting Loop 1 Address 3", 1, "5", "Stair", "Tovan Heat Sensor"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Inspection, PauseContinueAndResetMeasurements) {
  panel.Loops = 1;
  panel.SetDevice(1, 3);
  panel.PointRecords[P::Key(1, 3)] = P::PointRecord(1, 9, 7, 0, 1, 2, 3, 0, "Heat");
  panel.AnalogueValues = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
  OpenOn(1, 3);
  int step = 0, pausedAt = 0;
  WhileModal(
      [&] {
        TfrmInspect* in = inspector();
        if (!in->isVisible()) return false;
        switch (step) {
          case 0:
            if (in->lblAV->text().isEmpty()) return false;
            in->butPause->click();
            EXPECT_EQ(in->butPause->text(), "&Continue");
            pausedAt = panel.ReceivedCount(P::cmdDeviceStatus);
            ++step;
            return false;
          case 1:
            QTest::qWait(40);
            // Paused: at most the request in flight is answered.
            EXPECT_LE(panel.ReceivedCount(P::cmdDeviceStatus), pausedAt);
            in->butReset->click();
            EXPECT_EQ(in->lblLow->text(), "");
            EXPECT_EQ(in->lblHigh->text(), "");
            in->butShowHide->click();
            EXPECT_EQ(in->butShowHide->text(), "&Show Grid");
            EXPECT_FALSE(in->Graph->ShowGrid);
            in->butPause->click();  // continue: one request at once
            EXPECT_EQ(in->butPause->text(), "&Pause");
            ++step;
            return false;
          default:
            if (in->lblLow->text().isEmpty()) return false;
            EXPECT_EQ(in->lblLow->text(), in->lblHigh->text());  // the first value after a reset sets both
            in->butClose->click();
            return true;
        }
      },
      [&] { dialog->InspectSelected(); });
  EXPECT_EQ(inspector()->lblType->text(), "Tovan Heat Sensor");
  EXPECT_EQ(inspector()->lblZone->text(), "9");  // a zone without text shows its number alone
}

TEST_F(Inspection, SilentPanelDuringInspectionClosesBoth) {
  panel.Loops = 1;
  panel.SetDevice(1, 3);
  OpenOn(1, 3);
  comms->Mgr->SetRxRetries(0);
  comms->PromptPeriod = 1;
  panel.SilentFor.insert(P::cmdPoint);
  // The display's polls keep their time; the timeout is short from the silent request on.
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, comms->Mgr, [&](const SimulatedPanel::Frame& f) {
    if (f.command == P::cmdPoint) comms->Mgr->SetRxTimeout(kTimeoutUnderTestMs);
  });
  MessageScript::Current().Expect(QString::fromLatin1(kPanelNotResponding), mrAbort);
  WhileModal([&] { return !inspector()->isVisible() && MessageScript::Current().Count(QString::fromLatin1(kPanelNotResponding)) == 1; },
             [&] { dialog->InspectSelected(); });
  EXPECT_FALSE(inspector()->isVisible());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), int(mrOk));
  EXPECT_FALSE(comms->Port->IsOpen());
}

// The display's request is lost while the inspection waits for a free link: while
// "Panel not responding." is up the link stays busy, so the inspection sends nothing,
// and Retry puts the lost request back on the wire.
TEST_F(Inspection, RetryResendsTheLostRequestWhileTheInspectionWaits) {
  panel.Loops = 1;
  panel.SetDevice(1, 3);
  OpenOn(1, 3);
  comms->PromptPeriod = 1;
  // The panel's replies keep their time; the display's silent request has its wait
  // ended by the test.
  comms->Mgr->SetRxTimeout(kReplyInTimeMs);
  UnansweredRequestClock clock(panel, *comms->Mgr);
  MessageScript::Current().ExpectHeld(QString::fromLatin1(kPanelNotResponding), mrRetry, [&] {
    QTest::qWait(300);  // the inspection's link-wait timer ticks all along
    panel.SilentFor.remove(P::cmdDisplay);
  });
  panel.SilentFor.insert(P::cmdDisplay);
  const int before = panel.ReceivedCount(P::cmdDisplay);
  ASSERT_TRUE(WaitForState([&] { return panel.ReceivedCount(P::cmdDisplay) > before; }));
  const int lost = panel.ReceivedCount() - 1;
  WhileModal(
      [&] {
        if (!inspector()->isVisible() || inspector()->lblAV->text().isEmpty()) return false;
        inspector()->butClose->click();
        return true;
      },
      [&] { dialog->InspectSelected(); });
  const QList<SimulatedPanel::Frame>& frames = panel.Received();
  ASSERT_GT(frames.size(), lost + 2);
  EXPECT_EQ(frames[lost].command, P::cmdDisplay);
  EXPECT_EQ(frames[lost + 1].wire, frames[lost].wire);  // the resend of the lost request
  EXPECT_EQ(frames[lost + 2].command, P::cmdPoint);     // then the inspection, once
  EXPECT_EQ(panel.ReceivedCount(P::cmdPoint), 1);
}

// The analogue poll asks 500 ms after each reply, never sooner, and Continue with the
// next tick still pending sends one request, not two.
TEST_F(Inspection, StatusRequestsHalfASecondAfterEachReplyAndOneAtATime) {
  panel.Loops = 1;
  panel.SetDevice(1, 3);
  OpenOn(1, 3);
  inspector()->Session.UpdateTimer.setInterval(TInspectSession::UPDATE_PERIOD);
  QList<qint64> asked;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&panel, &SimulatedPanel::FrameReceived, [&](const SimulatedPanel::Frame& f) {
    if (f.command == P::cmdDeviceStatus) asked << clock.elapsed();
  });
  constexpr int kDelay = 150;
  int delayedFrom = -1;
  WhileModal(
      [&] {
        TfrmInspect* in = inspector();
        if (!in->isVisible()) return false;
        QTimer& tick = in->Session.UpdateTimer;
        if (delayedFrom < 0) {
          // Pause and continue just before the pending tick, with a panel slow enough
          // that the tick would come while the continued request is unanswered.
          if (asked.size() < 3 || !tick.isActive() || tick.remainingTime() > 80 || tick.remainingTime() < 20)
            return false;
          panel.ReplyDelayMs = kDelay;
          panel.SetFailure(SimulatedPanel::Failure::Delay);
          delayedFrom = asked.size();
          in->butPause->click();
          in->butPause->click();
          EXPECT_TRUE(comms->Mgr->Busy());  // Continue asks at once
          return false;
        }
        if (asked.size() < delayedFrom + 3) return false;
        in->butClose->click();
        return true;
      },
      [&] { dialog->InspectSelected(); });
  ASSERT_GE(delayedFrom, 3);
  for (int i = 1; i < delayedFrom; ++i)
    EXPECT_GE(asked[i] - asked[i - 1], TInspectSession::UPDATE_PERIOD) << "request " << i;
  for (int i = delayedFrom + 1; i < asked.size(); ++i)
    EXPECT_GE(asked[i] - asked[i - 1], kDelay) << "request " << i << " came before the reply to the one before";
}

// ---- The countdown on its own ---------------------------------------------------------------

TEST(Evacuation, CountsDownFlashesFasterAndEndsWithOk) {
  TfrmEvacuate evac;
  evac.show();
  evac.tmrCountdown.stop();
  evac.tmrFlash.stop();
  EXPECT_EQ(evac.lblTime->text(), " TIME: 00:30");
  EXPECT_EQ(evac.windowTitle(), "Initiating Evacuation Countdown");
  EXPECT_EQ(evac.tmrFlash.interval(), TfrmEvacuate::SLOW_FLASH);
  QStringList seen;
  QList<int> periods;
  for (int i = 0; i < 30; ++i) {
    evac.tmrCountdownTimer();
    seen << evac.lblTime->text();
    periods << evac.tmrFlash.interval();
  }
  EXPECT_EQ(seen[0], " TIME: 00:29");
  EXPECT_EQ(seen[19], " TIME: 00:10");
  EXPECT_EQ(seen[20], " TIME: 00:09");
  EXPECT_EQ(seen[29], " TIME: 00:00");
  EXPECT_EQ(periods[8], 2000);   // 00:21
  EXPECT_EQ(periods[9], 1000);   // 00:20
  EXPECT_EQ(periods[18], 1000);  // 00:11
  EXPECT_EQ(periods[19], 500);   // 00:10
  const bool red = evac.IsRed();
  evac.tmrFlashTimer();
  EXPECT_NE(evac.IsRed(), red);
  evac.tmrCountdownTimer();
  EXPECT_EQ(evac.lblTime->text(), "EVACUATING...");
  EXPECT_FALSE(evac.butCancel->isEnabled());
  EXPECT_TRUE(evac.IsRed());
  QTest::keyClick(&evac, Qt::Key_Escape);  // Cancel is gone, Esc with it
  EXPECT_TRUE(evac.isVisible());
  evac.tmrCountdownTimer();
  EXPECT_FALSE(evac.isVisible());
  EXPECT_EQ(evac.result(), int(mrOk));
  // A second showing starts again from 00:30 with the slow flash.
  evac.show();
  EXPECT_EQ(evac.lblTime->text(), " TIME: 00:30");
  EXPECT_EQ(evac.tmrFlash.interval(), TfrmEvacuate::SLOW_FLASH);
  EXPECT_TRUE(evac.butCancel->isEnabled());
  for (int i = 0; i < 29; ++i) evac.tmrCountdownTimer();
  EXPECT_EQ(evac.lblTime->text(), " TIME: 00:01");
  evac.butCancel->click();
  EXPECT_EQ(evac.result(), int(mrCancel));
  EXPECT_FALSE(evac.tmrCountdown.isActive());
}

// No close box, and a close from the window manager changes nothing; a link that has
// gone by the end of the count ends it with abort instead of "EVACUATING...".
TEST(Evacuation, IgnoresTheWindowManagersCloseAndNeedsTheLinkToEvacuate) {
  TfrmEvacuate evac;
  EXPECT_FALSE(evac.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(evac.windowFlags().testFlag(Qt::WindowSystemMenuHint));
  evac.show();
  ASSERT_TRUE(WaitForWindowExposed(&evac));
  evac.tmrCountdown.stop();
  evac.tmrCountdownTimer();
  evac.windowHandle()->close();  // the close box of a window manager that draws one anyway
  EXPECT_FALSE(evac.close());
  EXPECT_TRUE(evac.isVisible());
  EXPECT_EQ(evac.lblTime->text(), " TIME: 00:29");
  EXPECT_EQ(evac.result(), int(mrNone));
  for (int i = 0; i < 30; ++i) evac.tmrCountdownTimer();
  EXPECT_EQ(evac.lblTime->text(), "EVACUATING...");
  evac.tmrCountdownTimer();
  EXPECT_FALSE(evac.isVisible());
  EXPECT_EQ(evac.result(), int(mrOk));

  bool linkOpen = true;
  evac.MayEvacuate = [&] { return linkOpen; };
  evac.show();
  evac.tmrCountdown.stop();
  for (int i = 0; i < 30; ++i) evac.tmrCountdownTimer();
  linkOpen = false;
  evac.tmrCountdownTimer();
  EXPECT_NE(evac.lblTime->text(), "EVACUATING...");
  EXPECT_FALSE(evac.isVisible());
  EXPECT_EQ(evac.result(), int(mrAbort));
}

TEST(Inspect, DeviceTypeTexts) {
  struct Case { const char* protocol; quint8 loop, base, flags; const char* text; };
  const Case cases[] = {
      {"Apollo", 1, 6, 0x10, "Apollo XP90 Optical Smoke"}, {"Apollo", 1, 6, 0x30, "Apollo XP90 Optical Smoke"},
      {"Apollo", 2, 8, 0x40, "Apollo Discovery Manual Call Point"}, {"Apollo", 3, 7, 0, "Apollo Heat Sensor"},
      {"Hochiki", 1, 7, 0x20, "Hochiki Heat Sensor"}, {"Apollo", 6, 14, 0x20, "Printer"},
      {"Nittan", 5, 19, 0, "Nittan Laser Sensor"}, {"Nittan", 5, 20, 0, "Nittan Device"},
      {"Tovan", 1, 0, 0, "Tovan No valid device"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TInspectSession::DeviceTypeText(c.protocol, P::PointRecord(c.loop, 1, c.base, c.flags, 0, 0, 0, 0, "")),
              QByteArray(c.text)) << c.text;
  EXPECT_EQ(TInspectSession::DeviceTypeText("Apollo", QByteArray(48, '\x01')), QByteArray());
}
// ---- Repaints: a reply paints only what it changed --------------------------------------

// The paint events of every widget, by object name, while it lives, and the exposes of
// its windows: on a shared X display another window's moving off ours repaints ours,
// which no reply caused.
class PaintCount : public QObject {
 public:
  PaintCount() { qApp->installEventFilter(this); }
  ~PaintCount() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++byName[watched->objectName()];
    if (event->type() == QEvent::Expose) ++exposes;
    return false;
  }
  QMap<QString, int> byName;
  int exposes = 0;
};

class LiveRepaint : public LiveDialog {
 protected:
  // Open, then let the first replies and the presence run settle on the screen.
  void OpenAndSettle() {
    panel.Loops = 2;
    for (int a = 1; a <= 20; a += 2) panel.SetDevice(1, a);
    OpenDisplay();
    ASSERT_TRUE(WaitForWindowExposed(dialog.get()));
    // Under a window manager the window is also activated, and a pointer resting over
    // the tree would repaint the row under it: neither is a reply's doing.
    (void)QTest::qWaitForWindowActive(dialog.get(), 2000);
    if (QScreen* screen = dialog->screen()) QCursor::setPos(screen->geometry().bottomRight());
    ASSERT_TRUE(Polls(6));
    QTest::qWait(100);
  }
};

TEST_F(LiveRepaint, PollingAPanelThatStaysAsItIsPaintsNothing) {
  panel.Status = 0x10;  // a fault light that stays lit
  OpenAndSettle();
  PaintCount paints;
  ASSERT_TRUE(Polls(12));
  QTest::qWait(50);
  if (paints.exposes) GTEST_SKIP() << "the display exposed the window while it was measured";
  EXPECT_TRUE(paints.byName.isEmpty()) << paints.byName.keys().join(", ").toStdString();
}

struct ChangeCase {
  const char* name;
  std::function<void(SimulatedLivePanel&)> change;
  QStringList painted;  // object names of the widgets that may paint
  const char* mustPaint;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChanges[] = {
    {"SecondLine", [](P& p) { p.Line2 = "12:35 MON 01/12"; }, {"lblLCDLine2"}, "lblLCDLine2"},
    {"FaultLight", [](P& p) { p.Status = 0x10; }, {"FaultLED"}, "FaultLED"},
    {"FlashingFireLight", [](P& p) { p.Status = 0x08; }, {"FireLED"}, "FireLED"},
};

class LiveRepaintOnChange : public LiveRepaint, public ::testing::WithParamInterface<ChangeCase> {};

// A changed line or light paints itself alone, not the front behind it.
TEST_P(LiveRepaintOnChange, PaintsTheChangedPartAlone) {
  OpenAndSettle();
  PaintCount paints;
  GetParam().change(panel);
  ASSERT_TRUE(Polls(6));
  EXPECT_TRUE(WaitFor([&] { return paints.byName.value(GetParam().mustPaint) > 0; }));
  QTest::qWait(100);  // time for any other part to paint, which it must not
  if (paints.exposes) GTEST_SKIP() << "the display exposed the window while it was measured";
  for (auto it = paints.byName.cbegin(); it != paints.byName.cend(); ++it)
    EXPECT_TRUE(GetParam().painted.contains(it.key())) << "also painted: " << it.key().toStdString();
}
INSTANTIATE_TEST_SUITE_P(Live, LiveRepaintOnChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
