/*
 * Builds the schema of each table of the embedded database on its first use. Each function fills a
 * function-local static once and hands back a reference to it, so every caller shares one schema
 * object for the life of the program. Make packs a name, an ordered field list and an optional
 * index list into a TTableSchema. Fields come from the FieldDefs builders, chained with modifiers
 * such as Hidden, Lbl, Req, Range and Shown. Names come from TableNames and the per-table field
 * namespaces, except for three tables whose fields are written inline.
 */
#include "TableSchemas.h"

// The field builders (FieldDefs) are named in each schema's function alone: a using at
// file level would reach the sources compiled after this one in the same unity unit.

namespace {
// Fields and indexes are taken by value and moved into the schema, so the brace lists below cost
// one copy at most; the default empty index list gives a table with no index.
TTableSchema Make(const QString& name, QList<TFieldDef> fields, QList<TIndexDef> indexes = {}) {
  TTableSchema s;
  s.Name = name;
  s.Fields = std::move(fields);
  s.Indexes = std::move(indexes);
  return s;
}
}  // namespace

namespace TableSchemas {

// One row per address of the loop shown by the loop editor.
const TTableSchema& LoopDevices() {
  using namespace FieldDefs;
  // Initialized on the first call only; the fields keep the order listed here. LoopNo and DBRef
  // are hidden, and Expanded is hidden even though it is also given the texts "Yes" and "No".
  static const TTableSchema s = Make(TableNames::LoopDevices, {
      SmallInt(LoopDevicesFields::LoopNo).Hidden(),
      SmallInt(LoopDevicesFields::Address),
      Text(LoopDevicesFields::Description, 20),
      Text(LoopDevicesFields::DeviceType, 60),
      Integer(LoopDevicesFields::DBRef).Hidden(),
      SmallInt(LoopDevicesFields::Zone),
      SmallInt(LoopDevicesFields::Event),
      SmallInt(LoopDevicesFields::Group),
      SmallInt(LoopDevicesFields::Inputs),
      Boolean(LoopDevicesFields::Expanded).Hidden().Shown("Yes", "No"),
      Text(LoopDevicesFields::InputAction, 20),
      SmallInt(LoopDevicesFields::PreAlarmLevel).Lbl("Pre"),
      SmallInt(LoopDevicesFields::AlarmLevel).Lbl("Fire"),
      SmallInt(LoopDevicesFields::SensBand),
      SmallInt(LoopDevicesFields::Outputs),
  });
  return s;
}

// Row n holds zone n and zone n + half the zone count; the second pair ends in a blank.
const TTableSchema& ZoneText() {
  using namespace FieldDefs;
  // Both zone columns are required. The second pair's names carry a trailing blank, which is what
  // keeps them apart from the first pair.
  static const TTableSchema s = Make(TableNames::ZoneText, {
      SmallInt(ZoneTextFields::Zone).Req(),
      Text(ZoneTextFields::Description, 20),
      SmallInt(ZoneTextFields::Zone2).Req(),
      Text(ZoneTextFields::Description2, 20),
  });
  return s;
}

const TTableSchema& Outputs() {
  using namespace FieldDefs;
  // Silence is shown as "Sounder" or "Relay", not as a yes/no value. SounderVol allows 1 to 10,
  // Level 1 to 7 and Mode 1 to 32. StoreOutputsTable later hides either the Level and Mode pair or
  // the SounderVol and SounderFreq pair, depending on the loop protocol.
  static const TTableSchema s = Make(TableNames::Outputs, {
      SmallInt(OutputsFields::OutputNo),
      SmallInt(OutputsFields::Loop).Lbl("Location"),
      SmallInt(OutputsFields::Address),
      SmallInt(OutputsFields::SubAddr).Lbl("Sub Address"),
      Boolean(OutputsFields::Silence).Lbl("Output Type").Shown("Sounder", "Relay"),
      Boolean(OutputsFields::Evac).Lbl("Can Evacuate").Shown("Yes", "No"),
      Boolean(OutputsFields::Pulse).Lbl("Can Pulse").Shown("Yes", "No"),
      SmallInt(OutputsFields::Pattern).Lbl("Ringing Pattern"),
      SmallInt(OutputsFields::PrimaryEvent).Lbl("Continuous Event"),
      SmallInt(OutputsFields::PulseEvent),
      SmallInt(OutputsFields::SounderVol).Range(1, 10),
      Text(OutputsFields::SounderFreq, 20),
      SmallInt(OutputsFields::Level).Range(1, 7),
      SmallInt(OutputsFields::Mode).Range(1, 32),
  });
  return s;
}

// Mode is held as text up to 20 wide, and StoreZonalSettingsTable turns it back into a mode with
// ZonalModeFromText.
const TTableSchema& ZonalSettings() {
  using namespace FieldDefs;
  static const TTableSchema s = Make(TableNames::ZonalSettings, {
      SmallInt(ZonalSettingsFields::StartZone),
      SmallInt(ZonalSettingsFields::EndZone),
      Text(ZonalSettingsFields::Mode, 20),
      SmallInt(ZonalSettingsFields::TimeDelay),
  });
  return s;
}

const TTableSchema& EventLogic() {
  using namespace FieldDefs;
  // Built in a lambda because the cause columns are generated in a loop. The order is Sequence,
  // Logic, then "Cause 1" to "Cause 10", each labelled "Ev. n", then TimeDelay and EffectEvent: 14
  // fields while CauseCount is 10. For example, i = 3 adds the field "Cause 3" with the label "Ev.
  // 3".
  static const TTableSchema s = [] {
    QList<TFieldDef> f{SmallInt(EventLogicFields::Sequence).Lbl("Seq").Req(), Text(EventLogicFields::Logic, 10)};
    for (int i = 1; i <= EventLogicFields::CauseCount; ++i) f << SmallInt(EventLogicFields::Cause(i)).Lbl(QString("Ev. %1").arg(i));
    f << SmallInt(EventLogicFields::TimeDelay).Lbl("Delay") << SmallInt(EventLogicFields::EffectEvent).Lbl("New Event");
    return Make(TableNames::EventLogic, f);
  }();
  return s;
}

const TTableSchema& InputActions() {
  using namespace FieldDefs;
  static const TTableSchema s = Make(TableNames::InputActions, {
      SmallInt(InputActionsFields::InputNo),
      Text(InputActionsFields::ActionText, 20),
  });
  return s;
}

// Apart from the auto-increment Index, every column is text 20 wide, including the ones whose
// names suggest numbers.
const TTableSchema& RPReport() {
  using namespace FieldDefs;
  static const TTableSchema s = Make(TableNames::RPReport, {
      AutoInc(RPReportFields::Index),
      Text(RPReportFields::PatternNo, 20),
      Text(RPReportFields::StartZone, 20),
      Text(RPReportFields::EndZone, 20),
      Text(RPReportFields::Mode, 20),
      Text(RPReportFields::TimeDelay, 20),
  });
  return s;
}

// "All Currents", "Loop Currents" and "Peripherals" are re-created at each start but no
// code reads their fields, so their names stand only here.
const TTableSchema& AllCurrents() {
  using namespace FieldDefs;
  static const TTableSchema s = Make(TableNames::AllCurrents, {
      SmallInt("LoopAddress"),
      Integer("DatabaseRef"),
      Text("Description", 60),
      SmallInt("NumberOff"),
      Boolean("External LED"),
      Float("I Quiescent"),
      Float("I Alarm"),
      Float("I ExtLED"),
      Float("StartupLoad"),
      SmallInt("BaseType"),
  });
  return s;
}

const TTableSchema& LoopCurrents() {
  using namespace FieldDefs;
  // Several names repeat from "All Currents" but with other types: LoopAddress, StartupLoad and
  // BaseType are Integer here.
  static const TTableSchema s = Make(TableNames::LoopCurrents, {
      Integer("LoopAddress"),
      Integer("DatabaseRef"),
      Text("Description", 60),
      SmallInt("NumberOff"),
      Boolean("External LED"),
      Float("IQuiescent"),
      Float("IAlarm"),
      Float("IExtLED"),
      Float("I QSingle"),
      Float("I ASingle"),
      SmallInt("InFire"),
      Integer("StartupLoad"),
      Integer("BaseType"),
      Boolean("Base Sounder"),
  });
  return s;
}

const TTableSchema& Peripherals() {
  using namespace FieldDefs;
  static const TTableSchema s = Make(TableNames::Peripherals, {
      SmallInt("Address"),
      Text("Name", 20),
      Text("Power", 5),
      Boolean("Click"),
      Integer("ActualQuCurrent"),
      Integer("ActualAlCurrent"),
      Integer("TableQuCurrent"),
      Integer("TableAlCurrent"),
  });
  return s;
}

// The device catalogue, one row per device type, keyed by its DBRef.
const TTableSchema& SupportedDevices() {
  using namespace FieldDefs;
  // Only DBRef is required. The one index, also named "DBRef", covers that field alone.
  static const TTableSchema s = Make(TableNames::SupportedDevices,
      {
          Integer(SupportedDevicesFields::DBRef).Req(),
          Word(SupportedDevicesFields::OldDBRef),
          Text(SupportedDevicesFields::PartNo, 15),
          Text(SupportedDevicesFields::Name, 40),
          Word(SupportedDevicesFields::Inputs),
          Word(SupportedDevicesFields::Outputs),
          Boolean(SupportedDevicesFields::Expandable),
          Boolean(SupportedDevicesFields::CanBS),
          Boolean(SupportedDevicesFields::BSFitted),
          Word(SupportedDevicesFields::Pre),
          Word(SupportedDevicesFields::Fire),
          Word(SupportedDevicesFields::MinAV),
          Word(SupportedDevicesFields::MaxAV),
          Boolean(SupportedDevicesFields::Silenceable),
          Boolean(SupportedDevicesFields::Evacuable),
          Boolean(SupportedDevicesFields::Pulseable),
          Float(SupportedDevicesFields::Is),
          Float(SupportedDevicesFields::Iq),
          Float(SupportedDevicesFields::Ia),
          Float(SupportedDevicesFields::Il),
          Integer(SupportedDevicesFields::ConvertOffset612to614),
      },
      {TIndexDef{"DBRef", {SupportedDevicesFields::DBRef}, true, false}});
  return s;
}

// The site contacts; the contact dialog lists them in the byte order of "SiteName".
const TTableSchema& ContactDetails() {
  using namespace FieldDefs;
  // Four fields are required: SiteName, ContactName, Telephone and Connection. Notes allows 1001
  // characters, far more than any other field.
  static const TTableSchema s = Make(TableNames::ContactDetails,
      {
          Text(ContactDetailsFields::SiteName, 30).Req(),
          Text(ContactDetailsFields::Address1, 40),
          Text(ContactDetailsFields::Address2, 40),
          Text(ContactDetailsFields::PostCode, 10),
          Text(ContactDetailsFields::Country, 10),
          Text(ContactDetailsFields::ContactName, 40).Req(),
          Text(ContactDetailsFields::Telephone, 20).Req(),
          Text(ContactDetailsFields::ConfigFile, 40),
          Text(ContactDetailsFields::Notes, 1001),
          Text(ContactDetailsFields::Pass1, 10),
          Text(ContactDetailsFields::Pass2, 10),
          Text(ContactDetailsFields::Pass3, 10),
          Text(ContactDetailsFields::Connection, 20).Req(),
          Word(ContactDetailsFields::NetAddress),
      },
      {TIndexDef{"SiteName", {ContactDetailsFields::SiteName}, false, false}});
  return s;
}

// Rows numbered 1, 2, 3 ...: the row-by-row reports print one line per row.
const TTableSchema& Report() {
  using namespace FieldDefs;
  // Holds only the auto-increment Index, so a row's number is its whole content as far as this
  // schema goes.
  static const TTableSchema s = Make(TableNames::Report, {AutoInc(ReportFields::Index)});
  return s;
}

const TTableSchema& ALog() {
  using namespace FieldDefs;
  // The index ends in the auto-increment Index, so two entries with the same Date and Time still
  // get distinct keys and the index can be unique. Its name comes from ALogIndexName in the
  // header.
  static const TTableSchema s = Make(TableNames::ALog,
      {
          AutoInc(ALogFields::Index),
          Date(ALogFields::Date),
          Time(ALogFields::Time),
          Word(ALogFields::Activity),
          Text(ALogFields::Description, 80),
      },
      {TIndexDef{ALogIndexName, {ALogFields::Date, ALogFields::Time, ALogFields::Index}, true, true}});
  return s;
}

}  // namespace TableSchemas
