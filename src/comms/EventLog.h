#pragma once
// The event-log window: reads the panel's whole event log, one entry per request,
// into its table "Log", shows it in a read-only grid with the filters All Events,
// Fires and Faults, saves it as text, CSV or HTML and prints it. The download
// itself is a TEventLogSession over the link of Comms; the window is thin.
#include <QDialog>
#include <functional>
#include <memory>

#include "EventLogSession.h"
#include "EventLogTable.h"
#include "Logger.h"
#include "PanelPrompts.h"

namespace Ui {
class TfrmEventLog;
}
class TRedrawHold;
class TTable;
class TTableModel;

class TfrmEventLog : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmEventLog(QWidget* parent = nullptr);
  ~TfrmEventLog() override;

  // The print command of "&Print Log" (the printer set-up and the report live
  // with the other reports); false when the engineer cancelled.
  std::function<bool(TfrmEventLog&)> PrintLog;

  TTable& Log() const { return *log_; }
  TTableModel& LogModel() const { return *model_; }
  TEventLogSession* Session() const { return session_.get(); }
  TEventLogFilter FilterMode() const { return filter_; }
  // The rows that pass the current filter, as the exports and the report print them.
  QList<TEventLogRow> FilteredRows() const;

  // The window's parts, under the names the engineer's manual uses.
  class QGroupBox* grpLog;
  class QTableView* grdLog;
  class QTabBar* tabFilter;
  class QLabel* lblProgress;
  class QProgressBar* ProgressBar;
  class QPushButton* butStop;
  class QPushButton* butPrint;
  class QPushButton* butSave;
  class QPushButton* butClose;

  void butStopClick();
  void butSaveClick();
  void butPrintClick();
  void butCloseClick();
  void tabFilterChange(int index);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  void FormShow();
  void FormClose();
  void ResetForm();
  void AddRow(const TEventLogRow& row);
  void ShowProgress();

  std::unique_ptr<Ui::TfrmEventLog> ui_;
  std::unique_ptr<TTable> log_;
  TTableModel* model_;
  TRedrawHold* redraw_;  // the grid and the bar while entries arrive
  std::unique_ptr<TEventLogSession> session_;
  TMessagePrompts prompts_;  // the silent-panel question
  TMissedLogWatch logWatch_{nullptr};  // the records of this download that were not written
  TEventLogFilter filter_ = TEventLogFilter::All;
  bool closed_ = true;
};

extern TfrmEventLog* frmEventLog;

// Colours of the all-events view.
inline constexpr unsigned FireRowColour = 0xFF0000;   // red
inline constexpr unsigned FaultRowColour = 0x808000;  // olive
