// Printing the event log: the printer set-up dialog, the report rendered to PDF and
// read back as text, and "&Print Log" of the window through the set-up dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>

#include "EventLog.h"
#include "EventLogForms.h"
#include "MessageScript.h"
#include "PdfText.h"
#include "PrintSetup.h"
#include "Printer.h"
#include "RepLog.h"
#include "SimulatedLogPanel.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "WaitFor.h"

namespace {

// Replaces the printer list and the print-job handler for each test. A job is recorded as "title
// on printer xcopies", its report is rendered to printed.pdf, and an empty message is returned.
class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    SetPrinterListSource([] { return QStringList{"Office Laser", "Site Printer"}; });
    SetPrintJobHandler([this](TBandReport& report, const QString& printer, int copies) {
      jobs << QStringLiteral("%1 on %2 x%3").arg(report.ReportTitle, printer).arg(copies);
      EXPECT_TRUE(report.RenderPdf(folder.File("printed.pdf")));
      return QString();
    });
    // Printer() is shared between tests, so each test starts from the first printer and one copy.
    Printer().SetPrinterIndex(0);
    Printer().SetCopies(1);
  }
  // Clears both hooks and restores the copy count, so that later tests see the defaults.
  void TearDown() override {
    SetPrintJobHandler({});
    SetPrinterListSource({});
    Printer().SetCopies(1);
  }
  TempProgramFolder folder;
  QStringList jobs;
};

TEST_F(PrintFixture, PrinterSetupChoosesPrinterAndCopiesAndNoCopiesBecomeOne) {
  TfrmPrintSetup setup;
  ASSERT_EQ(setup.cbxPrinters->count(), 2);
  EXPECT_EQ(setup.cbxPrinters->currentIndex(), 0);
  setup.show();
  EXPECT_EQ(setup.spnCopies->value(), 1);
  setup.spnCopies->setValue(0);
  // The spin box's minimum is 1, so setting 0 clamps to 1.
  EXPECT_EQ(setup.spnCopies->value(), 1);
  setup.spnCopies->setValue(3);
  setup.cbxPrinters->setCurrentIndex(1);
  // OK copies the dialog's copies and printer into Printer().
  setup.butOk->click();
  EXPECT_EQ(setup.result(), QDialog::Accepted);
  EXPECT_EQ(Printer().Copies(), 3);
  EXPECT_EQ(Printer().PrinterIndex(), 1);

  // Shown again it reflects the printer object; Cancel changes nothing.
  setup.show();
  EXPECT_EQ(setup.spnCopies->value(), 3);
  EXPECT_EQ(setup.cbxPrinters->currentIndex(), 1);
  setup.spnCopies->setValue(7);
  setup.cbxPrinters->setCurrentIndex(0);
  setup.butCancel->click();
  EXPECT_EQ(setup.result(), QDialog::Rejected);
  EXPECT_EQ(Printer().Copies(), 3);
  EXPECT_EQ(Printer().PrinterIndex(), 1);
}

TEST_F(PrintFixture, ReportPrintsTitleHeadingsRowsAndFooterEvenWhenEmpty) {
  TrepLog report;
  QList<TEventLogRow> rows = {
      {1, "25/12", "08:30", 1, "Fire Alarm", 1, 12, 0, 3, 5},
      {2, "25/12", "08:31", 1, "NO REPLY", 6, 126, 2, 0, 15},
      {3, "26/12", "10:00", 2, "Panel reset", 0, 0, 0, 0, 8},
  };
  // The lambda captures rows by reference, so the clear() below changes what the second render
  // prints.
  report.Rows = [&] { return rows; };
  const QString file = folder.File("log.pdf");
  ASSERT_TRUE(report.RenderPdf(file));
  QStringList pages = PdfPages(file);
  ASSERT_EQ(pages.size(), 1);
  QStringList lines = SimplifiedLines(pages[0]);
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], "Panel Event Log");
  EXPECT_EQ(lines[1], "Entry No Date Time Panel Event Loop Address Sub");
  EXPECT_EQ(lines[2], "1 25/12 08:30 1 Fire Alarm Loop 1 12 0");
  EXPECT_EQ(lines[3], "2 25/12 08:31 1 NO REPLY Peripheral 126 2");
  // A row with loop 0 prints no loop, address or sub.
  EXPECT_EQ(lines[4], "3 26/12 10:00 2 Panel reset");
  EXPECT_TRUE(lines.last().endsWith("Page 1")) << lines.last().toStdString();

  rows.clear();
  ASSERT_TRUE(report.RenderPdf(file));
  pages = PdfPages(file);
  ASSERT_EQ(pages.size(), 1);
  lines = SimplifiedLines(pages[0]);
  // An empty report still has its title, headings and page footer.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "Panel Event Log");
  EXPECT_EQ(lines[1], "Entry No Date Time Panel Event Loop Address Sub");
  EXPECT_TRUE(lines[2].endsWith("Page 1"));
}

class PrintFromWindow : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_TRUE(panel.Start());
    comms = std::make_unique<TComms>();
    comms->Port->SetDeviceName(panel.DeviceName());
    alog.CreateTable();
    alog.Open();
    comms->SetLogTable(&alog);
    CreateEventLogForms(nullptr);
  }
  void TearDown() override {
    // The forms are freed before the communications module they were created after.
    FreeEventLogForms();
    comms.reset();
    PrintFixture::TearDown();
  }
  // Answers the set-up dialog when it comes up.
  void AnswerSetup(int copies, bool ok) {
    // The timer is parented to the event-log form so that it goes with it. It polls because the
    // button click below blocks in the modal dialog.
    auto* timer = new QTimer(frmEventLog);
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout, [timer, copies, ok] {
      if (!frmPrintSetup->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      frmPrintSetup->spnCopies->setValue(copies);
      (ok ? frmPrintSetup->butOk : frmPrintSetup->butCancel)->click();
    });
    timer->start();
  }

  SimulatedLogPanel panel;
  std::unique_ptr<TComms> comms;
  TTable alog{TableSchemas::ALog()};
};

TEST_F(PrintFromWindow, PrintLogPausesThenPrintsTheFilteredRowsWithTheChosenCopies) {
  // In entry 2, loop 6 prints "Peripheral", and 61 minutes with day 1, month 1 gives "01/01
  // 01:01".
  panel.SetSoftware(799);
  panel.Log[1] = SimulatedLogPanel::Entry{1, 1, 12, 0, 0, 5, 60, 1, 1};
  panel.Log[2] = SimulatedLogPanel::Entry{1, 6, 3, 1, 0, 15, 61, 1, 1};
  frmEventLog->show();
  ASSERT_TRUE(WaitFor([] { return frmEventLog->Session()->Complete(); }, 20000));
  // The third tab is the filter under which only entry 2 (type 15) is printed.
  frmEventLog->tabFilter->setCurrentIndex(2);

  AnswerSetup(2, true);
  frmEventLog->butPrint->click();
  // Printing pauses the download, so the Stop button now offers Continue.
  EXPECT_EQ(frmEventLog->butStop->text(), "&Continue");
  // The printer index stayed at 0 from SetUp; only the copies were set in the dialog.
  ASSERT_EQ(jobs, QStringList({"Event Log on Office Laser x2"}));
  const QStringList lines = SimplifiedLines(PdfPages(folder.File("printed.pdf")).value(0));
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], "Panel Event Log");
  EXPECT_EQ(lines[2], "2 01/01 01:01 1 NO REPLY Peripheral 3 1");
  EXPECT_TRUE(lines[3].endsWith("Page 1"));

  // Cancelled set-up prints nothing.
  AnswerSetup(1, false);
  frmEventLog->butPrint->click();
  // The cancelled dialog adds no job.
  EXPECT_EQ(jobs.size(), 1);
  frmEventLog->butClose->click();
}

}  // namespace
