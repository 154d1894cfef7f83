#include "ReportsFixture.h"

#include "Globals.h"
#include "PdfText.h"
#include "Printer.h"
#include "ReportForms.h"
#include "ReportWindows.h"
#include "TestPanel.h"
#include "UsedPatterns.h"

namespace {
QString JobName(TBandReport& report) {
  if (&report == repGeneral) return "G";
  if (&report == repEventLogic) return "E";
  if (&report == repLoop) return repLoop->Tag == 0 ? QString("P") : QString("L%1").arg(repLoop->Tag);
  if (&report == repOutputs) return "O";
  if (&report == repPatterns) return "R";
  if (&report == repZoneText) return "Z";
  return "?";
}
}  // namespace

void ReportsFixture::SetUp() {
  tables_ = std::make_unique<TWorkingTablesFolder>();
  InstallReportFilter(tables_->Tables->tblReport);
  NewPanel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
  CreateReportWindows(nullptr);
  SetPrinterListSource([] { return QStringList{"Office Laser"}; });
  SetPrintJobHandler([this](TBandReport& report, const QString&, int) {
    jobs << JobName(report);
    return QString();
  });
}

void ReportsFixture::TearDown() {
  SetPrintJobHandler({});
  SetPrinterListSource({});
  Printer().SetCopies(1);
  FreeReportWindows();
  CurrentPanel = nullptr;
  ClearUsedPatterns();
  panel_.reset();
  tables_.reset();
}

void ReportsFixture::NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& protocol) {
  InstallTestPanel(panel_, caps, protocol);
}

TAddressSlot& ReportsFixture::Place(int loop, int address, uint32_t dbref, int inputs, int outputs) {
  return PlaceTestDevice(*panel_, loop, address, dbref, inputs, outputs);
}

QStringList ReportsFixture::RenderPages(TReportType type) {
  SetupReport(type);
  const QString file = out_.filePath(QString("report%1.pdf").arg(type));
  EXPECT_TRUE(ReportForm(type)->RenderPdf(file));
  return PdfPages(file);
}

QStringList ReportsFixture::RenderLines(TReportType type) {
  QStringList lines;
  for (const QString& page : RenderPages(type)) lines << SimplifiedLines(page);
  return lines;
}
