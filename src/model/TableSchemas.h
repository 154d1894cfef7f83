#pragma once
// The name, fields and indexes of every table of the embedded database that the
// program uses. Declared once here; the table layer checks every write against them.
#include "TableSchema.h"

namespace TableNames {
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

namespace TableSchemas {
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
