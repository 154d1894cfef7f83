// The main window's Print and Print Preview: disabled, with the reason as their hint,
// while no printer is installed; with the test's printer list they preview the
// general settings and print the chosen reports.
#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "CustPreview.h"
#include "Globals.h"
#include "Main.h"
#include "NewPanel.h"
#include "Printer.h"
#include "QtPrinters.h"
#include "ReportForms.h"
#include "ReportGen.h"
#include "ReportWindows.h"
#include "Startup.h"
#include "TestProgram.h"
#include "WaitFor.h"
#include "WorkingTablesFolder.h"
#include "ui_CustPreview.h"
#include "ui_ReportGen.h"
#include "ui_Selection.h"

namespace {

class MainWindowReports : public ::testing::Test {
 protected:
  // knownAtOnce false: the list is read only when the program looks for the printers,
  // as the system's is.
  void Start(QStringList printers, bool knownAtOnce = true) {
    SetPrinterListSource(
        [this, printers] {
          ++listReads;
          return printers;
        },
        knownAtOnce);
    SetPrintJobHandler([this](TBandReport& report, const QString& printer, int) {
      jobs << QString("%1 on %2").arg(report.Title, printer);
      return QString();
    });
    program.Start();
    CreateReportWindows(program.window);
    PanelType = 2;
    ProtocolId = 0;
    ProtocolVariant = 0;
    ASSERT_TRUE(CreatePanel(PanelType, ProtocolId, ProtocolVariant));
    EditorState = 255;  // no editor to commit
  }
  void TearDown() override {
    NoConfigLoaded = true;
    program.Stop(FreeReportWindows);
    SetPrintJobHandler({});
    SetPrinterListSource({});
  }
  TfrmMain& Window() { return *program.window; }

  TWorkingTablesFolder folder{false};
  TestProgram program;
  QStringList jobs;
  int listReads = 0;
};

TEST_F(MainWindowReports, NoPrinterKeepsThePrintCommandsDisabledAndSaysWhy) {
  Start({});
  for (QAction* a : {Window().actPrint, Window().actPreview, Window().actPrintSetup}) {
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(a->toolTip(), "No printer is installed");
  }
  EXPECT_FALSE(Window().butPrint->isEnabled());
  EXPECT_EQ(Window().butPreview->toolTip(), "No printer is installed");
}

TEST_F(MainWindowReports, PreviewShowsTheGeneralSettings) {
  Start({"Office Laser", "Site Printer"});
  ASSERT_TRUE(Window().actPreview->isEnabled());
  EXPECT_EQ(Window().actPreview->toolTip(), "Preview Reports");
  EXPECT_EQ(Window().butPrint->toolTip(), "Print Reports");
  Window().actPreview->trigger();
  ASSERT_TRUE(frmCustPreview->isVisible());
  EXPECT_EQ(frmCustPreview->Report(), repGeneral);
  EXPECT_EQ(frmSelection->ui->lstReports->count(), 8);  // two loops listed
  frmCustPreview->close();
}

// Print Preview over a main window the size of the screen opens with the top of page 1 in view,
// zoomed to the width, and so does a report chosen from the list after the previous one
// was scrolled to its foot.
TEST_F(MainWindowReports, PreviewOpensAtTheTopOfTheFirstPage) {
  Start({"Office Laser"});
  // The preview covers the main window's area; the window itself stays hidden here, as
  // showing it would bring up the start-up dialog.
  Window().setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  auto* view = frmCustPreview->Preview()->findChild<QGraphicsView*>();
  ASSERT_NE(view, nullptr);
  // How far below the view's top the paper of page 1 begins, in pixels of the view.
  auto paperBelowTop = [view] {
    const QList<QGraphicsItem*> pages = frmCustPreview->PageItems();
    if (pages.isEmpty()) return 1e9;
    const qreal visibleTop = view->mapToScene(view->viewport()->rect().topLeft()).y();
    return (pages[0]->scenePos().y() - visibleTop) * view->transform().m22();
  };
  Window().actPreview->trigger();
  // The window system places and sizes the window, and the page comes to rest.
  auto atTop = [&] { return paperBelowTop() >= 0 && paperBelowTop() <= 60; };
  EXPECT_TRUE(WaitFor(atTop)) << paperBelowTop();
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  const auto items = frmSelection->ui->lstReports->findItems("Loop 1", Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  frmSelection->ReportItemClick(items[0]);
  EXPECT_EQ(frmCustPreview->Report(), repLoop);
  EXPECT_TRUE(WaitFor(atTop)) << paperBelowTop();
  frmCustPreview->close();
}

TEST_F(MainWindowReports, PrintOpensTheSelectionAndPrintsOnTheChosenPrinter) {
  Start({"Office Laser", "Site Printer"});
  Printer().SetPrinterIndex(1);
  frmReportGen->ui->cbGeneral->setChecked(true);
  QTimer::singleShot(0, [] {
    frmReportGen->ui->butUncheckAll->click();
    frmReportGen->ui->cbGeneral->setChecked(true);
    frmReportGen->ui->butOk->click();
  });
  Window().actPrint->trigger();
  EXPECT_EQ(jobs, QStringList{"General Project Settings on Site Printer"});
}

TEST_F(MainWindowReports, PrintersAreLookedForOnceTheStartupDialogIsUpAndThePrintCommandsFollow) {
  Start({"Office Laser"}, false);
  // Making the forms and a configuration does not wait for the print service: until the
  // printers are known the commands are off and say that no printer is installed.
  EXPECT_EQ(listReads, 0);
  for (QAction* a : {Window().actPrint, Window().actPreview, Window().actPrintSetup}) {
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(a->toolTip(), "No printer is installed");
  }

  // The list reads counted at the moment the start-up dialog shows.
  struct ShowSpy : QObject {
    const int* reads;
    int atShow = -1;
    explicit ShowSpy(const int* r) : reads(r) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show && atShow < 0) atShow = *reads;
      return false;
    }
  } spy(&listReads);
  frmStartup->installEventFilter(&spy);
  bool enabledWhileDialogUp = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!frmStartup->isVisible()) return;
    enabledWhileDialogUp = Window().actPrint->isEnabled();
    if (enabledWhileDialogUp) frmStartup->reject();
  });
  watch.start();
  Window().show();  // its start-up timer opens the start-up dialog
  EXPECT_TRUE(WaitFor([&] { return enabledWhileDialogUp && !frmStartup->isVisible(); }, 5000));
  if (frmStartup->isVisible()) frmStartup->reject();
  watch.stop();

  frmStartup->removeEventFilter(&spy);
  EXPECT_EQ(spy.atShow, 0) << "the printers were read before the start-up dialog showed";
  EXPECT_GE(listReads, 1);
  EXPECT_EQ(Window().actPrint->toolTip(), "Print Reports");
  EXPECT_EQ(Window().actPreview->toolTip(), "Preview Reports");
  EXPECT_TRUE(Window().actPrintSetup->isEnabled());
}

}  // namespace
