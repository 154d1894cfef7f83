#pragma once
// The editor switcher: the main window's client area shows one of six editor frames.
// Each show function first has the editor being left copied into the model (commit)
// or merely hidden, then fills the table of the editor being entered from the model,
// binds it to that editor's grid and shows the frame. EditorState names the editor
// shown (EditorNumbers in DatabaseCopies.h); 255 makes the next show function refill
// without committing.
#include <cstdint>

class TfrmMain;

// Nothing has been cut or copied yet (true at start; Cut and Copy clear it).
extern bool CopyBufferEmpty;
// The loop editor shows the peripheral loop (set by ShowLoopEditor).
extern bool EditingPeripheralLoop;
// The devices on the loop editor's copy board came from the peripheral loop.
extern bool CopiedFromPeripheralLoop;

// loop 1 to 5, 0 the peripheral loop. Always commits (when asked) and reloads, also
// for the loop already shown.
void ShowLoopEditor(uint8_t loop, bool commit);
// These four and ShowGeneralEditor do nothing while their editor is shown.
void ShowZoneTextEditor(bool commit);
void ShowOutputsEditor(bool commit);
void ShowPatternEditor(bool commit);
void ShowEventLogicEditor(bool commit);
void ShowGeneralEditor(bool commit);
// Copies the shown editor into the model (a cell still being typed in included),
// unless no configuration exists or one is being loaded: every command that shows,
// prints or saves the configuration, or leaves the editor, stores it through this.
void CommitShownEditor();
// CommitShownEditor, then hides every frame.
void CommitAndHideEditors();
// Writes a cell control still open in the grid of that editor (EditorNumbers) into
// its table and closes it; the general options editor has no grid.
void CommitShownCellEdit(uint8_t editor);
// Hides every frame without committing.
void HideEditors();

// Cut or Copy of devices in the loop editor: the Paste button becomes usable and
// remembers which kind of loop the devices came from.
void NoteDevicesCopied();

// Shows "Level" and "Mode" of "Outputs" for protocols 0 and 5, "Sounder Vol" and
// "Sounder Freq" for protocol 2, none of the four for any other protocol.
void ChooseOutputsColumns(uint8_t protocolId);
