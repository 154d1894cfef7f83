#pragma once
// The program's print preview: the window "Print Preview" pages and zooms one report
// and prints it; the report list beside it (frmSelection) switches between reports.
#include <QWidget>
#include <cstdint>
#include <exception>
#include <memory>

namespace Ui {
class TfrmCustPreview;
class TfrmSelection;
}
class QListWidgetItem;
class QPrinter;
class QPrintPreviewWidget;
class TBandReport;

class TfrmCustPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmCustPreview(QWidget* mainWindow = nullptr);
  ~TfrmCustPreview() override;

  // Shows the report from its first page, without waiting.
  void ShowReport(TBandReport* report);
  TBandReport* Report() const { return report_; }

  // "Maximise Preview": between the main window's area and the whole screen, zoomed
  // to width.
  void butMaximiseClick();
  void butZoomFitClick();
  void butZoomWidthClick();
  void butPrintClick();
  bool Maximised() const { return maximised_; }
  // The report pack's preview control, made when first needed: making it loads the
  // print service, which has no place on the way to the first window.
  QPrintPreviewWidget* Preview();

  std::unique_ptr<Ui::TfrmCustPreview> ui;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PaintReport(QPrinter* printer);
  void spnPageChange(int page);
  void PlaceSelection();

  QWidget* mainWindow_;
  QPrintPreviewWidget* preview_ = nullptr;
  TBandReport* report_ = nullptr;
  bool maximised_ = false;
  std::exception_ptr paintError_;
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
  // The list's click: another report, from its first page.
  void ReportItemClick(QListWidgetItem* item);

  std::unique_ptr<Ui::TfrmSelection> ui;
};

extern TfrmCustPreview* frmCustPreview;
extern TfrmSelection* frmSelection;

// The preview window and its list, made once after the main window and freed at exit.
void CreatePreviewForms(QWidget* mainWindow);
void FreePreviewForms();
