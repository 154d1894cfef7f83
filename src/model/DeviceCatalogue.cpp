#include "DeviceCatalogue.h"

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
  return rows_[*it].IntFields.value(field, 0);
}
