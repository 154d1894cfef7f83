#pragma once
// The main window: menus, actions, toolbar and status bar that start every command,
// the client area that holds the editor frames, the start-up timer that asks how to
// begin, and the close that saves and frees everything in a fixed order.
#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>
#include <memory>

#include "EditorHost.h"
#include "MainWindowLink.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QGridLayout;
class TfrmShadow;
class TKeyPreview;
class TWorkingTables;
class TMissedLogWatch;

class TfrmMain : public QMainWindow, public IMainWindow, public IEditorHost {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Ends the program's work as Exit does, without a question or a message box (a
  // logout or shutdown waits for nobody): the recent-file list and the COM port stored,
  // the working tables removed, the lock released. The configuration is not saved, as
  // after No to the save question: a configuration in the middle of its edits is not
  // written over the file that goes to the panels. Standard error names what was not
  // saved when it holds edits that were not saved. Nothing happens after a close.
  void EndWithoutQuestions(int signal);

  // Enables the commands that a configuration makes available (New, Open, a recent file).
  void EnableConfigurationCommands() override;
  // --- IEditorHost: what the editors ask of the main window (MainEditors.cpp) ---
  TfrmGenSetup& GeneralEditor() override { return *frmGenSetup1; }
  TfrmLoopEdit& LoopEditor() override { return *frmLoopEdit1; }
  TfrmZoneEdit& ZoneTextEditor() override { return *frmZoneEdit1; }
  TfrmOutpEdit& OutputsEditor() override { return *frmOutpEdit1; }
  TfrmPatEdit& PatternEditor() override { return *frmPatEdit1; }
  TfrmEvLogEdit& EventLogicEditor() override { return *frmEvLogEdit1; }
  TTableModel& DataSource(uint8_t editor) override;
  void SetLoopMenuItemEnabled(int loop, bool enabled) override;

  // Enables "Loop 2" to "Loop 5" and their buttons as far as the panel has loops.
  void SetLoopCommands(int loopCount);
  // Print, preview and printer set-up need a printer.
  void SetPrintCommands(bool enabled);
  // The toolbar's Paste button (the Paste Device action itself stays enabled).
  void SetPasteButtonEnabled(bool enabled) override;
  // Runs a panel dialog the way every remote-capable command does: disarms the
  // remote-link watch, asks for a connection unless a remote one is up (a cancelled
  // choice or a failed dial ends here with the cancel result), shows the dialog
  // (`showDialog` returns its modal result), then asks whether to hang up or, after
  // an abort, hangs up at once. Returns the dialog's result.
  int RunPanelDialog(const std::function<int()>& showDialog);
  // Status bar panel 0: the remote connection, or nothing.
  void ShowRemoteConnection(const QString& siteName);
  void ClearConnectionStatus();
  QString StatusText() const;
  // Places an editor frame over the empty frame in the client area (hidden).
  void AddEditorFrame(QWidget* frame);
  // Shows "Draymar Calculator" in the Tools menu exactly when the calculator is present.
  void UpdateCalculatorMenu();
  // The calculator's executable as seen from the program folder.
  static QString CalculatorFile();
  // Commits the open editor, counts the devices of every loop, writes
  // "LY-DRY-Export.dry" beside the calculator and starts it where it can run here.
  void ExportToCalculator();
  // The user manual in the program folder.
  static QString UserManualFile();
  // What Help says when the manual is not in the program folder.
  static QString NoUserManualText(const QString& manualFile);

  // --- IMainWindow: what the model asks of the main window ---
  void HideMismatchReport() override;
  void SetLoopCommandEnabled(int loop, bool enabled) override;
  void SetPrintActionsEnabled(bool enabled) override;
  bool AskNewConfiguration() override;
  void SetCaption(const QString& caption) override;
  void ShowFileHistory(const QStringList& captions) override;

  // --- components (objectNames as the system names them) ---
  QMenu* File1;
  QMenu* Edit1;
  QMenu* Loops1;
  QMenu* Tools1;
  QMenu* Communications1;
  QMenu* Configure1;
  QMenu* Help1;

  // ActionList1
  QAction* NewFile;
  QAction* OpenFile;
  QAction* SaveFile;
  QAction* SaveFileAs;
  QAction* actPreview;
  QAction* actPrint;
  QAction* actPrintSetup;
  QAction* GenerateReports;
  QAction* SendToPanel;
  QAction* ReceiveFromPanel;
  QAction* actCaptureText;
  QAction* InteractivePanelDisplay;
  QAction* DownloadEventLog;
  QAction* CommsSetup;
  QAction* Contact;
  QAction* UserManual;
  QAction* About;
  QAction* CutDevice;
  QAction* CopyDevice;
  QAction* PasteDevice;

  // Menu items of their own
  std::array<QAction*, 5> LoopItems;  // Loop11 .. Loop51
  QAction* PeripheralLoop1;
  QAction* ZoneText1;
  QAction* Outputs1;
  QAction* RingingPatterns1;
  QAction* EventLogic1;
  QAction* GeneralOptions1;
  QAction* mnuDRY;
  std::array<QAction*, 5> menHistory;  // menHistory1 .. menHistory5
  QAction* Exit1;

  // ToolBar1
  QToolBar* ToolBar1;
  QToolButton* butNew;
  QToolButton* butOpen;
  QToolButton* butSave;
  QToolButton* butPrint;
  QToolButton* butPreview;
  QToolButton* butCut;
  QToolButton* butCopy;
  QToolButton* butPaste;
  std::array<QToolButton*, 5> butLoops;  // butLoop1 .. butLoop5
  QToolButton* butPeriphs;
  QToolButton* butZone;
  QToolButton* ToolButton11;  // outputs
  QToolButton* ToolButton12;  // ringing patterns
  QToolButton* ToolButton13;  // event logic
  QToolButton* ToolButton15;  // general options
  QToolButton* butPanel;
  QToolButton* butPC;
  QToolButton* butDiagnostics;
  QToolButton* butEventLog;
  QToolButton* butSetup;

  QStatusBar* StatusBar;
  QLabel* StatusImage;
  QLabel* StatusLabel;
  QTimer* Timer;           // start-up timer, 55 ms once after the window is shown
  QTimer* tmrRemoteWatch;  // 2500 ms remote-link watch
  TfrmShadow* frmShadow1;
  QWidget* ClientArea;

  // The editor frames (created hidden, one shown at a time) and their grids' data
  // sources are the IEditorHost accessors above.
  QList<QWidget*> EditorFrames() const override;

  // IMainWindow: the editors' side (MainEditors.cpp)
  void StoreOpenEditor() override;
  void CommitCellEdit(uint8_t editor) override;
  void RestoreEditorRow() override;
  int RefusedEdits() const override { return refusedEdits_; }
  std::optional<TGeneralOptionsFields> GeneralOptionsFields() const override;
  void SetGeneralOptionsFields(const TGeneralOptionsFields& fields) override;
  void ShowGeneralEditor(bool commit) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  // File commands (their bodies are the configuration lifecycle's).
  void NewFileCommand();
  void OpenFileCommand();
  void SaveFileCommand();
  void SaveFileAsCommand();
  void CreateNewConfiguration(bool skipDialog);
  void OpenHistoryFile(QAction* item);

 private slots:
  void FormCreate();
  void TimerTimer();
  // The printers have become known: the print commands of an open configuration follow.
  void PrintersKnown();
  void tmrRemoteWatchTimer();
  void actPreviewExecute();
  void actPrintExecute();
  void actPrintSetupExecute();
  void ShowLoopEditorClick(int loop);
  void ZoneText1Click();
  void Outputs1Click();
  void RingingPatterns1Click();
  void EventLogic1Click();
  void GeneralOptions1Click();
  void ContactExecute();
  void mnuDRYClick();
  void SendToPanelExecute();
  void ReceiveFromPanelExecute();
  void actCaptureTextExecute();
  void InteractivePanelDisplayExecute();
  void DownloadEventLogExecute();
  void CommsSetupExecute();
  void UserManualExecute();
  void AboutExecute();
  void CutDeviceExecute();
  void CopyDeviceExecute();
  void PasteDeviceExecute();

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void LoadWindowIcon();
  void NotConnected(const char* command);
  void DeviceCommandOutsideLoopEditor();
  // Send and receive and the remote link around them (MainPanelCommands.cpp).
  bool ConnectIfNeeded();
  bool ChooseConnection();
  void EndRemoteConnection();
  // Tells the engineer when a record of the remote connection was not logged.
  static void TellMissedLog(TMissedLogWatch& watch);
  // The remote connection has ended: requests go to the address used before the dial.
  void RestoreLocalAddress();
  bool ConfirmDisconnect();
  void CloseRemoteOperation(int result);
  void ReopenEditor();

  // The close past the save question: the model freed, the settings stored, the
  // tables closed.
  // Failures are shown in a message box unless onScreen is false (then on standard error).
  void ShutDown(bool onScreen = true);
  // Whether the configuration holds edits that its file (or none, for a new one) has
  // not: the open editor is taken into it first, as a save takes it, without a message.
  bool HasUnsavedEdits();
  // The six editor frames, hidden, in the client area, and the data sources between
  // the working tables and their grids (MainEditors.cpp).
  void CreateEditorFrames();
  // Once, after the first configuration has come up: what Qt builds on an editor's
  // first showing is built then instead of on the first switch.
  void WarmEditorFrames();
  void WarmGridGlyphs();
  bool editorsWarmed_ = false;

  TfrmGenSetup* frmGenSetup1 = nullptr;
  TfrmLoopEdit* frmLoopEdit1 = nullptr;
  TfrmZoneEdit* frmZoneEdit1 = nullptr;
  TfrmOutpEdit* frmOutpEdit1 = nullptr;
  TfrmPatEdit* frmPatEdit1 = nullptr;
  TfrmEvLogEdit* frmEvLogEdit1 = nullptr;
  TTableModel* tdsDevices = nullptr;
  TTableModel* tdsZoneText = nullptr;
  TTableModel* tdsOutputs = nullptr;
  TTableModel* tdsRPSettings = nullptr;
  TTableModel* tdsEventLogic = nullptr;

  QGridLayout* clientLayout_ = nullptr;
  TKeyPreview* keyPreview_ = nullptr;
  // The working tables of the embedded database, open from construction to close.
  std::unique_ptr<TWorkingTables> tables_;
  bool shutDown_ = false;
  bool printerDiscoveryStarted_ = false;
  // The "Address" of the loop editor's current row while a save commits the editor,
  // which leaves the table on its first row; 0 when there was no row.
  int savedLoopRowAddress_ = 0;
  // Values typed into this window's editors and refused, from the start on.
  int refusedEdits_ = 0;
  // The panel address in use before a remote connection set the contact's
  // (dialledAddress_); nothing while no dialled connection changed it.
  std::optional<quint8> addressBeforeDial_;
  quint8 dialledAddress_ = 0;
};

extern TfrmMain* frmMain;
