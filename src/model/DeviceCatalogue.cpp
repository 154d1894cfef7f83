/*
 * Holds one program-wide catalogue pointer that SetDeviceCatalogue swaps, and an in-memory
 * catalogue that indexes its rows by DBRef and by OldDBRef as they are appended.
 * ReadDeviceCatalogue copies three columns of each table row into such a catalogue.
 * CatalogueFromWorkingTables does the same from the working tables' open SupportedDevices table,
 * or gives null.
 */
#include "DeviceCatalogue.h"

#include "Database.h"
#include "Table.h"

namespace {
TDeviceCatalogue* installed = nullptr;
}

TDeviceCatalogue* DeviceCatalogue() { return installed; }

TDeviceCatalogue* SetDeviceCatalogue(TDeviceCatalogue* catalogue) {
  TDeviceCatalogue* old = installed;
  installed = catalogue;
  return old;
}

TListDeviceCatalogue::TListDeviceCatalogue(QList<Row> rows) {
  for (const Row& r : rows) Append(r);
}

void TListDeviceCatalogue::Append(const Row& row) {
  rows_.append(row);
  // Only the first row with a given key is indexed, so a duplicate is answered from the earliest
  // row; rows with DBRef 7 at positions 0 and 3 leave byDBRef_[7] at 0.
  if (!byDBRef_.contains(row.DBRef)) byDBRef_.insert(row.DBRef, rows_.size() - 1);
  if (!byOldType_.contains(row.OldDBRef)) byOldType_.insert(row.OldDBRef, rows_.size() - 1);
}

bool TListDeviceCatalogue::HasDBRef(uint32_t dbref) const { return byDBRef_.contains(dbref); }

std::optional<uint32_t> TListDeviceCatalogue::FindByOldDBRef(uint32_t oldType) const {
  const auto it = byOldType_.find(oldType);
  if (it == byOldType_.end()) return std::nullopt;
  return rows_[*it].DBRef;
}

std::optional<int32_t> TListDeviceCatalogue::IntField(uint32_t dbref, const AnsiString& field) const {
  const auto it = byDBRef_.find(dbref);
  if (it == byDBRef_.end()) return std::nullopt;
  // A listed row that lacks the field gives 0, not nothing.
  return rows_[*it].IntFields.value(field, 0);
}

std::unique_ptr<TListDeviceCatalogue> ReadDeviceCatalogue(TTable& t) {
  // Column indexes are resolved once before the loop, because ValueAt reads by row and column
  // index.
  const int dbref = t.FieldByName(SupportedDevicesFields::DBRef).Index();
  const int old = t.FieldByName(SupportedDevicesFields::OldDBRef).Index();
  const int offset = t.FieldByName(SupportedDevicesFields::ConvertOffset612to614).Index();
  auto c = std::make_unique<TListDeviceCatalogue>();
  // Read through the grid access, which moves neither the cursor nor the index.
  for (int r = 0; r < t.RecordCount(); ++r) {
    TListDeviceCatalogue::Row row;
    // The value is read as 64-bit and the cast keeps its low 32 bits.
    row.DBRef = static_cast<uint32_t>(t.ValueAt(r, dbref).toLongLong());
    row.OldDBRef = t.ValueAt(r, old).toUInt();
    row.IntFields.insert(ToAnsi(SupportedDevicesFields::ConvertOffset612to614), t.ValueAt(r, offset).toInt());
    c->Append(row);
  }
  return c;
}

std::unique_ptr<TListDeviceCatalogue> CatalogueFromWorkingTables() {
  if (!WorkingTables || !WorkingTables->tblSupportedDevices.Active()) return nullptr;
  return ReadDeviceCatalogue(WorkingTables->tblSupportedDevices);
}
