// Each configuration report rendered to PDF and read back as text: titles, headings,
// rows and footers, by protocol where the report depends on it.
#include <QRegularExpression>

#include "Database.h"
#include "DeviceCapabilities.h"
#include "PdfText.h"
#include "QtPrinters.h"
#include "ReportForms.h"
#include "ReportsFixture.h"

namespace {

// Adds nothing to ReportsFixture: each test uses the fixture's panel_, Place and the render
// helpers, which start from the fixture's default panel.
class ReportForms : public ReportsFixture {};

TEST_F(ReportForms, GeneralSettingsPrintLabelsValuesAndNotes) {
  TLYPanel::TPanelSettings& s = panel_->Settings;
  s.ProjectNumber = "P-77";
  s.ProjectName = "North Mill";
  s.ServicePhoneNo = "0123 456";
  s.SiteLocation = "Bradford";
  s.NetworkAddress = 12;
  // The notes split at each tilde, and only text followed by a tilde prints: "left over" comes
  // after the last tilde and is dropped, so two note lines follow "Notes: -".
  s.Notes = "Panel in plant room~Key with caretaker~left over";
  const QStringList lines = RenderLines(ReportTypes::General);
  EXPECT_EQ(lines, (QStringList{"General Project Settings",
                                "Fire panel configuration created by: Ostle 6.23A",
                                "Project No: P-77",
                                "Project Name: North Mill",
                                "Service Phone: 0123 456",
                                "Location: Bradford",
                                "Panel Software Version: Not known",
                                "Network Address: 12",
                                "Device Protocol: Apollo",
                                "Active Loops: 2",
                                "Notes: -",
                                "Panel in plant room",
                                "Key with caretaker",
                                "Page 1"}));
}

TEST_F(ReportForms, GeneralSettingsPrintAKnownSoftwareVersion) {
  // The version pair prints as number, hyphen, letter: {814, 'A'} reads "814-A", where the default
  // panel reads "Not known".
  panel_->Settings.SoftwareVersion = {814, 'A'};
  EXPECT_TRUE(RenderLines(ReportTypes::General).contains("Panel Software Version: 814-A"));
}

TEST_F(ReportForms, NotesLinesEndAtEachTilde) {
  // Two tildes in a row give an empty line, and text with no tilde after it is dropped:
  // "a~~b~tail" gives "a", "" and "b", and a text with no tilde gives no lines.
  EXPECT_EQ(TrepGeneral::NotesLines("a~~b~tail"), (QStringList{"a", "", "b"}));
  EXPECT_EQ(TrepGeneral::NotesLines("no tilde"), QStringList());
}

TEST_F(ReportForms, EventLogicPrintsEverySequence) {
  // Sequence 2 gets causes in slots 1 and 10 only, so its row reads 17, eight zeros, then 250,
  // followed by the delay 30 and new event 99.
  TLogicSequence& seq = *panel_->EventLogic.Item(2);
  seq.Logic = 1;
  seq.SetCause(1, 17);
  seq.SetCause(10, 250);
  seq.TimeDelay = 30;
  seq.EffectEvent = 99;
  panel_->EventLogic.Item(3)->Logic = 2;
  // Logic 1 prints AND and 2 prints OR; 7 prints NONE, as an unset sequence does.
  panel_->EventLogic.Item(4)->Logic = 7;
  const QStringList lines = RenderLines(ReportTypes::EventLogic);
  EXPECT_EQ(lines.value(0), "Event Logic Summary");
  EXPECT_EQ(lines.value(1), "Seq Logic E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 Delay New Event");
  EXPECT_EQ(lines.value(2), "1 NONE 0 0 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(lines.value(3), "2 AND 17 0 0 0 0 0 0 0 0 250 30 99");
  EXPECT_EQ(lines.value(4), "3 OR 0 0 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(lines.value(5), "4 NONE 0 0 0 0 0 0 0 0 0 0 0 0");
  // Sixty rows match: every sequence prints, whether it was set or not.
  EXPECT_EQ(lines.filter(QRegularExpression("^\\d+ (NONE|AND|OR) ")).size(), 60);
  // This report carries no page footer, unlike the general settings.
  EXPECT_FALSE(lines.join('\n').contains("Page "));
}

TEST_F(ReportForms, ZoneTextPrintsAllZones) {
  *panel_->Zones.Item(1) = "Ground floor east";
  *panel_->Zones.Item(200) = "Roof void";
  const QStringList pages = RenderPages(ReportTypes::ZoneText);
  ASSERT_GE(pages.size(), 2);
  const QStringList first = SimplifiedLines(pages[0]);
  EXPECT_EQ(first.mid(0, 3), (QStringList{"Zone Descriptions", "Zone No Description", "1 Ground floor east"}));
  // Checked on the raw page text because the number is preceded by blanks there, which
  // SimplifiedLines removes.
  EXPECT_TRUE(pages[0].contains(QRegularExpression("\\n\\s+1\\s+Ground floor east")));
  EXPECT_TRUE(SimplifiedLines(pages.last()).contains("200 Roof void"));
  // Page 2 opens with the column headings again, without the title.
  EXPECT_EQ(SimplifiedLines(pages[1]).value(0), "Zone No Description");
}

// A loop report by protocol: the markers beside devices with a base fitting and the key.
struct LoopCase {
  const char* name;
  TLpProtocolDetails protocol;
  // Must be a type of the case's protocol, so that the row shows a device at all.
  uint32_t sensor;  // a sensor type of that protocol
  // Compared with *c.key in the test: an empty text means the fitted device gets no marker and no
  // page shows a key.
  const char* key;  // empty: no key and no markers
};

class LoopReport : public ReportsFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopReport, MarksBaseFittingsAndPrintsTheKey) {
  const LoopCase& c = GetParam();
  NewPanel(PanelTypes::TwoLoop, c.protocol);
  // Addresses 3 and 4 take the same sensor and differ only in BaseSounder, so any marker on row 3
  // comes from that flag.
  TAddressSlot& fitted = Place(2, 3, c.sensor, 1, 0);
  fitted.BaseSounder = true;
  fitted.Description = "Fitted";
  Place(2, 4, c.sensor, 1, 0).Description = "Plain";
  const QStringList pages = RenderPages(ReportTypes::LoopReport(2));
  const QStringList lines = SimplifiedLines(pages[0]);
  EXPECT_EQ(lines.value(0), "Loop 2 Details");
  EXPECT_EQ(lines.value(1),
            "Address Description Zone Event Group Input Action Device Type Inputs Outputs Pre-Alarm Alarm Sensitivity");
  const QString fittedRow = lines.filter(" Fitted ").value(0);
  const QString plainRow = lines.filter(" Plain ").value(0);
  EXPECT_TRUE(plainRow.startsWith("4 Plain")) << plainRow.toStdString();
  if (*c.key) {
    EXPECT_TRUE(fittedRow.startsWith("* 3 Fitted")) << fittedRow.toStdString();
    // The key is checked on every page, not only the first: each page's last line is the key
    // followed by its page footer.
    for (const QString& page : pages)
      EXPECT_TRUE(SimplifiedLines(page).last().startsWith(QString("Key: * %1 Page ").arg(c.key)));
  } else {
    EXPECT_TRUE(fittedRow.startsWith("3 Fitted")) << fittedRow.toStdString();
    EXPECT_FALSE(pages.join("").contains("Key:"));
  }
  // The footer of the last page carries the page count: three pages end in "Page 3".
  EXPECT_EQ(SimplifiedLines(pages.last()).last().section("Page ", 1), QString::number(pages.size()));
}

INSTANTIATE_TEST_SUITE_P(
    ByProtocol, LoopReport,
    ::testing::Values(LoopCase{"Apollo", LoopProtocols::Apollo, Ref(0, 1, 6, 10),
                               "- Remote LED Ancillary Base Sounder Fitted"},
                      LoopCase{"Hochiki", LoopProtocols::Hochiki, Ref(2, 1, 6, 40), "- Base Sounder Fitted"},
                      LoopCase{"Tovan", LoopProtocols::Tovan, Ref(6, 1, 6, 110), "- Ancillary LED Fitted"},
                      LoopCase{"Maltrex", LoopProtocols::Maltrex, Ref(5, 1, 6, 80), "- Ancillary LED Fitted"},
                      LoopCase{"Nittan", LoopProtocols::Nittan, Ref(3, 1, 6, 60), ""}),
    [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

// Address 1 is filled in every column; the other rows show how actions, unused addresses and
// missing sensitivity bands print.
TEST_F(ReportForms, LoopRowsShowActionsTypesAndLevels) {
  TAddressSlot& sensor = Place(1, 1, Ref(0, 1, 6, 10), 1, 0);
  sensor.Description = "Office";
  sensor.Zone = 4;
  sensor.Event = 7;
  sensor.Group = 2;
  TInputPoint& in = *sensor.InputPoints.Item(1);
  in.Action = 9;
  in.PreAlarmLevel = 45;
  in.AlarmLevel = 55;
  in.HasSensBand = true;
  in.SensBand = 3;
  // The sounder and relays take the sensor call's final two numbers the other way round from the
  // sensors.
  Place(1, 2, Ref(0, 1, 2, 13), 0, 1).Description = "Sounder";
  Place(1, 3, Ref(0, 1, 9, 15), 0, 1).Description = "Relay";
  // Addresses 3 and 4 are the same relay and differ only in FaultWarning: "<no action>" at 3
  // becomes "Fault Warning" at 4.
  TAddressSlot& warned = Place(1, 4, Ref(0, 1, 9, 15), 0, 1);
  warned.Description = "Warned";
  warned.FaultWarning = true;
  // With no band, row 6 ends "1 0 0 0": one input, no outputs, levels 0 and 0 and no sensitivity,
  // where row 1 ends "1 0 45 55 3".
  TAddressSlot& noBand = Place(1, 6, Ref(0, 1, 8, 12), 1, 0);
  noBand.Description = "Call";
  noBand.InputPoints.Item(1)->HasSensBand = false;
  const QStringList lines = RenderLines(ReportTypes::Loop1);
  SCOPED_TRACE(lines.mid(0, 10).join('\n').toStdString());
  EXPECT_TRUE(lines.contains("1 Office 4 7 2 Confirmed Fire OS-A100 Optical Smoke Sensor 1 0 45 55 3"));
  EXPECT_TRUE(lines.contains("2 Sounder 1 0 0 Fault Warning OS-A130 Loop Sounder 0 1"));
  EXPECT_TRUE(lines.contains("3 Relay 1 0 0 <no action> OS-A150 Relay Output Unit 0 1"));
  EXPECT_TRUE(lines.contains("4 Warned 1 0 0 Fault Warning OS-A150 Relay Output Unit 0 1"));
  // Address 5 is never placed: it still prints, with blank description and "<not used>".
  EXPECT_TRUE(lines.contains("5 1 0 0 <no action> <not used> 0 0"));
  EXPECT_TRUE(lines.contains("6 Call 1 0 0 Zone Fire OS-A120 Manual Call Point 1 0 0 0"));
  // Each of the loop's 126 address rows, placed or not, matches one of these texts.
  EXPECT_EQ(lines.filter(QRegularExpression("<(not used|no action)>|Fault Warning|Fire")).size(), 126);
}

// The device type column reads as the loop editor's grid: the further addresses of an
// expanded device are reserved, not unknown, and a type whose specification bits differ
// from the catalogue's reads as that type.
TEST_F(ReportForms, LoopDeviceTypesReadAsTheLoopEditorShowsThem) {
  const uint32_t monitor = Ref(0, 1, 5, 16);
  // One expanded monitor takes addresses 10 to 13; 11 to 13 hold the expanded-slot reference, and
  // 14 is left empty.
  Place(1, 10, monitor, 1, 0).Expanded = true;
  for (int a = 11; a <= 13; ++a) Place(1, a, ExpandedSlotDBRef, 1, 0);
  // The fifth number changes the type's specification bits from the catalogue's; the row must
  // still name the catalogue type.
  Place(1, 20, Ref(0, 1, 6, 10, 3), 1, 0);
  Place(1, 21, Ref(0, 1, 31, 255), 0, 0);  // in no catalogue
  const QStringList lines = RenderLines(ReportTypes::Loop1);
  struct TypeCase {
    int address;
    const char* type;
  };
  const TypeCase cases[] = {
      {10, "OS-A160 Zone Monitor 4 Input (Expandable)"},
      {11, "RESERVED Used by expanded address"},
      {12, "RESERVED Used by expanded address"},
      {13, "RESERVED Used by expanded address"},
      {14, "<not used>"},
      {20, "OS-A100 Optical Smoke Sensor"},
      {21, "<unknown device>"},
  };
  for (const TypeCase& c : cases) {
    // QStringList::indexOf with a regular expression wants the whole line to match, so "10 .*"
    // finds the row of address 10 and not a row that merely contains "10 ".
    const qsizetype at = lines.indexOf(QRegularExpression(QString("%1 .*").arg(c.address)));
    ASSERT_GE(at, 0) << c.address;
    // A type text wider than its column goes on in the row's next line, whole.
    const QString row = lines[at];
    const QString next = lines.value(at + 1);
    const QStringList words = QString(c.type).split(' ');
    bool shown = false;
    // Tries the whole type text on the row first, then shorter leading parts with the rest
    // starting the next line: for six words, split 4 needs "OS-A160 Zone Monitor 4" in the row and
    // "Input (Expandable)" next.
    for (qsizetype split = words.size(); split >= 1 && !shown; --split)
      shown = (row + " ").contains(" " + words.mid(0, split).join(' ') + " ") &&
              (split == words.size() || next.startsWith(words.mid(split).join(' ')));
    EXPECT_TRUE(shown) << row.toStdString() << " / " << next.toStdString();
  }
  // Only address 21 reads as unknown: the expanded addresses and the changed specification bits do
  // not.
  EXPECT_EQ(lines.filter("<unknown device>").size(), 1);
}

TEST_F(ReportForms, PeripheralLoopHasNoKeyMarkersOrFaultWarnings) {
  // Loop 0 is the peripheral loop; BaseSounder is set to show that no marker appears there.
  TAddressSlot& module = Place(0, 5, Ref(15, 1, 2, 1), 0, 1);
  module.BaseSounder = true;
  module.Description = "Module";
  const QStringList pages = RenderPages(ReportTypes::Peripherals);
  const QStringList lines = SimplifiedLines(pages.join('\n'));
  EXPECT_EQ(lines.value(0), "Peripheral Loop Details");
  const QString row = lines.filter(" Module ").value(0);
  EXPECT_TRUE(row.startsWith("5 Module 1 0 0 <no action>")) << row.toStdString();
  EXPECT_FALSE(pages.join("").contains("Key:"));
  // The peripheral loop also takes 126 rows and leaves repLoop's Tag at 0.
  EXPECT_EQ(ReportRowCount(), 126u);
  EXPECT_EQ(repLoop->Tag, 0);
}

TEST_F(ReportForms, LoopSetupTakesRowsAndLoopFromTheType) {
  NewPanel(PanelTypes::FiveLoop, LoopProtocols::Hochiki);
  SetupReport(ReportTypes::LoopReport(3));
  // A five-loop Hochiki panel gives 127 rows, one more than the Apollo loops above, and the same
  // number of records in tblReport.
  EXPECT_EQ(ReportRowCount(), 127u);
  EXPECT_EQ(repLoop->Tag, 3);
  EXPECT_EQ(repLoop->ReportTitle, "Ostle 6.23A");
  EXPECT_EQ(WorkingTables->tblReport.RecordCount(), 127);
}

TEST_F(ReportForms, TooShortReportTableIsRefusedNotPrintedShort) {
  TTable& report = WorkingTables->tblReport;
  // The filter is lifted so that every record can be reached and deleted, then restored before the
  // report is set up.
  report.SetFiltered(false);
  report.Last();
  report.Delete();  // the last number, so no report of 255 rows could print whole
  // Leaves exactly 150 records, which the error text below quotes.
  while (report.RecordCount() > 150) {
    report.Last();
    report.Delete();
  }
  report.SetFiltered(true);
  SetupReport(ReportTypes::ZoneText);
  const QString file = out_.filePath("short.pdf");
  try {
    // The zone text report needs one row per zone, 200, so rendering must throw, not print a short
    // report.
    repZoneText->RenderPdf(file);
    FAIL() << "a short report was printed";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "The report table \"Report\" holds 150 rows; this report needs 200.");
  }
}

TEST_F(ReportForms, RingingPatternsPrintEachSettingAndABlankRow) {
  panel_->RingingPatterns.ClearAll();
  TRingingPattern& p2 = *panel_->RingingPatterns.Item(2);
  p2.SetRange(10, 20, 0, 30);  // gives three runs: 1-9 OFF, 10-20 ON, 21-200 OFF
  TRingingPattern& p5 = *panel_->RingingPatterns.Item(5);
  p5.SetRange(1, 200, 3, 120);
  // Only each pattern's first run carries its number; pattern 2's three runs, pattern 5's single
  // run and a blank row after each give the six table rows.
  const QStringList lines = RenderLines(ReportTypes::Patterns);
  EXPECT_EQ(lines, (QStringList{"Ringing Patterns", "Pattern No Start Zone End Zone Mode Time Delay",
                                "2 1 9 OFF 0", "10 20 ON 30", "21 200 OFF 0",
                                "5 1 200 ZONE DELAY 120", "Page 1"}));
  // Each pattern is followed by one blank row in the table.
  EXPECT_EQ(WorkingTables->tblRPReport.RecordCount(), 6);
}

TEST_F(ReportForms, ModeWithoutANamePrintsItsNumber) {
  // Mode 7 has a name; a mode with none, such as 9, prints its digits.
  EXPECT_EQ(ZonalModeText(7), "PULSE/ON -> ON");
  EXPECT_EQ(ZonalModeText(9), "9");
}

// The outputs report's sounder columns by protocol.
struct OutputsCase {
  const char* name;
  TLpProtocolDetails protocol;
  // Split at blanks and compared word by word with the heading words.
  const char* sounder;  // the sounder sub-headings; empty: no sounder columns
};

class OutputsReport : public ReportsFixture, public ::testing::WithParamInterface<OutputsCase> {};

TEST_P(OutputsReport, SounderColumnsFollowTheProtocol) {
  const OutputsCase& c = GetParam();
  NewPanel(PanelTypes::OneLoop, c.protocol);
  const QStringList lines = RenderLines(ReportTypes::Outputs);
  SCOPED_TRACE(lines.mid(0, 8).join('\n').toStdString());
  EXPECT_EQ(lines.value(0), "Output Details");
  // The headings wrap at their blanks: read them as the words above the first row.
  const int firstRow = int(lines.indexOf(QRegularExpression("^1 .*")));
  ASSERT_GT(firstRow, 0);
  // The heading lines are joined into one list of words, so a heading wrapped across lines still
  // counts.
  const QStringList words = lines.mid(1, firstRow - 1).join(' ').split(' ');
  for (const char* w : {"Output", "No.", "Location", "Address", "Sub", "Addr", "Type", "Evac", "Pulse", "Ringing",
                        "Pattern", "Continuous", "Event"})
    EXPECT_TRUE(words.contains(w)) << w;
  const QStringList sounder = QString(c.sounder).split(' ', Qt::SkipEmptyParts);
  EXPECT_EQ(words.contains("Sounder"), !sounder.isEmpty());
  // Each sounder sub-heading shows exactly when the case lists it: Apollo and Brennic give Level
  // and Mode, Hochiki gives Volume and Freq, Nittan gives none.
  for (const char* w : {"Level", "Mode", "Volume", "Freq"}) EXPECT_EQ(words.contains(w), sounder.contains(w)) << w;
  // A one-loop panel with nothing placed shows only the six onboard outputs.
  EXPECT_EQ(lines.filter(QRegularExpression("^\\d+ ")).size(), 6);  // the onboard outputs' rows
}

INSTANTIATE_TEST_SUITE_P(ByProtocol, OutputsReport,
                         ::testing::Values(OutputsCase{"Apollo", LoopProtocols::Apollo, "Level Mode"},
                                           OutputsCase{"Brennic", LoopProtocols::Brennic, "Level Mode"},
                                           OutputsCase{"Hochiki", LoopProtocols::Hochiki, "Volume Freq"},
                                           OutputsCase{"Nittan", LoopProtocols::Nittan, ""}),
                         [](const ::testing::TestParamInfo<OutputsCase>& i) { return std::string(i.param.name); });

TEST_F(ReportForms, OutputRowsShowTheEditorsDisplayTexts) {
  // Loop devices take output numbers after the six onboard outputs, so this sounder is output 7.
  Place(1, 2, Ref(0, 1, 2, 13), 0, 1);      // a loop sounder: no level and mode
  Place(1, 3, Ref(0, 3, 2, 31, 1), 0, 1);   // a family-3 sounder: level and mode
  Place(0, 4, Ref(15, 1, 9, 1), 0, 1);      // a peripheral relay
  const QStringList lines = RenderLines(ReportTypes::Outputs);
  const QStringList rows = lines.filter(QRegularExpression("^\\d+ "));
  SCOPED_TRACE(rows.join('\n').toStdString());
  // Six onboard rows plus the three placed outputs give nine rows.
  ASSERT_EQ(rows.size(), 9);
  EXPECT_EQ(rows[0], "1 Onboard 0 1 Relay Yes N/A 1 0 0 N/A N/A");
  // Onboard output 5 reads "<reserved>".
  EXPECT_TRUE(rows[4].startsWith("5 <reserved> 0 5"));
  // Output 7 reads as output number, location "Loop 1", address 2 and sub-address 1, and ends in
  // two N/A, as the loop sounder has no level and mode.
  EXPECT_TRUE(rows[6].startsWith("7 Loop 1 2 1 ")) ;
  EXPECT_TRUE(rows[6].endsWith(" N/A N/A"));
  EXPECT_TRUE(rows[7].startsWith("8 Loop 1 3 1 "));
  EXPECT_FALSE(rows[7].endsWith(" N/A N/A"));
  // The peripheral relay is output 9, with "Peripheral" as its location and 4 as its address.
  EXPECT_TRUE(rows[8].startsWith("9 Peripheral 4 1 "));
}

}  // namespace
