/*
 * Switches the main window's client area between the editor frames that EditorHost supplies. Each
 * table editor's show function checks that a host and a configuration exist, then commits or
 * merely hides the editor being left, records the new editor in EditorState, and fills that
 * editor's working table from the model. It then hands the table to the editor's data source and
 * binds that source to the frame's grid. A failure while filling resets EditorState to 255 and
 * passes the exception on. Three shared flags describe the loop editor's copy buffer and decide
 * whether Paste is enabled.
 */
#include "Editors.h"

#include <QTableView>

#include "CellControlDelegate.h"
#include "Constants.h"
#include "DatabaseCopies.h"
#include "EditorHost.h"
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
bool CanShow() { return EditorHost && CurrentPanel; }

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
  // Choosing the editor already shown does nothing: its grid is neither committed nor refilled.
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

// The data source gets its table before the grid is bound, so the grid is attached to a source
// that already reads the filled table.
void Bind(TGridFrame& frame, TTableModel& source, TTable& table) {
  source.SetTable(&table);
  frame.BindGrid(&source);
}

}  // namespace

void HideEditors() {
  if (!EditorHost) return;
  for (QWidget* frame : EditorHost->EditorFrames()) frame->hide();
}

// Only the five grid editors map to a frame; General or any other number returns without touching
// a grid.
void CommitShownCellEdit(uint8_t editor) {
  if (!EditorHost) return;
  TGridFrame* frame = nullptr;
  switch (editor) {
    case EditorNumbers::LoopDevices: frame = &EditorHost->LoopEditor(); break;
    case EditorNumbers::ZoneText: frame = &EditorHost->ZoneTextEditor(); break;
    case EditorNumbers::Outputs: frame = &EditorHost->OutputsEditor(); break;
    case EditorNumbers::ZonalSettings: frame = &EditorHost->PatternEditor(); break;
    case EditorNumbers::EventLogic: frame = &EditorHost->EventLogicEditor(); break;
    default: return;
  }
  CommitOpenCellEdit(frame->Grid());
}

// EditorState picks which page StoreGridPage stores; nothing is stored while no configuration
// exists or one is loading.
void CommitShownEditor() {
  if (!NoConfigLoaded && !LoadingConfig) StoreGridPage(EditorState);
}

void CommitAndHideEditors() {
  CommitShownEditor();
  HideEditors();
}

void ShowZoneTextEditor(bool commit) {
  ShowTableEditor(EditorNumbers::ZoneText, commit, [] {
    FillZoneTextTable();
    TfrmZoneEdit& frame = EditorHost->ZoneTextEditor();
    Bind(frame, EditorHost->DataSource(EditorNumbers::ZoneText), ZoneTextTable());
    frame.SetupGrid();
  });
}

void ShowOutputsEditor(bool commit) {
  ShowTableEditor(EditorNumbers::Outputs, commit, [] {
    FillOutputsTable();
    TfrmOutpEdit& frame = EditorHost->OutputsEditor();
    Bind(frame, EditorHost->DataSource(EditorNumbers::Outputs), OutputsTable());
    // Column visibility is decided after binding but before SetupGrid, so the grid is set up with
    // the columns the panel's protocol uses.
    ChooseOutputsColumns(ProtocolId);
    frame.SetupGrid();
  });
}

void ShowPatternEditor(bool commit) {
  ShowTableEditor(EditorNumbers::ZonalSettings, commit, [] {
    TfrmPatEdit& frame = EditorHost->PatternEditor();
    Bind(frame, EditorHost->DataSource(EditorNumbers::ZonalSettings), ZonalSettingsTable());
    // No fill step here: the zonal settings table is bound as it stands, and the frame builds its
    // pattern list from it.
    frame.FillPatternList();
  });
}

void ShowEventLogicEditor(bool commit) {
  ShowTableEditor(EditorNumbers::EventLogic, commit, [] {
    FillEventLogicTable();
    TfrmEvLogEdit& frame = EditorHost->EventLogicEditor();
    Bind(frame, EditorHost->DataSource(EditorNumbers::EventLogic), EventLogicTable());
    frame.SetupGrid();
  });
}

void ShowLoopEditor(uint8_t loop, bool commit) {
  if (!CanShow()) return;
  // No early return: the loop shown is committed and reloaded, also when chosen again.
  LeaveEditor(commit);
  EditingPeripheralLoop = loop == 0;
  // Devices of the peripheral loop paste only into it, those of loops 1 to 5 only there.
  EditorHost->SetPasteButtonEnabled(!CopyBufferEmpty && EditingPeripheralLoop == CopiedFromPeripheralLoop);
  TfrmLoopEdit& frame = EditorHost->LoopEditor();
  try {
    frame.EditLoop(loop);
    Bind(frame, EditorHost->DataSource(EditorNumbers::LoopDevices), LoopDevicesTable());
  } catch (...) {
    EditorState = kNoEditor;
    frame.hide();
    throw;
  }
}

void ShowGeneralEditor(bool commit) {
  if (!CanShow() || EditorState == EditorNumbers::General) return;
  LeaveEditor(commit);
  TfrmGenSetup& frame = EditorHost->GeneralEditor();
  frame.LoadPanel(*CurrentPanel);
  // The editor is recorded and shown only after LoadPanel has returned.
  EditorState = EditorNumbers::General;
  frame.show();
}

void NoteDevicesCopied() {
  if (EditorHost) EditorHost->SetPasteButtonEnabled(true);
  CopyBufferEmpty = false;
  // ShowLoopEditor compares this flag with the loop it opens to allow or refuse Paste.
  CopiedFromPeripheralLoop = EditingPeripheralLoop;
}

void ChooseOutputsColumns(uint8_t protocolId) {
  TTable& table = OutputsTable();
  // Apollo or Maltrex shows Level and Mode; Hochiki shows the two sounder columns; any other
  // protocol hides all four.
  const bool levelMode =
      protocolId == LoopProtocols::Apollo.Protocol || protocolId == LoopProtocols::Maltrex.Protocol;
  const bool sounder = protocolId == LoopProtocols::Hochiki.Protocol;
  table.FieldByName(OutputsFields::Level).SetVisible(levelMode);
  table.FieldByName(OutputsFields::Mode).SetVisible(levelMode);
  table.FieldByName(OutputsFields::SounderVol).SetVisible(sounder);
  table.FieldByName(OutputsFields::SounderFreq).SetVisible(sounder);
}
