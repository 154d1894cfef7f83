// Real printing end to end: a CUPS daemon of the test's own (its own configuration,
// spool and socket) with a PDF queue, and where asked a queue with a printer's driver
// (a PPD of the generic printers Debian's print filters ship) writing to a file; the
// reports go through Qt's print support to those queues, and the PDFs that come out
// are read back as text. Where the daemon cannot run here the test is skipped with
// the reason.
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "PdfText.h"
#include "Printer.h"
#include "QtPrinters.h"
#include "ReportForms.h"
#include "ReportsFixture.h"

namespace {

// The print service is asked once per process where it listens; every test of this
// executable uses the test daemon's socket, never the machine's own print service.
QString CupsFolder() { return QString("/tmp/ostle-cups-%1").arg(::getpid()); }
const bool kCupsServerSet = [] {
  qputenv("CUPS_SERVER", (CupsFolder() + "/cups.sock").toLocal8Bit());
  return true;
}();

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(50);
  }
  return true;
}

bool WriteFile(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(text.toUtf8()) >= 0;
}

class CupsPrinting : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    SetPrinterListSource({});  // the system's list: the test daemon's queues
    SetPrintJobHandler({});    // real print jobs
    ASSERT_TRUE(kCupsServerSet);
  }
  void TearDown() override {
    if (cupsd_.state() != QProcess::NotRunning) {
      cupsd_.terminate();
      if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
      cupsd_.waitForFinished(2000);
    }
    if (!queueConf_.isEmpty()) QFile::remove(queueConf_);
    QDir(root_).removeRecursively();
    ReportsFixture::TearDown();
  }

  // Starts the daemon and adds the PDF queue; an empty text, or why it cannot be done.
  QString StartDaemon() {
    if (::geteuid() != 0) return "the PDF backend of the print service runs only for root";
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (cupsd.isEmpty() || lpadmin.isEmpty()) return "cupsd or lpadmin is not installed";
    if (!QFileInfo::exists(ppd) || !QFileInfo::exists("/usr/lib/cups/backend/cups-pdf"))
      return "the cups-pdf printer driver is not installed";
    root_ = CupsFolder();
    QDir(root_).removeRecursively();
    for (const char* d : {"etc/ppd", "spool/tmp", "cache", "state/certs", "log", "tmp", "out", "pdfspool"})
      QDir().mkpath(root_ + "/" + d);
    QFile::setPermissions(root_ + "/tmp", QFileDevice::Permissions(0x7777));
    const QString sock = root_ + "/cups.sock";
    WriteFile(root_ + "/etc/cupsd.conf",
              "Listen " + sock + "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    WriteFile(root_ + "/etc/cups-files.conf",
              "ServerRoot " + root_ + "/etc\nRequestRoot " + root_ + "/spool\nCacheDir " + root_ +
                  "/cache\nStateDir " + root_ + "/state\nTempDir " + root_ + "/tmp\nErrorLog " + root_ +
                  "/log/error_log\nAccessLog " + root_ + "/log/access_log\nPageLog " + root_ +
                  "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nSystemGroup root\n"
                  // The driver's queue writes what it prints into a file of the test's.
                  "FileDevice Yes\n");
    // The PDF driver reads the settings named by its device address from the system
    // folder ("cups-pdf:/<name>" reads cups-pdf-<name>.conf).
    queue_ = QString("OstleTestPDF%1").arg(::getpid());
    queueConf_ = "/etc/cups/cups-pdf-" + queue_ + ".conf";
    if (!WriteFile(queueConf_, "Out " + root_ + "/out\nSpool " + root_ + "/pdfspool\nLabel 1\nLog " + root_ +
                                   "\nAnonDirName " + root_ + "/out\n"))
      return "the PDF driver's settings cannot be written to /etc/cups";
    cupsd_.start(cupsd, {"-f", "-c", root_ + "/etc/cupsd.conf", "-s", root_ + "/etc/cups-files.conf"});
    if (!cupsd_.waitForStarted(5000)) return "cupsd did not start";
    if (!WaitUntil([&] { return QFileInfo::exists(sock) || cupsd_.state() == QProcess::NotRunning; }, 10000) ||
        !QFileInfo::exists(sock))
      return "cupsd did not open its socket: " + ErrorLog();
    QProcess admin;
    admin.start(lpadmin, {"-h", sock, "-p", queue_, "-E", "-v", "cups-pdf:/" + queue_, "-P", ppd,
                   // The driver takes PostScript; made by cairo it keeps the fonts' text.
                   "-o", "pdftops-renderer-default=pdftocairo"});
    if (!admin.waitForFinished(15000) || admin.exitCode() != 0)
      return "the PDF queue could not be added: " + QString::fromLocal8Bit(admin.readAllStandardError()) + ErrorLog();
    return QString();
  }
  // Adds a queue with the generic PDF printer's driver, whose jobs come out as PDF into
  // DriverOutput(); an empty text, or why it cannot be done.
  QString AddDriverQueue() {
    const QString ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
    if (!QFileInfo::exists(ppd)) return "the generic printers' drivers (cups-filters) are not installed";
    QDir().mkpath(root_ + "/driver");
    driverQueue_ = QString("OstleTestDriver%1").arg(::getpid());
    QProcess admin;
    admin.start(QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"}),
                {"-h", root_ + "/cups.sock", "-p", driverQueue_, "-E", "-v", "file://" + DriverOutput(), "-P", ppd});
    if (!admin.waitForFinished(15000) || admin.exitCode() != 0)
      return "the driver's queue could not be added: " + QString::fromLocal8Bit(admin.readAllStandardError()) +
             ErrorLog();
    return QString();
  }
  QString DriverOutput() const { return root_ + "/driver/out.pdf"; }
  QString ErrorLog() const {
    QFile f(root_ + "/log/error_log");
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(600)) : QString();
  }
  QStringList OutputFiles() const {
    QStringList files;
    for (const QFileInfo& fi : QDir(root_ + "/out").entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
      files << fi.absoluteFilePath();
    return files;
  }

  QProcess cupsd_;
  QString root_;
  QString queue_;
  QString queueConf_;
  QString driverQueue_;
};

TEST_F(CupsPrinting, GeneralAndLoopReportsComeOutOfAPdfQueue) {
  const QString why = StartDaemon();
  if (!why.isEmpty()) GTEST_SKIP() << "no print service for the test: " << why.toStdString();

  ASSERT_TRUE(Printer().Printers().contains(queue_)) << Printer().Printers().join(", ").toStdString();
  Printer().SetPrinterIndex(int(Printer().Printers().indexOf(queue_)));
  panel_->Settings.ProjectName = "Printed Site";
  Place(1, 7, Ref(0, 1, 6, 10), 1, 0).Description = "Print room";

  PrintReport(ReportTypes::General);
  PrintReport(ReportTypes::Loop1);
  ASSERT_TRUE(WaitUntil([&] { return OutputFiles().size() >= 2; }, 60000))
      << "the queue wrote " << OutputFiles().size() << " files; " << ErrorLog().toStdString();
  // A file may still be being written: wait until both read back whole.
  QString general, loop;
  WaitUntil(
      [&] {
        const QStringList files = OutputFiles();
        for (const QString& f : files) {
          const QString text = PdfText(f);
          if (text.contains("General Project Settings")) general = text;
          if (text.contains("Loop 1 Details")) loop = text;
        }
        return !general.isEmpty() && !loop.isEmpty() && loop.contains("Key:");
      },
      15000);
  ASSERT_FALSE(general.isEmpty()) << ErrorLog().toStdString();
  ASSERT_FALSE(loop.isEmpty()) << ErrorLog().toStdString();
  const QStringList g = SimplifiedLines(general);
  EXPECT_TRUE(g.contains("Project Name: Printed Site"));
  EXPECT_TRUE(g.contains("Page 1"));
  const QStringList l = SimplifiedLines(loop);
  EXPECT_TRUE(l.contains("7 Print room 1 0 0 Zone Fire OS-A100 Optical Smoke Sensor 1 0 0 0"));
  EXPECT_TRUE(l.contains("126 1 0 0 <no action> <not used> 0 0"));
  EXPECT_FALSE(l.filter("Key: * - Remote LED Ancillary Base Sounder Fitted").isEmpty());
}

// The preview lays its pages out with the chosen printer's page, as the print job does:
// the job that comes out of the queue has the preview's pages, line for line.
TEST_F(CupsPrinting, ThePrintedJobHasThePreviewsPages) {
  const QString why = StartDaemon();
  if (!why.isEmpty()) GTEST_SKIP() << "no print service for the test: " << why.toStdString();
  ASSERT_TRUE(Printer().Printers().contains(queue_));
  Printer().SetPrinterIndex(int(Printer().Printers().indexOf(queue_)));
  for (int a = 1; a <= 120; a += 3) {
    Place(1, a, Ref(0, 1, 5, 16), 1, 0).Description = "Plant room east wing, level 2";
    Place(1, a + 1, Ref(0, 1, 6, 10), 1, 0).Description = "Corridor";
  }

  PreviewReport(ReportTypes::Loop1);
  const QList<QStringList> shown = PreviewPages();
  ASSERT_GE(shown.size(), 2);
  PrintReport(ReportTypes::Loop1);
  QStringList printed;
  const bool done = WaitUntil(
      [&] {
        const QStringList files = OutputFiles();
        printed = files.isEmpty() ? QStringList() : PdfPages(files.last());
        return !printed.isEmpty() && printed.last().contains(QString("Page %1").arg(shown.size()));
      },
      60000);
  ASSERT_TRUE(done) << "the queue wrote " << OutputFiles().size() << " files; " << ErrorLog().toStdString();
  ASSERT_EQ(printed.size(), shown.size());
  for (int p = 0; p < shown.size(); ++p) EXPECT_EQ(SimplifiedLines(printed[p]), shown[p]) << "page " << p + 1;
}

// A queue with a printer's driver prints the report too. Qt reads the driver's
// description (PPD) when it opens the printer, where the print system's library keeps
// memory of its own until the process ends (named in the leak check's suppressions):
// printing there must not fail the run at exit.
TEST_F(CupsPrinting, AReportComesOutOfAQueueWithADriver) {
  QString why = StartDaemon();
  if (why.isEmpty()) why = AddDriverQueue();
  if (!why.isEmpty()) GTEST_SKIP() << "no print service for the test: " << why.toStdString();
  ASSERT_TRUE(Printer().Printers().contains(driverQueue_)) << Printer().Printers().join(", ").toStdString();
  Printer().SetPrinterIndex(int(Printer().Printers().indexOf(driverQueue_)));
  panel_->Settings.ProjectName = "Driver Site";

  PrintReport(ReportTypes::General);
  QString printed;
  WaitUntil(
      [&] {
        printed = QFileInfo(DriverOutput()).size() > 0 ? PdfText(DriverOutput()) : QString();
        return printed.contains("Page 1");
      },
      60000);
  EXPECT_TRUE(SimplifiedLines(printed).contains("Project Name: Driver Site")) << printed.toStdString() << ErrorLog().toStdString();
}

}  // namespace
