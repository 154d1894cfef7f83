// The band report engine: bands on every page, pagination, hidden columns, the printer
// object's list and the print job, all read back from PDF as text.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include "BandReport.h"
#include "PdfText.h"
#include "Printer.h"
#include "QtPrinters.h"

namespace {

// Each test renders into its own temporary folder, which goes away with the fixture.
class BandReportTest : public ::testing::Test {
 protected:
  // A report of `rows` numbered rows with three columns, the middle one hidden.
  TBandReport MakeReport(int rows) {
    TBandReport r;
    r.ReportTitle = "Job";
    r.Title = "Sample Title";
    // A width of 0 hides a column: its caption and its cells never reach the PDF, as the tests
    // check for "Hidden" and "secret".
    r.Columns = {{"Number", 25, Qt::AlignRight}, {"Hidden", 0}, {"Text", 60}, {"Lvl", 15}, {"Md", 15}};
    // The group caption prints on its own line between the title and the column captions.
    r.ColumnGroups = {{"Sounder", 3, 2}};
    // Rows are pulled through these callbacks by index, so the captured `rows` alone sets the
    // length.
    r.RowCount = [rows] { return rows; };
    r.Row = [](int i) {
      // Each row gives one string per column, the hidden one included.
      return QStringList{QString::number(i + 1), "secret", QString("row %1").arg(i + 1), "L", "M"};
    };
    r.Summary = {{"Notes: -", true}, {"first line"}, {"second line"}};
    // The footer's left items share a line with the right-hand page number, for example "Key: * -
    // explained Page 1".
    r.PageFooter.LeftItems = {"Key:", "*", "- explained"};
    r.PageFooter.Line = true;
    return r;
  }
  // This uses EXPECT rather than ASSERT, because gtest's ASSERT can only be used in functions that
  // return void.
  QString Pdf(TBandReport& r) {
    const QString file = dir_.filePath("r.pdf");
    EXPECT_TRUE(r.RenderPdf(file));
    return file;
  }
  QTemporaryDir dir_;
};

TEST_F(BandReportTest, ShortReportPrintsEveryBandOnOnePage) {
  TBandReport r = MakeReport(3);
  const QStringList pages = PdfPages(Pdf(r));
  ASSERT_EQ(pages.size(), 1);
  // The lines in order are title, group, captions, three rows (the second is not checked), three
  // summary lines, and the footer.
  const QStringList lines = SimplifiedLines(pages[0]);
  EXPECT_EQ(lines.value(0), "Sample Title");
  EXPECT_EQ(lines.value(1), "Sounder");
  EXPECT_EQ(lines.value(2), "Number Text Lvl Md");
  EXPECT_EQ(lines.value(3), "1 row 1 L M");
  EXPECT_EQ(lines.value(5), "3 row 3 L M");
  EXPECT_EQ(lines.mid(6, 3), (QStringList{"Notes: -", "first line", "second line"}));
  EXPECT_EQ(lines.last(), "Key: * - explained Page 1");
  EXPECT_FALSE(pages[0].contains("secret"));
  EXPECT_FALSE(pages[0].contains("Hidden"));
}

TEST_F(BandReportTest, LongReportRepeatsHeaderAndFooterOnEveryPage) {
  TBandReport r = MakeReport(150);
  const QStringList pages = PdfPages(Pdf(r));
  // 150 rows do not fit on fewer than three pages of this size.
  ASSERT_GE(pages.size(), 3);
  int printed = 0;
  for (int p = 0; p < pages.size(); ++p) {
    const QStringList lines = SimplifiedLines(pages[p]);
    // Only the first page carries the title, while captions and footer repeat on every page.
    EXPECT_EQ(pages[p].contains("Sample Title"), p == 0) << "page " << p + 1;
    EXPECT_TRUE(lines.contains("Number Text Lvl Md")) << "page " << p + 1;
    EXPECT_EQ(lines.last(), QString("Key: * - explained Page %1").arg(p + 1));
    for (const QString& l : lines)
      if (l.contains(" row ")) ++printed;
  }
  // Every row's text reads "N row N", so counting lines that contain " row " counts rows.
  EXPECT_EQ(printed, 150);  // no row lost or doubled at a page break
  EXPECT_TRUE(pages.last().contains("second line"));
}

TEST_F(BandReportTest, EmptyReportStillPrintsItsPage) {
  TBandReport r = MakeReport(0);
  // With the summary cleared, the page holds only the bands that print without rows.
  r.Summary.clear();
  const QStringList pages = PdfPages(Pdf(r));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(SimplifiedLines(pages[0]),
            (QStringList{"Sample Title", "Sounder", "Number Text Lvl Md", "Key: * - explained Page 1"}));
}

TEST_F(BandReportTest, UnwritablePdfIsReportedNotPassed) {
  TBandReport r = MakeReport(1);
  // RenderPdf returns false when the file cannot be created.
  EXPECT_FALSE(r.RenderPdf(dir_.filePath("no/such/folder/r.pdf")));
}

// A text wider than its column is printed whole on further lines of its row (at blanks,
// or between letters for a word longer than the column), never cut short.
TEST_F(BandReportTest, TextsWiderThanTheirColumnWrapWhole) {
  struct WrapCase {
    const char* name;
    const char* text;
    bool wraps;
  };
  const WrapCase cases[] = {
      {"fits", "Short text", false},
      {"words", "A device type name that runs on well past the width of its column", true},
      {"one long word", "Averyveryverylongpartnumberwithoutanyblankatallinit", true},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBandReport r;
    r.Columns = {{"No", 15, Qt::AlignRight}, {"Type", 40}, {"After", 20}};
    r.RowCount = [] { return 2; };
    r.Row = [&c](int i) { return QStringList{QString::number(i + 1), c.text, "end"}; };
    const QStringList lines = SimplifiedLines(PdfPages(Pdf(r)).value(0));
    ASSERT_EQ(lines.value(0), "No Type After");
    ASSERT_EQ(lines.last(), "Page 1");
    // The row lines are those between the caption line and the footer.
    const QStringList texts = lines.mid(1, lines.size() - 2);
    QString joined = texts.join(' ');
    // Removing blanks and "end" makes the check blind to where lines broke. For example, "fits"
    // gives "1Shorttext2Shorttext".
    joined.remove(' ').remove("end");
    // Row 2 begins below all of row 1.
    const QString whole = QString(c.text).remove(' ');
    EXPECT_EQ(joined, "1" + whole + "2" + whole) << texts.join('|').toStdString();
    // Two wrapped rows take at least two lines each, hence at least 4.
    if (c.wraps)
      EXPECT_GE(texts.size(), 4) << texts.join('|').toStdString();
    else
      EXPECT_EQ(texts.size(), 2) << texts.join('|').toStdString();
  }
}

// The pages are laid out once for a page size: painted at any resolution (a screen-like
// preview, a PDF file, a printer) they break at the same rows and print the same lines.
TEST_F(BandReportTest, EveryResolutionPaintsTheSamePages) {
  TBandReport r = MakeReport(150);
  // Every seventh row, i % 7 == 0, gets a long text that wraps, so row heights differ across
  // pages.
  r.Row = [](int i) {
    return QStringList{QString::number(i + 1), "secret",
                       i % 7 ? QString("row %1").arg(i + 1)
                             : QString("row %1 with a text that goes well past its column").arg(i + 1),
                       "L", "M"};
  };
  // The layout is computed once from the page layout. Each page records its FirstRow and RowCount.
  const TReportLayout layout = r.Layout(r.PageLayout());
  ASSERT_GE(layout.Pages.size(), 3);
  int rows = 0;
  for (const TReportLayout::Page& p : layout.Pages) {
    // Pages are contiguous: each starts at the row where the last one ended.
    EXPECT_EQ(p.FirstRow, rows);
    rows += p.RowCount;
  }
  EXPECT_EQ(rows, 150);
  QList<QStringList> reference;
  // The same layout is painted at four resolutions, and the first result becomes the reference the
  // others must equal.
  for (int dpi : {1200, 96, 72, 300}) {
    SCOPED_TRACE(dpi);
    const QString file = dir_.filePath(QString("r%1.pdf").arg(dpi));
    {
      // The writer is destroyed at the end of this block, which finishes the PDF before it is read
      // back.
      QPdfWriter writer(file);
      writer.setResolution(dpi);
      // Paint returns the number of pages it painted.
      ASSERT_EQ(TBandReport::Paint(layout, writer), layout.Pages.size());
    }
    QList<QStringList> pages;
    for (const QString& page : PdfPages(file)) pages << SimplifiedLines(page);
    ASSERT_EQ(pages.size(), layout.Pages.size());
    if (reference.isEmpty()) reference = pages;
    EXPECT_EQ(pages, reference);
  }
}

// Printer() keeps its state between calls, so each test puts back the list source, the job handler
// and the copy count.
class PrinterObjectTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetPrinterListSource({});
    SetPrintJobHandler({});
    Printer().SetCopies(1);
  }
};

TEST_F(PrinterObjectTest, NoPrinterInstalledRefusesToPrint) {
  SetPrinterListSource([] { return QStringList(); });
  bool called = false;
  SetPrintJobHandler([&](TBandReport&, const QString&, int) { called = true; return QString(); });
  TBandReport r;
  EXPECT_FALSE(Printer().HasPrinter());
  EXPECT_EQ(Printer().PrinterIndex(), -1);
  // Print returns an error text, and an empty text means the job went through.
  EXPECT_EQ(Printer().Print(r), "No printer is installed");
  EXPECT_FALSE(called);
}

TEST_F(PrinterObjectTest, ChosenPrinterAndCopiesReachTheJob) {
  SetPrinterListSource([] { return QStringList{"Office", "Site"}; });
  QStringList jobs;
  SetPrintJobHandler([&](TBandReport& rep, const QString& name, int copies) {
    jobs << QString("%1 %2 %3").arg(rep.ReportTitle, name).arg(copies);
    return QString();
  });
  EXPECT_EQ(Printer().PrinterIndex(), 0);
  Printer().SetPrinterIndex(1);
  // The copy count is clamped: 0 becomes 1 and 250 becomes 100.
  Printer().SetCopies(0);
  EXPECT_EQ(Printer().Copies(), 1);
  Printer().SetCopies(250);
  EXPECT_EQ(Printer().Copies(), 100);
  TBandReport r;
  r.ReportTitle = "Ostle";
  // The count passed here, 2, reaches the job instead of the stored 100.
  EXPECT_EQ(Printer().Print(r, 2), "");
  EXPECT_EQ(jobs, QStringList{"Ostle Site 2"});
  // A list that shrinks under a stale index falls back to a printer that exists.
  SetPrinterListSource([] { return QStringList{"Office"}; });
  // Index 1 is past the one-entry list, so the name falls back to "Office".
  Printer().SetPrinterIndex(1);
  EXPECT_EQ(Printer().PrinterName(), "Office");
}

TEST_F(PrinterObjectTest, UnknownSystemPrinterFailsWithItsName) {
  TBandReport r;
  // This goes to the real system printer path, where an unknown name fails with an error that
  // names it.
  const QString error = PrintOnSystemPrinter(r, "no-such-printer-xyz", 1);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(error.contains("no-such-printer-xyz"));
}

}  // namespace
