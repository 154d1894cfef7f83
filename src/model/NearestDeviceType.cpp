/*
 * Maps a device reference read back from a panel to a catalogued type. An exact match comes first;
 * then the nearest row with the same protocol, base and raw type, searched under dbref's own base
 * and then under the reported base. The table overload and the working-catalogue overload collect
 * the DBRefs and call the list version.
 */
#include "NearestDeviceType.h"

#include <array>

#include "Database.h"
#include "DeviceCapabilities.h"
#include "DeviceLookups.h"
#include "Table.h"
#include "TableSchemas.h"
#include "Utilities.h"

namespace {

uint32_t Field(uint32_t dbref, DBRefField field) { return GetDBRefField(dbref, field); }

// How far a catalogued type is from the reference: 0 the same family without
// specification bits, 1 the same family with them, 2 and 3 likewise of another family.
int Distance(uint32_t row, uint32_t dbref) {
  // A lower distance is nearer. For example, a row of the same family with specification bits
  // scores 1, and one of another family without them scores 2.
  return (Field(row, DBRefField::Family) != Field(dbref, DBRefField::Family) ? 2 : 0) +
         (Field(row, DBRefField::Specification) != 0 ? 1 : 0);
}

}  // namespace

uint32_t NearestCataloguedType(const QList<uint32_t>& catalogued, uint32_t dbref, uint8_t reportedBase) {
  // 0, the expanded-address mark and exact matches return unchanged.
  if (dbref == 0 || dbref == ExpandedSlotDBRef || catalogued.contains(dbref)) return dbref;
  const uint32_t protocol = Field(dbref, DBRefField::Protocol);
  const uint32_t raw = Field(dbref, DBRefField::RawType);
  // dbref's own base is tried first; when both bases are equal, the second pass repeats the first
  // and finds the same result.
  const std::array<uint32_t, 2> bases{Field(dbref, DBRefField::BaseType), reportedBase};
  for (const uint32_t base : bases) {
    uint32_t nearest = 0;
    // Starting at 4, above the largest distance of 3, guarantees the first eligible row is taken;
    // the strict less-than keeps the earliest row among equal distances.
    int distance = 4;
    for (const uint32_t row : catalogued) {
      if (row == 0 || row == ExpandedSlotDBRef || Field(row, DBRefField::Protocol) != protocol ||
          Field(row, DBRefField::BaseType) != base || Field(row, DBRefField::RawType) != raw)
        continue;
      if (const int d = Distance(row, dbref); d < distance) {
        nearest = row;
        distance = d;
      }
    }
    // Rows equal to 0 are skipped, so a nearest of 0 means nothing matched under this base.
    if (nearest != 0) return nearest;
  }
  return dbref;
}

uint32_t NearestCataloguedType(TTable& catalogue, uint32_t dbref, uint8_t reportedBase) {
  const int column = catalogue.FieldByName(SupportedDevicesFields::DBRef).Index();
  QList<uint32_t> catalogued;
  catalogued.reserve(catalogue.RecordCount());
  for (int r = 0; r < catalogue.RecordCount(); ++r)
    catalogued.append(static_cast<uint32_t>(catalogue.ValueAt(r, column).toLongLong()));
  return NearestCataloguedType(catalogued, dbref, reportedBase);
}

uint32_t NearestCataloguedType(uint32_t dbref, uint8_t reportedBase) {
  // While the catalogue is closed, dbref is returned unchanged.
  if (!CatalogueOpen()) return dbref;
  return NearestCataloguedType(WorkingTables->tblSupportedDevices, dbref, reportedBase);
}
