#include "DeviceLookups.h"

#include "Database.h"
#include "DeviceCapabilities.h"
#include "Utilities.h"
#include "WorkingTableAccess.h"
#include "classLoopDevices.h"

namespace {

// Reads the catalogue from its first row until a row has this DBRef; the cursor
// stays on the match, or after the last row.
bool FindCatalogueRow(TTable& catalogue, uint32_t dbref) {
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
    if (static_cast<uint32_t>(catalogue.FieldByName(SupportedDevicesFields::DBRef).AsInteger()) == dbref) return true;
  return false;
}

}  // namespace

uint8_t GetDBRefFamily(uint32_t dbref) {
  return static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::Family));
}

AnsiString DeviceDisplayName(uint32_t dbref) {
  if (dbref == 0) return "<not used>";
  TTable& catalogue = SupportedDevicesTable();
  if (!FindCatalogueRow(catalogue, dbref)) return "<unknown device>";
  return catalogue.FieldByName(SupportedDevicesFields::PartNo).AsString() + ' ' + catalogue.FieldByName(SupportedDevicesFields::Name).AsString();
}

int DeviceInputCount(uint32_t dbref) {
  TTable& catalogue = SupportedDevicesTable();
  if (!FindCatalogueRow(catalogue, dbref)) return 0;
  return catalogue.FieldByName(SupportedDevicesFields::Inputs).AsInteger();
}

TInputPoint NewInputPoint(const TDeviceCapabilities& type) {
  TInputPoint in;
  in.Action = type.DefaultInputAction;
  in.PreAlarmLevel = type.Pre;
  in.AlarmLevel = type.Fire;
  in.HasSensBand = type.HasSensBand;
  in.SensBand = type.DefaultSensBand;
  return in;
}

namespace {

// The row of the type, or of the type without its specification bits.
bool FindTypeRow(TTable& catalogue, uint32_t dbref) {
  if (dbref == 0 || dbref == ExpandedSlotDBRef) return false;
  return FindCatalogueRow(catalogue, dbref) || FindCatalogueRow(catalogue, dbref & ~uint32_t{0x3F});
}

}  // namespace

std::optional<TInputPoint> CatalogueInputPoint(TTable& catalogue, uint32_t dbref) {
  if (!FindTypeRow(catalogue, dbref)) return std::nullopt;
  // The input the loop editor gives a new device of the type, band included.
  return NewInputPoint(ReadDeviceCapabilities(catalogue));
}

std::optional<int> CatalogueOutputCount(TTable& catalogue, uint32_t dbref) {
  if (!FindTypeRow(catalogue, dbref)) return std::nullopt;
  return catalogue.FieldByName(SupportedDevicesFields::Outputs).AsInteger();
}

bool CatalogueOpen() { return WorkingTables && WorkingTables->tblSupportedDevices.Active(); }

std::optional<TInputPoint> CatalogueInputPoint(uint32_t dbref) {
  if (!CatalogueOpen()) return std::nullopt;
  return CatalogueInputPoint(WorkingTables->tblSupportedDevices, dbref);
}

std::optional<int> CatalogueOutputCount(uint32_t dbref) {
  if (!CatalogueOpen()) return std::nullopt;
  return CatalogueOutputCount(WorkingTables->tblSupportedDevices, dbref);
}

bool IsCataloguedType(uint32_t dbref) {
  if (!CatalogueOpen()) return true;
  return FindCatalogueRow(WorkingTables->tblSupportedDevices, dbref);
}
