/*
 * Gives each table name and each field name exactly one definition, as inline QString constants,
 * and declares the schema accessors defined in TableSchemas.cpp. Being inline variables, every
 * translation unit that includes this header shares one instance of each string. The field
 * namespaces are kept per table, so equal strings such as "Time Delay" or "Index" stay separate
 * constants. EventLogicFields::Cause produces the numbered cause names instead of listing ten
 * constants.
 */
#pragma once
// The name, fields and indexes of every table of the embedded database that the
// program uses. Declared once here; the table layer checks every write against them.
#include "TableSchema.h"

namespace TableNames {
// These strings are matched exactly, blanks and case included. Some names have inner blanks ("Loop
// Devices") and others none ("ZoneText"), so neither form can be assumed.
inline const QString LoopDevices = QStringLiteral("Loop Devices");
inline const QString ZoneText = QStringLiteral("ZoneText");
inline const QString Outputs = QStringLiteral("Outputs");
inline const QString ZonalSettings = QStringLiteral("Zonal Settings");
inline const QString EventLogic = QStringLiteral("Event Logic");
inline const QString InputActions = QStringLiteral("Input Actions");
inline const QString RPReport = QStringLiteral("RP Report");
inline const QString AllCurrents = QStringLiteral("All Currents");
inline const QString LoopCurrents = QStringLiteral("Loop Currents");
inline const QString Peripherals = QStringLiteral("Peripherals");
inline const QString SupportedDevices = QStringLiteral("SupportedDevices");
inline const QString ContactDetails = QStringLiteral("ContactDetails");
inline const QString Report = QStringLiteral("Report");
inline const QString ALog = QStringLiteral("ALog");
}  // namespace TableNames

// The field names of each table, defined once: the schemas below, the fills, the
// stores and the editors all name a field through these, so a typo does not compile.
namespace LoopDevicesFields {
inline const QString LoopNo = QStringLiteral("Loop No");
inline const QString Address = QStringLiteral("Address");
inline const QString Description = QStringLiteral("Description");
inline const QString DeviceType = QStringLiteral("Device Type");
inline const QString DBRef = QStringLiteral("DBRef");
inline const QString Zone = QStringLiteral("Zone");
inline const QString Event = QStringLiteral("Event");
inline const QString Group = QStringLiteral("Group");
inline const QString Inputs = QStringLiteral("Inputs");
inline const QString Expanded = QStringLiteral("Expanded");
inline const QString InputAction = QStringLiteral("Input Action");
inline const QString PreAlarmLevel = QStringLiteral("PreAlarm Level");
inline const QString AlarmLevel = QStringLiteral("Alarm Level");
inline const QString SensBand = QStringLiteral("Sens Band");
inline const QString Outputs = QStringLiteral("Outputs");
}  // namespace LoopDevicesFields

// The second column pair of "ZoneText" differs from the first only by a trailing blank.
namespace ZoneTextFields {
inline const QString Zone = QStringLiteral("Zone");
inline const QString Description = QStringLiteral("Description");
// Trimming this blank would give two fields both named "Zone" (and two named "Description" below),
// so the second pair could no longer be told from the first.
inline const QString Zone2 = QStringLiteral("Zone ");
inline const QString Description2 = QStringLiteral("Description ");
}  // namespace ZoneTextFields

namespace OutputsFields {
// The trailing full stop is part of the field name.
inline const QString OutputNo = QStringLiteral("Output No.");
inline const QString Loop = QStringLiteral("Loop");
inline const QString Address = QStringLiteral("Address");
inline const QString SubAddr = QStringLiteral("SubAddr");
inline const QString Silence = QStringLiteral("Silence");
inline const QString Evac = QStringLiteral("Evac");
inline const QString Pulse = QStringLiteral("Pulse");
inline const QString Pattern = QStringLiteral("Pattern");
inline const QString PrimaryEvent = QStringLiteral("Primary Event");
inline const QString PulseEvent = QStringLiteral("Pulse Event");
inline const QString SounderVol = QStringLiteral("Sounder Vol");
inline const QString SounderFreq = QStringLiteral("Sounder Freq");
inline const QString Level = QStringLiteral("Level");
inline const QString Mode = QStringLiteral("Mode");
}  // namespace OutputsFields

namespace ZonalSettingsFields {
inline const QString StartZone = QStringLiteral("Start Zone");
inline const QString EndZone = QStringLiteral("End Zone");
inline const QString Mode = QStringLiteral("Mode");
inline const QString TimeDelay = QStringLiteral("Time Delay");
}  // namespace ZonalSettingsFields

namespace EventLogicFields {
// Sets how many cause columns the EventLogic schema generates, and so its field count: 4 fixed
// fields plus this number.
inline constexpr int CauseCount = 10;
inline const QString Sequence = QStringLiteral("Sequence");
inline const QString Logic = QStringLiteral("Logic");
// "Cause 1" to "Cause 10".
inline QString Cause(int n) { return QStringLiteral("Cause %1").arg(n); }
// This has the same text as ZonalSettingsFields::TimeDelay; only the namespace tells the two
// apart.
inline const QString TimeDelay = QStringLiteral("Time Delay");
inline const QString EffectEvent = QStringLiteral("Effect Event");
}  // namespace EventLogicFields

namespace InputActionsFields {
// Written without blanks, unlike most field names in the other tables.
inline const QString InputNo = QStringLiteral("InputNo");
inline const QString ActionText = QStringLiteral("ActionText");
}  // namespace InputActionsFields

namespace RPReportFields {
// These names have no blanks ("StartZone"), whereas the "Zonal Settings" names have them ("Start
// Zone"), so the two sets are not interchangeable.
inline const QString Index = QStringLiteral("Index");
inline const QString PatternNo = QStringLiteral("PatternNo");
inline const QString StartZone = QStringLiteral("StartZone");
inline const QString EndZone = QStringLiteral("EndZone");
inline const QString Mode = QStringLiteral("Mode");
inline const QString TimeDelay = QStringLiteral("TimeDelay");
}  // namespace RPReportFields

namespace SupportedDevicesFields {
// DBRef is the key of the device catalogue; Loop Devices carries a field with the same name that
// points into it.
inline const QString DBRef = QStringLiteral("DBRef");
inline const QString OldDBRef = QStringLiteral("OldDBRef");
inline const QString PartNo = QStringLiteral("PartNo");
inline const QString Name = QStringLiteral("Name");
inline const QString Inputs = QStringLiteral("Inputs");
inline const QString Outputs = QStringLiteral("Outputs");
inline const QString Expandable = QStringLiteral("Expandable");
inline const QString CanBS = QStringLiteral("CanBS");
inline const QString BSFitted = QStringLiteral("BSFitted");
inline const QString Pre = QStringLiteral("Pre");
inline const QString Fire = QStringLiteral("Fire");
inline const QString MinAV = QStringLiteral("MinAV");
inline const QString MaxAV = QStringLiteral("MaxAV");
inline const QString Silenceable = QStringLiteral("Silenceable");
inline const QString Evacuable = QStringLiteral("Evacuable");
inline const QString Pulseable = QStringLiteral("Pulseable");
inline const QString Is = QStringLiteral("Is");
inline const QString Iq = QStringLiteral("Iq");
inline const QString Ia = QStringLiteral("Ia");
inline const QString Il = QStringLiteral("Il");
inline const QString ConvertOffset612to614 = QStringLiteral("ConvertOffset612to614");
}  // namespace SupportedDevicesFields

namespace ContactDetailsFields {
// SiteName is both required and indexed. Four fields are required in all, as the schema sets.
inline const QString SiteName = QStringLiteral("SiteName");
inline const QString Address1 = QStringLiteral("Address1");
inline const QString Address2 = QStringLiteral("Address2");
inline const QString PostCode = QStringLiteral("PostCode");
inline const QString Country = QStringLiteral("Country");
inline const QString ContactName = QStringLiteral("ContactName");
inline const QString Telephone = QStringLiteral("Telephone");
inline const QString ConfigFile = QStringLiteral("ConfigFile");
inline const QString Notes = QStringLiteral("Notes");
inline const QString Pass1 = QStringLiteral("Pass1");
inline const QString Pass2 = QStringLiteral("Pass2");
inline const QString Pass3 = QStringLiteral("Pass3");
inline const QString Connection = QStringLiteral("Connection");
inline const QString NetAddress = QStringLiteral("NetAddress");
}  // namespace ContactDetailsFields

namespace ReportFields {
// "Index" is also the auto-increment field of "RP Report" and "ALog", each under its own
// namespace.
inline const QString Index = QStringLiteral("Index");
}  // namespace ReportFields

namespace ALogFields {
inline const QString Index = QStringLiteral("Index");
inline const QString Date = QStringLiteral("Date");
inline const QString Time = QStringLiteral("Time");
inline const QString Activity = QStringLiteral("Activity");
inline const QString Description = QStringLiteral("Description");
}  // namespace ALogFields

namespace TableSchemas {
// Each accessor returns a reference to a static built on first call, so a returned reference stays
// valid for the rest of the program.
const TTableSchema& LoopDevices();
const TTableSchema& ZoneText();
const TTableSchema& Outputs();
const TTableSchema& ZonalSettings();
const TTableSchema& EventLogic();
const TTableSchema& InputActions();
const TTableSchema& RPReport();
const TTableSchema& AllCurrents();
const TTableSchema& LoopCurrents();
const TTableSchema& Peripherals();
const TTableSchema& SupportedDevices();  // index "DBRef"
const TTableSchema& ContactDetails();    // index "SiteName"
const TTableSchema& Report();
const TTableSchema& ALog();              // index "Indexfld"
}  // namespace TableSchemas

// The activity log's time-order index: Date;Time;Index, unique, case-insensitive.
inline const QString ALogIndexName = QStringLiteral("Indexfld");
