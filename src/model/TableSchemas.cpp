#include "TableSchemas.h"

using namespace FieldDefs;

namespace {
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
  static const TTableSchema s = Make(TableNames::LoopDevices, {
      SmallInt("Loop No").Hidden(),
      SmallInt("Address"),
      Text("Description", 20),
      Text("Device Type", 60),
      Integer("DBRef").Hidden(),
      SmallInt("Zone"),
      SmallInt("Event"),
      SmallInt("Group"),
      SmallInt("Inputs"),
      Boolean("Expanded").Hidden().Shown("Yes", "No"),
      Text("Input Action", 20),
      SmallInt("PreAlarm Level").Lbl("Pre"),
      SmallInt("Alarm Level").Lbl("Fire"),
      SmallInt("Sens Band"),
      SmallInt("Outputs"),
  });
  return s;
}

// Row n holds zone n and zone n + half the zone count; the second pair ends in a blank.
const TTableSchema& ZoneText() {
  static const TTableSchema s = Make(TableNames::ZoneText, {
      SmallInt("Zone").Req(),
      Text("Description", 20),
      SmallInt("Zone ").Req(),
      Text("Description ", 20),
  });
  return s;
}

const TTableSchema& Outputs() {
  static const TTableSchema s = Make(TableNames::Outputs, {
      SmallInt("Output No."),
      SmallInt("Loop").Lbl("Location"),
      SmallInt("Address"),
      SmallInt("SubAddr").Lbl("Sub Address"),
      Boolean("Silence").Lbl("Output Type").Shown("Sounder", "Relay"),
      Boolean("Evac").Lbl("Can Evacuate").Shown("Yes", "No"),
      Boolean("Pulse").Lbl("Can Pulse").Shown("Yes", "No"),
      SmallInt("Pattern").Lbl("Ringing Pattern"),
      SmallInt("Primary Event").Lbl("Continuous Event"),
      SmallInt("Pulse Event"),
      SmallInt("Sounder Vol").Range(1, 10),
      Text("Sounder Freq", 20),
      SmallInt("Level").Range(1, 7),
      SmallInt("Mode").Range(1, 32),
  });
  return s;
}

const TTableSchema& ZonalSettings() {
  static const TTableSchema s = Make(TableNames::ZonalSettings, {
      SmallInt("Start Zone"),
      SmallInt("End Zone"),
      Text("Mode", 20),
      SmallInt("Time Delay"),
  });
  return s;
}

const TTableSchema& EventLogic() {
  static const TTableSchema s = [] {
    QList<TFieldDef> f{SmallInt("Sequence").Lbl("Seq").Req(), Text("Logic", 10)};
    for (int i = 1; i <= 10; ++i) f << SmallInt(QString("Cause %1").arg(i)).Lbl(QString("Ev. %1").arg(i));
    f << SmallInt("Time Delay").Lbl("Delay") << SmallInt("Effect Event").Lbl("New Event");
    return Make(TableNames::EventLogic, f);
  }();
  return s;
}

const TTableSchema& InputActions() {
  static const TTableSchema s = Make(TableNames::InputActions, {
      SmallInt("InputNo"),
      Text("ActionText", 20),
  });
  return s;
}

const TTableSchema& RPReport() {
  static const TTableSchema s = Make(TableNames::RPReport, {
      AutoInc("Index"),
      Text("PatternNo", 20),
      Text("StartZone", 20),
      Text("EndZone", 20),
      Text("Mode", 20),
      Text("TimeDelay", 20),
  });
  return s;
}

const TTableSchema& AllCurrents() {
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
  static const TTableSchema s = Make(TableNames::SupportedDevices,
      {
          Integer("DBRef").Req(),
          Word("OldDBRef"),
          Text("PartNo", 15),
          Text("Name", 40),
          Word("Inputs"),
          Word("Outputs"),
          Boolean("Expandable"),
          Boolean("CanBS"),
          Boolean("BSFitted"),
          Word("Pre"),
          Word("Fire"),
          Word("MinAV"),
          Word("MaxAV"),
          Boolean("Silenceable"),
          Boolean("Evacuable"),
          Boolean("Pulseable"),
          Float("Is"),
          Float("Iq"),
          Float("Ia"),
          Float("Il"),
          Integer("ConvertOffset612to614"),
      },
      {TIndexDef{"DBRef", {"DBRef"}, true, false}});
  return s;
}

// The site contacts; the contact dialog lists them in the byte order of "SiteName".
const TTableSchema& ContactDetails() {
  static const TTableSchema s = Make(TableNames::ContactDetails,
      {
          Text("SiteName", 30).Req(),
          Text("Address1", 40),
          Text("Address2", 40),
          Text("PostCode", 10),
          Text("Country", 10),
          Text("ContactName", 40).Req(),
          Text("Telephone", 20).Req(),
          Text("ConfigFile", 40),
          Text("Notes", 1001),
          Text("Pass1", 10),
          Text("Pass2", 10),
          Text("Pass3", 10),
          Text("Connection", 20).Req(),
          Word("NetAddress"),
      },
      {TIndexDef{"SiteName", {"SiteName"}, false, false}});
  return s;
}

// Rows numbered 1, 2, 3 ...: the row-by-row reports print one line per row.
const TTableSchema& Report() {
  static const TTableSchema s = Make(TableNames::Report, {AutoInc("Index")});
  return s;
}

const TTableSchema& ALog() {
  static const TTableSchema s = Make(TableNames::ALog,
      {
          AutoInc("Index"),
          Date("Date"),
          Time("Time"),
          Word("Activity"),
          Text("Description", 80),
      },
      {TIndexDef{ALogIndexName, {"Date", "Time", "Index"}, true, true}});
  return s;
}

}  // namespace TableSchemas
