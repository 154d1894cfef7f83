#include "Main.h"

#include <cstdio>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "AboutBox.h"
#include "Commssetup.h"
#include "Constants.h"
#include "CustPreview.h"
#include "Database.h"
#include "FileCommands.h"
#include "Inifile.h"
#include "Logger.h"
#include "CommsModule.h"
#include "Tovancomms.h"
#include "Editors.h"
#include "ConfigFile.h"
#include "WorkingTableAccess.h"
#include "Loopframe.h"
#include "classTPanel.h"
#include "Globals.h"
#include "Printer.h"
#include "KeyPreview.h"
#include "Messages.h"
#include "ProductNames.h"
#include "ProgramFolder.h"
#include "ReportSetup.h"
#include "ShellOpen.h"
#include "Shadowframe.h"
#include "Startup.h"
#include "ToolbarImages.h"
#include "Utilities.h"

Q_LOGGING_CATEGORY(lcShell, "ostle.shell")

TfrmMain* frmMain = nullptr;
IEditorHost* EditorHost = nullptr;

namespace {
constexpr int kStartupTimerMs = 55;
constexpr int kRemoteWatchMs = 2500;
constexpr int kRemoteStatusImage = 36;

const char* const kDeviceCommandWarning =
    "You can only use Cut, Copy and Paste\non loop address and device details within\na Loop Editor.";

QAction* MakeAction(QObject* owner, const char* name, const QString& caption, int image = -1,
                    const QKeySequence& shortcut = QKeySequence(), const QString& hint = QString()) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  if (image >= 0) a->setIcon(ToolbarImages::Image(image));
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  a->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
  a->setStatusTip(hint);
  return a;
}

// A button bound to an action: it follows the action's enabled state.
QToolButton* ActionButton(QToolBar* bar, const char* name, QAction* action, const QString& hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setDefaultAction(action);
  b->setToolTip(hint);
  // A picture-only button is known to screen readers and automation by its hint.
  b->setAccessibleName(hint);
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}

// A button of its own: enabled independently of the menu item that does the same.
QToolButton* PlainButton(QToolBar* bar, const char* name, int image, const QString& hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setIcon(ToolbarImages::Image(image));
  b->setToolTip(hint);
  b->setAccessibleName(hint);
  b->setAutoRaise(true);
  bar->addWidget(b);
  return b;
}
}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  ResetConfigurationState();
  resize(640, 550);

  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();

  ClientArea = new QWidget(this);
  ClientArea->setObjectName("ClientArea");
  clientLayout_ = new QGridLayout(ClientArea);
  clientLayout_->setContentsMargins(0, 0, 0, 0);
  frmShadow1 = new TfrmShadow(ClientArea);
  clientLayout_->addWidget(frmShadow1, 0, 0);
  setCentralWidget(ClientArea);

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(kStartupTimerMs);
  Timer->setSingleShot(true);
  connect(Timer, &QTimer::timeout, this, &TfrmMain::TimerTimer);
  tmrRemoteWatch = new QTimer(this);
  tmrRemoteWatch->setObjectName("tmrRemoteWatch");
  tmrRemoteWatch->setInterval(kRemoteWatchMs);
  connect(tmrRemoteWatch, &QTimer::timeout, this, &TfrmMain::tmrRemoteWatchTimer);

  LoadWindowIcon();
  setWindowTitle(QString::fromLatin1(ProductCaption));

  ShowFileHistory({});
  MainWindowLink = this;
  EditorHost = this;
  try {
    if (Comms) TfrmCommsSetup::LoadComPort();
    LoadFileHistory(*OpenRegistry());
    // The tables lie in the program folder. A missing shipped table or a folder in use
    // by another copy stops the start here, with nothing left open or locked.
    tables_ = std::make_unique<TWorkingTables>();
    OpenWorkingTables();
    if (Comms) Comms->SetLogTable(&tables_->tblTracker);
    InstallReportFilter(tables_->tblReport);
    // The start goes on; the engineer learns now, not at the first transfer.
    if (!tables_->ActivityLogNotice.isEmpty()) MessageDlg(tables_->ActivityLogNotice, MsgType::Warning, mbOK);
  } catch (...) {
    tables_.reset();
    MainWindowLink = nullptr;
    EditorHost = nullptr;
    throw;
  }

  FreeCurrentPanel();
  LoadingConfig = false;
  CreateEditorFrames();
  keyPreview_ = new TKeyPreview(this);
  FormCreate();
}

TfrmMain::~TfrmMain() {
  // Without a close (a start that failed later on): the activity log must not point
  // at the tables that go with this window.
  if (!shutDown_ && Comms && tables_) Comms->SetLogTable(nullptr);
  if (MainWindowLink == this) MainWindowLink = nullptr;
  if (EditorHost == this) EditorHost = nullptr;
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::BuildActions() {
  NewFile = MakeAction(this, "NewFile", "&New", 0, QKeySequence("Ctrl+N"), "New Project");
  OpenFile = MakeAction(this, "OpenFile", "&Open", 1, QKeySequence("Ctrl+O"), "Open File");
  SaveFile = MakeAction(this, "SaveFile", "Save", 2, QKeySequence("Ctrl+S"), "Save File");
  SaveFileAs = MakeAction(this, "SaveFileAs", "Save As...", -1, QKeySequence("Ctrl+Alt+S"));
  actPreview = MakeAction(this, "actPreview", "Print P&review", 4, {}, "Preview Reports");
  actPrint = MakeAction(this, "actPrint", "&Print", 3, QKeySequence("Ctrl+P"), "Print Reports");
  actPrintSetup = MakeAction(this, "actPrintSetup", "Printer S&etup");
  GenerateReports = MakeAction(this, "GenerateReports", "Generate Reports", 3);
  SendToPanel = MakeAction(this, "SendToPanel", "Panel", 13, {}, "Configure Panel");
  ReceiveFromPanel = MakeAction(this, "ReceiveFromPanel", "PC", 14, {}, "Configure PC");
  actCaptureText = MakeAction(this, "actCaptureText", "&Retrieve Panel Text", 37);
  InteractivePanelDisplay =
      MakeAction(this, "InteractivePanelDisplay", "Panel Diagnostics", 16, {}, "Panel Diagnostics");
  DownloadEventLog =
      MakeAction(this, "DownloadEventLog", "Download Event Log", 18, {}, "Download Event Log");
  CommsSetup = MakeAction(this, "CommsSetup", "&Setup", 35, {}, "Comms Setup");
  Contact = MakeAction(this, "Contact", "Contact Management");
  UserManual = MakeAction(this, "UserManual", "User Manual", 17, QKeySequence("Ctrl+H"));
  About = MakeAction(this, "About", "About...", -1, QKeySequence("Ctrl+Z"));
  CutDevice = MakeAction(this, "CutDevice", "CutDevice", 5, QKeySequence("Ctrl+X"), "Cut Device");
  CopyDevice = MakeAction(this, "CopyDevice", "CopyDevice", 6, QKeySequence("Ctrl+C"), "Copy Device");
  PasteDevice =
      MakeAction(this, "PasteDevice", "PasteDevice", 7, QKeySequence("Ctrl+V"), "Paste Device");
  // The three device actions live on the window so that their shortcuts reach them from
  // any control, also while their toolbar buttons are disabled.
  addActions({CutDevice, CopyDevice, PasteDevice, GenerateReports});

  connect(NewFile, &QAction::triggered, this, &TfrmMain::NewFileCommand);
  connect(OpenFile, &QAction::triggered, this, &TfrmMain::OpenFileCommand);
  connect(SaveFile, &QAction::triggered, this, &TfrmMain::SaveFileCommand);
  connect(SaveFileAs, &QAction::triggered, this, &TfrmMain::SaveFileAsCommand);
  connect(actPreview, &QAction::triggered, this, &TfrmMain::actPreviewExecute);
  connect(actPrint, &QAction::triggered, this, &TfrmMain::actPrintExecute);
  connect(GenerateReports, &QAction::triggered, this, &TfrmMain::actPrintExecute);
  connect(actPrintSetup, &QAction::triggered, this, &TfrmMain::actPrintSetupExecute);
  connect(SendToPanel, &QAction::triggered, this, &TfrmMain::SendToPanelExecute);
  connect(ReceiveFromPanel, &QAction::triggered, this, &TfrmMain::ReceiveFromPanelExecute);
  connect(actCaptureText, &QAction::triggered, this, &TfrmMain::actCaptureTextExecute);
  connect(InteractivePanelDisplay, &QAction::triggered, this,
          &TfrmMain::InteractivePanelDisplayExecute);
  connect(DownloadEventLog, &QAction::triggered, this, &TfrmMain::DownloadEventLogExecute);
  connect(CommsSetup, &QAction::triggered, this, &TfrmMain::CommsSetupExecute);
  connect(Contact, &QAction::triggered, this, &TfrmMain::ContactExecute);
  connect(UserManual, &QAction::triggered, this, &TfrmMain::UserManualExecute);
  connect(About, &QAction::triggered, this, &TfrmMain::AboutExecute);
  connect(CutDevice, &QAction::triggered, this, &TfrmMain::CutDeviceExecute);
  connect(CopyDevice, &QAction::triggered, this, &TfrmMain::CopyDeviceExecute);
  connect(PasteDevice, &QAction::triggered, this, &TfrmMain::PasteDeviceExecute);

  // The commands that need a configuration, or a model with a printer, start disabled.
  for (QAction* a : {SaveFile, SaveFileAs, GenerateReports, actCaptureText, SendToPanel,
                     ReceiveFromPanel, actPreview, actPrint, actPrintSetup})
    a->setEnabled(false);
}

void TfrmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");

  File1 = bar->addMenu("&File");
  File1->setObjectName("File1");
  File1->addAction(NewFile);
  File1->addAction(OpenFile);
  File1->addAction(SaveFile);
  File1->addAction(SaveFileAs);
  File1->addSeparator();
  File1->addAction(actPreview);
  File1->addAction(actPrint);
  File1->addAction(actPrintSetup);
  File1->addSeparator();
  for (int i = 0; i < 5; ++i) {
    QAction* item = MakeAction(this, "", QStringLiteral("&%1").arg(i + 1), -1,
                               QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
    item->setObjectName(QStringLiteral("menHistory%1").arg(i + 1));
    connect(item, &QAction::triggered, this, [this, item] { OpenHistoryFile(item); });
    File1->addAction(item);
    menHistory[i] = item;
  }
  File1->addSeparator();
  Exit1 = MakeAction(this, "Exit1", "E&xit");
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  File1->addAction(Exit1);

  Edit1 = bar->addMenu("&Edit");
  Edit1->setObjectName("Edit1");
  Loops1 = Edit1->addMenu("Loops");
  Loops1->setObjectName("Loops1");
  Loops1->menuAction()->setObjectName("Loops1");
  for (int i = 0; i < 5; ++i) {
    const int loop = i + 1;
    QAction* item = MakeAction(this, "", QStringLiteral("Loop %1").arg(loop), 8 + i,
                               QKeySequence(Qt::Key_F1 + i));
    item->setObjectName(QStringLiteral("Loop%1").arg(loop) + QLatin1Char('1'));
    connect(item, &QAction::triggered, this, [this, loop] { ShowLoopEditorClick(loop); });
    Loops1->addAction(item);
    LoopItems[i] = item;
  }
  PeripheralLoop1 = MakeAction(this, "PeripheralLoop1", "Peripheral Loop", 21, QKeySequence(Qt::Key_F6));
  connect(PeripheralLoop1, &QAction::triggered, this, [this] { ShowLoopEditorClick(0); });
  Loops1->addAction(PeripheralLoop1);
  ZoneText1 = MakeAction(this, "ZoneText1", "&Zone Text", 33, QKeySequence(Qt::Key_F7));
  Outputs1 = MakeAction(this, "Outputs1", "Outp&uts", 23, QKeySequence(Qt::Key_F8));
  RingingPatterns1 =
      MakeAction(this, "RingingPatterns1", "Ringing &Patterns", 24, QKeySequence(Qt::Key_F9));
  EventLogic1 = MakeAction(this, "EventLogic1", "Event &Logic", 20, QKeySequence(Qt::Key_F10));
  GeneralOptions1 =
      MakeAction(this, "GeneralOptions1", "&General Options", 19, QKeySequence(Qt::Key_F11));
  connect(ZoneText1, &QAction::triggered, this, &TfrmMain::ZoneText1Click);
  connect(Outputs1, &QAction::triggered, this, &TfrmMain::Outputs1Click);
  connect(RingingPatterns1, &QAction::triggered, this, &TfrmMain::RingingPatterns1Click);
  connect(EventLogic1, &QAction::triggered, this, &TfrmMain::EventLogic1Click);
  connect(GeneralOptions1, &QAction::triggered, this, &TfrmMain::GeneralOptions1Click);
  Edit1->addSeparator();
  Edit1->addAction(ZoneText1);
  Edit1->addAction(Outputs1);
  Edit1->addAction(RingingPatterns1);
  Edit1->addAction(EventLogic1);
  Edit1->addSeparator();
  Edit1->addAction(GeneralOptions1);

  Tools1 = bar->addMenu("&Tools");
  Tools1->setObjectName("Tools1");
  Tools1->addAction(Contact);
  mnuDRY = MakeAction(this, "mnuDRY", "Draymar Calculator");
  connect(mnuDRY, &QAction::triggered, this, &TfrmMain::mnuDRYClick);
  Tools1->addAction(mnuDRY);

  Communications1 = bar->addMenu("&Communications");
  Communications1->setObjectName("Communications1");
  Configure1 = Communications1->addMenu("&Configure");
  Configure1->setObjectName("Configure1");
  Configure1->addAction(SendToPanel);
  Configure1->addAction(ReceiveFromPanel);
  Communications1->addAction(actCaptureText);
  Communications1->addSeparator();
  Communications1->addAction(InteractivePanelDisplay);
  Communications1->addAction(DownloadEventLog);
  Communications1->addSeparator();
  Communications1->addAction(CommsSetup);

  Help1 = bar->addMenu("&Help");
  Help1->setObjectName("Help1");
  Help1->addAction(UserManual);
  Help1->addAction(About);

  // The editor items and the calculator wait for the first configuration.
  Loops1->menuAction()->setEnabled(false);
  for (QAction* a : LoopItems) a->setEnabled(false);
  for (QAction* a : {PeripheralLoop1, ZoneText1, Outputs1, RingingPatterns1, EventLogic1,
                     GeneralOptions1, mnuDRY})
    a->setEnabled(false);
}

void TfrmMain::BuildToolBar() {
  ToolBar1 = addToolBar("ToolBar1");
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setIconSize(QSize(24, 24));

  butNew = ActionButton(ToolBar1, "butNew", NewFile, "New Project");
  butOpen = ActionButton(ToolBar1, "butOpen", OpenFile, "Open File");
  butSave = ActionButton(ToolBar1, "butSave", SaveFile, "Save File");
  ToolBar1->addSeparator();
  butPrint = ActionButton(ToolBar1, "butPrint", actPrint, "Print Reports");
  butPreview = ActionButton(ToolBar1, "butPreview", actPreview, "Preview Reports");
  ToolBar1->addSeparator();
  butCut = PlainButton(ToolBar1, "butCut", 5, "Cut Device");
  butCopy = PlainButton(ToolBar1, "butCopy", 6, "Copy Device");
  butPaste = PlainButton(ToolBar1, "butPaste", 7, "Paste Device");
  connect(butCut, &QToolButton::clicked, CutDevice, &QAction::trigger);
  connect(butCopy, &QToolButton::clicked, CopyDevice, &QAction::trigger);
  connect(butPaste, &QToolButton::clicked, PasteDevice, &QAction::trigger);
  ToolBar1->addSeparator();
  for (int i = 0; i < 5; ++i) {
    const int loop = i + 1;
    const QByteArray name = QStringLiteral("butLoop%1").arg(loop).toLatin1();
    butLoops[i] = PlainButton(ToolBar1, name.constData(), 8 + i, QStringLiteral("Edit Loop %1").arg(loop));
    connect(butLoops[i], &QToolButton::clicked, this, [this, loop] { ShowLoopEditorClick(loop); });
  }
  butPeriphs = PlainButton(ToolBar1, "butPeriphs", 21, "Edit Peripherals");
  connect(butPeriphs, &QToolButton::clicked, this, [this] { ShowLoopEditorClick(0); });
  ToolBar1->addSeparator();
  butZone = PlainButton(ToolBar1, "butZone", 33, "Edit Zone Text");
  ToolButton11 = PlainButton(ToolBar1, "ToolButton11", 23, "Edit Outputs");
  ToolButton12 = PlainButton(ToolBar1, "ToolButton12", 24, "Edit Ringing Patterns");
  ToolButton13 = PlainButton(ToolBar1, "ToolButton13", 20, "Edit Event Logic");
  connect(butZone, &QToolButton::clicked, this, &TfrmMain::ZoneText1Click);
  connect(ToolButton11, &QToolButton::clicked, this, &TfrmMain::Outputs1Click);
  connect(ToolButton12, &QToolButton::clicked, this, &TfrmMain::RingingPatterns1Click);
  connect(ToolButton13, &QToolButton::clicked, this, &TfrmMain::EventLogic1Click);
  ToolBar1->addSeparator();
  ToolButton15 = PlainButton(ToolBar1, "ToolButton15", 19, "Edit General Options");
  connect(ToolButton15, &QToolButton::clicked, this, &TfrmMain::GeneralOptions1Click);
  ToolBar1->addSeparator();
  butPanel = ActionButton(ToolBar1, "butPanel", SendToPanel, "Configure Panel");
  butPC = ActionButton(ToolBar1, "butPC", ReceiveFromPanel, "Configure PC");
  butDiagnostics = ActionButton(ToolBar1, "butDiagnostics", InteractivePanelDisplay, "Panel Diagnostics");
  butEventLog = ActionButton(ToolBar1, "butEventLog", DownloadEventLog, "Download Event Log");
  ToolBar1->addSeparator();
  butSetup = ActionButton(ToolBar1, "butSetup", CommsSetup, "Comms Setup");

  for (QToolButton* b : {butCut, butCopy, butPaste, butPeriphs, butZone, ToolButton11,
                         ToolButton12, ToolButton13, ToolButton15})
    b->setEnabled(false);
  for (QToolButton* b : butLoops) b->setEnabled(false);
}

void TfrmMain::BuildStatusBar() {
  StatusBar = statusBar();
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(true);
  auto* panel = new QWidget(StatusBar);
  panel->setObjectName("StatusPanel0");
  auto* lay = new QHBoxLayout(panel);
  lay->setContentsMargins(2, 0, 2, 0);
  StatusImage = new QLabel(panel);
  StatusImage->setObjectName("StatusImage");
  StatusImage->setFixedSize(18, 18);
  StatusImage->setAccessibleName("Connection status");
  StatusLabel = new QLabel(panel);
  StatusLabel->setObjectName("StatusLabel");
  lay->addWidget(StatusImage);
  lay->addWidget(StatusLabel, 1);
  StatusBar->addWidget(panel, 1);
  ClearConnectionStatus();
}

void TfrmMain::LoadWindowIcon() {
  // A missing or unreadable icon file is no reason to refuse to start: the window
  // then shows the desktop's default icon.
  const QString path = ProgramFolder::File(QStringLiteral("Ostle6.ico"));
  QImageReader reader(path);
  if (!QFileInfo::exists(path) || !reader.canRead()) {
    qCWarning(lcShell).noquote() << "window icon not loaded:" << path;
    return;
  }
  QIcon icon;
  do {
    const QImage img = reader.read();
    if (!img.isNull()) icon.addPixmap(QPixmap::fromImage(img));
  } while (reader.jumpToNextImage());
  if (icon.isNull()) {
    qCWarning(lcShell).noquote() << "window icon not loaded:" << path;
    return;
  }
  setWindowIcon(icon);
}

void TfrmMain::FormCreate() {
  UpdateCalculatorMenu();
}

void TfrmMain::EnableConfigurationCommands() {
  for (QAction* a : {SaveFile, SaveFileAs, GenerateReports, actCaptureText, SendToPanel,
                     ReceiveFromPanel})
    a->setEnabled(true);
  Loops1->menuAction()->setEnabled(true);
  LoopItems[0]->setEnabled(true);
  for (QAction* a : {PeripheralLoop1, ZoneText1, Outputs1, RingingPatterns1, EventLogic1,
                     GeneralOptions1, mnuDRY})
    a->setEnabled(true);
  for (QToolButton* b : {butCut, butCopy, butLoops[0], butPeriphs, butZone, ToolButton11,
                         ToolButton12, ToolButton13, ToolButton15})
    b->setEnabled(true);
  WarmEditorFrames();
}

void TfrmMain::SetLoopCommands(int loopCount) {
  for (int i = 1; i < 5; ++i) {
    // Loop 5 exists only on the five-loop panel.
    const bool on = i < 4 ? loopCount > i : loopCount == 5;
    LoopItems[i]->setEnabled(on);
    butLoops[i]->setEnabled(on);
  }
}

void TfrmMain::SetPrintCommands(bool enabled) {
  // Disabled for want of a printer, the hints say why.
  const QString noPrinter = QStringLiteral("No printer is installed");
  const std::array<std::pair<QAction*, QString>, 3> commands{{{actPrint, QStringLiteral("Print Reports")},
                                                               {actPreview, QStringLiteral("Preview Reports")},
                                                               {actPrintSetup, QStringLiteral("Printer Setup")}}};
  for (const auto& [action, hint] : commands) {
    action->setEnabled(enabled);
    action->setToolTip(enabled ? hint : noPrinter);
    action->setStatusTip(enabled ? hint : noPrinter);
  }
}

void TfrmMain::SetPasteButtonEnabled(bool enabled) { butPaste->setEnabled(enabled); }

void TfrmMain::ShowRemoteConnection(const QString& siteName) {
  StatusImage->setPixmap(ToolbarImages::Image(kRemoteStatusImage).pixmap(16, 16));
  StatusLabel->setText(QStringLiteral("Connected remotely to ") + siteName);
}

void TfrmMain::ClearConnectionStatus() {
  StatusImage->clear();
  StatusLabel->clear();
}

QString TfrmMain::StatusText() const { return StatusLabel->text(); }

void TfrmMain::AddEditorFrame(QWidget* frame) {
  frame->setParent(ClientArea);
  frame->hide();
  clientLayout_->addWidget(frame, 0, 0);
}

QString TfrmMain::CalculatorFile() {
  // The calculator's path is written with the original system's separators.
  QString rel = QString::fromLatin1(CalculatorPath);
  rel.replace('\\', PathSeparator);
  return QDir::cleanPath(PathFromExeFolder(rel));
}

QString TfrmMain::UserManualFile() {
  return JoinPath(ProgramFolder::Path(), QStringLiteral("UserManual.chm"));
}

void TfrmMain::UpdateCalculatorMenu() { mnuDRY->setVisible(QFileInfo::exists(CalculatorFile())); }

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A restore from the task bar is not a new show.
  if (event->spontaneous()) return;
  Timer->start();
  // While the start-up timer runs the window has nothing else to do: the start-up dialog
  // gets its style and its window then, so that it comes up at once when the timer ends.
  QTimer::singleShot(0, this, [] {
    if (!frmStartup || frmStartup->isVisible()) return;
    frmStartup->ensurePolished();
    for (QWidget* w : frmStartup->findChildren<QWidget*>()) w->ensurePolished();
    (void)frmStartup->winId();
  });
}

void TfrmMain::TimerTimer() {
  Timer->stop();
  // The printers are looked for once the start-up dialog is up (the posted call runs
  // in its message loop), so the print service is not on the way to the first window.
  if (!printerDiscoveryStarted_) {
    printerDiscoveryStarted_ = true;
    QTimer::singleShot(0, this, [this] { DiscoverPrinters(this, [this] { PrintersKnown(); }); });
  }
  if (!frmStartup) return;
  if (frmStartup->exec() != QDialog::Accepted) return;
  if (frmStartup->rbxOpen->isChecked())
    OpenFileCommand();
  else
    CreateNewConfiguration(true);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!shutDown_) {
    // The close waits for the save question: when the engineer asked to save and the
    // save did not happen (its error shown, or its Save As cancelled), the window stays
    // with the configuration and its edits, and so does the program. An exception on
    // the way to the answer keeps it too.
    event->ignore();
    if (!SaveOldFilePrompt()) return;
    event->accept();  // past the save question, closing cannot be cancelled
    ShutDown();
  }
  Timer->stop();
  tmrRemoteWatch->stop();
  // The preview is a window of its own (with its own task bar button) and showed the
  // configuration that is gone now: it goes with this window, and the program ends.
  if (frmCustPreview) frmCustPreview->close();
  event->accept();
}

void TfrmMain::EndWithoutQuestions(int signal) {
  if (shutDown_) return;
  if (!NoConfigLoaded && CurrentPanel && HasUnsavedEdits()) {
    const QString what = HasFileName ? QStringLiteral("the configuration \"%1\"").arg(CurrentFileName)
                                     : QStringLiteral("the new configuration");
    std::fprintf(stderr, "%s ended on signal %d without saving %s.\n", ProductCaption, signal, qPrintable(what));
  }
  ShutDown(false);
  Timer->stop();
  tmrRemoteWatch->stop();
  // A dialog whose loop the signal ended is still up; nothing is shown any more.
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
}

bool TfrmMain::HasUnsavedEdits() {
  // Nothing is shown any more: a message on the way is answered as closing it would,
  // and says that something of the editor could not be taken, which counts as an edit.
  bool told = false;
  const MessageHandler previous = SetMessageHandler([&told](const MessageRequest& request) {
    told = true;
    if (request.buttons & mbCancel) return int(mrCancel);
    if (request.buttons & mbNo) return int(mrNo);
    return int(mrOk);
  });
  bool unsaved = true;
  try {
    // The rows an editor shows count, whether or not its table could be written.
    TStoreFromRowsShown fromRowsShown;
    CommitShownEditor();
    unsaved = told || ConfigurationChangedSinceKept();
  } catch (...) {
    // an editor that cannot be taken holds edits the file has not
  }
  SetMessageHandler(previous);
  return unsaved;
}

void TfrmMain::ShutDown(bool onScreen) {
  shutDown_ = true;
  FreeCurrentPanel();
  if (frmLoopEdit1) frmLoopEdit1->ClearDeviceTypes();
  SaveFileHistory(*OpenRegistry());
  if (Comms) {
    TfrmCommsSetup::SaveComPort();
    // The close does not hang up; freeing the dial-up dialog with Comms does.
    if (Comms->IsModemConnected() && Comms->ActivityLog)
      Comms->ActivityLog->LogActivity(0, "Ended remote connection.");
  }
  if (tables_) {
    try {
      CloseWorkingTables();
    } catch (const ETableError& e) {
      if (onScreen)
        MessageDlg(e.Message(), MsgType::Error, mbOK);
      else
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    }
  }
  FreeComms();
}

void TfrmMain::NotConnected(const char* command) {
  qCInfo(lcShell) << command << "is not connected yet";
}

// --- file commands (the configuration lifecycle's) ---
void TfrmMain::NewFileCommand() { ::NewFileCommand(); }
void TfrmMain::OpenFileCommand() { ::OpenFileCommand(); }
void TfrmMain::SaveFileCommand() { ::SaveFileCommand(); }
void TfrmMain::SaveFileAsCommand() { ::SaveFileAsCommand(); }
void TfrmMain::CreateNewConfiguration(bool skipDialog) { ::CreateNewConfiguration(skipDialog); }
void TfrmMain::OpenHistoryFile(QAction* item) {
  const auto it = std::find(menHistory.begin(), menHistory.end(), item);
  if (it != menHistory.end()) ::OpenHistoryFile(int(it - menHistory.begin()) + 1);
}

// --- what the model asks of the main window (HideMismatchReport: MainPanelCommands.cpp) ---
void TfrmMain::SetLoopCommandEnabled(int loop, bool enabled) {
  if (loop < 1 || loop > 5) return;
  LoopItems[loop - 1]->setEnabled(enabled);
  butLoops[loop - 1]->setEnabled(enabled);
}

void TfrmMain::SetPrintActionsEnabled(bool enabled) { SetPrintCommands(enabled); }

void TfrmMain::PrintersKnown() {
  // A configuration made before the printers were known has its print commands off,
  // with the hint that no printer is installed; they follow the printer now.
  if (CurrentPanel) SetPrintActionsEnabled(!GetCurrentPrinterName().isEmpty());
}

bool TfrmMain::AskNewConfiguration() {
  return frmStartup && frmStartup->exec() == QDialog::Accepted;
}

void TfrmMain::SetCaption(const QString& caption) { setWindowTitle(caption); }

void TfrmMain::ShowFileHistory(const QStringList& captions) {
  for (int i = 0; i < int(menHistory.size()); ++i) {
    QAction* item = menHistory[i];
    const bool used = i < captions.size();
    // A path may hold "&", which a menu would take for a mnemonic.
    item->setText(used ? QString(captions[i]).replace('&', QStringLiteral("&&")) : QString());
    item->setVisible(used);
    item->setEnabled(used);
  }
}

// --- reports ---
// actPreviewExecute, actPrintExecute: MainReports.cpp

// --- editors: MainEditors.cpp; the calculator export: MainCalculator.cpp ---

// --- panel commands, contacts and communications setup: MainPanelCommands.cpp ---

// --- help ---
void TfrmMain::UserManualExecute() {
  const QString manual = UserManualFile();
  // No manual ships with the program: say so, and where one would be looked for.
  if (!QFileInfo::exists(manual)) {
    MessageDlg(NoUserManualText(manual), MsgType::Information, mbOK);
    return;
  }
  // Nothing is reported when no program can open the manual.
  if (!ShellOpen(manual)) qCInfo(lcShell) << "user manual not opened";
}

QString TfrmMain::NoUserManualText(const QString& manualFile) {
  return QStringLiteral("No user manual is installed.\nHelp looks for it in the file:\n") +
         QDir::toNativeSeparators(manualFile);
}

void TfrmMain::AboutExecute() {
  TAboutBox box(QString::fromLatin1(ProductCaption),
                QStringLiteral("About ") + QString::fromLatin1(ApplicationTitle),
                QStringLiteral("Version ") + QString::fromLatin1(ProductVersion) +
                    QStringLiteral("  (software LY-623A)"),
                this);
  box.exec();
}

// --- devices ---
void TfrmMain::DeviceCommandOutsideLoopEditor() {
  MessageDlg(kDeviceCommandWarning, MsgType::Warning, mbOK);
}

void TfrmMain::CutDeviceExecute() {
  if (EditorState != 1) return DeviceCommandOutsideLoopEditor();
  NoteDevicesCopied();
  frmLoopEdit1->CutDevices();
}

void TfrmMain::CopyDeviceExecute() {
  if (EditorState != 1) return DeviceCommandOutsideLoopEditor();
  NoteDevicesCopied();
  frmLoopEdit1->CopyDevices();
}

void TfrmMain::PasteDeviceExecute() {
  if (EditorState != 1) return DeviceCommandOutsideLoopEditor();
  // Ctrl+V obeys the Paste button: devices of the peripheral loop paste only there,
  // those of loops 1 to 5 only into those loops.
  if (!butPaste->isEnabled()) return;
  frmLoopEdit1->PasteDevices();
}
