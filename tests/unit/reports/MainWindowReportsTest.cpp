// The main window's Print and Print Preview: disabled, with the reason as their hint,
// while no printer is installed; with the test's printer list they preview the
// general settings and print the chosen reports.
#include <gtest/gtest.h>

#include <QAction>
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
#include "TestProgram.h"
#include "WorkingTablesFolder.h"
#include "ui_ReportGen.h"
#include "ui_Selection.h"

namespace {

class MainWindowReports : public ::testing::Test {
 protected:
  void Start(QStringList printers) {
    SetPrinterListSource([printers] { return printers; });
    SetPrintJobHandler([this](TBandReport& report, const QString& printer, int) {
      jobs << QString("%1 on %2").arg(report.Title, printer);
      return QString();
    });
    program.Start();
    CreateReportWindows(program.window.get());
    PanelType = 2;
    ProtocolId = 0;
    ProtocolVariant = 0;
    ASSERT_TRUE(CreatePanel());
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

}  // namespace
