#include "DeviceLookups.h"

#include "Utilities.h"
#include "WorkingTableAccess.h"

namespace {

// Reads the catalogue from its first row until a row has this DBRef; the cursor
// stays on the match, or after the last row.
bool FindCatalogueRow(TTable& catalogue, uint32_t dbref) {
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
    if (static_cast<uint32_t>(catalogue.FieldByName("DBRef").AsInteger()) == dbref) return true;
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
  return catalogue.FieldByName("PartNo").AsString() + ' ' + catalogue.FieldByName("Name").AsString();
}

int DeviceInputCount(uint32_t dbref) {
  TTable& catalogue = SupportedDevicesTable();
  if (!FindCatalogueRow(catalogue, dbref)) return 0;
  return catalogue.FieldByName("Inputs").AsInteger();
}
