/*
 * Reads the contact under the cursor into a value, and checks that a dial number is made of digits
 * only.
 */
#include "SiteContact.h"

#include "Table.h"

std::optional<TSiteContact> CurrentSiteContact(TTable& table) {
  if (!table.Active() || table.CurrentRow() < 0) return std::nullopt;
  TSiteContact c;
  c.SiteName = table.FieldByName("SiteName").AsString();
  c.Connection = table.FieldByName("Connection").AsString();
  c.NetAddress = table.FieldByName("NetAddress").AsInteger();
  return c;
}

bool HasValidNumber(const AnsiString& number) {
  if (number.isEmpty()) return false;
  // A space, a '+' or a '-' fails the check, and an empty number fails before the loop.
  for (char ch : number)
    if (ch < '0' || ch > '9') return false;
  return true;
}
