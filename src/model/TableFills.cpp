// Filling the zone-text, outputs and event-logic tables from the model.
#include <algorithm>

#include "DatabaseCopies.h"
#include "Globals.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

namespace {

// Zone descriptions are cut to their first 20 characters for the zone-text grid.
constexpr int kZoneTextWidth = 20;
// The loop number the outputs rows give the peripheral loop, the same 99 as
// OutputLocations::Peripheral.
constexpr int kPeripheralLoopNumber = 99;

// These are the protocols whose outputs keep a real level and mode. On all other protocols the
// output's Mode byte holds the frequency index instead.
bool IsLevelModeProtocol(uint8_t protocol) {
  return protocol == LoopProtocols::Apollo.Protocol || protocol == LoopProtocols::Maltrex.Protocol;
}

// Copies only the settings common to every kind of output row; each caller sets the volume,
// frequency, level and mode itself.
void SetOutputSettings(TOutputRow& row, const TOutputPoint& out) {
  row.Silence = out.Silence;
  row.Evac = out.Evac;
  row.Pulse = out.Pulse;
  row.Pattern = out.Pattern;
  row.PrimaryEvent = out.PrimaryEvent;
  row.PulseEvent = out.PulseEvent;
}

}  // namespace

void FillZoneTextTable() {
  TTable& table = ZoneTextTable();
  TTableWalk walk(table, TTableWalk::Fill);
  // Zones are shown two to a row: with 200 zones, row n holds zone n and zone n+100. With an odd
  // count, the last zone gets no row.
  const int half = CurrentPanel->Zones.Count() / 2;
  for (int n = 1; n <= half; ++n) {
    TZoneTextRow row;
    row.Zone = n;
    row.Description = CurrentPanel->Zones.Item(n)->left(kZoneTextWidth);
    row.Zone2 = n + half;
    row.Description2 = CurrentPanel->Zones.Item(n + half)->left(kZoneTextWidth);
    AppendRow(table, row);
  }
}

void FillOnboardOutputRows(TTable& table, int& outputNo) {
  const int onboardCount = CurrentPanel->OnboardOutputs.Count();
  const bool maltrex = ProtocolId == LoopProtocols::Maltrex.Protocol;
  // There are always OnboardOutputRows rows, however many onboard outputs the panel has. Because
  // outputNo is 0 on entry from FillOutputsTable, it also serves as the onboard output index.
  for (int i = 1; i <= OnboardOutputRows; ++i) {
    TOutputRow row;
    row.OutputNo = ++outputNo;
    row.Loop = 0;
    row.Address = 0;
    row.SubAddr = i;
    if (outputNo <= onboardCount) {
      SetOutputSettings(row, *CurrentPanel->OnboardOutputs.Item(outputNo));
    } else {
      // Placeholder up to the six outputs of the largest panel; never stored.
      row.Silence = row.Evac = row.Pulse = true;
    }
    // These fixed defaults are never shown, since onboard rows have no loop device and their
    // sounder, level and mode cells read "N/A".
    row.SounderVol = 4;
    row.SounderFreq = SounderFrequencyText(0);
    row.Level = maltrex ? 2 : 3;
    row.Mode = maltrex ? 16 : 14;
    // Each row goes at position OutputNo minus 1, so output numbers run on without gaps across
    // onboard, loop and peripheral rows.
    PutRow(table, row.OutputNo - 1, row);
  }
}

void FillLoopOutputRows(TTable& table, int& outputNo, int loopNo, TLoop& loop) {
  const bool levelMode = IsLevelModeProtocol(ProtocolId);
  for (int a = 1; a <= loop.Slots.Count(); ++a) {
    TAddressSlot* slot = loop.Item(a);
    // There is one row per output point, and SubAddr is the output's 1-based index; a device
    // without outputs gives no row.
    for (int j = 1; j <= slot->OutputPoints.Count(); ++j) {
      TOutputPoint* out = slot->OutputPoints.Item(j);
      TOutputRow row;
      row.OutputNo = ++outputNo;
      row.Loop = loopNo;
      row.Address = a;
      row.SubAddr = j;
      SetOutputSettings(row, *out);
      if (levelMode) {
        // Mode 0 shows as 1; the model keeps its 0 until the engineer edits the row.
        row.SounderVol = out->Level;
        row.SounderFreq = SounderFrequencyText(0);
        row.Level = out->Level;
        row.Mode = std::max<int>(out->Mode, 1);
      } else {
        row.SounderVol = out->Level;
        // An index beyond "D" has no letter: shown as the last one.
        row.SounderFreq = SounderFrequencyText(std::min<uint8_t>(out->Mode, 3));
        row.Level = 1;
        row.Mode = 1;
      }
      PutRow(table, row.OutputNo - 1, row);
    }
  }
}

void FillOutputsTable() {
  TTable& table = OutputsTable();
  // Thousands of rows: those that are already as the model has them stay untouched.
  TTableWalk walk(table, TTableWalk::Refill);
  int outputNo = 0;
  FillOnboardOutputRows(table, outputNo);
  for (int n = 1; n <= CurrentPanel->Loops.Count(); ++n)
    FillLoopOutputRows(table, outputNo, n, *CurrentPanel->Loops.Item(n));
  FillLoopOutputRows(table, outputNo, kPeripheralLoopNumber, CurrentPanel->PeripheralLoop);
  // Rows from position outputNo on, past the last output just filled, are dropped.
  DropRowsFrom(table, outputNo);
}

void FillEventLogicTable() {
  TTable& table = EventLogicTable();
  // "Sequence" is writable only while the table is filled, whatever happens.
  TField& sequence = table.FieldByName(EventLogicFields::Sequence);
  sequence.SetReadOnly(false);
  // The guard's destructor makes the field read-only again whenever the function leaves, by return
  // or by exception.
  struct ReadOnlyAgain {
    TField& f;
    ~ReadOnlyAgain() { f.SetReadOnly(true); }
  } readOnlyAgain{sequence};
  TTableWalk walk(table, TTableWalk::Fill);
  for (int i = 1; i <= CurrentPanel->EventLogic.Count(); ++i) {
    const TLogicSequence* seq = CurrentPanel->EventLogic.Item(i);
    TEventLogicRow row;
    row.Sequence = i;
    row.Logic = LogicKindText(seq->Logic);
    // At most as many causes are copied as the row has cause columns and the sequence has causes;
    // any further causes of a longer sequence are not shown.
    for (int c = 1; c <= static_cast<int>(row.Causes.size()) && c <= seq->CauseCount; ++c)
      row.Causes[c - 1] = seq->GetCause(c);
    row.TimeDelay = seq->TimeDelay;
    row.EffectEvent = seq->EffectEvent;
    AppendRow(table, row);
  }
}
