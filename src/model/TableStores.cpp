// Storing the editors' tables (and the general-options fields) into the model.
#include <functional>

#include "DatabaseCopies.h"
#include "Globals.h"
#include "MainWindowLink.h"
#include "NotesText.h"
#include "SounderSpecification.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

namespace {

void StoreOutputSettings(TOutputPoint& out, const TOutputRow& row) {
  // A pattern the model does not have is refused before anything of the row is stored.
  AddUsedPattern(row.Pattern, true);
  out.Silence = row.Silence;
  out.Evac = row.Evac;
  out.Pulse = row.Pulse;
  // The pattern is narrowed to 8 bits and the two events to 16 bits, so a row value beyond those
  // widths keeps only its low bits.
  out.Pattern = static_cast<uint8_t>(row.Pattern);
  out.PrimaryEvent = static_cast<uint16_t>(row.PrimaryEvent);
  out.PulseEvent = static_cast<uint16_t>(row.PulseEvent);
}

// The panel's own outputs and the peripheral modules have a fixed level and mode.
void StoreFixedLevelOutput(TOutputPoint& out, const TOutputRow& row) {
  StoreOutputSettings(out, row);
  // Any Level and Mode in the row are ignored here.
  out.Level = 4;
  out.Mode = 0;
}

void StoreLoopOutput(TAddressSlot& slot, TOutputPoint& out, const TOutputRow& row) {
  StoreOutputSettings(out, row);
  // With Apollo or Maltrex, the row's Level and Mode are stored, and the slot's DBRef is swapped
  // for the specification that matches the chosen level. With any other protocol, the Level member
  // holds the sounder volume and Mode holds the index of the frequency letter.
  if (ProtocolId == LoopProtocols::Apollo.Protocol || ProtocolId == LoopProtocols::Maltrex.Protocol) {
    out.Level = static_cast<uint8_t>(row.Level);
    out.Mode = static_cast<uint8_t>(row.Mode);
    slot.DBRef = SpecificationForLevel(slot.DBRef, ProtocolId, row.Level);
  } else {
    out.Level = static_cast<uint8_t>(row.SounderVol);
    out.Mode = FrequencyLetterToIndex(row.SounderFreq);
  }
}

// Walks the "Outputs" rows in the order FillOutputsTable wrote them and hands each
// onboard, loop and peripheral output with its row to the visitors. Given an
// untouched visitor, a row the engineer has not changed since the fill goes to it
// (with its output only) instead.
using TUntouchedOutput = std::function<void(TOutputPoint&)>;
template <typename Onboard, typename LoopOutput, typename Peripheral>
void WalkOutputRows(const TUntouchedOutput& untouched, Onboard onboard, LoopOutput loopOutput,
                    Peripheral peripheral) {
  // The first OnboardOutputRows rows always belong to the panel's own outputs. Rows beyond the
  // panel's onboard count are stepped over without being read. For example, with 2 onboard outputs
  // and 4 reserved rows, rows 3 and 4 are skipped.
  TTable& table = OutputsTable();
  TTableWalk walk(table, TTableWalk::Store);
  const int onboardCount = CurrentPanel->OnboardOutputs.Count();
  for (int i = 1; i <= OnboardOutputRows && walk.HasRow(); ++i) {
    if (i <= onboardCount) {
      TOutputPoint& out = *CurrentPanel->OnboardOutputs.Item(i);
      if (untouched && !walk.RowEdited())
        untouched(out);
      else
        onboard(out, ReadOutputRow(table));
    }
    walk.Next();
  }
  // Gives one row to each output point of each slot, in address order. HasRow is only checked in
  // the inner loop, so once the rows run out the remaining slots are still iterated but nothing is
  // visited.
  auto walkLoop = [&](TLoop& loop, auto visit) {
    for (int a = 1; a <= loop.Slots.Count(); ++a) {
      TAddressSlot* slot = loop.Item(a);
      for (int j = 1; j <= slot->OutputPoints.Count() && walk.HasRow(); ++j) {
        TOutputPoint& out = *slot->OutputPoints.Item(j);
        if (untouched && !walk.RowEdited())
          untouched(out);
        else
          visit(*slot, out, ReadOutputRow(table));
        walk.Next();
      }
    }
  };
  // The numbered loops come first and the peripheral loop last. This order has to match the order
  // in which the table was filled, or rows would be paired with the wrong outputs.
  for (int n = 1; n <= CurrentPanel->Loops.Count(); ++n) walkLoop(*CurrentPanel->Loops.Item(n), loopOutput);
  walkLoop(CurrentPanel->PeripheralLoop, peripheral);
}

}  // namespace

// The pending cell edit is committed first, so the value being typed reaches the table before it
// is read back. An unknown editor number stores nothing.
void StoreGridPage(uint8_t editor) {
  if (MainWindowLink) MainWindowLink->CommitCellEdit(editor);
  switch (editor) {
    case EditorNumbers::General: StoreGeneralSettings(); break;
    case EditorNumbers::LoopDevices: StoreLoopDevices(static_cast<uint8_t>(CurrentLoop)); break;
    case EditorNumbers::ZoneText: StoreZoneTextTable(); break;
    case EditorNumbers::Outputs: StoreOutputsTable(); break;
    case EditorNumbers::ZonalSettings: StoreZonalSettingsTable(); break;
    case EditorNumbers::EventLogic: StoreEventLogicTable(); break;
    default: break;
  }
}

void StoreGeneralSettings() {
  if (!MainWindowLink) return;
  // Nothing changes when there is no main window link or it supplies no fields. The notes are only
  // replaced when they were edited, so untouched notes keep their stored form.
  const std::optional<TGeneralOptionsFields> fields = MainWindowLink->GeneralOptionsFields();
  if (!fields) return;
  TLYPanel::TPanelSettings& s = CurrentPanel->Settings;
  s.ProjectNumber = fields->ProjectNumber;
  s.ProjectName = fields->ProjectName;
  s.ServicePhoneNo = fields->ServicePhoneNo;
  s.SiteLocation = fields->SiteLocation;
  if (fields->NotesEdited) s.Notes = NotesFromLines(fields->NotesLines);
}

void StoreLoopDevices(uint8_t loopNo) {
  // Loop number 0 selects the peripheral loop, and any other number selects that loop of the
  // panel. Only edited rows are written back.
  const bool peripheral = loopNo == 0;
  TLoop& loop = peripheral ? CurrentPanel->PeripheralLoop : *CurrentPanel->Loops.Item(loopNo);
  TTable& table = LoopDevicesTable();
  TTableWalk walk(table, TTableWalk::Store);
  for (int a = 1; a <= loop.Slots.Count() && walk.HasRow(); ++a, walk.Next())
    if (walk.RowEdited())
      StoreLoopDeviceRow(*loop.Item(a), ReadLoopDeviceRow(table), peripheral, CurrentPanel->Loops.Protocol);
}

void StoreZoneTextTable() {
  TTable& table = ZoneTextTable();
  TTableWalk walk(table, TTableWalk::Store);
  // Row n writes zone n and zone n + half. For example, with 200 zones, row 1 sets zones 1 and
  // 101.
  const int half = CurrentPanel->Zones.Count() / 2;
  // Every row is stored: zone texts reach the model only cut to the field's width, so
  // the fill shows each one whole.
  for (int n = 1; n <= half && walk.HasRow(); ++n, walk.Next()) {
    const TZoneTextRow row = ReadZoneTextRow(table);
    *CurrentPanel->Zones.Item(n) = row.Description;
    *CurrentPanel->Zones.Item(n + half) = row.Description2;
  }
}

void StoreOutputsTable() {
  // An untouched output keeps every value; its pattern is listed as in use all the same.
  const TUntouchedOutput untouched = [](TOutputPoint& out) { AddUsedPattern(out.Pattern, false); };
  // Peripheral outputs get the same fixed level and mode as the onboard ones; the slot is not
  // used.
  WalkOutputRows(untouched, StoreFixedLevelOutput, StoreLoopOutput,
                 [](TAddressSlot&, TOutputPoint& out, const TOutputRow& row) { StoreFixedLevelOutput(out, row); });
  TTable& table = OutputsTable();
  const bool levelMode =
      ProtocolId == LoopProtocols::Apollo.Protocol || ProtocolId == LoopProtocols::Maltrex.Protocol;
  // The net effect: Apollo and Maltrex show Level and Mode and hide the sounder pair; Hochiki
  // shows the sounder pair and hides Level and Mode; any other protocol hides all four.
  if (!levelMode) {
    table.FieldByName(OutputsFields::Level).SetVisible(false);
    table.FieldByName(OutputsFields::Mode).SetVisible(false);
  }
  if (ProtocolId != LoopProtocols::Hochiki.Protocol) {
    table.FieldByName(OutputsFields::SounderVol).SetVisible(false);
    table.FieldByName(OutputsFields::SounderFreq).SetVisible(false);
    if (levelMode) {
      table.FieldByName(OutputsFields::Level).SetVisible(true);
      table.FieldByName(OutputsFields::Mode).SetVisible(true);
    }
  }
}

void ResetOutputsOfRemovedPatterns() {
  auto reset = [](TOutputPoint& out, const TOutputRow& row) {
    // Pattern 0 is "no ringing pattern", never a removed one: such an output stays undriven.
    if (row.Pattern > 0 && !UsedPatterns.contains(static_cast<uint16_t>(row.Pattern))) out.Pattern = 1;
  };
  // No untouched visitor is passed, so every row is checked. The row's pattern is tested, and an
  // output whose pattern is no longer listed falls back to pattern 1.
  WalkOutputRows(nullptr, reset, [&](TAddressSlot&, TOutputPoint& out, const TOutputRow& row) { reset(out, row); },
                 [&](TAddressSlot&, TOutputPoint& out, const TOutputRow& row) { reset(out, row); });
}

void StoreZonalSettingsTable(int exceptRow) {
  // CurrentPattern 0 means no pattern is selected, so there is nothing to store. Rows here count
  // from 0, and exceptRow is compared on that basis.
  if (CurrentPattern == 0) return;
  TRingingPattern* pattern = CurrentPanel->RingingPatterns.Item(CurrentPattern);
  TTable& table = ZonalSettingsTable();
  TTableWalk walk(table, TTableWalk::Store);
  const int n = pattern->Count();
  for (int i = 0; i < n && walk.HasRow(); ++i, walk.Next()) {
    if (i == exceptRow || !walk.RowEdited()) continue;
    const TZonalSettingRow row = ReadZonalSettingRow(table);
    pattern->SetRange(static_cast<uint16_t>(row.StartZone), static_cast<uint16_t>(row.EndZone),
                      ZonalModeFromText(row.Mode), static_cast<uint16_t>(row.TimeDelay));
  }
}

void StoreEventLogicTable() {
  TTable& table = EventLogicTable();
  TTableWalk walk(table, TTableWalk::Store);
  // Only as many sequences are stored as both the panel's software version and the model allow.
  const int count = std::min(StoredLogicSequenceCount(CurrentPanel->Settings.SoftwareVersion.Number),
                             CurrentPanel->EventLogic.Count());
  for (int i = 1; i <= count && walk.HasRow(); ++i, walk.Next()) {
    if (!walk.RowEdited()) continue;
    const TEventLogicRow row = ReadEventLogicRow(table);
    TLogicSequence* seq = CurrentPanel->EventLogic.Item(i);
    seq->Logic = LogicKindFromText(row.Logic);
    // The number of causes written is bounded by both the row's cause count and the sequence's
    // CauseCount, so neither side is indexed past its end.
    for (int c = 1; c <= static_cast<int>(row.Causes.size()) && c <= seq->CauseCount; ++c)
      seq->SetCause(c, static_cast<uint16_t>(row.Causes[c - 1]));
    seq->TimeDelay = static_cast<uint16_t>(row.TimeDelay);
    seq->EffectEvent = static_cast<uint16_t>(row.EffectEvent);
  }
}
