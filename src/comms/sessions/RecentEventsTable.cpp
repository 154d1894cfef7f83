/*
 * Describes the columns of the RELog table and fills it from the session's recent events. The
 * schema is built once, as a function-local static. FillRecentEvents empties the table, appends
 * one row per event in list order, and leaves the cursor on the first row.
 */
#include "RecentEventsTable.h"

#include "Table.h"

const TTableSchema& RecentEventsSchema() {
  using namespace FieldDefs;
  // Value and Type are hidden columns stored beside the shown ones. Date and Time have width 5,
  // which fits "dd/mm" and "hh:mm".
  static const TTableSchema schema{
      QStringLiteral("RELog"),
      {Word("fldEventNo").Lbl("Log Entry"), Text("fldDate", 5).Lbl("Date"), Text("fldTime", 5).Lbl("Time"),
       Word("fldPanel").Lbl("Panel ID"), Text("fldDescription", 40).Lbl("Description"), Word("fldLoop").Lbl("Loop"),
       Word("fldAddress").Lbl("Address"), Word("fldSub").Lbl("Sub"), Word("fldValue").Hidden(),
       Word("fldType").Hidden()},
      {}};
  return schema;
}

void FillRecentEvents(TTable& table, const QList<TRecentEvent>& rows) {
  table.EmptyTable();
  for (const TRecentEvent& r : rows) {
    table.Append();
    table.FieldByName("fldEventNo").SetAsInteger(r.EventNo);
    table.FieldByName("fldDate").SetAsString(r.Date);
    table.FieldByName("fldTime").SetAsString(r.Time);
    table.FieldByName("fldPanel").SetAsInteger(r.Panel);
    // The description is cut to 40 characters, the width of its field.
    table.FieldByName("fldDescription").SetAsString(r.Description.left(40));
    table.FieldByName("fldLoop").SetAsInteger(r.Loop);
    table.FieldByName("fldAddress").SetAsInteger(r.Address);
    table.FieldByName("fldSub").SetAsInteger(r.Sub);
    table.FieldByName("fldValue").SetAsInteger(r.Value);
    table.FieldByName("fldType").SetAsInteger(r.Type);
    table.Post();
  }
  // Returns to the first row, which holds the newest event because the list is ordered newest
  // first.
  table.First();
}
