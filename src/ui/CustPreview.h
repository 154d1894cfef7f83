#pragma once
// The program's print preview: the window "Print Preview" pages and zooms one report
// and prints it; the report list beside it (frmSelection) switches between reports.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "BandReport.h"
#include "ReportSetup.h"

namespace Ui {
class TfrmCustPreview;
class TfrmSelection;
}
class QListWidgetItem;
class QPrinter;
class TBandReport;

class TfrmCustPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCustPreview(QWidget* mainWindow = nullptr);
  ~TfrmCustPreview() override;

  // Lays the report's pages out for the chosen printer and shows them from the top
  // of the first page, without waiting.
  void ShowReport(TBandReport* report, TReportType type);
  // Lays the report out again in the window as it stands, without bringing it to the
  // front: the report shown keeps its page as far as it still has it, another one
  // starts at page 1.
  void ShowReportAgain(TBandReport* report, TReportType type);
  TBandReport* Report() const { return report_; }
  // The type of the report shown.
  TReportType ReportType() const { return type_; }
  // The pages shown, as they were laid out.
  const TReportLayout& Pages() const { return layout_; }
  // Scrolls the view to the top of the page (counted from 1).
  void ShowPageTop(int page);
  // The pages as the preview control shows them, top to bottom.
  QList<class QGraphicsItem*> PageItems() const;

  // "Maximise Preview": between the main window's area and the whole screen, zoomed
  // to width.
  void butMaximiseClick();
  void butZoomFitClick();
  void butZoomWidthClick();
  void butPrintClick();
  bool Maximised() const { return maximised_; }
  // The report pack's preview control, made when first needed: making it (and its page
  // device) loads the print service, which has no place on the way to the first window.
  class QPrintPreviewWidget* Preview();

  std::unique_ptr<Ui::TfrmCustPreview> ui;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut(TBandReport* report, TReportType type);
  void PaintReport(QPrinter* printer);
  void spnPageChange(int page);
  void PlaceSelection();

  QWidget* mainWindow_;
  class QPrintPreviewWidget* preview_ = nullptr;
  // The preview's own page device: a PDF printer, so that the page is the laid-out page
  // and not what some installed printer makes of it.
  std::unique_ptr<QPrinter> previewPrinter_;
  class QGraphicsView* pageView_ = nullptr;  // the preview control's view of the pages
  TBandReport* report_ = nullptr;
  TReportType type_ = ReportTypes::General;
  TReportLayout layout_;
  bool maximised_ = false;
};

class TfrmSelection : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmSelection(QWidget* parent = nullptr);
  ~TfrmSelection() override;

  // The report type of the last set-up.
  uint8_t CurrentReportType = 0;

  // Lists the reports of the open configuration.
  void FillReportList();
  QListWidgetItem* AddReportItem(const QString& text, uint8_t type);
  // The list's click: the report clicked, from its first page, laid out as the
  // configuration now is (also when it is the report shown).
  void ReportItemClick(QListWidgetItem* item);

  std::unique_ptr<Ui::TfrmSelection> ui;
};

extern TfrmCustPreview* frmCustPreview;
extern TfrmSelection* frmSelection;

// The preview window and its list, made once after the main window and freed at exit.
void CreatePreviewForms(QWidget* mainWindow);
void FreePreviewForms();
