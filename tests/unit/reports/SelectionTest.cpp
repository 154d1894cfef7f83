// Report selection: which boxes a configuration offers, the fixed order of the
// reports, a complete set per copy; the print preview with its report list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <algorithm>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "CustPreview.h"
#include "MessageScript.h"
#include "WaitFor.h"
#include "PdfText.h"
#include "Printer.h"
#include "QtPrinters.h"
#include "ReportForms.h"
#include "ReportGen.h"
#include "ReportWindows.h"
#include "ReportsFixture.h"
#include "ui_CustPreview.h"
#include "ui_ReportGen.h"
#include "ui_Selection.h"


namespace {

class ReportSelection : public ReportsFixture {
 protected:
  Ui::TfrmReportGen& Ui() { return *frmReportGen->ui; }
  QList<QCheckBox*> LoopBoxes() { return {Ui().cbLoop1, Ui().cbLoop2, Ui().cbLoop3, Ui().cbLoop4, Ui().cbLoop5}; }
  // Shows the dialog as Print does and presses OK.
  void PressOk() {
    frmReportGen->show();
    Ui().butOk->click();
    EXPECT_FALSE(frmReportGen->isVisible());
  }
  void TickOnly(std::initializer_list<QCheckBox*> boxes) {
    frmReportGen->show();
    Ui().butUncheckAll->click();
    for (QCheckBox* b : boxes) b->setChecked(true);
  }
};

struct LoopsCase {
  const char* name;
  TPanelCapabilities caps;
  int loops;
};

class ReportSelectionLoops : public ReportSelection, public ::testing::WithParamInterface<LoopsCase> {};

TEST_P(ReportSelectionLoops, OffersTheConfigurationsLoopsOnly) {
  NewPanel(GetParam().caps, LoopProtocols::Apollo);
  frmReportGen->show();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(LoopBoxes()[n - 1]->isEnabled(), n <= GetParam().loops) << "loop " << n;
    EXPECT_TRUE(LoopBoxes()[n - 1]->isChecked()) << "loop " << n;  // disabled boxes keep their tick
  }
  frmSelection->FillReportList();
  QStringList listed;
  for (int i = 0; i < frmSelection->ui->lstReports->count(); ++i) listed << frmSelection->ui->lstReports->item(i)->text();
  QStringList expected{"General Options", "Event Logic"};
  for (int n = 1; n <= GetParam().loops; ++n) expected << QString("Loop %1").arg(n);
  expected << "Peripherals" << "Output Settings" << "Ringing Patterns" << "Zone Text";
  EXPECT_EQ(listed, expected);
  frmReportGen->hide();
}

INSTANTIATE_TEST_SUITE_P(ByPanelType, ReportSelectionLoops,
                         ::testing::Values(LoopsCase{"OneLoop", PanelTypes::OneLoop, 1},
                                           LoopsCase{"TwoLoop", PanelTypes::TwoLoop, 2},
                                           LoopsCase{"FiveLoop", PanelTypes::FiveLoop, 5}),
                         [](const ::testing::TestParamInfo<LoopsCase>& i) { return std::string(i.param.name); });

TEST_F(ReportSelection, EveryTickedReportPrintsOnceInTheFixedOrder) {
  PressOk();  // all ticked at start, on a two-loop panel
  EXPECT_EQ(jobs, (QStringList{"G", "E", "L1", "L2", "P", "R", "O", "Z"}));
}

TEST_F(ReportSelection, EachCopyIsACompleteSet) {
  Printer().SetCopies(3);
  TickOnly({Ui().cbZoneText, Ui().cbGeneral});
  PressOk();
  EXPECT_EQ(jobs, (QStringList{"G", "Z", "G", "Z", "G", "Z"}));
}

TEST_F(ReportSelection, OnlyDisabledBoxesTickedPrintsNothing) {
  NewPanel(PanelTypes::OneLoop, LoopProtocols::Apollo);
  TickOnly({});
  EXPECT_TRUE(Ui().cbLoop3->isChecked());  // Uncheck ALL leaves the disabled boxes alone
  EXPECT_FALSE(frmReportGen->AnySelected());
  PressOk();
  EXPECT_TRUE(jobs.isEmpty());
  Ui().butCheckAll->click();
  EXPECT_TRUE(frmReportGen->AnySelected());
}

TEST_F(ReportSelection, CancelPrintsNothing) {
  frmReportGen->show();
  Ui().butCancel->click();
  EXPECT_EQ(frmReportGen->result(), QDialog::Rejected);
  EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(ReportSelection, AFailedJobIsShownAndStopsTheRest) {
  SetPrintJobHandler([this](TBandReport&, const QString& printer, int) {
    jobs << "failed";
    return QString("The printer \"%1\" cannot be opened.").arg(printer);
  });
  MessageScript::Current().Expect("The printer \"Office Laser\" cannot be opened.");
  PressOk();
  EXPECT_EQ(jobs, QStringList{"failed"});
}

TEST_F(ReportSelection, NoPrinterInstalledSaysSo) {
  SetPrinterListSource([] { return QStringList(); });
  MessageScript::Current().Expect("No printer is installed");
  PressOk();
  EXPECT_TRUE(jobs.isEmpty());
}

// The preview window with the report list beside it.
class ReportPreview : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    main_.setGeometry(100, 50, 900, 700);
    FreeReportWindows();
    CreateReportWindows(&main_);
    frmSelection->FillReportList();
  }
  void TearDown() override {
    if (frmCustPreview) frmCustPreview->close();
    ReportsFixture::TearDown();
  }
  QListWidgetItem* Item(const QString& text) {
    const auto found = frmSelection->ui->lstReports->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  Ui::TfrmCustPreview& Ui() { return *frmCustPreview->ui; }
  // Leaves the "Report" table too short for the longer reports.
  static void CutReportTableTo(int rows) {
    TTable& report = WorkingTables->tblReport;
    report.SetFiltered(false);
    while (report.RecordCount() > rows) {
      report.Last();
      report.Delete();
    }
    report.SetFiltered(true);
  }
  QWidget main_;
};

TEST_F(ReportPreview, ShowsTheGeneralSettingsWithTheListBeside) {
  PreviewReport(ReportTypes::General);
  ASSERT_TRUE(frmCustPreview->isVisible());
  EXPECT_EQ(frmCustPreview->windowTitle(), "Print Preview");
  EXPECT_EQ(frmCustPreview->Report(), repGeneral);
  EXPECT_EQ(frmCustPreview->Preview()->pageCount(), 1);
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
  EXPECT_TRUE(frmSelection->isVisible());
  EXPECT_EQ(frmSelection->geometry().right() + 1, frmCustPreview->geometry().left());
  EXPECT_EQ(frmSelection->width(), 112);
  // Normal size: the list and the preview together cover the main window.
  EXPECT_EQ(frmSelection->geometry().left(), main_.geometry().left());
  EXPECT_EQ(frmCustPreview->geometry().right(), main_.geometry().right());
}

TEST_F(ReportPreview, PagesZoomAndMaximise) {
  PreviewReport(ReportTypes::ZoneText);
  const int pages = frmCustPreview->Preview()->pageCount();
  ASSERT_GE(pages, 2);
  Ui().spnPage->setValue(2);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), 2);
  // The spinner stops at the last page, by keys too.
  EXPECT_EQ(Ui().spnPage->maximum(), pages);
  Ui().spnPage->setValue(pages + 1);
  EXPECT_EQ(Ui().spnPage->value(), pages);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), pages);
  QTest::keyClick(frmCustPreview, Qt::Key_PageDown);
  EXPECT_EQ(Ui().spnPage->value(), pages);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), pages);
  Ui().spnPage->setValue(2);
  QTest::keyClick(frmCustPreview, Qt::Key_PageUp);
  EXPECT_EQ(Ui().spnPage->value(), 1);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), 1);
  QTest::keyClick(frmCustPreview, Qt::Key_PageDown);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), 2);

  Ui().butZoomFit->click();
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitInView);
  Ui().butZoomWidth->click();
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);

  const QRect normal = frmCustPreview->geometry();
  Ui().butZoomFit->click();
  Ui().butMaximise->click();
  EXPECT_TRUE(frmCustPreview->Maximised());
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
  EXPECT_EQ(frmSelection->geometry().right() + 1, frmCustPreview->geometry().left());
  Ui().butMaximise->click();
  EXPECT_FALSE(frmCustPreview->Maximised());
  EXPECT_EQ(frmCustPreview->geometry(), normal);
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

// The preview shows the pages that are printed: the same page breaks, the same rows on
// each page, device types that do not fit their column wrapped, never cut.
TEST_F(ReportPreview, ShowsThePagesThatArePrinted) {
  for (int a = 1; a <= 120; a += 3) {
    TAddressSlot& monitor = Place(1, a, Ref(0, 1, 5, 16), 1, 0);
    monitor.Description = "Plant room east wing, level 2";
    Place(1, a + 1, Ref(0, 1, 6, 10), 1, 0).Description = "Corridor";
  }
  PreviewReport(ReportTypes::Loop1);
  const QList<QStringList> shown = PreviewPages();
  const QStringList printed = RenderPages(ReportTypes::Loop1);
  ASSERT_EQ(shown.size(), frmCustPreview->Preview()->pageCount());
  ASSERT_EQ(shown.size(), printed.size());
  ASSERT_EQ(printed.size(), frmCustPreview->Pages().Pages.size());
  int rows = 0;
  for (int p = 0; p < printed.size(); ++p) {
    EXPECT_EQ(shown[p], SimplifiedLines(printed[p])) << "page " << p + 1;
    rows += frmCustPreview->Pages().Pages[p].RowCount;
  }
  EXPECT_EQ(rows, 126);
  const QString all = printed.join('\n');
  EXPECT_FALSE(all.contains(QString::fromUtf8("\u2026")) || all.contains("...")) << "nothing cut";
  EXPECT_EQ(all.count("(Expandable)"), 40);
}

// The preview opens at the top of page 1, zoomed to the width, also after another
// report was scrolled to its foot; the page spinner and the zoom to width show the top
// of their page.
TEST_F(ReportPreview, OpensAtTheTopOfTheFirstPage) {
  auto* view = frmCustPreview->Preview()->findChild<QGraphicsView*>();
  ASSERT_NE(view, nullptr);
  // How far below the view's top the paper of page n begins, in pixels of the view.
  auto paperBelowTop = [view](int n) {
    const QList<QGraphicsItem*> pages = frmCustPreview->PageItems();
    const qreal paperTop = n <= pages.size() ? pages[n - 1]->scenePos().y() : 1e9;
    const qreal visibleTop = view->mapToScene(view->viewport()->rect().topLeft()).y();
    return (paperTop - visibleTop) * view->transform().m22();
  };
  auto atTopOf = [&](int n) {
    const qreal below = paperBelowTop(n);
    return below >= 0 && below <= 60;
  };
  PreviewReport(ReportTypes::ZoneText);
  // The window system places and sizes the window, and the page comes to rest.
  EXPECT_TRUE(WaitFor([&] { return atTopOf(1); })) << paperBelowTop(1);
  EXPECT_EQ(frmCustPreview->Preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);
  Ui().spnPage->setValue(2);
  EXPECT_TRUE(atTopOf(2)) << paperBelowTop(2);
  // Scrolled to the foot of the last page, then a report of one page.
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  frmSelection->ReportItemClick(Item("General Options"));
  EXPECT_TRUE(WaitFor([&] { return atTopOf(1); })) << paperBelowTop(1);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  Ui().butZoomFit->click();
  Ui().butMaximise->click();
  EXPECT_TRUE(WaitFor([&] { return atTopOf(1); })) << paperBelowTop(1);
}

TEST_F(ReportPreview, TheListSwitchesReportsFromPageOne) {
  PreviewReport(ReportTypes::EventLogic);
  Ui().spnPage->setValue(2);
  // The report already shown is shown again, as the configuration now is, from page 1.
  frmSelection->ReportItemClick(Item("Event Logic"));
  EXPECT_EQ(frmCustPreview->Report(), repEventLogic);
  EXPECT_EQ(Ui().spnPage->value(), 1);
  EXPECT_TRUE(frmCustPreview->isVisible());
  Ui().spnPage->setValue(2);
  frmSelection->ReportItemClick(Item("Zone Text"));
  EXPECT_EQ(frmCustPreview->Report(), repZoneText);
  EXPECT_EQ(frmSelection->CurrentReportType, ReportTypes::ZoneText);
  EXPECT_EQ(Ui().spnPage->value(), 1);
  EXPECT_EQ(frmCustPreview->Preview()->currentPage(), 1);
  EXPECT_TRUE(frmCustPreview->isVisible());
  frmSelection->ReportItemClick(Item("Loop 2"));
  EXPECT_EQ(repLoop->Tag, 2);
}

TEST_F(ReportPreview, PrintPrintsTheReportShownAndCloseClosesBoth) {
  PreviewReport(ReportTypes::Patterns);
  Ui().butPrint->click();
  EXPECT_EQ(jobs, QStringList{"R"});
  Ui().butClose->click();
  EXPECT_FALSE(frmCustPreview->isVisible());
  EXPECT_FALSE(frmSelection->isVisible());
}

// Report Selection, used while the preview is up, sets the report forms up for each
// report it prints; Print in the preview still prints the report shown.
TEST_F(ReportPreview, PrintPrintsTheReportShownAfterReportSelectionPrinted) {
  PreviewReport(ReportTypes::LoopReport(2));
  frmReportGen->show();
  frmReportGen->ui->butOk->click();
  ASSERT_EQ(jobs.size(), 8);
  jobs.clear();
  QTest::mouseClick(Ui().butPrint, Qt::LeftButton);
  EXPECT_EQ(jobs, QStringList{"L2"});
  EXPECT_EQ(frmCustPreview->Report(), repLoop);
  EXPECT_EQ(repLoop->Tag, 2);
}

TEST_F(ReportPreview, AReportThatCannotBePaintedSaysWhy) {
  CutReportTableTo(5);
  MessageScript::Current().Expect("The report table \"Report\" holds 5 rows; this report needs 60.");
  frmSelection->ReportItemClick(Item("Event Logic"));
  EXPECT_FALSE(frmCustPreview->isVisible());
}

// The preview follows a configuration put in place of the last; when the report shown
// cannot be laid out again, the preview closes rather than show what is gone, and says why.
TEST_F(ReportPreview, AReportThatCannotBeLaidOutAgainClosesThePreview) {
  PreviewReport(ReportTypes::EventLogic);
  ASSERT_TRUE(frmCustPreview->isVisible());
  CutReportTableTo(5);
  MessageScript::Current().Expect("The report table \"Report\" holds 5 rows; this report needs 60.");
  RefreshPreview();
  EXPECT_FALSE(frmCustPreview->isVisible());
  EXPECT_FALSE(frmSelection->isVisible());
}

}  // namespace
