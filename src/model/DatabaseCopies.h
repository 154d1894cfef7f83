#pragma once
// The copies between the configuration model (CurrentPanel) and the working tables
// the editors show: the fillers write a table from the model, the stores copy a
// table (or the general-options fields) back. Rows and model items are paired by
// position; nothing is matched by key.
//
// Every routine that walks a table disables the table's controls and detaches its
// grid for the walk and restores both on every way out, an error included.
#include <cstdint>

#include "AnsiString.h"
#include "DeviceLookups.h"
#include "InputActions.h"
#include "SounderFrequency.h"
#include "UsedPatterns.h"
#include "WorkingTableRows.h"

class TAddressSlot;
class TLoop;
class TTable;

// Editor numbers as StoreGridPage takes them (EditorState).
namespace EditorNumbers {
inline constexpr uint8_t General = 0;
inline constexpr uint8_t LoopDevices = 1;
inline constexpr uint8_t ZoneText = 2;
inline constexpr uint8_t Outputs = 3;
inline constexpr uint8_t ZonalSettings = 4;
inline constexpr uint8_t EventLogic = 5;
}  // namespace EditorNumbers

// Copies the given editor's table (0: the general-options fields; 1: the loop
// CurrentLoop) into CurrentPanel; any other number does nothing.
void StoreGridPage(uint8_t editor);

void StoreGeneralSettings();
// loop 0 is the peripheral loop.
void StoreLoopDevices(uint8_t loop);

void FillZoneTextTable();
void StoreZoneTextTable();

void FillOutputsTable();
// The outputs table's first six rows: the onboard outputs, then placeholders up to
// sub-address 6.
inline constexpr int OnboardOutputRows = 6;
void FillOnboardOutputRows(TTable& table, int& outputNo);
// One row per output of every device of the loop, "Loop" loopNo.
void FillLoopOutputRows(TTable& table, int& outputNo, int loopNo, TLoop& loop);
void StoreOutputsTable();
// Every output whose pattern (above 0) is no longer listed in UsedPatterns gets pattern 1.
void ResetOutputsOfRemovedPatterns();

// Writes the rows of "Zonal Settings" that were edited since the fill over pattern
// CurrentPattern (nothing while 0); the row `exceptRow` (from 0), if given, is left out.
void StoreZonalSettingsTable(int exceptRow = -1);

void FillEventLogicTable();
// 20 rows for panel software 814 to 833, else 60; later sequences keep their values.
void StoreEventLogicTable();

// ---- The row rules, one row at a time ----------------------------------------

// Copies one "Loop Devices" row into its slot. The device type is never taken
// from the row; `protocol` is the configuration's loop protocol.
void StoreLoopDeviceRow(TAddressSlot& slot, const TLoopDeviceRow& row, bool peripheralLoop,
                        uint8_t protocol);
// The number of logic sequences the event-logic store copies for a panel software.
int StoredLogicSequenceCount(uint16_t softwareNumber);
// "NONE", "AND", "OR" for the logic kinds 0 to 2; any other kind shows "NONE".
AnsiString LogicKindText(uint8_t logic);
// 1 for "AND", 2 for "OR" in any letter case, else 0.
uint8_t LogicKindFromText(const AnsiString& text);
// The position (0 to 7) of a ringing-pattern mode name, compared exactly; 0 for any
// other text.
uint8_t ZonalModeFromText(const AnsiString& text);
