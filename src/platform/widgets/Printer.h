#pragma once
// The program's printer object: the installed printers, the one chosen for printing
// and the number of copies, which every report uses. The list comes from the system's
// print service; tests give their own list, and their own print job handler in place of
// a real printer.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

class TBandReport;

using PrinterListSource = std::function<QStringList()>;
// Prints one job of a report on the named printer; returns an empty text on success,
// else why the job failed.
using PrintJobHandler =
    std::function<QString(TBandReport& report, const QString& printerName, int copies)>;

class TPrinter {
 public:
  // The printers installed, in the system's order (re-read on every call).
  QStringList Printers() const;
  // The chosen printer's index in Printers(), -1 when none is installed. Starts at the
  // system's default printer.
  int PrinterIndex() const;
  void SetPrinterIndex(int index);
  // The chosen printer's name; empty when no printer is installed.
  QString PrinterName() const;
  bool HasPrinter() const { return !Printers().isEmpty(); }

  // Whether the installed printers are known yet: a list given by a test at once, the
  // system's once DiscoverPrinters has finished or a call above has read it.
  bool Known() const;
  // The chosen printer's name as far as it is known: empty until the printers are
  // known, so asking never waits for the print service.
  QString KnownPrinterName() const { return Known() ? PrinterName() : QString(); }

  int Copies() const { return copies_; }
  // Kept within 1 to 100.
  void SetCopies(int copies);

  // The page size and margins the report is printed with on the chosen printer: the
  // report's own as far as the printer takes them (its own where no printer can be
  // asked). The preview lays its pages out with these too.
  QPageLayout PageLayoutFor(const TBandReport& report) const;

  // Prints the report as one job on the chosen printer with the given copies.
  // Returns an empty text on success, else why it failed.
  QString Print(TBandReport& report, int copies = 1) const;

 private:
  mutable int index_ = -2;  // -2: not chosen yet, take the default
  int copies_ = 1;
};

// The one printer object of the program.
TPrinter& Printer();

// Finds the installed printers without holding up the calling (GUI) thread: the print
// service's plugin, with the libraries it pulls in, is loaded on a worker thread, then
// the list is read on the calling thread, where the plugin's password prompt belongs.
// whenKnown runs on that thread once the printers are known; not at all when context
// is destroyed first (which waits for the worker).
void DiscoverPrinters(QObject* context, std::function<void()> whenKnown);

// Tests: replace the printer list (an empty function restores the system's) and the
// print job (an empty function restores real printing); each returns the previous one.
// A test's list is known at once, or, with knownAtOnce false, only once DiscoverPrinters
// (or a call that reads the list) has read it, as the system's is.
PrinterListSource SetPrinterListSource(PrinterListSource source, bool knownAtOnce = true);
PrintJobHandler SetPrintJobHandler(PrintJobHandler handler);

// Prints through Qt's print support on the named printer (the default job handler).
QString PrintOnSystemPrinter(TBandReport& report, const QString& printerName, int copies);
