// The live display repaints only what a reply changed: polling a panel whose front stays
// as it is paints nothing, and a changed line or light paints that line or light alone,
// not the front behind it. The communications module is on one side of a pseudo-terminal,
// the simulated live panel on the other.
#include <gtest/gtest.h>

#include <QEvent>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>

#include "Facia.h"
#include "Ipdisplay.h"
#include "SimulatedLivePanel.h"
#include "Shape.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"

namespace {
using P = SimulatedLivePanel;

// The paint events of every widget, by object name, while it lives.
class PaintCount : public QObject {
 public:
  PaintCount() { qApp->installEventFilter(this); }
  ~PaintCount() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++byName[watched->objectName()];
    return false;
  }
  QMap<QString, int> byName;
};

class LiveRepaint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    panel.Loops = 2;
    for (int a = 1; a <= 20; a += 2) panel.SetDevice(1, a);
    comms = std::make_unique<TComms>();
    comms->Port->SetDeviceName(panel.DeviceName());
    alog.CreateTable();
    alog.Open();
    alog.SetIndexName(ALogIndexName);
    comms->SetLogTable(&alog);
    dialog = std::make_unique<TfrmPanel>(nullptr, &front, comms.get());
    dialog->setModal(true);
    dialog->Session()->UpdateTimer.setInterval(5);
    dialog->Session()->FireFlashTimer.setInterval(20);
    dialog->Session()->LinkWaitTimer.setInterval(5);
  }
  void TearDown() override {
    if (dialog->isVisible()) dialog->butClose->click();
    dialog.reset();
    comms.reset();
  }
  bool Polls(int n) {
    const int start = panel.ReceivedCount(P::cmdDisplay);
    return QTest::qWaitFor([&] { return panel.ReceivedCount(P::cmdDisplay) >= start + n; }, 5000);
  }
  // Open, then let the first replies and the presence run settle on the screen.
  void OpenAndSettle() {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(Polls(6));
    QTest::qWait(50);
  }

  TempProgramFolder folder;
  SimulatedLivePanel panel;
  std::unique_ptr<TComms> comms;
  TTable alog{TableSchemas::ALog()};
  TIPanel front;
  std::unique_ptr<TfrmPanel> dialog;
};

TEST_F(LiveRepaint, PollingAPanelThatStaysAsItIsPaintsNothing) {
  panel.Status = 0x10;  // a fault light that stays lit
  OpenAndSettle();
  PaintCount paints;
  ASSERT_TRUE(Polls(12));
  QTest::qWait(50);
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

TEST_P(LiveRepaintOnChange, PaintsTheChangedPartAlone) {
  OpenAndSettle();
  PaintCount paints;
  GetParam().change(panel);
  ASSERT_TRUE(Polls(6));
  QTest::qWait(100);
  EXPECT_GT(paints.byName.value(GetParam().mustPaint), 0);
  for (auto it = paints.byName.cbegin(); it != paints.byName.cend(); ++it)
    EXPECT_TRUE(GetParam().painted.contains(it.key())) << "also painted: " << it.key().toStdString();
}
INSTANTIATE_TEST_SUITE_P(Live, LiveRepaintOnChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
