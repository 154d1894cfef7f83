/*
 * Downloads a panel's event log into a scratch table and shows it in a read-only grid, with a
 * progress bar, filter tabs and Stop, Save, Print and Close buttons. Each showing rebuilds the
 * table empty and starts a TEventLogSession over the program's Comms. The session's OnRow and
 * OnEntryReply callbacks feed AddRow and ShowProgress, while a TRedrawHold batches redraws of the
 * grid and bar. Save and Print pause the session first. Closing by button, by window close or by
 * done runs FormClose once per showing; it disables the manager, restores the short prompt period,
 * ends the exchange and warns of missed entries.
 */
#include "EventLog.h"

#include <QCloseEvent>
#include <QColor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>

#include "ActivityCodes.h"
#include "EventLogExport.h"
#include "GridColumns.h"
#include "Logger.h"
#include "Messages.h"
#include "PanelExchange.h"
#include "ProgramFolder.h"
#include "RedrawHold.h"
#include "Table.h"
#include "TableModel.h"
#include "Tovancomms.h"
#include "ui_EventLog.h"

// Set to the first instance built and cleared only by that instance's destructor.
TfrmEventLog* frmEventLog = nullptr;

namespace {
// Pipe-separated pairs of description and pattern; the chosen pair's index goes to
// EventLogFormatOfFilter.
const char* const SaveFilter = "Text (*.txt)|*.txt|CSV (Comma delimited)|*.csv|Web Page|*.html";

// Grid columns: field, caption, width in characters.
struct LogColumn {
  // Bound to the EventLogFields names themselves; the array holding these lives only during the
  // constructor.
  const QString& field;
  const char* caption;
  int width;
};
}  // namespace

TfrmEventLog::TfrmEventLog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmEventLog>()),
      log_(std::make_unique<TTable>(EventLogSchema())) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  grpLog = ui_->grpLog;
  grdLog = ui_->grdLog;
  tabFilter = ui_->tabFilter;
  lblProgress = ui_->lblProgress;
  ProgressBar = ui_->ProgressBar;
  butStop = ui_->butStop;
  butPrint = ui_->butPrint;
  butSave = ui_->butSave;
  butClose = ui_->butClose;
  // A blue bar, its percentage white where the bar has reached and dark beyond it.
  QPalette bar = ProgressBar->palette();
  bar.setColor(QPalette::Highlight, Qt::blue);
  bar.setColor(QPalette::HighlightedText, Qt::white);
  ProgressBar->setPalette(bar);
  // Tab indexes 0, 1 and 2 are the ones tabFilterChange maps to All, Fires and Faults.
  for (const char* tab : {"All Events", "Fires", "Faults"}) tabFilter->addTab(QString::fromLatin1(tab));

  // The log is re-created for every download; it needs no protection against a crash.
  log_->SetScratch(true);
  model_ = new TTableModel(this);
  // The Address and Sub columns are rendered through their row's loop, read from the table by this
  // field index when each cell is drawn.
  const int addressField = EventLogSchema().FieldIndex(EventLogFields::Loop);
  auto loopOfRow = [this, addressField](int row) {
    return static_cast<quint16>(log_->ValueAt(row, addressField).toUInt());
  };
  // Address and Sub text depends on both the row's loop and the cell value, so one cell cannot be
  // formatted alone.
  auto numberText = [loopOfRow](int row, const QVariant& v) {
    return ToQString(LoopNumberDisplayText(loopOfRow(row), static_cast<quint16>(v.toUInt())));
  };
  const LogColumn columns[] = {
      {EventLogFields::EventNo, "Log Entry", 8},     {EventLogFields::Date, "Date", 5},
      {EventLogFields::Time, "Time", 5},             {EventLogFields::Panel, "Panel ID", 5},
      {EventLogFields::Description, "Description", 40}, {EventLogFields::Loop, "Loop", 10},
      {EventLogFields::Address, "Loop Address", 6},  {EventLogFields::Sub, "Sub", 7},
  };
  QList<TTableColumn> modelColumns;
  for (const LogColumn& c : columns) {
    TTableColumn col;
    col.Field = c.field;
    col.Caption = QString::fromLatin1(c.caption);
    // Every column is read-only, because the grid only displays the downloaded log.
    col.ReadOnly = true;
    if (c.field == EventLogFields::Loop)
      col.DisplayText = [](int, const QVariant& v) { return ToQString(LoopDisplayText(static_cast<quint16>(v.toUInt()))); };
    if (c.field == EventLogFields::Address || c.field == EventLogFields::Sub) col.DisplayText = numberText;
    modelColumns.append(col);
  }
  model_->SetColumns(modelColumns);
  const int typeField = EventLogSchema().FieldIndex(EventLogFields::Type);
  // Row colour depends on both the event type and the current filter_, which is read each time a
  // cell asks. An empty QVariant is returned for every other role and column.
  model_->SetRoleHook([this, typeField](int row, int column, int role) -> QVariant {
    if (role == Qt::ForegroundRole) {
      switch (EventRowMark(filter_, static_cast<quint16>(log_->ValueAt(row, typeField).toUInt()))) {
        case TEventMark::Fire: return QColor(QRgb(FireRowColour));
        case TEventMark::Fault: return QColor(QRgb(FaultRowColour));
        case TEventMark::Normal: break;
      }
    }
    // The Loop column is left-aligned by the hook, not by the column definition.
    if (role == Qt::TextAlignmentRole && model_->FieldOfColumn(column) ==
                                             EventLogSchema().FieldIndex(EventLogFields::Loop))
      return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  });
  grdLog->setModel(model_);
  // The same widths and captions size both the columns and the grid's minimum width.
  QList<int> chars;
  QStringList headings;
  for (const LogColumn& c : columns) {
    chars << c.width;
    headings << QString::fromLatin1(c.caption);
  }
  SetColumnChars(grdLog, chars);
  grdLog->verticalHeader()->hide();
  // A fixed window, as wide as every column of the grid with room for its scroll bar.
  grdLog->setMinimumWidth(GridWidthForColumnChars(grdLog, chars, headings));
  // Fixed at the larger of the designer size and the size hint, so the widened grid is never cut
  // off.
  setFixedSize(std::max(width(), minimumSizeHint().width()), std::max(height(), minimumSizeHint().height()));

  // The grid and the progress bar follow the download a few times a second.
  redraw_ = new TRedrawHold({grdLog, ProgressBar}, this);
  // Each release of a held redraw scrolls to the newest row, which follows the download; an empty
  // grid is not scrolled.
  redraw_->OnRelease = [this] {
    if (model_->rowCount() > 0) grdLog->scrollToBottom();
  };
  connect(butStop, &QPushButton::clicked, this, [this] { butStopClick(); });
  connect(butSave, &QPushButton::clicked, this, [this] { butSaveClick(); });
  connect(butPrint, &QPushButton::clicked, this, [this] { butPrintClick(); });
  connect(butClose, &QPushButton::clicked, this, [this] { butCloseClick(); });
  connect(tabFilter, &QTabBar::currentChanged, this, [this](int index) { tabFilterChange(index); });
  if (!frmEventLog) frmEventLog = this;
}

TfrmEventLog::~TfrmEventLog() {
  // The exchange ownership is released first, and the model is detached before the table is
  // closed, so the model never reads a closed table.
  if (Comms) Comms->ReleaseExchangeOwner(this);
  model_->SetTable(nullptr);
  if (log_->Active()) log_->Close();
  if (frmEventLog == this) frmEventLog = nullptr;
}

QList<TEventLogRow> TfrmEventLog::FilteredRows() const { return EventLogRows(*log_); }

// ---- Opening -------------------------------------------------------------------------

void TfrmEventLog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
  FormShow();
}

// The order matters: the model is detached before the table is dropped and re-created, and
// attached again only once the table is open and filtered.
void TfrmEventLog::ResetForm() {
  butPrint->setEnabled(false);
  butSave->setEnabled(false);
  butStop->setText(QStringLiteral("&Stop"));
  butStop->setEnabled(false);
  filter_ = TEventLogFilter::All;
  {
    // Blocked so that resetting the tab does not call tabFilterChange on a table about to be
    // dropped.
    const QSignalBlocker quiet(tabFilter);
    tabFilter->setCurrentIndex(0);
  }
  model_->SetTable(nullptr);
  log_->Close();
  log_->DeleteTable();
  log_->CreateTable();
  log_->Open();
  SetEventLogFilter(*log_, filter_);
  model_->SetTable(log_.get());
  // A 0 to 100 range until the first reply brings the session's ProgressMax.
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
}

void TfrmEventLog::FormShow() {
  // Cleared so that FormClose runs again for this showing.
  closed_ = false;
  ResetForm();
  // Watches the activity log from the start of this download; FormClose takes whatever it
  // collected.
  logWatch_ = TMissedLogWatch(Comms->ActivityLog.get());
  session_ = std::make_unique<TEventLogSession>(*Comms->Mgr, Comms->ActivityLog.get(),
                                                [] { return Comms->NetAddress; });
  session_->OnRow = [this](const TEventLogRow& row) { AddRow(row); };
  session_->OnEntryReply = [this] { ShowProgress(); };
  session_->OnLongPromptPeriod = [] { Comms->SetLongPromptPeriod(); };
  session_->OnComplete = [this] {
    // Missing entries are warned of only when the session reports any at completion.
    if (const QString missing = session_->MissingEntriesText(); !missing.isEmpty()) prompts_.Warn(missing);
  };
  // When the exchange cannot start, the session is never started and Stop stays disabled from
  // ResetForm.
  if (!StartPanelExchange(this, &prompts_)) return;
  session_->Start();
}

// ---- Download ------------------------------------------------------------------------

void TfrmEventLog::AddRow(const TEventLogRow& row) {
  // Last moves to the appended row, and Hold defers the grid's redraw to the batch.
  AppendEventLogRow(*log_, row);
  log_->Last();
  redraw_->Hold();
}

void TfrmEventLog::ShowProgress() {
  redraw_->Hold();
  // Save and Print stay disabled until the first entry reply arrives.
  ProgressBar->setRange(0, session_->ProgressMax);
  // The bar counts the entries read: one that could not be read keeps it short of 100 %.
  ProgressBar->setValue(session_->EntriesRead());
  butPrint->setEnabled(true);
  butSave->setEnabled(true);
  butStop->setEnabled(session_->StopEnabled);
}

void TfrmEventLog::butStopClick() {
  if (!session_) return;
  // ToggleStop returns whether the download now runs, and the label offers the opposite action.
  const bool running = session_->ToggleStop();
  butStop->setText(running ? QStringLiteral("&Stop") : QStringLiteral("&Continue"));
  butSave->setFocus();
}

void TfrmEventLog::tabFilterChange(int index) {
  // For example, index 2 gives Faults; any index other than 1 or 2 gives All.
  filter_ = index == 1 ? TEventLogFilter::Fires : index == 2 ? TEventLogFilter::Faults : TEventLogFilter::All;
  SetEventLogFilter(*log_, filter_);
}

// ---- Save and print ------------------------------------------------------------------

void TfrmEventLog::butSaveClick() {
  // The label shows Continue because the session is paused, so the Stop button offers to resume
  // it.
  if (session_) session_->Pause();
  butStop->setText(QStringLiteral("&Continue"));
  FileDialogRequest request;
  request.kind = FileDialogRequest::Save;
  request.title = QStringLiteral("Save Log");
  request.filter = QString::fromLatin1(SaveFilter);
  request.defaultExt = QStringLiteral("txt");
  request.initialDir = ProgramFolder::Path();
  request.overwritePrompt = true;
  const auto choice = PromptForFileChoice(request);
  // A cancelled file dialog saves nothing and leaves the session paused.
  if (!choice) return;
  const QString& fileName = choice->fileName;
  const QString error =
      SaveEventLog(fileName, EventLogFormatOfFilter(choice->filterIndex), FilteredRows(), filter_);
  // An empty error text means the file was written.
  if (!error.isEmpty())
    MessageDlg(QStringLiteral("The log could not be saved to ") + fileName + QStringLiteral(".\n\n") + error,
               MsgType::Error, mbOK);
}

void TfrmEventLog::butPrintClick() {
  if (session_) session_->Pause();
  butStop->setText(QStringLiteral("&Continue"));
  // With no PrintLog set, printing only pauses the download.
  if (PrintLog) PrintLog(*this);
}

// ---- Closing -------------------------------------------------------------------------

void TfrmEventLog::butCloseClick() {
  // The session is abandoned and the port closed before done runs FormClose.
  if (session_) session_->Abandon();
  if (Comms) Comms->ClosePort();
  done(QDialog::Accepted);
}

void TfrmEventLog::closeEvent(QCloseEvent* e) {
  FormClose();
  setResult(QDialog::Accepted);
  QDialog::closeEvent(e);
}

// Any requested result is replaced with Accepted.
void TfrmEventLog::done(int) {
  FormClose();
  QDialog::done(QDialog::Accepted);
}

void TfrmEventLog::FormClose() {
  // done and closeEvent can both reach this method; the flag lets it act once per showing.
  if (closed_) return;
  closed_ = true;
  redraw_->Release();
  // Clearing Downloading stops the session from treating the form as still receiving rows.
  if (session_) session_->Downloading = false;
  // Without Comms the rest is skipped, but closed_ stays set.
  if (!Comms) return;
  Comms->Mgr->SetEnabled(false);
  Comms->SetShortPromptPeriod();
  // The end is logged only when no modem call is up, that is, for a local connection.
  if (!Comms->IsModemConnected() && Comms->ActivityLog)
    Comms->ActivityLog->LogActivity(ActivityCode::ConnectionEnded, "Ended local connection");
  Comms->EndExchange(this);
  // Missed entries are warned of after the exchange has ended.
  if (const QString missed = logWatch_.Take(); !missed.isEmpty()) prompts_.Warn(missed);
}
