#pragma once
// Main-window state shared by the subsystems: the configuration being edited and
// the choices that built it. Written only where the owning command says so.
#include <QString>
#include <cstdint>
#include <memory>

#include "AnsiString.h"

class TLYPanel;

// The configuration being edited; null until the first New or Open. One slot owns
// it: SetCurrentPanel puts a configuration in place (freeing the one before) and
// FreeCurrentPanel frees it; nothing else deletes it. CurrentPanel only points at it.
extern TLYPanel* CurrentPanel;
void SetCurrentPanel(std::unique_ptr<TLYPanel> panel);
void FreeCurrentPanel();
// Takes the configuration out of the slot; CurrentPanel becomes null.
std::unique_ptr<TLYPanel> TakeCurrentPanel();

// Set by the start-up dialog or the file reader, read by CreatePanel.
extern int PanelType;            // 1 the 1-loop, 2 the 2-loop, else the 5-loop panel
extern uint8_t ProtocolId;
extern uint8_t ProtocolVariant;
extern AnsiString ProtocolName;  // set only by CreatePanel

// Written only by the file commands.
extern QString CurrentFileName;
extern bool HasFileName;
extern bool NoConfigLoaded;
extern bool LoadingConfig;

extern int CurrentLoop;     // 0 the peripheral loop, 1..5 a device loop
extern int CurrentPattern;  // 1-based
extern int MaxLoops;
extern int ActiveLoops;
// The editor shown: 0 at start, 255 "fill afresh without a commit".
extern uint8_t EditorState;

// The panel's network address on the link: the destination of every request.
// The communications module (TComms::NetAddress) keeps it here, so that a new
// configuration can take it without the model knowing the link.
extern uint8_t CommsNetAddress;
