// The other tables through the working tables: event logic, zone texts, loop
// devices, zonal settings, the general settings, the catalogue lookups, and the
// round trip of every table.
#include <QTextStream>

#include "CopiesFixture.h"
#include "DeviceRefs.h"
#include "MainWindowLink.h"

namespace {

// Every value of the model that a table carries, as text, to compare two models.
AnsiString Dump(const TLYPanel& p) {
  // Text is built up in a QString and returned as Latin-1 bytes, so two models compare equal only
  // when every value written here is equal.
  QString s;
  QTextStream o(&s);
  for (int z = 1; z <= p.Zones.Count(); ++z) o << "Z" << z << "=" << *p.Zones.Item(z) << "\n";
  // Sequences are numbered from 1, with causes 1 through CauseCount in order after the logic,
  // delay and effect.
  for (int i = 1; i <= p.EventLogic.Count(); ++i) {
    const TLogicSequence* q = p.EventLogic.Item(i);
    o << "L" << i << ":" << q->Logic << "," << q->TimeDelay << "," << q->EffectEvent;
    for (int c = 1; c <= q->CauseCount; ++c) o << "," << q->GetCause(c);
    o << "\n";
  }
  // Onboard outputs and slot outputs share one format; Evac, Silence and Pulse are written with no
  // separators between them.
  auto out = [&](const TOutputPoint& x) {
    o << " o" << x.PrimaryEvent << "," << x.PulseEvent << "," << x.Pattern << "," << x.Evac << x.Silence
      << x.Pulse << "," << x.Level << "," << x.Mode;
  };
  for (int j = 1; j <= p.OnboardOutputs.Count(); ++j) out(*p.OnboardOutputs.Item(j));
  auto loop = [&](const TLoop& l) {
    for (int a = 1; a <= l.Slots.Count(); ++a) {
      const TAddressSlot* sl = l.Item(a);
      o << "\nA" << a << ":" << sl->DBRef << "," << sl->Description << "," << sl->Zone << "," << sl->Event
        << "," << sl->Group << "," << sl->Expanded << sl->BaseSounder << sl->FaultWarning;
      for (int i = 1; i <= sl->InputPoints.Count(); ++i) {
        const TInputPoint* in = sl->InputPoints.Item(i);
        o << " i" << in->Action << "," << in->AlarmLevel << "," << in->PreAlarmLevel << "," << in->SensBand;
      }
      for (int j = 1; j <= sl->OutputPoints.Count(); ++j) out(*sl->OutputPoints.Item(j));
    }
  };
  for (int n = 1; n <= p.Loops.Count(); ++n) loop(*p.Loops.Item(n));
  // The peripheral loop goes after the numbered loops in the same slot format.
  loop(p.PeripheralLoop);
  for (int r = 1; r <= p.RingingPatterns.Count(); ++r) {
    const TRingingPattern* rp = p.RingingPatterns.Item(r);
    // Zonal settings are indexed from 0, unlike the collections above, which start at 1.
    for (int k = 0; k < rp->Count(); ++k) {
      const TZonalSetting* z = rp->Get(k);
      o << "\nP" << r << ":" << z->StartZone << "-" << z->EndZone << "," << z->Mode << "," << z->Delay;
    }
  }
  o.flush();
  return s.toLatin1();
}

// Writes a loop's slots into "Loop Devices" as the loop editor loads them.
void LoadLoopTable(TTable& t, const TLoop& loop, int loopNo) {
  // The table is emptied first and gets one row per slot in address order, then First() leaves the
  // cursor on row 1 as the store expects.
  t.EmptyTable();
  for (int a = 1; a <= loop.Slots.Count(); ++a) {
    const TAddressSlot* s = loop.Item(a);
    t.Append();
    t.FieldByName("Loop No").SetAsInteger(loopNo);
    t.FieldByName("Address").SetAsInteger(a);
    t.FieldByName("Description").SetAsString(s->Description);
    // The reference goes through qint32 because the field is a signed integer.
    t.FieldByName("DBRef").SetAsInteger(qint32(s->DBRef));
    t.FieldByName("Zone").SetAsInteger(s->Zone);
    t.FieldByName("Event").SetAsInteger(s->Event);
    t.FieldByName("Group").SetAsInteger(s->Group);
    t.FieldByName("Inputs").SetAsInteger(s->InputPoints.Count());
    t.FieldByName("Expanded").SetAsBoolean(s->Expanded);
    t.FieldByName("Outputs").SetAsInteger(s->OutputPoints.Count());
    // The input columns come only from the first input point. A slot with no inputs carries its
    // fault-warning flag as action text 1 or 0.
    if (s->HasInputs()) {
      const TInputPoint* in = s->InputPoints.Item(1);
      t.FieldByName("Input Action").SetAsString(InputActionText(in->Action));
      t.FieldByName("PreAlarm Level").SetAsInteger(in->PreAlarmLevel);
      t.FieldByName("Alarm Level").SetAsInteger(in->AlarmLevel);
      t.FieldByName("Sens Band").SetAsInteger(in->SensBand);
    } else {
      t.FieldByName("Input Action").SetAsString(InputActionText(s->GetFaultWarning() ? 1 : 0));
    }
    t.Post();
  }
  t.First();
}

// Writes the current pattern's settings into "Zonal Settings" as its editor does.
void LoadZonalSettings(TTable& t, const TRingingPattern& p) {
  t.EmptyTable();
  for (int k = 0; k < p.Count(); ++k) {
    const TZonalSetting* z = p.Get(k);
    t.Append();
    t.FieldByName("Start Zone").SetAsInteger(z->StartZone);
    t.FieldByName("End Zone").SetAsInteger(z->EndZone);
    // The mode is stored by its name from ZonalModeNames, which is what the store reads back.
    t.FieldByName("Mode").SetAsString(ZonalModeNames[z->Mode]);
    t.FieldByName("Time Delay").SetAsInteger(z->Delay);
    t.Post();
  }
  t.First();
}

// The window commands do nothing here. An empty fields optional plays a main window without the
// general options editor, which the store must treat as no change.
class FakeMainWindow : public IMainWindow {
 public:
  void HideMismatchReport() override {}
  void SetLoopCommandEnabled(int, bool) override {}
  void SetPrintActionsEnabled(bool) override {}
  std::optional<TGeneralOptionsFields> GeneralOptionsFields() const override { return fields; }
  std::optional<TGeneralOptionsFields> fields;
};

class CopyTables : public CopiesFixture {
 protected:
  void TearDown() override {
    // The tests point the link at a local window, so it is cleared before the fixture's own
    // teardown.
    MainWindowLink = nullptr;
    CopiesFixture::TearDown();
  }
  // A configuration with something in every table.
  void FillModel() {
    // Zones 1, 8, 15 up to 197 get texts, spread over both halves of the zone text table.
    for (int z = 1; z <= 200; z += 7) *panel_->Zones.Item(z) = "Zone text " + AnsiString::number(z);
    // Sequence 3 uses causes 1 and 10, the first and last cause columns, and sequence 60 is the
    // last row.
    TLogicSequence* q = panel_->EventLogic.Item(3);
    q->Logic = 1;
    q->SetCause(1, 12);
    q->SetCause(10, 800);
    q->TimeDelay = 600;
    q->EffectEvent = 15;
    panel_->EventLogic.Item(60)->Logic = 2;
    panel_->EventLogic.Item(60)->EffectEvent = 7;

    // "| 1" sets the optical's specification bits to 1, so the round trip must carry a nonzero
    // specification.
    TAddressSlot& opt = Place(1, 1, kOptical | 1, 1, 1);
    opt.Description = "Office";
    opt.Zone = 4;
    opt.Event = 9;
    opt.Group = 2;
    opt.BaseSounder = true;
    opt.InputPoints.Item(1)->Action = 9;
    opt.InputPoints.Item(1)->AlarmLevel = 3;
    opt.InputPoints.Item(1)->PreAlarmLevel = 2;
    opt.InputPoints.Item(1)->SensBand = 4;
    TOutputPoint* o = opt.OutputPoints.Item(1);
    o->Silence = true;
    o->Pattern = 12;
    o->PrimaryEvent = 300;
    o->PulseEvent = 301;
    o->Level = 5;
    o->Mode = 3;
    // A relay with outputs only, at address 126, whose fault warning travels through "Input
    // Action".
    TAddressSlot& rly = Place(2, 126, kRelay, 0, 1);
    rly.SetFaultWarning();
    rly.OutputPoints.Item(1)->Mode = 1;
    TAddressSlot& io = Place(1, 50, kIoUnit, 1, 3);
    for (int j = 1; j <= 3; ++j) io.OutputPoints.Item(j)->Mode = uint8_t(j);
    // Place's loop 0 is the peripheral loop; its second output gets pattern 4.
    Place(0, 10, (12u << 14), 0, 2).OutputPoints.Item(2)->Pattern = 4;
    panel_->OnboardOutputs.Item(2)->PrimaryEvent = 44;
    AddUsedPattern(12, true);
    // After this range the pattern holds three settings, which the zonal settings test asserts.
    panel_->RingingPatterns.Item(12)->SetRange(20, 40, 3, 90);
  }
};

TEST_F(CopyTables, EventLogicStoredRowsDependOnPanelSoftware) {
  struct Case {
    uint16_t software;
    int lastStored;
  };
  // Software 813 and 834 store all 60 sequences, while 814, 820 and 833 store only the first 20;
  // rows past the last stored one stay cleared.
  for (const Case c : {Case{820, 20}, Case{813, 60}, Case{834, 60}, Case{814, 20}, Case{833, 20}}) {
    SCOPED_TRACE(c.software);
    panel_->EventLogic.ClearAll();
    panel_->Settings.SoftwareVersion.Number = c.software;
    FillEventLogicTable();
    TTable& t = Tables().tblEventLogic;
    ASSERT_EQ(t.RecordCount(), 60);
    EXPECT_TRUE(t.FieldByName("Sequence").ReadOnly()) << "read-only again after the fill";
    for (int row : {1, 20, 21, 60}) {
      EditRow(t, row, "Effect Event", row + 100);
      // The logic text is read without regard to case: "or" stores 2 and "And" stores 1.
      EditRow(t, row, "Logic", row == 20 ? "or" : "And");
    }
    StoreEventLogicTable();
    for (int row : {1, 20, 21, 60}) {
      const TLogicSequence* q = panel_->EventLogic.Item(row);
      const bool stored = row <= c.lastStored;
      EXPECT_EQ(q->EffectEvent, stored ? row + 100 : 0) << row;
      EXPECT_EQ(q->Logic, stored ? (row == 20 ? 2 : 1) : 0) << row;
    }
  }
}

// Logic 1 shows as "AND" and logic 0 as "NONE".
TEST_F(CopyTables, EventLogicRowsShowTheSequences) {
  FillModel();
  FillEventLogicTable();
  TTable& t = Tables().tblEventLogic;
  t.SetRecNo(3);
  EXPECT_EQ(IntAt(t, "Sequence"), 3);
  EXPECT_EQ(TextAt(t, "Logic"), "AND");
  EXPECT_EQ(IntAt(t, "Cause 1"), 12);
  EXPECT_EQ(IntAt(t, "Cause 10"), 800);
  EXPECT_EQ(IntAt(t, "Time Delay"), 600);
  EXPECT_EQ(IntAt(t, "Effect Event"), 15);
  t.SetRecNo(4);
  EXPECT_EQ(TextAt(t, "Logic"), "NONE");
}

// The 100 rows pair zone n with zone n + 100 in the columns "Zone" and "Zone ", which differ only
// by a trailing space. Texts are cut to 20 characters, so row 100's second column is zone 200.
TEST_F(CopyTables, ZoneTextRowsPairZonesAndCutLongTexts) {
  *panel_->Zones.Item(5) = "Stairwell";
  *panel_->Zones.Item(105) = "A zone text well beyond twenty";
  FillZoneTextTable();
  TTable& t = Tables().tblZoneText;
  ASSERT_EQ(t.RecordCount(), 100);
  t.SetRecNo(5);
  EXPECT_EQ(IntAt(t, "Zone"), 5);
  EXPECT_EQ(TextAt(t, "Description"), "Stairwell");
  EXPECT_EQ(IntAt(t, "Zone "), 105);
  EXPECT_EQ(TextAt(t, "Description "), "A zone text well bey");
  EditRow(t, 100, "Description ", "Car park");
  StoreZoneTextTable();
  EXPECT_EQ(*panel_->Zones.Item(200), "Car park");
  EXPECT_EQ(*panel_->Zones.Item(105), "A zone text well bey");
}

// Counts of 0 and 0 never remove a device: only Remove and Cut do, at once.
TEST_F(CopyTables, LoopDevicesRowWithoutPointsKeepsTheDevice) {
  // Setting both counts to 0 clears the outputs and the base sounder flag, while the DBRef, zone,
  // event and group stay and the cursor stays on row 1.
  FillModel();
  TTable& t = Tables().tblDevices;
  LoadLoopTable(t, *panel_->Loops.Item(1), 1);
  const uint32_t dbref = panel_->Loops.Item(1)->Item(1)->DBRef;
  ASSERT_NE(dbref, 0u);
  t.SetRecNo(1);
  t.Edit();
  t.FieldByName("Inputs").SetAsInteger(0);
  t.FieldByName("Outputs").SetAsInteger(0);
  t.FieldByName("Description").SetAsString("Spare");
  t.Post();
  StoreLoopDevices(1);
  const TAddressSlot* s = panel_->Loops.Item(1)->Item(1);
  EXPECT_EQ(s->DBRef, dbref);
  EXPECT_EQ(s->OutputPoints.Count(), 0);
  EXPECT_FALSE(s->BaseSounder);
  EXPECT_EQ(s->Description, "Spare");
  EXPECT_EQ(s->Zone, 4);
  EXPECT_EQ(s->Event, 9);
  EXPECT_EQ(s->Group, 2);
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(t.ControlsDisabled());
}

// The store uses CurrentLoop to pick the loop, and the relay's "Input Action" text sets or clears
// its fault warning.
TEST_F(CopyTables, LoopDevicesOutputOnlyFaultWarning) {
  FillModel();
  TTable& t = Tables().tblDevices;
  CurrentLoop = 2;
  LoadLoopTable(t, *panel_->Loops.Item(2), 2);
  EditRow(t, 126, "Input Action", "<no action>");
  StoreGridPage(EditorNumbers::LoopDevices);
  EXPECT_FALSE(panel_->Loops.Item(2)->Item(126)->GetFaultWarning());
  EditRow(t, 126, "Input Action", "Fault Warning");
  StoreGridPage(EditorNumbers::LoopDevices);
  EXPECT_TRUE(panel_->Loops.Item(2)->Item(126)->GetFaultWarning());
}

// The store writes over CurrentPattern, and grid row 2 is setting Get(1) because settings are
// indexed from 0. With CurrentPattern at 0 nothing is stored.
TEST_F(CopyTables, ZonalSettingsStoredOverTheCurrentPattern) {
  FillModel();
  TRingingPattern* p = panel_->RingingPatterns.Item(12);
  LoadZonalSettings(Tables().tblRPSettings, *p);
  ASSERT_EQ(p->Count(), 3);
  EditRow(Tables().tblRPSettings, 2, "Mode", "ZONE DELAY");
  EditRow(Tables().tblRPSettings, 2, "Time Delay", 120);
  CurrentPattern = 12;
  StoreGridPage(EditorNumbers::ZonalSettings);
  EXPECT_EQ(*p->Get(1), TZonalSetting(20, 40, 3, 120));
  CurrentPattern = 0;
  EditRow(Tables().tblRPSettings, 2, "Time Delay", 5);
  StoreZonalSettingsTable();
  EXPECT_EQ(p->Get(1)->Delay, 120) << "nothing is stored while no pattern is chosen";
}

// The notes lines are joined with a '~' after each, so an empty middle line gives "~~", and an
// empty list gives an empty text.
TEST_F(CopyTables, GeneralSettingsAndNotes) {
  FakeMainWindow window;
  MainWindowLink = &window;
  StoreGridPage(EditorNumbers::General);
  EXPECT_EQ(panel_->Settings.ProjectName, "") << "a main window without the editor changes nothing";
  window.fields = TGeneralOptionsFields{"P-17", "Acme Mills", "0161 555", "Mill Lane",
                                        {"Panel in plant room", "", "Keys at gate"}};
  StoreGridPage(EditorNumbers::General);
  EXPECT_EQ(panel_->Settings.ProjectNumber, "P-17");
  EXPECT_EQ(panel_->Settings.ProjectName, "Acme Mills");
  EXPECT_EQ(panel_->Settings.ServicePhoneNo, "0161 555");
  EXPECT_EQ(panel_->Settings.SiteLocation, "Mill Lane");
  EXPECT_EQ(panel_->Settings.Notes, "Panel in plant room~~Keys at gate~");
  window.fields->NotesLines.clear();
  StoreGridPage(EditorNumbers::General);
  EXPECT_EQ(panel_->Settings.Notes, "");
}

// Editor numbers 6 and 255 match no page, so the dump must stay the same.
TEST_F(CopyTables, OtherEditorNumbersStoreNothing) {
  const AnsiString before = Dump(*panel_);
  for (uint8_t editor : {6, 255}) StoreGridPage(editor);
  EXPECT_EQ(Dump(*panel_), before);
}

// A miss gives "<unknown device>" and leaves the cursor at Eof, and DBRef 0 gives "<not used>". A
// match gives "PartNo Name" and leaves the cursor on its row.
TEST_F(CopyTables, CatalogueLookups) {
  TTable& cat = Tables().tblSupportedDevices;
  cat.Close();
  cat.Open();
  const uint32_t known = 0x0ABCDE1u;
  cat.Append();
  cat.FieldByName("DBRef").SetAsInteger(qint32(known));
  cat.FieldByName("PartNo").SetAsString("55000-600");
  cat.FieldByName("Name").SetAsString("Test Optical Sensor");
  cat.FieldByName("Inputs").SetAsInteger(2);
  cat.Post();
  EXPECT_EQ(DeviceDisplayName(0), "<not used>");
  EXPECT_EQ(DeviceDisplayName(0x3FFFFFFE), "<unknown device>");
  EXPECT_EQ(DeviceDisplayName(known), "55000-600 Test Optical Sensor");
  EXPECT_EQ(cat.FieldByName("DBRef").AsInteger(), qint32(known)) << "the cursor stays on the match";
  EXPECT_EQ(DeviceInputCount(known), 2);
  EXPECT_EQ(DeviceInputCount(0x3FFFFFFE), 0);
  EXPECT_TRUE(cat.Eof()) << "after a miss the cursor is past the last row";
}

// For each protocol an outputs fill and store settles the shown values first. Each page is then
// filled or loaded and stored, with loops 1, 2 and then 0 for the peripheral loop, and the dump
// must come out unchanged.
TEST_F(CopyTables, FillThenStoreEveryTableGivesTheSameModel) {
  for (const TLpProtocolDetails& protocol : {LoopProtocols::Apollo, LoopProtocols::Hochiki}) {
    SCOPED_TRACE(protocol.Name);
    NewPanel(PanelTypes::TwoLoop, protocol);
    FillModel();
    FakeMainWindow window;
    window.fields = TGeneralOptionsFields{"1", "2", "3", "4", {"a", "b"}};
    // The notes "a~b~" match the window's lines "a" and "b", so the general store leaves the
    // settings as they were.
    panel_->Settings = {1, {}, "1", "2", "3", "4", "a~b~"};
    MainWindowLink = &window;
    // Apollo shows a loop output's mode of 0 as 1 and keeps it so; give the
    // peripheral module's and the relay's outputs their shown values first.
    FillOutputsTable();
    StoreOutputsTable();
    const AnsiString before = Dump(*panel_);

    FillZoneTextTable();
    StoreGridPage(EditorNumbers::ZoneText);
    FillOutputsTable();
    StoreGridPage(EditorNumbers::Outputs);
    FillEventLogicTable();
    StoreGridPage(EditorNumbers::EventLogic);
    for (int n : {1, 2, 0}) {
      TLoop& l = n == 0 ? panel_->PeripheralLoop : *panel_->Loops.Item(n);
      LoadLoopTable(Tables().tblDevices, l, n);
      CurrentLoop = n;
      StoreGridPage(EditorNumbers::LoopDevices);
    }
    CurrentPattern = 12;
    LoadZonalSettings(Tables().tblRPSettings, *panel_->RingingPatterns.Item(12));
    StoreGridPage(EditorNumbers::ZonalSettings);
    StoreGridPage(EditorNumbers::General);
    EXPECT_EQ(Dump(*panel_), before);
    MainWindowLink = nullptr;
  }
}

}  // namespace
