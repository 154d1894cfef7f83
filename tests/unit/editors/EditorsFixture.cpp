/*
 * These fixture helpers build the main window over fresh working tables, make it the global
 * frmMain and reset the shared editing flags. They then install a new Apollo configuration of
 * panel type 2. The EditorGrids functions return each editor's grid and show each editor by
 * triggering its menu action, so a parameterised case can name its editor with two function
 * pointers. TearDown releases things in the reverse order of SetUp. The table helpers count rows
 * from 1.
 */
#include "WaitFor.h"
#include "EditorsFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>

#include "ConfigFile.h"
#include "Evlogicframe.h"
#include "Loopframe.h"
#include "NewPanel.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "Setupform.h"
#include "UsedPatterns.h"
#include "Zoneframe.h"

namespace EditorGrids {
QTableView* LoopGrid(TfrmMain& w) { return w.LoopEditor().grdDevices; }
QTableView* OutputsGrid(TfrmMain& w) { return w.OutputsEditor().grdOutputs; }
QTableView* PatternGrid(TfrmMain& w) { return w.PatternEditor().grdZonalSettings; }
QTableView* LogicGrid(TfrmMain& w) { return w.EventLogicEditor().grdEvLogic; }
QTableView* ZoneGrid(TfrmMain& w) { return w.ZoneTextEditor().grdZone; }
// findText with MatchStartsWith picks the first entry that begins with the part number, and the
// cursor is then moved before each insert.
void ShowLoopWithSensors(TfrmMain& w) {
  w.LoopItems[0]->trigger();
  TfrmLoopEdit& loop = w.LoopEditor();
  for (auto [partNo, address] : {std::pair{"OS-A300", 8}, std::pair{"OS-A103", 9}}) {
    loop.cbDeviceTypes->setCurrentIndex(loop.cbDeviceTypes->findText(partNo, Qt::MatchStartsWith));
    loop.GoToAddress(address);
    loop.InsertOrRemoveAtCursor();
  }
}
void ShowOutputs(TfrmMain& w) { w.Outputs1->trigger(); }
void ShowPatterns(TfrmMain& w) { w.RingingPatterns1->trigger(); }
void ShowLogic(TfrmMain& w) { w.EventLogic1->trigger(); }
void ShowZones(TfrmMain& w) { w.ZoneText1->trigger(); }
}  // namespace EditorGrids

void EditorsFixture::SetUp() {
  tables_ = std::make_unique<TWorkingTablesFolder>(false);  // the main window opens them
  window_ = std::make_unique<TfrmMain>();
  frmMain = window_.get();
  // These globals outlive a test, so they are reset here and the flags left by an earlier test
  // cannot leak in.
  CopyBufferEmpty = true;
  EditingPeripheralLoop = false;
  CopiedFromPeripheralLoop = false;
  EditorState = 0;
  NewConfiguration(2, LoopProtocols::Apollo);
}

void EditorsFixture::TearDown() {
  // The window goes first, before the panel and tables it was built over are freed.
  window_.reset();
  FreeCurrentPanel();
  ClearUsedPatterns();
  tables_.reset();
  NoConfigLoaded = true;
  LoadingConfig = false;
  EditorState = 0;
}

void EditorsFixture::NewConfiguration(int panelType, const TLpProtocolDetails& protocol) {
  // LoadingConfig stays true only while the panel is built and installed. It is cleared before the
  // general editor is shown.
  LoadingConfig = true;
  InstallNewPanel(BuildNewPanel(panelType, protocol, 1));
  window_->EnableConfigurationCommands();
  NoConfigLoaded = false;
  LoadingConfig = false;
  EditorState = 255;
  ShowGeneralEditor(false);
}

// Unlike NewConfiguration, LoadingConfig stays set until the general editor has been shown. The
// editor is shown even when the load fails, and that failure is still returned.
bool EditorsFixture::OpenAsOpenDoes(const QString& path) {
  LoadingConfig = true;
  const bool loaded = LoadConfigFile(path);
  EditorState = 255;
  ShowGeneralEditor(true);
  LoadingConfig = false;
  return loaded;
}

TfrmGenSetup& EditorsFixture::General() const { return window_->GeneralEditor(); }

void EditorsFixture::ShowActive() {
  window_->show();
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(WaitForWindowActive(window_.get()));
}

// isVisibleTo is judged against the main window, so a frame counts even while the window itself is
// hidden.
QStringList EditorsFixture::VisibleFrames() const {
  QStringList names;
  for (QWidget* f : window_->EditorFrames())
    if (f->isVisibleTo(window_.get())) names << f->objectName();
  return names;
}

// SetRecNo takes the 1-based row; the change is committed by Post.
void EditorsFixture::EditRow(TTable& t, int row, const char* field, const QVariant& value) {
  t.SetRecNo(row);
  t.Edit();
  t.FieldByName(field).SetValue(value);
  t.Post();
}

QVariant EditorsFixture::ValueAt(TTable& t, int row, const char* field) {
  // The table's own index is 0-based, so row 5 reads index 4.
  return t.ValueAt(row - 1, t.FieldByName(field).Index());
}

QByteArray EditorsFixture::FileBytes(const QString& path) {
  QFile f(path);
  // A missing file and an empty one both give an empty array, so two unreadable files compare
  // equal.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
