#include "Printer.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "BandReport.h"
#include "PluginPreload.h"

namespace {
PrinterListSource& listSource() {
  static PrinterListSource s;
  return s;
}
PrintJobHandler& jobHandler() {
  static PrintJobHandler h;
  return h;
}
// Whether the printer list has been read once (by the discovery or a caller).
bool& listRead() {
  static bool read = false;
  return read;
}

QString defaultPrinterName() {
  if (listSource()) return QString();
  return QPrinterInfo::defaultPrinterName();
}

// Points the printer at the named printer with the report's page set up; false when the
// system has no such printer.
bool SetUpPrinter(QPrinter& printer, const QString& printerName, const TBandReport& report) {
  printer.setPrinterName(printerName);
  if (!printer.isValid()) return false;
  report.ApplyPageLayout(printer);
  return true;
}
}  // namespace

TPrinter& Printer() {
  static TPrinter printer;
  return printer;
}

PrinterListSource SetPrinterListSource(PrinterListSource source, bool knownAtOnce) {
  PrinterListSource old = std::move(listSource());
  listSource() = std::move(source);
  listRead() = listSource() && knownAtOnce;
  Printer().SetPrinterIndex(-2);
  return old;
}

PrintJobHandler SetPrintJobHandler(PrintJobHandler handler) {
  PrintJobHandler old = std::move(jobHandler());
  jobHandler() = std::move(handler);
  return old;
}

QStringList TPrinter::Printers() const {
  QStringList names = listSource() ? listSource()() : QPrinterInfo::availablePrinterNames();
  listRead() = true;
  return names;
}

bool TPrinter::Known() const { return listRead(); }

void DiscoverPrinters(QObject* context, std::function<void()> whenKnown) {
  auto finish = [whenKnown = std::move(whenKnown)] {
    Printer().Printers();
    if (whenKnown) whenKnown();
  };
  if (listSource() || listRead()) {
    // A test's list needs no plugin; a list read before needs it no more.
    QTimer::singleShot(0, context, finish);
    return;
  }
  // The print-support plugins (Qt's CUPS plugin pulls in libcups, Kerberos, TLS and
  // Avahi) load beside the GUI thread. Owned by the context, whose end waits for it.
  auto* preload = new TPluginPreload(QStringLiteral("printsupport"), QString(), context);
  QObject::connect(preload, &QThread::finished, context, [preload, finish] {
    preload->deleteLater();
    finish();
  });
  preload->start(QThread::LowPriority);
}

int TPrinter::PrinterIndex() const {
  const QStringList all = Printers();
  if (all.isEmpty()) return -1;
  if (index_ < 0 || index_ >= all.size()) {
    const int def = int(all.indexOf(defaultPrinterName()));
    index_ = def >= 0 ? def : 0;
  }
  return index_;
}

void TPrinter::SetPrinterIndex(int index) { index_ = index; }

QString TPrinter::PrinterName() const {
  const int i = PrinterIndex();
  return i < 0 ? QString() : Printers().value(i);
}

void TPrinter::SetCopies(int copies) { copies_ = std::clamp(copies, 1, 100); }

QPageLayout TPrinter::PageLayoutFor(const TBandReport& report) const {
  const QString name = PrinterName();
  // A printer list given by a test names no printer of the system.
  if (name.isEmpty() || listSource()) return report.PageLayout();
  QPrinter printer(QPrinter::HighResolution);
  if (!SetUpPrinter(printer, name, report)) return report.PageLayout();
  return printer.pageLayout();
}

QString TPrinter::Print(TBandReport& report, int copies) const {
  const QString name = PrinterName();
  if (name.isEmpty()) return QStringLiteral("No printer is installed");
  if (jobHandler()) return jobHandler()(report, name, copies);
  return PrintOnSystemPrinter(report, name, copies);
}

QString PrintOnSystemPrinter(TBandReport& report, const QString& printerName, int copies) {
  QPrinter printer(QPrinter::HighResolution);
  if (!SetUpPrinter(printer, printerName, report))
    return QStringLiteral("The printer \"%1\" cannot be used.").arg(printerName);
  printer.setDocName(report.ReportTitle);
  printer.setCopyCount(std::max(1, copies));
  // Laid out with the page as the printer takes it, as the preview lays it out.
  if (TBandReport::Paint(report.Layout(printer.pageLayout()), printer) == 0)
    return QStringLiteral("The printer \"%1\" cannot be opened.").arg(printerName);
  return QString();
}
