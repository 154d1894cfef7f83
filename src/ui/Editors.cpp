#include "Editors.h"

#include <QTableView>

#include "Constants.h"
#include "DatabaseCopies.h"
#include "Evlogicframe.h"
#include "Globals.h"
#include "Inputactions.h"
#include "Loopframe.h"
#include "Main.h"
#include "Messages.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "Setupform.h"
#include "TableModel.h"
#include "WorkingTableAccess.h"
#include "Zoneframe.h"
#include "classTPanel.h"

bool CopyBufferEmpty = true;
bool EditingPeripheralLoop = false;
bool CopiedFromPeripheralLoop = false;

namespace {

constexpr uint8_t kNoEditor = 255;

// The show functions are called only from the main window once a configuration exists.
bool CanShow() { return frmMain && CurrentPanel; }

void LeaveEditor(bool commit) {
  if (commit)
    CommitAndHideEditors();
  else
    HideEditors();
}

// Steps shared by the zone-text, outputs, ringing-pattern and event-logic editors.
// A fill that fails leaves no editor shown (EditorState 255), so nothing half-filled
// is committed later and choosing the editor again fills it afresh.
template <typename Fill>
void ShowTableEditor(uint8_t editor, bool commit, Fill fillBindAndStart) {
  if (!CanShow() || EditorState == editor) return;
  LeaveEditor(commit);
  EditorState = editor;
  try {
    fillBindAndStart();
  } catch (...) {
    EditorState = kNoEditor;
    throw;
  }
}

void Bind(TGridFrame& frame, TTableModel& source, TTable& table) {
  source.SetTable(&table);
  frame.BindGrid(&source);
}

TTableModel* MakeSource(TfrmMain& window, const char* name) {
  auto* source = new TTableModel(&window);
  source->setObjectName(name);
  // A value the table refuses is shown to the engineer by the editor, not by the model.
  source->SetErrorHandler([](const QString& text) { MessageDlg(text, MsgType::Error, mbOK); });
  return source;
}

}  // namespace

void CreateEditorFrames(TfrmMain& window) {
  window.tdsDevices = MakeSource(window, "tdsDevices");
  window.tdsZoneText = MakeSource(window, "tdsZoneText");
  window.tdsOutputs = MakeSource(window, "tdsOutputs");
  window.tdsRPSettings = MakeSource(window, "tdsRPSettings");
  window.tdsEventLogic = MakeSource(window, "tdsEventLogic");
  window.frmGenSetup1 = new TfrmGenSetup;
  window.frmLoopEdit1 = new TfrmLoopEdit;
  window.frmZoneEdit1 = new TfrmZoneEdit;
  window.frmOutpEdit1 = new TfrmOutpEdit;
  window.frmPatEdit1 = new TfrmPatEdit;
  window.frmEvLogEdit1 = new TfrmEvLogEdit;
  frmInputAction = new TfrmInputAction(&window);
  for (QWidget* frame : window.EditorFrames()) window.AddEditorFrame(frame);
}

void HideEditors() {
  if (!frmMain) return;
  for (QWidget* frame : frmMain->EditorFrames()) frame->hide();
}

void CommitAndHideEditors() {
  if (!NoConfigLoaded && !LoadingConfig) StoreGridPage(EditorState);
  HideEditors();
}

void ShowZoneTextEditor(bool commit) {
  ShowTableEditor(EditorNumbers::ZoneText, commit, [] {
    FillZoneTextTable();
    TfrmZoneEdit& frame = *frmMain->frmZoneEdit1;
    Bind(frame, *frmMain->tdsZoneText, ZoneTextTable());
    frame.SetupGrid();
  });
}

void ShowOutputsEditor(bool commit) {
  ShowTableEditor(EditorNumbers::Outputs, commit, [] {
    FillOutputsTable();
    TfrmOutpEdit& frame = *frmMain->frmOutpEdit1;
    Bind(frame, *frmMain->tdsOutputs, OutputsTable());
    ChooseOutputsColumns(ProtocolId);
    frame.SetupGrid();
  });
}

void ShowPatternEditor(bool commit) {
  ShowTableEditor(EditorNumbers::ZonalSettings, commit, [] {
    TfrmPatEdit& frame = *frmMain->frmPatEdit1;
    Bind(frame, *frmMain->tdsRPSettings, ZonalSettingsTable());
    frame.FillPatternList();
  });
}

void ShowEventLogicEditor(bool commit) {
  ShowTableEditor(EditorNumbers::EventLogic, commit, [] {
    FillEventLogicTable();
    TfrmEvLogEdit& frame = *frmMain->frmEvLogEdit1;
    Bind(frame, *frmMain->tdsEventLogic, EventLogicTable());
    frame.SetupGrid();
  });
}

void ShowLoopEditor(uint8_t loop, bool commit) {
  if (!CanShow()) return;
  // No early return: the loop shown is committed and reloaded, also when chosen again.
  LeaveEditor(commit);
  EditingPeripheralLoop = loop == 0;
  // Devices of the peripheral loop paste only into it, those of loops 1 to 5 only there.
  frmMain->SetPasteButtonEnabled(!CopyBufferEmpty && EditingPeripheralLoop == CopiedFromPeripheralLoop);
  TfrmLoopEdit& frame = *frmMain->frmLoopEdit1;
  try {
    frame.EditLoop(loop);
    Bind(frame, *frmMain->tdsDevices, LoopDevicesTable());
  } catch (...) {
    EditorState = kNoEditor;
    frame.hide();
    throw;
  }
}

void ShowGeneralEditor(bool commit) {
  if (!CanShow() || EditorState == EditorNumbers::General) return;
  LeaveEditor(commit);
  TfrmGenSetup& frame = *frmMain->frmGenSetup1;
  frame.LoadPanel(*CurrentPanel);
  EditorState = EditorNumbers::General;
  frame.show();
}

void NoteDevicesCopied() {
  if (frmMain) frmMain->SetPasteButtonEnabled(true);
  CopyBufferEmpty = false;
  CopiedFromPeripheralLoop = EditingPeripheralLoop;
}

void ChooseOutputsColumns(uint8_t protocolId) {
  TTable& table = OutputsTable();
  const bool levelMode =
      protocolId == LoopProtocols::Apollo.Protocol || protocolId == LoopProtocols::Maltrex.Protocol;
  const bool sounder = protocolId == LoopProtocols::Hochiki.Protocol;
  table.FieldByName("Level").SetVisible(levelMode);
  table.FieldByName("Mode").SetVisible(levelMode);
  table.FieldByName("Sounder Vol").SetVisible(sounder);
  table.FieldByName("Sounder Freq").SetVisible(sounder);
}
